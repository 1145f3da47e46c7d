// Filling in fields through the environment as a host drives it: clicks, typed characters and
// keys, Tab between fields, keystroke scripts behind the question, check boxes, radio groups,
// list and combo boxes, push buttons, the host's copy, cut and paste, highlighting and what the
// environment asks to be repainted.
#include "engine/fpdf_formfill.h"
#include "engine/fpdf_save.h"
#include "engine/testing/outline_testing.h"
#include "engine_ext/fpdf_zoform.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/engine/enginewriter.h"
#include "tests/engine_ext/annottesthelpers.h"
#include "tests/engine_ext/formhost.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace ZoEngineTest;
using namespace ZoFormTest;

namespace {

// The page is drawn at this size in pixels, equal to its MediaBox in points, so one pixel is one
// point. Images count y downwards: page y 268 is image row 32.
const QSize PageSize(300, 300);

// One page of 300 x 300 with the widgets in `Annots` order; each widget is its own field
// unless it names a `Parent`, whose objects come as p_parents (referred to as "PARENT<n>").
// "STREAM" refers to an empty form XObject, for appearance states.
QByteArray formPage(const QList<QByteArray> &p_widgets, const QList<QByteArray> &p_parents = {})
{
    ZoTestPdfBuilder builder;
    // This object is added before the widgets, and two tests name the first widget as object 4, so
    // another object added ahead of it would break them.
    const QByteArray stream = ZoTestPdfBuilder::ref(builder.addStream("/Type/XObject/Subtype/Form/BBox [0 0 24 24]",
                                                                      "0 0 1 rg 4 4 16 16 re f"));
    // Widgets name their parent and parents list their kids, so the parents' numbers are reserved
    // before either side is written.
    QList<int> parents;
    for (int i = 0; i < p_parents.size(); ++i)
        parents.append(builder.reserveObject());
    QByteArray annots;
    QByteArray fields;
    QList<QByteArray> kids;
    for (int i = 0; i < p_parents.size(); ++i)
        kids.append(QByteArray());
    for (QByteArray widget : p_widgets) {
        // Numbers are replaced in rising order, so "PARENT1" would also match the start of
        // "PARENT10": keep to parents 0 to 9.
        for (int i = 0; i < parents.size(); ++i)
            widget.replace("PARENT" + QByteArray::number(i), ZoTestPdfBuilder::ref(parents[i]));
        widget.replace("STREAM", stream);
        const int object = builder.addObject("<</Type/Annot/Subtype/Widget/F 4/DA(/Helv 10 Tf 0 g) " + widget + ">>");
        annots += ZoTestPdfBuilder::ref(object) + " ";
        int parent = -1;
        // By now the placeholder is a real reference, so the parent is recognised by that text.
        // With no match the index stays -1 and the widget is a field of its own.
        for (int i = 0; i < parents.size(); ++i) {
            if (widget.contains("/Parent " + ZoTestPdfBuilder::ref(parents[i])))
                parent = i;
        }
        // A kid is listed under its parent and not among the form's root fields, though it still
        // stands in the page's annotations.
        if (parent >= 0)
            kids[parent] += ZoTestPdfBuilder::ref(object) + " ";
        else
            fields += ZoTestPdfBuilder::ref(object) + " ";
    }
    for (int i = 0; i < parents.size(); ++i) {
        // The reserved parents can be filled in here because the loop above has collected their
        // kids.
        builder.setObject(parents[i], "<<" + p_parents[i] + "/Kids [" + kids[i] + "]>>");
        fields += ZoTestPdfBuilder::ref(parents[i]) + " ";
    }
    builder.setCatalogEntries("/AcroForm <</Fields [" + fields + "] /DA(/Helv 10 Tf 0 g)>>");
    builder.addPage("/MediaBox [0 0 300 300] /Annots [" + annots + "]");
    return builder.build();
}

// Rows are 24 points high and 40 apart: row 0 is [20 256 280 280], row 1 is [20 216 280 240]. The
// extra entries go into the same dictionary, so they should not repeat /FT, /T or /Rect.
QByteArray textField(const QByteArray &p_name, int p_row, const QByteArray &p_extra = QByteArray())
{
    const int top = 280 - p_row * 40;
    return "/FT/Tx/T(" + p_name + ")/Rect [20 " + QByteArray::number(top - 24) + " 280 " + QByteArray::number(top) +
           "] " + p_extra;
}

// The centre of the widget's rectangle in row p_row of textField's layout.
QPointF rowCentre(int p_row)
{
    // Twelve points below the row's top: 268 for row 0, 228 for row 1. A change to textField's
    // layout has to be made here too.
    return QPointF(150, 268 - p_row * 40);
}

// A host that also records repaints with their rectangles and focus changes.
struct FillingHost : RecordingHost
{
    FillingHost()
    {
        // The callbacks are plain function pointers and cannot capture the host, so they find it
        // by the address of its info, which is what the engine passes back.
        hosts()[&info] = this;
        info.FFI_Invalidate = [](FPDF_FORMFILLINFO *p_this, FPDF_PAGE, double p_left, double p_top, double p_right,
                                 double p_bottom) {
            // Page coordinates grow upwards, so the bottom edge becomes the rectangle's smaller y.
            // Left 20, top 240, right 280, bottom 216 gives a rectangle from (20, 216) to (280,
            // 240) with a positive height.
            hosts().value(p_this)->repaints.append(QRectF(QPointF(p_left, p_bottom), QPointF(p_right, p_top)));
        };
        info.FFI_OnFocusChange = [](FPDF_FORMFILLINFO *p_this, FPDF_ANNOTATION, int p_page) {
            hosts().value(p_this)->record(QStringLiteral("focus:%1").arg(p_page));
        };
    }
    // The entry must not outlive the host, or a later lookup of the same address would give a
    // dangling pointer.
    ~FillingHost() { hosts().remove(&info); }
    static QHash<const void *, FillingHost *> &hosts()
    {
        static QHash<const void *, FillingHost *> map;
        return map;
    }
    QList<QRectF> repaints;
};

// A document with its first page loaded and an environment that knows the page.
struct Form
{
    explicit Form(const QByteArray &p_bytes)
        : document(loadMemory(p_bytes)), page(FPDF_LoadPage(document.get(), 0)),
          environment(document.get(), &host)
    {
        // The environment has to know the page before it gets events for it; the destructor makes
        // the matching call.
        FORM_OnAfterLoadPage(page.get(), environment.handle);
    }
    // This runs before the members are destroyed, while page and environment still exist. In
    // focusGoesWithItsPage it comes as a second call for one form and with an already released
    // page for the other.
    ~Form() { FORM_OnBeforeClosePage(page.get(), environment.handle); }

