// Form fields on a generated form (text, check box, radio group with kids and `Opt`, combo
// box, list box, a widget without `Type` under a parent): the widget readers, reset with and
// without lists, the required-field check, and FDF export read back by the engine.
#include "engine/testing/form_testing.h"
#include "engine/testing/outline_testing.h"
#include "engine_ext/fpdf_zoform.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/engine_ext/formhost.h"
#include "tests/engine_ext/outlinefixture.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QtTest>

using namespace ZoEngineTest;
using namespace ZoFormTest;
using ZoOutlineFixture::objectText;

namespace {

// Object numbers of the fixture.
enum : int
{
    // The builder numbers objects in the order they are added, with the page just before them at
    // 3, so these values must follow the order of the `addObject` calls in `fixture`. Object 14,
    // the shared appearance stream, has no name here because no test looks it up.
    TextField = 4,
    CheckBox = 5,
    RadioGroup = 6,
    RadioA = 7,
    RadioB = 8,
    RadioC = 9,
    ComboBox = 10,
    ListBox = 11,
    LooseWidget = 12,
    LooseParent = 13,
};

// The strings refer to other objects by literal number, such as `7 0 R` for the first radio kid.
// Adding an object anywhere but at the end shifts the later numbers, so the references here and
// the enumerators above have to change together.
QByteArray fixture()
{
    ZoTestPdfBuilder builder;
    const int page = builder.addPage("/MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R]");
    const QByteArray widget = "/Type/Annot/Subtype/Widget/P " + ZoTestPdfBuilder::ref(page);
    // The value differs from the default, so a reset shows as `(Ann)` turning into `(Default)`.
    // `/Ff 2` marks the field as required, and since it has a value it passes the required check.
    builder.addObject("<<" + widget + "/FT/Tx/T(name)/V(Ann)/DV(Default)/Ff 2/Rect [10 20 110 40]>>");
    // There is no `/DV`, so a reset removes `/V` instead of replacing it. The on state `Yes` is
    // read from the keys of the normal appearance.
    builder.addObject("<<" + widget + "/FT/Btn/T(agree)/V/Yes/AS/Yes/Rect [10 50 30 70]/AP <</N <</Yes 14 0 R/Off 14 0 R>>>>>>");
    // The kids carry neither type, name nor value and take them from here. `/Opt` runs parallel to
    // `/Kids`, so the second kid exports `B` although its on state is `b2`.
    builder.addObject("<</FT/Btn/Ff 32768/T(choice)/Kids [7 0 R 8 0 R 9 0 R]/Opt [(A)(B)(C)]/V/b2/DV/b1>>");
    builder.addObject("<<" + widget + "/Parent 6 0 R/Rect [10 80 30 100]/AP <</N <</b1 14 0 R/Off 14 0 R>>>>>>");
    // `Off` comes first in this dictionary, so a reader that simply took the first key would
    // answer `Off` and fail. The on state is the key that is not `Off`.
    builder.addObject("<<" + widget + "/Parent 6 0 R/Rect [40 80 60 100]/AP <</N <</Off 14 0 R/b2 14 0 R>>>>>>");
    builder.addObject("<<" + widget + "/Parent 6 0 R/Rect [70 80 90 100]/AS/Off>>");
    builder.addObject("<<" + widget + "/FT/Ch/Ff 131072/T(city)/Opt [(Paris)(Rome)]/V(Rome)/Rect [10 110 110 130]>>");
    builder.addObject("<<" + widget + "/FT/Ch/Ff 2/T(pets)/Opt [(cat)(dog)]/Rect [10 140 110 200]>>");
    // The missing `/Type` keeps this from counting as a widget, and its `/Rect` has three numbers
    // where four are needed, so no rectangle comes back. The name and the value still count: the
    // export lists it as `(outer.loose)=(kept)`.
    builder.addObject("<</Subtype/Widget/FT/Tx/T(loose)/Parent 13 0 R/V(kept)/Rect [1 2 3]>>");
    builder.addObject("<</T(outer)/Kids [12 0 R]>>");
    builder.addStream("/Type/XObject/Subtype/Form/BBox [0 0 20 20]", QByteArray());
    // The export follows this order. Radio kids and the loose widget are reached through their
    // parents, so the parents stand here in their place. The action test inserts its entry by
    // searching for the text `/AcroForm <<`, so that spelling has to stay.
    builder.setCatalogEntries("/AcroForm <</Fields [4 0 R 5 0 R 6 0 R 10 0 R 11 0 R 13 0 R]>>");
    return builder.build();
}

// The cast is unchecked, so a group or a plain field yields a handle as well; the tests use this
// to pass objects that are no widgets. The handle points into the document and must not be used
// after it closes.
FPDF_ZOACROFORMFIELD widgetAt(FPDF_DOCUMENT p_document, int p_number)
{
    return static_cast<FPDF_ZOACROFORMFIELD>(ZoEngineTesting_LookupObject(p_document, p_number));
}

// A UTF-16 getter's text; "<0>" when it returns 0.
QString utf16(const std::function<unsigned long(void *, unsigned long)> &p_get)
{
    // The call without a buffer asks for the size in bytes, terminator included. An empty text
    // would still need the 2 bytes of its terminator, so 0 stands apart as the sign of no answer.
    const unsigned long needed = p_get(nullptr, 0);
    if (needed == 0)
        return QStringLiteral("<0>");
    QByteArray buffer(static_cast<int>(needed), '\0');
    p_get(buffer.data(), needed);
    // The last two bytes are the UTF-16 terminator. For `name` the size is 10, and the 8 bytes
    // left decode to four characters.
    return fromUtf16Le(buffer.left(buffer.size() - 2));
}

QByteArray exportFdf(FPDF_FORMHANDLE p_form, bool p_useList = false, bool p_exclude = false,
                     QVector<FPDF_ZOACROFORMFIELD> p_widgets = {})
{
    // This call only measures. The one that fills the buffer must get the same list and flag, or
    // the size would not fit. `p_exclude` and `p_widgets` have no effect unless `p_useList` is
    // set.
    const unsigned long needed = p_useList ? FORM_ExportFieldsToFDF(p_form, nullptr, 0, 1, p_exclude, p_widgets.data(),
                                                                    p_widgets.size())
                                           : FORM_ExportFormToFDF(p_form, nullptr, 0);
    if (needed == 0)
        return QByteArray();
    QByteArray buffer(static_cast<int>(needed), '\0');
    if (p_useList)
        FORM_ExportFieldsToFDF(p_form, buffer.data(), needed, 1, p_exclude, p_widgets.data(), p_widgets.size());
    else
        FORM_ExportFormToFDF(p_form, buffer.data(), needed);
    return buffer.left(buffer.size() - 1);
}

// The field entries of the FDF as "name=value" (the value as written, empty when absent),
// read from its one object's `Fields` array; "<malformed>" when the layout is not FDF's.
QStringList parsedFdf(const QByteArray &p_fdf)
{
    const int fieldsStart = p_fdf.indexOf("/Fields[");
    // The last match is taken because a value may itself hold brackets. `]>>>>` is the end of the
    // array followed by the ends of the two dictionaries around it.
    const int fieldsEnd = p_fdf.lastIndexOf("]>>>>");
    if (!p_fdf.startsWith("%FDF-1.2\n") || fieldsStart < 0 || fieldsEnd < fieldsStart ||
        !p_fdf.contains("trailer\n<</Size 2/Root 1 0 R>>") || !p_fdf.endsWith("%%EOF\n"))
        return {QStringLiteral("<malformed>")};
    // The cross-reference entry must point at the object.
    const int xref = p_fdf.indexOf("xref\n0 2\n");
    const int objectOffset = p_fdf.mid(xref + 30, 10).toInt();
    if (p_fdf.mid(objectOffset, 7) != "1 0 obj")
        return {QStringLiteral("<bad xref>")};
    const QString fields = QString::fromLatin1(p_fdf.mid(fieldsStart + 8, fieldsEnd - fieldsStart - 8));
    QStringList entries;
    // Group 1 is the name with its parentheses, group 2 a value in one of three forms: string,
    // name or array. The value part is optional, so `<</T(pets)>>` leaves group 2 empty and gives
    // `(pets)=`. Strings end at the first closing parenthesis, so fixture values must not hold
    // nested or escaped ones.
    static const QRegularExpression entry(QStringLiteral(R"(<</T(\([^)]*\))(?:/V((?:\([^)]*\))|(?:/\w+)|(?:\[[^\]]*\])))?>>)"));
    int consumed = 0;
    for (auto match = entry.globalMatch(fields); match.hasNext();) {
        const QRegularExpressionMatch next = match.next();
        // `globalMatch` silently steps over text that does not match. Comparing with the end of
        // the previous match catches such gaps: `<</T(name)/V(Ann)>>` covers 0 to 19, so the next
        // entry has to start at 19.
        if (next.capturedStart() != consumed)
            return {QStringLiteral("<malformed>")};
        consumed = next.capturedEnd();
        entries.append(next.captured(1) + "=" + next.captured(2));
    }
    // Text after the last match is never seen by the loop. The marker is added to the list instead
    // of being returned alone, so a failing comparison still prints the entries that were read.
    if (consumed != fields.size())
        entries.append(QStringLiteral("<trailing>"));
    return entries;
}

} // namespace