    FPDF_FORMHANDLE handle() const { return environment.handle; }

    void click(QPointF p_at, int p_modifier = 0)
    {
        // Press and release share one point and there is no move between them. A test that needs
        // them apart calls the two functions itself.
        FORM_OnLButtonDown(handle(), page.get(), p_modifier, p_at.x(), p_at.y());
        FORM_OnLButtonUp(handle(), page.get(), p_modifier, p_at.x(), p_at.y());
    }

    // As the view sends a key: its code, then each UTF-16 unit of its text.
    void key(int p_code, const QString &p_text = QString(), int p_modifier = 0)
    {
        // Code 0 stands for text without a key event, so just the characters are sent. Tests use
        // that for control characters such as 1, which selects everything.
        if (p_code)
            FORM_OnKeyDown(handle(), page.get(), p_code, p_modifier);
        for (QChar unit : p_text)
            FORM_OnChar(handle(), page.get(), unit.unicode(), p_modifier);
        if (p_code)
            FORM_OnKeyUp(handle(), page.get(), p_code, p_modifier);
    }

    void type(const QString &p_text)
    {
        for (int i = 0; i < p_text.size(); ++i) {
            const QChar unit = p_text[i];
            // For ASCII letters and digits the key code is the upper-case character, so 'a' is
            // sent as 65. Others, such as 'ä' or a space, go as text with code 0.
            const int code = unit.isLetterOrNumber() && unit.unicode() < 128 ? unit.toUpper().unicode() : 0;
            // A surrogate pair is one key with two units of text.
            if (unit.isHighSurrogate() && i + 1 < p_text.size()) {
                // Both units go out in one call, and the extra step keeps the loop from sending
                // the low surrogate again.
                key(0, p_text.mid(i, 2));
                ++i;
                continue;
            }
            key(code, QString(unit));
        }
    }

    QString selectedText()
    {
        // The first call has no buffer and just asks for the size in bytes, terminator included;
        // an empty selection gives 2. The terminator is stripped after decoding.
        const unsigned long size = FORM_GetSelectedText(handle(), page.get(), nullptr, 0);
        QByteArray bytes(static_cast<int>(size), '\0');
        FORM_GetSelectedText(handle(), page.get(), bytes.data(), size);
        return fromUtf16Le(bytes).remove(QChar(0));
    }

    void replaceSelection(const QString &p_text)
    {
        QByteArray text = toUtf16Le(p_text);
        // The engine is given no length, so two zero bytes have to end the UTF-16 text.
        text.append(2, '\0');
        FORM_ReplaceSelection(handle(), page.get(), reinterpret_cast<FPDF_WIDESTRING>(text.constData()));
    }

    // The widget of the page in `Annots` order.
    FPDF_ZOACROFORMFIELD widget(int p_index)
    {
        // There is room for 16 widgets, so a fixture with more needs a larger buffer. An index
        // past the count gives null.
        QVector<FPDF_ZOACROFORMFIELD> widgets(16);
        const int count = FPDFZoAcroFormField_GetPageWidgets(document.get(), 0, widgets.data(), widgets.size());
        return p_index < count ? widgets[p_index] : nullptr;
    }

    // The field value of the widget (inherited), as compact PDF text.
    QByteArray fieldValue(int p_index)
    {
        // The widget's own value wins; otherwise the direct parent's is taken, as radio buttons
        // need. Higher ancestors are not searched, and a field without a value gives an empty
        // array.
        const QByteArray own = ZoAnnotTest::value(widget(p_index), "V");
        return own.isEmpty() ? ZoAnnotTest::value(widget(p_index), "Parent/V") : own;
    }

    QImage draw()
    {
        QImage image(PageSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The bitmap wraps the image's own memory, so drawing lands in the image without a copy,
        // and destroying the bitmap leaves those pixels alone.
        FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(image.width(), image.height(), FPDFBitmap_BGRx, image.bits(),
                                                 image.bytesPerLine());
        // Only the form layer is drawn, not the page's content, so pixels outside the fields keep
        // the white they were filled with.
        FPDF_FFLDraw(handle(), bitmap, page.get(), 0, 0, PageSize.width(), PageSize.height(), 0, 0);
        FPDFBitmap_Destroy(bitmap);
        return image;
    }

    // The saved file's field values by full name, as qpdf reads them.
    QMap<QString, QString> savedValues()
    {
        // A field still being edited has not written its value, so dropping the focus commits it
        // first. Calling this therefore ends the edit.
        FORM_ForceToKillFocus(handle());
        MemoryWriter writer;
        if (!FPDF_SaveAsCopy(document.get(), &writer, 0))
            return {};
        const QString path = dir.filePath(QStringLiteral("saved.pdf"));
        ZoTest::writeFile(path, writer.bytes);
        QByteArray json;
        // If saving or qpdf fails, the map comes back empty and the caller's comparison with real
        // values fails. A nonzero exit for mere warnings counts as a failure too.
        if (ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=acroform"),
                                                        path},
                               &json) != 0)
            return {};
        QMap<QString, QString> values;
        const QJsonArray fields =
            QJsonDocument::fromJson(json).object().value("acroform").toObject().value("fields").toArray();
        for (const QJsonValue &field : fields) {
            const QJsonObject object = field.toObject();
            // qpdf marks text strings with "u:".
            QString value = object.value("value").toVariant().toString();
            // "u:abc" becomes "abc", while a name such as "/Yes" has no such mark and keeps its
            // slash.
            if (value.startsWith(QLatin1String("u:")))
                value.remove(0, 2);
            values[object.value("fullname").toString()] = value;
        }
        return values;
    }

    // The order of these members matters: the environment is built from the host and the document,
    // and destruction runs backwards, so it goes before the page, the document and the host.
    FillingHost host;
    MemoryDocument document;
    PagePtr page;
    Environment environment;
    QTemporaryDir dir;
};

} // namespace

// Each test builds its own forms as locals, so no state passes between tests and all handles are
// gone before the library is shut down.
class TestFormFilling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void typedTextIsCommittedByTab();
    void editsCountCharacters_data();
    void editsCountCharacters();
    void keystrokeScriptsRunOnlyWhenAllowed();
    void checkBoxesAndRadioGroups();
    void choices();
    void pushButtonRunsItsActionOnce();
    void clipboardThroughTheInterface();
    void highlightingTintsFields();
    void repaintsCoverTheField();
    void otherFieldsStayDrawnWhileTyping();
    void focusGoesWithItsPage();
    void passwordsAreNeverDrawnInTheClear();
    void damagedFieldTreesEnd();
};