// Tests that need a document load their own, because a reset changes it in memory. Document, host
// and environment are declared in that order, so the environment is torn down first, while the two
// it uses still exist.
class TestFormFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void widgetReaders_data()
    {
        QTest::addColumn<int>("object");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("rect");
        QTest::addColumn<QString>("partialName");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("onState");
        QTest::addColumn<QString>("exportValue");
        QTest::addColumn<bool>("hasExportValues");
        QTest::newRow("text") << int(TextField) << FPDF_FORMFIELD_TEXTFIELD << "10 20 110 40" << "name" << "name"
                              << "<0>" << "<0>" << false;
        QTest::newRow("check box") << int(CheckBox) << FPDF_FORMFIELD_CHECKBOX << "10 50 30 70" << "agree" << "agree"
                                   << "Yes" << "<0>" << false;
        QTest::newRow("first radio kid") << int(RadioA) << FPDF_FORMFIELD_RADIOBUTTON << "10 80 30 100" << "choice"
                                         << "choice" << "b1" << "A" << true;
        QTest::newRow("second radio kid, Off listed first") << int(RadioB) << FPDF_FORMFIELD_RADIOBUTTON
                                                            << "40 80 60 100" << "choice" << "choice" << "b2" << "B"
                                                            << true;
        QTest::newRow("radio kid without appearances") << int(RadioC) << FPDF_FORMFIELD_RADIOBUTTON << "70 80 90 100"
                                                       << "choice" << "choice" << "<0>" << "C" << true;
        QTest::newRow("radio group itself is no widget") << int(RadioGroup) << FPDF_FORMFIELD_RADIOBUTTON << "<0>"
                                                         << "choice" << "choice" << "<0>" << "<0>" << false;
        QTest::newRow("combo box") << int(ComboBox) << FPDF_FORMFIELD_COMBOBOX << "10 110 110 130" << "city"
                                   << "city" << "<0>" << "<0>" << false;
        QTest::newRow("list box") << int(ListBox) << FPDF_FORMFIELD_LISTBOX << "10 140 110 200" << "pets" << "pets"
                                  << "<0>" << "<0>" << false;
        QTest::newRow("without Type: no widget, but named") << int(LooseWidget) << FPDF_FORMFIELD_TEXTFIELD << "<0>"
                                                            << "loose" << "outer.loose" << "<0>" << "<0>" << false;
        QTest::newRow("a field without type") << int(LooseParent) << FPDF_FORMFIELD_UNKNOWN << "<0>" << "outer"
                                              << "outer" << "<0>" << "<0>" << false;
    }

    void widgetReaders()
    {
        QFETCH(int, object);
        QFETCH(int, type);
        QFETCH(QString, rect);
        QFETCH(QString, partialName);
        QFETCH(QString, fullName);
        QFETCH(QString, onState);
        QFETCH(QString, exportValue);
        QFETCH(bool, hasExportValues);
        MemoryDocument document = loadMemory(fixture());
        FPDF_ZOACROFORMFIELD widget = widgetAt(document.get(), object);
        // A wrong object number would give null, and the readers answer null with 0 or the unknown
        // type, which some rows expect. This check keeps such a row from passing by mistake.
        QVERIFY(widget);
        QCOMPARE(FPDFZoAcroFormField_GetType(widget), type);
        FS_RECTF box = {};
        const QString rectText = FPDFZoAcroFormField_GetRect(widget, &box)
                                     ? QStringLiteral("%1 %2 %3 %4").arg(box.left).arg(box.bottom).arg(box.right).arg(box.top)
                                     : QStringLiteral("<0>");
        QCOMPARE(rectText, rect);
        QCOMPARE(utf16([&](void *p_buffer, unsigned long p_length) {
                     return FPDFZoAcroFormField_GetPartialName(widget, p_buffer, p_length);
                 }),
                 partialName);
        QCOMPARE(utf16([&](void *p_buffer, unsigned long p_length) {
                     return FPDFZoAcroFormField_GetFullName(widget, p_buffer, p_length);
                 }),
                 fullName);
        QCOMPARE(utf16([&](void *p_buffer, unsigned long p_length) {
                     return FPDFZoAcroFormField_GetOnStateName(widget, p_buffer, p_length);
                 }),
                 onState);
        QCOMPARE(utf16([&](void *p_buffer, unsigned long p_length) {
                     return FPDFZoAcroFormField_GetExportValue(document.get(), widget, p_buffer, p_length);
                 }),
                 exportValue);
        QCOMPARE(FPDFZoAcroFormField_HasExportValues(widget) != 0, hasExportValues);
    }

    void nullArgumentsAnswerNothing()
    {
        FS_RECTF box = {};
        QCOMPARE(FPDFZoAcroFormField_GetType(nullptr), FPDF_FORMFIELD_UNKNOWN);
        QCOMPARE(FPDFZoAcroFormField_GetRect(nullptr, &box), 0);
        QCOMPARE(FPDFZoAcroFormField_GetFullName(nullptr, nullptr, 0), 0ul);
        QCOMPARE(FPDFZoAcroFormField_GetPageWidgets(nullptr, 0, nullptr, 0), 0);
        QCOMPARE(FORM_ResetForm(nullptr), 0);
        QCOMPARE(FORM_CheckRequiredFields(nullptr), 0);
        QCOMPARE(FORM_ExportFormToFDF(nullptr, nullptr, 0), 0ul);
    }

    void pageWidgetsInAnnotsOrder()
    {
        MemoryDocument document = loadMemory(fixture());
        QCOMPARE(FPDFZoAcroFormField_GetPageWidgets(document.get(), 0, nullptr, 0), 7);
        // The buffer has three slots, but the call is told of two. The full count still comes
        // back, and the third slot staying null proves that nothing is written past the given
        // length.
        FPDF_ZOACROFORMFIELD buffer[3] = {};
        QCOMPARE(FPDFZoAcroFormField_GetPageWidgets(document.get(), 0, buffer, 2), 7);
        QCOMPARE(buffer[0], widgetAt(document.get(), TextField));
        QCOMPARE(buffer[1], widgetAt(document.get(), CheckBox));
        QCOMPARE(buffer[2], nullptr);
        QCOMPARE(FPDFZoAcroFormField_GetPageWidgets(document.get(), 1, nullptr, 0), 0);
    }

    void reset_data()
    {
        QTest::addColumn<bool>("useList");
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<QVector<int>>("listed");
        QTest::addColumn<QString>("values");
        // Values after the reset: name, agree, choice. Fields without a default lose their value.
        QTest::newRow("everything") << false << false << QVector<int>() << "(Default) <none> /b1";
        QTest::newRow("the listed field") << true << false << QVector<int>{TextField} << "(Default) /Yes /b2";
        QTest::newRow("all but the listed field")
            << true << true << QVector<int>{TextField} << "(Ann) <none> /b1";
        // An empty list is valid because its count is 0. `resetRefusesAMissingList` covers the
        // other case, a null list with a count of 1.
        QTest::newRow("empty exclude list resets everything")
            << true << true << QVector<int>() << "(Default) <none> /b1";
        // `/V` and `/DV` are in object 6, so listing kid 8 turns the group's `/b2` into `/b1`.
        QTest::newRow("a radio kid stands for its group") << true << false << QVector<int>{RadioB} << "(Ann) /Yes /b1";
        QTest::newRow("null entries are skipped") << true << false << QVector<int>{0, CheckBox} << "(Ann) <none> /b2";
    }

    void reset()
    {
        QFETCH(bool, useList);
        QFETCH(bool, exclude);
        QFETCH(QVector<int>, listed);
        QFETCH(QString, values);
        MemoryDocument document = loadMemory(fixture());
        RecordingHost host;
        Environment environment(document.get(), &host);
        QVector<FPDF_ZOACROFORMFIELD> widgets;
        for (int number : listed)
            widgets.append(number ? widgetAt(document.get(), number) : nullptr);
        QCOMPARE(FORM_ResetFields(environment.handle, useList, exclude, widgets.data(), widgets.size()), 1);
        // Inverted: the fixture's values are not the defaults, so a reset field shows.
        const QString name = objectText(widgetAt(document.get(), TextField), "V");
        const QString agree = objectText(widgetAt(document.get(), CheckBox), "V");
        const QString choice = objectText(widgetAt(document.get(), RadioGroup), "V");
        QCOMPARE(QStringList({name.isEmpty() ? "<none>" : name, agree.isEmpty() ? "<none>" : agree,
                              choice.isEmpty() ? "<none>" : choice})
                     .join(' '),
                 values);
        // One notice comes per reset call, however many fields it changed.
        QCOMPARE(host.calls.count("change"), 1);
    }

    void resetRefusesAMissingList()
    {
        MemoryDocument document = loadMemory(fixture());
        RecordingHost host;
        Environment environment(document.get(), &host);
        // The count promises one entry that the null pointer cannot supply. The three calls must
        // refuse before they touch anything, and the text field still holding `(Ann)` shows that
        // the reset did.
        QCOMPARE(FORM_ResetFields(environment.handle, 1, 0, nullptr, 1), 0);
        QCOMPARE(FORM_CheckListedRequiredFields(environment.handle, 1, 0, nullptr, 1), 0);
        QCOMPARE(FORM_ExportFieldsToFDF(environment.handle, nullptr, 0, 1, 0, nullptr, 1), 0ul);
        QCOMPARE(objectText(widgetAt(document.get(), TextField), "V"), QStringLiteral("(Ann)"));
    }

    void resetFormAction_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("name");
        QTest::newRow("all") << QByteArray("<</S/ResetForm>>") << "(Default)";
        QTest::newRow("by name") << QByteArray("<</S/ResetForm/Fields [(name)]>>") << "(Default)";
        QTest::newRow("all but by name") << QByteArray("<</S/ResetForm/Fields [(name)]/Flags 1>>") << "(Ann)";
        QTest::newRow("by reference") << QByteArray("<</S/ResetForm/Fields [4 0 R]>>") << "(Default)";
        QTest::newRow("other field") << QByteArray("<</S/ResetForm/Fields [(agree)]>>") << "(Ann)";
    }

    void resetFormAction()
    {
        QFETCH(QByteArray, action);
        QFETCH(QString, name);
        ZoTestPdfBuilder builder;
        QByteArray bytes = fixture();
        // The action rides along as the catalog's extra entry.
        bytes.replace("/AcroForm <<", "/Reset " + action + " /AcroForm <<");
        MemoryDocument document = loadMemory(bytes);
        // The insertion makes the file longer and moves what follows it, so this makes sure that
        // it still loads before the lookups rely on it.
        QVERIFY(document.get());
        RecordingHost host;
        Environment environment(document.get(), &host);
        FPDF_ACTION reset = static_cast<FPDF_ACTION>(ZoEngineTesting_Lookup(document.get(), "Root/Reset"));
        QVERIFY(reset);
        QCOMPARE(FORM_DoResetFormAction(environment.handle, reset), 1);
        QCOMPARE(objectText(widgetAt(document.get(), TextField), "V"), name);
        QCOMPARE(FORM_DoResetFormAction(environment.handle, nullptr), 0);
    }

    void requiredFields_data()
    {
        QTest::addColumn<bool>("useList");
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<QVector<int>>("listed");
        QTest::addColumn<bool>("complete");
        QTest::newRow("all: the required list box is empty") << false << false << QVector<int>() << false;
        QTest::newRow("only the filled required text") << true << false << QVector<int>{TextField} << true;
        QTest::newRow("only the empty list box") << true << false << QVector<int>{ListBox} << false;
        QTest::newRow("all but the list box") << true << true << QVector<int>{ListBox} << true;
    }

    void requiredFields()
    {
        QFETCH(bool, useList);
        QFETCH(bool, exclude);
        QFETCH(QVector<int>, listed);
        QFETCH(bool, complete);
        MemoryDocument document = loadMemory(fixture());
        RecordingHost host;
        Environment environment(document.get(), &host);
        QVector<FPDF_ZOACROFORMFIELD> widgets;
        for (int number : listed)
            widgets.append(widgetAt(document.get(), number));
        // Zero means either that a required field is empty or that there was nothing to check, as
        // with a null handle or a document without a form. The rows expecting true are therefore
        // the ones that prove a check took place.
        const FPDF_BOOL result =
            useList ? FORM_CheckListedRequiredFields(environment.handle, 1, exclude, widgets.data(), widgets.size())
                    : FORM_CheckRequiredFields(environment.handle);
        QCOMPARE(result != 0, complete);
    }

    void fdfExportReadsBack_data()
    {
        QTest::addColumn<bool>("useList");
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<QVector<int>>("listed");
        QTest::addColumn<QStringList>("entries");
        // The radio group appears once, under its own name and with the selected state, and not
        // once per kid. A field without a value, `pets`, is still listed.
        const QStringList all = {"(name)=(Ann)", "(agree)=/Yes", "(choice)=/b2", "(city)=(Rome)", "(pets)=",
                                 "(outer.loose)=(kept)"};
        QTest::newRow("whole form") << false << false << QVector<int>() << all;
        QTest::newRow("listed, in list order") << true << false << QVector<int>{ComboBox, TextField}
                                               << QStringList{"(city)=(Rome)", "(name)=(Ann)"};
        // Listing one radio kid takes the whole group `choice` out. What remains keeps the order
        // of the form's fields.
        QTest::newRow("all but listed") << true << true << QVector<int>{TextField, CheckBox, RadioA, ListBox}
                                        << QStringList{"(city)=(Rome)", "(outer.loose)=(kept)"};
    }

    void fdfExportReadsBack()
    {
        QFETCH(bool, useList);
        QFETCH(bool, exclude);
        QFETCH(QVector<int>, listed);
        QFETCH(QStringList, entries);
        MemoryDocument document = loadMemory(fixture());
        RecordingHost host;
        Environment environment(document.get(), &host);
        QVector<FPDF_ZOACROFORMFIELD> widgets;
        for (int number : listed)
            widgets.append(widgetAt(document.get(), number));
        const QByteArray fdf = exportFdf(environment.handle, useList, exclude, widgets);
        QVERIFY(fdf.startsWith("%FDF-1.2"));
        // `exportFdf` has cut off one terminating zero byte. Another one left in the text would
        // mean that the reported size was too large.
        QVERIFY(!fdf.contains('\0'));
        QVERIFY2(parsedFdf(fdf) == entries, qPrintable(parsedFdf(fdf).join(", ") + "\n" + QString::fromLatin1(fdf)));
    }

    void withoutAFormEverythingFails()
    {
        MemoryDocument document = loadMemory(ZoTestPdfBuilder().build());
        RecordingHost host;
        Environment environment(document.get(), &host);
        QCOMPARE(FORM_ResetForm(environment.handle), 0);
        QCOMPARE(FORM_CheckRequiredFields(environment.handle), 0);
        QCOMPARE(FORM_ExportFormToFDF(environment.handle, nullptr, 0), 0ul);
        // Failed calls stay silent towards the host: no `change` is recorded for a reset that had
        // nothing to reset.
        QVERIFY(host.calls.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFormFields)
#include "tst_formfields.moc"