void TestFormFilling::typedTextIsCommittedByTab()
{
    Form form(formPage({textField("first", 0), textField("second", 1)}));
    form.click(rowCentre(0));
    form.type(QStringLiteral("abc"));
    // Typed text stays in the editor until it is committed, so the document has no value yet.
    QCOMPARE(form.fieldValue(0), QByteArray());
    form.key(FWL_VKEY_Tab, QStringLiteral("\t"));
    QCOMPARE(form.fieldValue(0), QByteArray("(abc)"));
    // The change is reported once for the commit, not once for each of the three characters.
    QCOMPARE(form.host.calls.count("change"), 1);
    // One entry is from the click and one from the Tab; leaving the first field adds none of its
    // own.
    QCOMPARE(form.host.calls.filter("focus:").join(','), QStringLiteral("focus:0,focus:0"));
    // The Tab's own character reaches the next field without typing into it.
    form.type(QStringLiteral("z"));
    QCOMPARE(form.savedValues(), (QMap<QString, QString>{{"first", "abc"}, {"second", "z"}}));

    // Shift+Tab goes back; Tab from the last field comes round to the first.
    Form again(formPage({textField("first", 0), textField("second", 1)}));
    // Starting in the last field makes both directions wrap: Tab goes from second to first, where
    // "1" is typed, and Shift+Tab from first to second, where "2" is typed.
    again.click(rowCentre(1));
    again.key(FWL_VKEY_Tab, QStringLiteral("\t"));
    again.type(QStringLiteral("1"));
    again.key(FWL_VKEY_Tab, QStringLiteral("\t"), FWL_EVENTFLAG_ShiftKey);
    again.type(QStringLiteral("2"));
    QCOMPARE(again.savedValues(), (QMap<QString, QString>{{"first", "1"}, {"second", "2"}}));
}

void TestFormFilling::editsCountCharacters_data()
{
    // A step may also begin with "+", which holds Shift for the key after it. Key codes used are
    // 35 End, 36 Home, 37 Left, 46 Delete and 16 for Shift itself.
    QTest::addColumn<QByteArray>("field");
    // Steps: text to type, or "#" and a key code, or "^" and a control character's code.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("value");

    const QByteArray plain = textField("f", 0);
    QTest::newRow("Backspace removes a whole character")
        << plain << QStringList{QStringLiteral("ÄÖÜ"), "^8"} << QStringLiteral("ÄÖ");
    // Left puts the caret between the emoji and "b". Backspace must then take both UTF-16 units,
    // or half a pair would stay in the value.
    QTest::newRow("a pair of surrogates is one character")
        << plain << QStringList{QStringLiteral("a😀b"), "#37", "^8"} << QStringLiteral("ab");
    QTest::newRow("Delete after Home") << plain << QStringList{QStringLiteral("ÄÖÜ"), "#36", "#46"}
                                       << QStringLiteral("ÖÜ");
    // From the end, two Lefts leave the caret after "Ä". Pressing Shift alone must not disturb it,
    // Shift+End selects "ÖÜ", and "ß" replaces those two.
    QTest::newRow("typing replaces a selection")
        << plain << QStringList{QStringLiteral("ÄÖÜ"), "#37", "#37", "#16", "+#35", "ß"} << QStringLiteral("Äß");
    QTest::newRow("Ctrl+A selects everything") << plain << QStringList{"abc", "^1", "x"} << QStringLiteral("x");
    // The limit counts characters: "ä" is one of the three, although it takes two bytes in UTF-8.
    QTest::newRow("the maximum length cuts what is typed")
        << textField("f", 0, "/MaxLen 3") << QStringList{QStringLiteral("äbcdef")} << QStringLiteral("äbc");
    // The flag 16777216 marks a comb field, whose number of cells is /MaxLen, so the fifth digit
    // is dropped.
    QTest::newRow("a comb field keeps to its cells")
        << textField("f", 0, "/MaxLen 4 /Ff 16777216") << QStringList{"12345"} << QStringLiteral("1234");
    // The flag 4096 makes the field multi-line. Enter arrives as character 13, but the value holds
    // a line feed.
    QTest::newRow("Enter breaks a multi-line field's line")
        << textField("f", 0, "/Ff 4096") << QStringList{"ab", "^13", "c"} << QStringLiteral("ab\nc");
    // The field keeps the focus and its caret after the commit, so "c" continues the same text.
    QTest::newRow("Enter commits a single-line field")
        << plain << QStringList{"ab", "^13", "c"} << QStringLiteral("abc");
    // 22, 24 and 3 are the characters of Ctrl+V, Ctrl+X and Ctrl+C. The host does the clipboard
    // work, so here they must leave the text as it is.
    QTest::newRow("control characters of clipboard keys type nothing")
        << plain << QStringList{"ab", "^22", "^24", "^3", "c"} << QStringLiteral("abc");
    QTest::newRow("a password is kept as typed")
        << textField("f", 0, "/Ff 8192") << QStringList{QStringLiteral("sécret")} << QStringLiteral("sécret");
}

void TestFormFilling::editsCountCharacters()
{
    QFETCH(QByteArray, field);
    QFETCH(QStringList, steps);
    QFETCH(QString, value);
    Form form(formPage({field}));
    form.click(rowCentre(0));
    for (const QString &step : steps) {
        // The plus sign is taken off any step, so a step cannot begin by typing one.
        const bool shift = step.startsWith('+');
        const QString bare = shift ? step.mid(1) : step;
        // A lone "#" or "^" has no number after it and falls through to being typed as text.
        if (bare.startsWith('#') && bare.size() > 1)
            form.key(bare.mid(1).toInt(), QString(), shift ? FWL_EVENTFLAG_ShiftKey : 0);
        else if (bare.startsWith('^') && bare.size() > 1)
            form.key(0, QString(QChar(bare.mid(1).toInt())));
        else
            form.type(bare);
    }
    QCOMPARE(form.savedValues().value("f"), value);
}

void TestFormFilling::keystrokeScriptsRunOnlyWhenAllowed()
{
    const QByteArray field =
        textField("f", 0, "/AA <</K <</S/JavaScript/JS(if (event.change == 'x') event.rc = false;)>> >>");
    // The script refuses "x". With scripts allowed "axb" becomes "ab"; with scripts denied it does
    // not run and all three characters stay. The host is asked in both cases.
    for (const bool allowed : {true, false}) {
        Form form(formPage({field}));
        form.host.allowScripts = allowed;
        form.click(rowCentre(0));
        form.type(QStringLiteral("axb"));
        QCOMPARE(form.savedValues().value("f"), allowed ? QStringLiteral("ab") : QStringLiteral("axb"));
        QVERIFY(form.host.calls.contains("question"));
    }

    // A script may change what is typed, and a validation that refuses keeps the old value.
    Form form(formPage({textField("f", 0,
                                  "/V(old) /AA <</K <</S/JavaScript/JS(event.change = event.change.toUpperCase();)>> "
                                  "/V <</S/JavaScript/JS(event.rc = event.value.length < 4;)>> >>")}));
    form.click(rowCentre(0));
    // The click lands in the middle of the field, so End makes sure the new text follows "old".
    form.key(FWL_VKEY_End);
    form.type(QStringLiteral("ab"));
    form.key(FWL_VKEY_Tab, QStringLiteral("\t"));
    // The keystroke script turns the text into "oldAB", which has five characters. The validation
    // wants fewer than four, so the commit is refused.
    QCOMPARE(form.fieldValue(0), QByteArray("(old)"));
    form.click(rowCentre(0));
    // Selecting everything first makes the new text replace the old. "AB" has two characters and
    // passes.
    form.key(0, QString(QChar(1)));
    form.type(QStringLiteral("ab"));
    QCOMPARE(form.savedValues().value("f"), QStringLiteral("AB"));
}

void TestFormFilling::checkBoxesAndRadioGroups()
{
    // The check box has no appearance states to take a name from, and "/Yes" is expected as its on
    // state. The parent's flags 49152 are 32768 for radio buttons plus 16384 for no toggle to off.
    Form form(formPage({"/FT/Btn/T(agree)/Rect [20 256 44 280] /V/Off /AS/Off",
                        "/Parent PARENT0 /Rect [20 216 44 240] /AS/Off /AP <</N <</a STREAM /Off STREAM>> >>",
                        "/Parent PARENT0 /Rect [60 216 84 240] /AS/Off /AP <</N <</b STREAM /Off STREAM>> >>",
                        "/Parent PARENT0 /Rect [100 216 124 240] /AS/Off /AP <</N <</c STREAM /Off STREAM>> >>"},
                       {"/FT/Btn/Ff 49152/T(choice)/V/Off"}));
    form.click(QPointF(30, 270));
    QCOMPARE(form.fieldValue(0), QByteArray("/Yes"));
    QCOMPARE(ZoAnnotTest::value(form.widget(0), "AS"), QByteArray("/Yes"));
    // The click left the focus on the check box, so a space typed as plain text toggles it back.
    form.key(0, QStringLiteral(" "));
    QCOMPARE(form.fieldValue(0), QByteArray("/Off"));
    QCOMPARE(ZoAnnotTest::value(form.widget(0), "AS"), QByteArray("/Off"));

    const QList<QByteArray> names{"/a", "/b", "/c"};
    for (int clicked = 0; clicked < 3; ++clicked) {
        // The x values 32, 72 and 112 are the centres of the three buttons.
        form.click(QPointF(32 + 40 * clicked, 228));
        QCOMPARE(form.fieldValue(1 + clicked), names[clicked]);
        // Looking at all three buttons after each click shows that the one chosen before has been
        // switched off.
        for (int button = 0; button < 3; ++button)
            QCOMPARE(ZoAnnotTest::value(form.widget(1 + button), "AS"), button == clicked ? names[button] : "/Off");
    }
    // No toggle to off: clicking the button that is on keeps it on.
    form.click(QPointF(112, 228));
    QCOMPARE(ZoAnnotTest::value(form.widget(3), "AS"), QByteArray("/c"));
    // Two changes come from the check box and three from the radio buttons; the last click changed
    // nothing and is not reported.
    QCOMPARE(form.host.calls.count("change"), 5);
}

void TestFormFilling::choices()
{
    Form form(formPage({"/FT/Ch/T(list)/Rect [20 200 140 280] /Opt [(a) (b) (c)] /V(a)",
                        "/FT/Ch/Ff 131072/T(combo)/Rect [160 256 280 280] /Opt [[(x) (Ex)] [(y) (Why)]] /V(x)"}));
    // The second line of the list, laid out at 10 x 1.116 points below the padding.
    form.click(QPointF(60, 278 - 11.16 * 1.5));
    // A choice is written at once, so neither the click nor the arrow key needs a Tab or a loss of
    // focus to commit it.
    QCOMPARE(form.fieldValue(0), QByteArray("(b)"));
    form.key(FWL_VKEY_Down);
    QCOMPARE(form.fieldValue(0), QByteArray("(c)"));

    // The combo box opens its list below itself; a click on the second item chooses it.
    form.click(QPointF(200, 268));
    // With items 13 points high, y 236.5 is the middle of the second item in the opened list.
    form.click(QPointF(200, 256 - 13 * 1.5));
    // The options are pairs of export value and label, and the field stores the export value "y",
    // not the label "Why".
    QCOMPARE(form.fieldValue(1), QByteArray("(y)"));
    form.key(FWL_VKEY_Up);
    QCOMPARE(form.fieldValue(1), QByteArray("(x)"));
    QCOMPARE(form.savedValues(), (QMap<QString, QString>{{"list", "c"}, {"combo", "x"}}));
}

void TestFormFilling::pushButtonRunsItsActionOnce()
{
    Form form(formPage({"/FT/Btn/Ff 65536/T(go)/Rect [20 256 120 280] /A <</S/URI/URI(https://example.org/)>>"}));
    // With this callback null the action has to come through the plain one, which the "uri-plain"
    // entry below shows.
    form.host.info.FFI_DoURIActionWithKeyboardModifier = nullptr;
    form.click(QPointF(70, 268));
    QCOMPARE(form.host.calls.filter("uri").join(','), QStringLiteral("uri-plain:https://example.org/"));
    // A press that ends outside the button runs nothing.
    FORM_OnLButtonDown(form.handle(), form.page.get(), 0, 70, 268);
    // The release at (200, 100) is far outside the button, so the count stays at the one from the
    // click before.
    FORM_OnLButtonUp(form.handle(), form.page.get(), 0, 200, 100);
    QCOMPARE(form.host.calls.filter("uri").size(), 1);
}

void TestFormFilling::clipboardThroughTheInterface()
{
    Form form(formPage({textField("f", 0), textField("secret", 1, "/Ff 8192")}));
    form.click(rowCentre(0));
    form.type(QStringLiteral("hello wörld"));
    // Ctrl+Shift+Left selects back by a word from the caret at the end of the text.
    form.key(FWL_VKEY_Left, QString(), FWL_EVENTFLAG_ShiftKey | FWL_EVENTFLAG_ControlKey);
    QCOMPARE(form.selectedText(), QStringLiteral("wörld"));

    // Cut as the host does it: the text is taken, the selection replaced by nothing, and the
    // key still reaches the engine.
    form.replaceSelection(QString());
    // The selected word is already gone, so this key must neither cut again nor insert character
    // 0x18.
    form.key(FWL_VKEY_X, QString(QChar(0x18)), FWL_EVENTFLAG_ControlKey);
    QCOMPARE(form.selectedText(), QString());
    // Paste: the host replaces the selection, then sends Ctrl+V: the text comes once.
    form.replaceSelection(QStringLiteral("wörld"));
    form.key(FWL_VKEY_V, QString(QChar(0x16)), FWL_EVENTFLAG_ControlKey);
    form.key(0, QString(QChar(1)));
    // Selecting everything shows the whole text. Had the engine pasted on Ctrl+V as well, the last
    // word would stand there twice.
    QCOMPARE(form.selectedText(), QStringLiteral("hello wörld"));
    // The field has a single line, so the line break ends up as a space in the saved value.
    form.replaceSelection(QStringLiteral("line\none"));

    form.click(rowCentre(1));
    form.type(QStringLiteral("pw"));
    form.key(0, QString(QChar(1)));
    QCOMPARE(form.selectedText(), QString());
    // Two bytes are just the terminator, so the reported size does not give away the password's
    // length either.
    QCOMPARE(FORM_GetSelectedText(form.handle(), form.page.get(), nullptr, 0), 2ul);
    QCOMPARE(form.savedValues(), (QMap<QString, QString>{{"f", "line one"}, {"secret", "pw"}}));
}

void TestFormFilling::highlightingTintsFields()
{
    Form form(formPage({textField("a", 0), "/FT/Btn/T(b)/Rect [20 216 44 240] /V/Off /AS/Off",
                        "/FT/Ch/T(c)/Rect [20 120 140 200] /Opt [(a)]"}));
    const QImage plain = form.draw();
    // Field type 0 sets the colour for all types at once, so the text field, the check box and the
    // list box are all tinted.
    FPDF_SetFormFieldHighlightColor(form.handle(), 0, 0xFFA060);
    FPDF_SetFormFieldHighlightAlpha(form.handle(), 80);
    const QImage tinted = form.draw();
    // Inside every field, away from borders and text: white under 80/255 of the colour.
    const QColor expected(255, 225, 205);
    // These are image points: rows 30, 72 and 170 are page y 270, 228 and 130, inside the text
    // field, the check box and the list box.
    for (const QPoint &inside : {QPoint(270, 30), QPoint(32, 72), QPoint(130, 170)}) {
        const QColor found = tinted.pixelColor(inside);
        QVERIFY2(qAbs(found.green() - expected.green()) < 8 && qAbs(found.blue() - expected.blue()) < 8,
                 qPrintable(found.name()));
        QCOMPARE(plain.pixelColor(inside), QColor(Qt::white));
    }
    QCOMPARE(tinted.pixelColor(200, 250), QColor(Qt::white));
    // With alpha 0 the drawing must match the one made before highlighting, pixel for pixel.
    FPDF_SetFormFieldHighlightAlpha(form.handle(), 0);
    QCOMPARE(form.draw(), plain);
}

void TestFormFilling::repaintsCoverTheField()
{
    Form form(formPage({textField("f", 0), textField("g", 1)}));
    // Dark pixels inside the empty second field: its caret, while it has the focus.
    const auto caretPixels = [&form]() {
        const QImage image = form.draw();
        int dark = 0;
        // The second field covers image rows 60 to 84; staying one pixel inside keeps its edge out
        // of the count.
        for (int x = 21; x < 279; ++x) {
            for (int y = 61; y < 84; ++y)
                dark += qGray(image.pixel(x, y)) < 180 ? 1 : 0;
        }
        return dark;
    };
    QCOMPARE(caretPixels(), 0);
    form.click(rowCentre(1));
    QVERIFY(caretPixels() > 0);
    // The repaints caused by the click are dropped, so the loop below looks at those from typing
    // alone.
    form.host.repaints.clear();
    form.type(QStringLiteral("q"));
    QVERIFY(!form.host.repaints.isEmpty());
    for (const QRectF &repaint : form.host.repaints)
        QCOMPARE(repaint, QRectF(QPointF(20, 216), QPointF(280, 240)));
    // Backspace empties the field again, so a dark pixel left after the focus is gone would belong
    // to the caret.
    form.key(FWL_VKEY_Back, QStringLiteral("\b"));
    FORM_ForceToKillFocus(form.handle());
    QCOMPARE(caretPixels(), 0);
}

void TestFormFilling::otherFieldsStayDrawnWhileTyping()
{
    // Neither field has an appearance of its own: MuPDF draws them from their values.
    Form form(formPage({textField("f", 0), "/FT/Ch/T(c)/Rect [20 120 140 200] /Opt [(alpha) (beta)] /V(beta)"}));
    const auto listInk = [&form]() {
        const QImage image = form.draw();
        int dark = 0;
        // The list box covers x 20 to 140 and image rows 100 to 180, again taken one pixel inside.
        for (int x = 21; x < 139; ++x) {
            for (int y = 101; y < 179; ++y)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        return dark;
    };
    const int before = listInk();
    QVERIFY(before > 0);
    form.click(rowCentre(0));
    form.type(QStringLiteral("ab"));
    // An equal count shows that typing in the text field leaves the list box drawn as before.
    QCOMPARE(listInk(), before);
    form.key(FWL_VKEY_Tab, QStringLiteral("\t"));
    // The list box has the focus now and may look different, so it only has to show some ink.
    QVERIFY(listInk() > 0);
}

void TestFormFilling::focusGoesWithItsPage()
{
    Form form(formPage({textField("f", 0)}));
    form.click(rowCentre(0));
    form.type(QStringLiteral("kept"));
    FORM_OnBeforeClosePage(form.page.get(), form.handle());
    // Both results start with values the call must overwrite, so -1 and null prove that it reports
    // no focus.
    int pageIndex = 5;
    FPDF_ANNOTATION annotation = reinterpret_cast<FPDF_ANNOTATION>(1);
    QVERIFY(FORM_GetFocusedAnnot(form.handle(), &pageIndex, &annotation));
    QCOMPARE(pageIndex, -1);
    QVERIFY(!annotation);
    QCOMPARE(form.fieldValue(0), QByteArray("(kept)"));

    // A page closed without telling the environment takes the focus with it too.
    Form other(formPage({textField("f", 0)}));
    other.click(rowCentre(0));
    other.type(QStringLiteral("x"));
    // The page goes without FORM_OnBeforeClosePage, so the environment has to notice the closing
    // by itself.
    other.page.reset();
    QVERIFY(FORM_GetFocusedAnnot(other.handle(), &pageIndex, &annotation));
    QVERIFY(!annotation);
    FPDF_PAGE again = FPDF_LoadPage(other.document.get(), 0);
    // The page is loaded anew but nothing on it has been clicked, so no field may take the
    // character.
    QVERIFY(!FORM_OnChar(other.handle(), again, 'y', 0));
    FPDF_ClosePage(again);
}

void TestFormFilling::passwordsAreNeverDrawnInTheClear()
{
    // A stored password without an appearance, as another program may leave it (the widget is
    // object 4 of the fixture).
    Form form(formPage({textField("pw", 0, "/Ff 8192 /V(hunter2)")}));
    const auto shownText = [&form]() {
        MemoryWriter writer;
        // Saving here does not drop the focus first, unlike savedValues, so the second call sees
        // the appearance during the edit.
        FPDF_SaveAsCopy(form.document.get(), &writer, 0);
        const QString path = form.dir.filePath(QStringLiteral("shown.pdf"));
        ZoTest::writeFile(path, writer.bytes);
        return ZoAnnotTest::mutoolShow(path, QStringLiteral("4/AP/N"));
    };
    QByteArray stream = shownText();
    // The stored password has seven characters, so seven asterisks stand in the widget's
    // appearance.
    QVERIFY2(stream.contains("*******") && !stream.contains("hunter2"), stream.constData());
    form.click(rowCentre(0));
    form.type(QStringLiteral("x"));
    stream = shownText();
    // The typed character adds an eighth asterisk before anything is committed.
    QVERIFY2(stream.contains("********") && !stream.contains("hunter2x"), stream.constData());
    // Masking concerns the appearance only: the field's value holds the real text.
    QCOMPARE(form.savedValues().value("pw"), QStringLiteral("hunter2x"));
}

void TestFormFilling::damagedFieldTreesEnd()
{
    // The widget (object 4) lists itself as its kid, four times over.
    Form form(formPage({textField("f", 0, "/Kids [4 0 R 4 0 R 4 0 R 4 0 R]")}));
    form.click(rowCentre(0));
    form.type(QStringLiteral("ab"));
    QVERIFY(FORM_ForceToKillFocus(form.handle()));
    // The commit still has to write the value into this field, despite the loop in its tree.
    QCOMPARE(form.fieldValue(0), QByteArray("(ab)"));
}

// The tests draw into a QImage and open no windows, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestFormFilling)
#include "tst_formfilling.moc"
