// Action editing: kinds, `Next` chains in every form a file may hold them, what each setter
// writes, field lists of form actions (radio groups included) written and read back,
// scripts, named actions, and the destination of go-to actions.
#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zoaction.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "engine_ext/fpdf_zodest.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/engine_ext/outlinefixture.h"

#include <QtTest>

using namespace ZoEngineTest;
using ZoOutlineFixture::objectText;
using ZoOutlineFixture::reference;

namespace {

// A one-page document (page object 3) whose catalog holds p_entries; "PAGE" in them becomes a
// reference to the page.
QByteArray documentWith(const QByteArray &p_entries, const QVector<QByteArray> &p_objects = {})
{
    // The page must be added before the extra objects. It becomes object 3, so the first entry of
    // p_objects is object 4 and the next is object 5, and the rows below hard-code references such
    // as "4 0 R" on that basis.
    ZoTestPdfBuilder builder;
    const int page = builder.addPage();
    for (const QByteArray &object : p_objects)
        builder.addObject(object);
    // The replacement runs on a copy because QByteArray::replace edits in place. It matches case,
    // so a name such as `NextPage` stays as it is, and it covers the catalog entries only: "PAGE"
    // inside p_objects would be written out literally.
    builder.setCatalogEntries(QByteArray(p_entries).replace("PAGE", ZoTestPdfBuilder::ref(page)));
    return builder.build();
}

// The path starts at the trailer's `Root` and names dictionary keys or array indexes, so
// "Root/Test/0/Next/1" is the second entry of the first action's `Next` array. The cast does not
// check what was found; the tests rely on this to hand non-dictionaries to the action functions.
FPDF_ACTION actionAt(const MemoryDocument &p_document, const char *p_path)
{
    return static_cast<FPDF_ACTION>(ZoEngineTesting_Lookup(p_document.get(), p_path));
}

// Reads a UTF-16 value in the two-call way: a null buffer asks for the size in bytes, the second
// call fills the buffer. Problems come back as marker strings rather than failing here, so a
// caller's single QCOMPARE covers both the value and its absence.
QString utf16Result(unsigned long (*p_getter)(FPDF_ACTION, void *, unsigned long), FPDF_ACTION p_action)
{
    const unsigned long needed = p_getter(p_action, nullptr, 0);
    // A size of 0 means that there is no value at all. An empty value still needs 2 bytes for its
    // terminator and therefore comes back as "", which keeps the two cases apart.
    if (needed == 0)
        return QStringLiteral("<none>");
    QByteArray buffer(static_cast<int>(needed), '\0');
    if (p_getter(p_action, buffer.data(), needed) != needed)
        return QStringLiteral("<length changed>");
    // The reported size includes the two-byte terminator, which is cut off before decoding:
    // "app.alert(1)" has 12 characters, so 26 bytes are reported and 24 decoded.
    return fromUtf16Le(buffer.left(buffer.size() - 2));
}

// A field list as read from an action: one "reference:by_name" entry per widget.
struct FieldList
{
    // The numbers start at -1, a value the rows never expect, so an output that the call leaves
    // unwritten cannot pass for a real 0 or 1.
    int result = -1;
    int hasFields = -1;
    int exclude = -1;
    QStringList entries;
};

// Reads the field list of a reset action with two calls, the first for the count and the second
// for the arrays. The optional p_widgets and p_byName receive the raw arrays, in the form
// FPDFAction_SetResetForm takes them, and are written only when the action could be read.
FieldList readResetFields(FPDF_FORMHANDLE p_form, FPDF_ACTION p_action, QVector<FPDF_ZOACROFORMFIELD> *p_widgets = nullptr,
                          QVector<int> *p_byName = nullptr)
{
    FieldList list;
    int count = -1;
    list.result = FPDFAction_GetResetFormFields(p_form, p_action, &list.hasFields, &list.exclude, nullptr, &count, nullptr);
    if (!list.result)
        return list;
    QVector<FPDF_ZOACROFORMFIELD> widgets(count);
    QVector<int> byName(count);
    // The count is purely an output: -1 goes in together with real arrays and the full list is
    // still expected back. The callee is not told the capacity this way, so the arrays must be
    // sized from the first call.
    int again = -1;
    FPDFAction_GetResetFormFields(p_form, p_action, &list.hasFields, &list.exclude, widgets.data(), &again, byName.data());
    // A differing second count becomes an extra entry, which makes the caller's comparison of
    // entries fail. The loop below keeps to the first count, the size the vectors really have.
    if (again != count)
        list.entries.append(QStringLiteral("<count changed>"));
    // Entry i pairs widgets[i] with byName[i]: "6 0 R:1" is widget object 6 listed by name, "6 0
    // R:0" the same widget listed by reference.
    for (int i = 0; i < count; ++i)
        list.entries.append(reference(widgets[i]) + ":" + QString::number(byName[i]));
    if (p_widgets)
        *p_widgets = widgets;
    if (p_byName)
        *p_byName = byName;
    return list;
}

// Owns a form handle for the length of a scope. The tests declare it after the document it is made
// from, so that reverse destruction order frees the handle first. The destructor frees
// unconditionally, so a handle must have just one owner.
struct FormHandle
{
    explicit FormHandle(FPDF_DOCUMENT p_document) : handle(ZoEngineTesting_NewFormHandle(p_document)) {}
    ~FormHandle() { ZoEngineTesting_FreeFormHandle(handle); }
    FPDF_FORMHANDLE handle;
};

// A form: a text field that is its own widget (object 4), a radio group whose two widgets are
// kids (field 5, widgets 6 and 7), and a parent "address" (8) over a street field that is its
// own widget (9) and a city field whose widget has no `Type` (10); a field named in UTF-16
// (11); and the actions under test in the catalog's `Test` array.
QByteArray formDocument(const QByteArray &p_actions)
{
    // The object numbers follow from the order of this list, 4 for the first entry up to 11 for
    // the last, and the references inside the entries and in the test rows depend on it. New
    // objects belong at the end. `Fields` holds only the top-level fields; 6, 7, 9 and 10 are
    // reached through `Kids`.
    return documentWith("/AcroForm << /Fields [4 0 R 5 0 R 8 0 R 11 0 R] >> /Test [" + p_actions + "]",
                        {"<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [0 0 1 1] >>",
                         "<< /FT /Btn /Ff 49152 /T (choice) /Kids [6 0 R 7 0 R] >>",
                         "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [0 0 1 1] >>",
                         "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [2 2 3 3] >>",
                         "<< /T (address) /Kids [9 0 R 10 0 R] >>",
                         "<< /Type /Annot /Subtype /Widget /FT /Tx /T (street) /Parent 8 0 R /Rect [0 0 1 1] >>",
                         "<< /Subtype /Widget /FT /Tx /T (city) /Parent 8 0 R /Rect [0 0 1 1] >>",
                         "<< /Type /Annot /Subtype /Widget /FT /Tx /T <FEFF03A9> /Rect [0 0 1 1] >>"});
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot once per row of the slot with the same
// name plus `_data`. Each test builds its own document in memory, so edits made by one row cannot
// be seen by the next.
class TstActionEdit : public QObject
{
    Q_OBJECT

private slots:
    // The library is set up once before the first test and torn down after the last. The documents
    // are locals of the test slots, so none is left when FPDF_DestroyLibrary runs.
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    // Two numbers are expected per action: the raw type, which tells all known kinds apart, and
    // the public kind, which folds several of them into PDFACTION_UNSUPPORTED. `Thread` and
    // `Hide`, for example, have raw types 5 and 9 but the same public kind. A raw type of 0 means
    // that the object is not recognised as an action.
    void kinds_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("kind");

        QTest::newRow("GoTo") << QByteArray("<< /S /GoTo >>") << 1 << PDFACTION_GOTO;
        QTest::newRow("GoToR") << QByteArray("<< /Type /Action /S /GoToR >>") << 2 << PDFACTION_REMOTEGOTO;
        QTest::newRow("GoToE is unsupported") << QByteArray("<< /S /GoToE >>") << 3 << PDFACTION_UNSUPPORTED;
        QTest::newRow("Launch") << QByteArray("<< /S /Launch >>") << 4 << PDFACTION_LAUNCH;
        QTest::newRow("Thread") << QByteArray("<< /S /Thread >>") << 5 << PDFACTION_UNSUPPORTED;
        QTest::newRow("URI") << QByteArray("<< /S /URI >>") << 6 << PDFACTION_URI;
        QTest::newRow("Hide") << QByteArray("<< /S /Hide >>") << 9 << PDFACTION_UNSUPPORTED;
        QTest::newRow("Named") << QByteArray("<< /S /Named >>") << 10 << PDFACTION_NAMED;
        QTest::newRow("SubmitForm") << QByteArray("<< /S /SubmitForm >>") << 11 << PDFACTION_SUBMITFORM;
        QTest::newRow("ResetForm") << QByteArray("<< /S /ResetForm >>") << 12 << PDFACTION_RESETFORM;
        QTest::newRow("JavaScript") << QByteArray("<< /S /JavaScript >>") << 14 << PDFACTION_JAVASCRIPT;
        QTest::newRow("GoTo3DView") << QByteArray("<< /S /GoTo3DView >>") << 18 << PDFACTION_UNSUPPORTED;
        // `S` is accepted as a string as well as a name, and the next row shows that the string is
        // decoded as text first, so a UTF-16 one with a byte order mark matches too.
        QTest::newRow("S as a string") << QByteArray("<< /S (Launch) >>") << 4 << PDFACTION_LAUNCH;
        QTest::newRow("S as a UTF-16 string") << QByteArray("<< /S <FEFF005500520049> >>") << 6 << PDFACTION_URI;
        // A missing `Type` is tolerated, as most rows show, but one that is present and says
        // something other than `Action` rules the dictionary out, even though its `S` is a known
        // kind.
        QTest::newRow("Type Annot whatever S") << QByteArray("<< /Type /Annot /S /URI >>") << 0 << 0;
        QTest::newRow("missing S") << QByteArray("<< /Type /Action >>") << 0 << 0;
        QTest::newRow("empty S") << QByteArray("<< /S () >>") << 0 << 0;
        QTest::newRow("unknown S") << QByteArray("<< /S /Dance >>") << 0 << 0;
        // The kinds are compared with case: `goto` is as unknown as `Dance`.
        QTest::newRow("case differs") << QByteArray("<< /S /goto >>") << 0 << 0;
        // The lookup gives a handle to an array here, so both getters must cope with a handle
        // whose object is no dictionary.
        QTest::newRow("not a dictionary") << QByteArray("[/S /GoTo]") << 0 << 0;
    }

    void kinds()
    {
        QFETCH(QByteArray, action);
        QFETCH(int, raw);
        QFETCH(int, kind);

        MemoryDocument document = loadMemory(documentWith("/Test [" + action + "]"));
        FPDF_ACTION handle = actionAt(document, "Root/Test/0");
        QCOMPARE(FPDFAction_GetRawType(handle), raw);
        QCOMPARE(FPDFAction_GetType(handle), static_cast<unsigned long>(kind));
    }

    // The count covers the direct follow-ups only: 0 without a usable `Next`, 1 for a dictionary,
    // the array's length for an array. It does not go down into the follow-ups' own chains.
    void nextChains_data()
    {
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<int>("count");
        // Per index 0..count: the path of the follow-up expected, or "-" for none.
        QTest::addColumn<QStringList>("followUps");

        // The action is object 4 (the first extra object); object 5 is another action.
        QTest::newRow("none") << QByteArray() << 0 << QStringList{"-"};
        QTest::newRow("dictionary") << QByteArray("/Next << /S /Named /N /A >>") << 1
                                    << QStringList{"Root/Test/0/Next", "-"};
        QTest::newRow("reference") << QByteArray("/Next 5 0 R") << 1 << QStringList{"Root/Test/1", "-"};
        // Indexes are positions in the array, unusable entries included. Five entries give a count
        // of 5; positions 2 (a number) and 3 (an empty array) yield no action, position 4 does
        // again, and 5 is past the end. Code that walks follow-ups must therefore skip nulls and
        // not stop at the first one.
        QTest::newRow("array") << QByteArray("/Next [5 0 R << /S /URI >> 7 [] << /S /Hide >>]") << 5
                               << QStringList{"Root/Test/1", "Root/Test/0/Next/1", "-", "-", "Root/Test/0/Next/4", "-"};
        // Since only one level is looked at, an action that follows itself has exactly one
        // follow-up, itself. Code that walks deeper has to guard against coming round again.
        QTest::newRow("cycle to itself") << QByteArray("/Next 4 0 R") << 1 << QStringList{"Root/Test/0", "-"};
        QTest::newRow("cycle through an array") << QByteArray("/Next [4 0 R]") << 1 << QStringList{"Root/Test/0", "-"};
        QTest::newRow("anything else") << QByteArray("/Next /JavaScript") << 0 << QStringList{"-"};
        // Object 99 does not exist, so the reference resolves to nothing and counts like a missing
        // `Next`.
        QTest::newRow("reference to nothing") << QByteArray("/Next 99 0 R") << 0 << QStringList{"-"};
    }

    void nextChains()
    {
        QFETCH(QByteArray, next);
        QFETCH(int, count);
        QFETCH(QStringList, followUps);

        // The actions are objects of their own, referred to from `Test`, because the cycle rows
        // need an action that can be named by reference from its own `Next`.
        MemoryDocument document =
            loadMemory(documentWith("/Test [4 0 R 5 0 R]", {"<< /S /GoTo " + next + " >>", "<< /S /URI >>"}));
        FPDF_ACTION action = actionAt(document, "Root/Test/0");
        QCOMPARE(FPDFAction_CountNextActions(action), count);
        // The list has one more entry than the count, so the loop also asks for the index just
        // past the end.
        for (int i = 0; i < followUps.size(); ++i) {
            FPDF_ACTION expected =
                followUps[i] == QLatin1String("-") ? nullptr : actionAt(document, followUps[i].toLatin1().constData());
            // A mistyped path would look up as null and then match a missing follow-up by
            // accident, so an expected path has to resolve before it is compared.
            QVERIFY2(followUps[i] == QLatin1String("-") || expected, qPrintable(followUps[i]));
            // Handles are compared, not contents: the follow-up must be the very dictionary in the
            // document, because callers edit through it.
            QCOMPARE(FPDFAction_GetNextAction(action, i), expected);
        }
        QVERIFY(!FPDFAction_GetNextAction(action, -1));
    }

    // The index is what the call must return, the position of the new follow-up. The written text
    // is that of `Next` afterwards, with references left unresolved.
    void appendNextAction_data()
    {
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("written");

        QTest::newRow("none") << QByteArray() << 0 << "<</Type/Action>>";
        // A single follow-up is wrapped into an array with the old one first, so it keeps index 0
        // and the new one gets 1.
        QTest::newRow("dictionary") << QByteArray("/Next << /S /Named >>") << 1
                                    << "[<</S/Named>><</Type/Action>>]";
        QTest::newRow("reference") << QByteArray("/Next 5 0 R") << 1 << "[5 0 R<</Type/Action>>]";
        // The stray number 3 is kept and still takes a position, so the new action lands at index
        // 2, in line with how the follow-ups are counted.
        QTest::newRow("array") << QByteArray("/Next [5 0 R 3]") << 2 << "[5 0 R 3<</Type/Action>>]";
        // The referenced array, object 6, is extended where it is: `Next` keeps its reference,
        // while the array grows from one entry to two and the new index is 1.
        QTest::newRow("reference to an array") << QByteArray("/Next 6 0 R") << 1 << "6 0 R";
        // A `Next` that is neither a dictionary nor an array holds no follow-up worth keeping. It
        // is replaced, and the new action is written as a plain dictionary at index 0.
        QTest::newRow("anything else") << QByteArray("/Next 12") << 0 << "<</Type/Action>>";
        QTest::newRow("reference to nothing") << QByteArray("/Next 99 0 R") << 0 << "<</Type/Action>>";
    }

    void appendNextAction()
    {
        QFETCH(QByteArray, next);
        QFETCH(int, index);
        QFETCH(QString, written);

        MemoryDocument document = loadMemory(
            documentWith("/Test [4 0 R]", {"<< /S /GoTo " + next + " >>", "<< /S /URI >>", "[5 0 R]"}));
        FPDF_ACTION action = actionAt(document, "Root/Test/0");
        QCOMPARE(FPDFAction_AppendNextAction(action), index);
        QCOMPARE(objectText(action, "Next"), written);
        // The returned index can be passed straight to FPDFAction_GetNextAction. The new action
        // carries `Type` but no `S`, so it has no kind until one of the setters is called on it.
        FPDF_ACTION added = FPDFAction_GetNextAction(action, index);
        QVERIFY(added);
        QCOMPARE(objectText(added, nullptr), QStringLiteral("<</Type/Action>>"));
        QCOMPARE(FPDFAction_CountNextActions(action), index + 1);
        // Failure is -1 because 0 is the index of a first follow-up.
        QCOMPARE(FPDFAction_AppendNextAction(nullptr), -1);
    }

    // The first column selects the branch in setters(), where the words "list" and "exclude" also
    // decide the arguments. The last column is the whole dictionary as text, so additional keys or
    // another key order fail the row.
    void setters_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QString>("written");

        QTest::newRow("URI") << "uri" << QByteArray("https://example.org/a?b=c") << "<</Type/Action/S/URI/URI(https://example.org/a?b=c)>>";
        // Bytes above 0x7F are percent-encoded instead of losing their top bit, which would
        // turn "ü" into "C<" and lead somewhere else.
        QTest::newRow("URI with UTF-8") << "uri" << QByteArray("http://b\xc3\xbc" "cher.de/\xc3\xa4?x=%41")
                                        << "<</Type/Action/S/URI/URI(http://b%C3%BCcher.de/%C3%A4?x=%41)>>";
        // A default-constructed QByteArray is null, so the setter is given a null pointer with
        // length 0. For a URI that is valid and writes an empty string; names are stricter, see
        // namesRefused().
        QTest::newRow("empty URI") << "uri" << QByteArray() << "<</Type/Action/S/URI/URI()>>";
        QTest::newRow("Launch") << "launch" << QByteArray("notes.txt") << "<</Type/Action/S/Launch/F(notes.txt)>>";
        // A file name beyond ASCII is written as UTF-16 with a byte order mark, not
        // percent-encoded like a URI: the bytes CE A9 are the UTF-8 form of U+03A9 and become
        // 03A9, followed by the four characters of ".pdf".
        QTest::newRow("Launch with UTF-8") << "launch" << QByteArray("\xce\xa9.pdf")
                                           << "<</Type/Action/S/Launch/F<FEFF03A9002E007000640066>>>";
        QTest::newRow("GoTo") << "goto" << QByteArray() << "<</Type/Action/S/GoTo>>";
        QTest::newRow("GoToR") << "gotor" << QByteArray("other.pdf") << "<</Type/Action/S/GoToR/F(other.pdf)>>";
        QTest::newRow("Named") << "named" << QByteArray("NextPage") << "<</Type/Action/S/Named/N/NextPage>>";
        QTest::newRow("JavaScript") << "javascript" << QByteArray("app.alert(1)")
                                    << "<</Type/Action/S/JavaScript/JS(app.alert\\(1\\))>>";
        QTest::newRow("ResetForm without list") << "reset" << QByteArray() << "<</Type/Action/S/ResetForm>>";
        // An empty list is not the same as no list: `Fields[]` is written together with `Flags`,
        // while the row before has neither key. The reader keeps the difference through its
        // hasFields output.
        QTest::newRow("ResetForm with an empty list") << "reset list" << QByteArray()
                                                      << "<</Type/Action/S/ResetForm/Flags 0/Fields[]>>";
        // The test passes flags 5, that is 4 + 1, in all three submit rows. Bit 1 is the exclude
        // flag, and without a list there is nothing to include or exclude, so the value is written
        // unchanged.
        QTest::newRow("SubmitForm without list keeps flag 1")
            << "submit" << QByteArray("https://example.org/\xc3\xa4") << "<</Type/Action/S/SubmitForm/F(https://example.org/%C3%A4)/Flags 5>>";
        // With a list the exclude argument decides bit 1 whatever the flags say: 5 with exclude 0
        // is written as 4, and in the next row 5 with exclude 1 stays 5.
        QTest::newRow("SubmitForm with list and exclude 0")
            << "submit list" << QByteArray("u") << "<</Type/Action/S/SubmitForm/F(u)/Flags 4/Fields[]>>";
        QTest::newRow("SubmitForm with list and exclude 1")
            << "submit exclude" << QByteArray("u") << "<</Type/Action/S/SubmitForm/F(u)/Flags 5/Fields[]>>";
    }

    // Each setter first empties the dictionary, follow-ups and foreign keys included, then
    // writes exactly its kind's keys.
    void setters()
    {
        QFETCH(QString, setter);
        QFETCH(QByteArray, argument);
        QFETCH(QString, written);

        MemoryDocument document = loadMemory(documentWith(
            "/Test [<< /S /GoTo /D [PAGE /Fit] /Next [<< /S /URI >> << /S /URI >> << /S /URI >>] /Extra 1 >>]"));
        FPDF_ACTION action = actionAt(document, "Root/Test/0");
        // The start must really have three follow-ups; otherwise the 0 expected at the end would
        // prove nothing.
        QCOMPARE(FPDFAction_CountNextActions(action), 3);
        // constData() of a null QByteArray still points to an empty string, so the null pointer
        // has to be chosen explicitly.
        const char *bytes = argument.isNull() ? nullptr : argument.constData();
        const auto length = static_cast<unsigned long>(argument.size());
        FPDF_BOOL result = 0;
        if (setter == QLatin1String("uri")) {
            result = FPDFAction_SetURI(action, bytes, length);
        } else if (setter == QLatin1String("launch")) {
            result = FPDFAction_SetLaunch(action, bytes, length);
        } else if (setter == QLatin1String("goto")) {
            result = FPDFAction_SetGoTo(action);
        } else if (setter == QLatin1String("gotor")) {
            result = FPDFAction_SetRemoteGoTo(action, bytes, length);
        } else if (setter == QLatin1String("named")) {
            result = FPDFAction_SetNamed(action, bytes, length);
        } else if (setter == QLatin1String("javascript")) {
            // The script goes in as UTF-16LE, unlike the byte strings of the other setters, and
            // its length is given in bytes, not characters.
            const QByteArray script = toUtf16Le(QString::fromUtf8(argument));
            result = FPDFAction_SetJavaScript(action, reinterpret_cast<FPDF_WIDESTRING>(script.constData()),
                                              static_cast<unsigned long>(script.size()));
        } else if (setter.startsWith(QLatin1String("reset"))) {
            result = FPDFAction_SetResetForm(document.get(), action, setter.endsWith(QLatin1String("list")), 0,
                                             nullptr, 0, nullptr);
        } else {
            // Both "submit list" and "submit exclude" pass a list. It has no widgets, so the two
            // arrays may be null with a count of 0.
            const bool list = setter != QLatin1String("submit");
            result = FPDFAction_SetSubmitForm(document.get(), action, bytes, length, 5, list,
                                              setter.endsWith(QLatin1String("exclude")), nullptr, 0, nullptr);
        }
        QVERIFY(result);
        QCOMPARE(objectText(action, nullptr), written);
        QCOMPARE(FPDFAction_CountNextActions(action), 0);
    }

    void settersRefuseNullArguments()
    {
        MemoryDocument document = loadMemory(documentWith("/Test [<< /S /GoTo /D [PAGE /Fit] >>]"));
        FPDF_ACTION action = actionAt(document, "Root/Test/0");
        // The setters start by emptying the dictionary, so they have to check their arguments
        // before that. The text kept here shows at the end that none of the refused calls touched
        // the action.
        const QString before = objectText(action, nullptr);
        FPDF_ZOACROFORMFIELD widget = nullptr;
        const int byName = 0;
        QVERIFY(!FPDFAction_SetURI(nullptr, "x", 1));
        QVERIFY(!FPDFAction_SetResetForm(nullptr, action, 0, 0, nullptr, 0, nullptr));
        // With a list and a count above 0 both arrays are required. This call lacks the widgets
        // and the next one the by-name flags; there the widget array itself is valid and merely
        // holds a null entry.
        QVERIFY(!FPDFAction_SetResetForm(document.get(), action, 1, 0, nullptr, 1, &byName));
        QVERIFY(!FPDFAction_SetResetForm(document.get(), action, 1, 0, &widget, 1, nullptr));
        QVERIFY(!FPDFAction_SetSubmitForm(document.get(), nullptr, "u", 1, 0, 0, 0, nullptr, 0, nullptr));
        QVERIFY(!FPDFAction_SetSubmitForm(document.get(), action, "u", 1, 0, 1, 0, nullptr, 2, &byName));
        QCOMPARE(objectText(action, nullptr), before);
        // Without a list the arrays are not needed.
        QVERIFY(FPDFAction_SetResetForm(document.get(), action, 0, 0, nullptr, 3, nullptr));
    }

    // Null and empty names both have length 0, so a column of its own says whether the pointer is
    // to be null.
    void namesRefused_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("nullPointer");
        QTest::newRow("null") << QByteArray() << true;
        QTest::newRow("empty") << QByteArray("") << false;
        // The length is given because the constructor would otherwise stop at the zero byte: 4 + 1
        // + 4 makes 9 bytes. Cutting at the zero would write the wrong name `Next`.
        QTest::newRow("zero byte inside") << QByteArray("Next\0Page", 9) << false;
        QTest::newRow("only a zero byte") << QByteArray("\0", 1) << false;
    }

    // A name setter given no name, or one no PDF name can hold, fails and leaves the action
    // (and the bookmark) as it was: no Named action without `N`, no name cut short.
    void namesRefused()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, nullPointer);
        const char *bytes = nullPointer ? nullptr : name.constData();
        const auto length = static_cast<unsigned long>(name.size());

        MemoryDocument document = loadMemory(documentWith("/Test [<< /S /GoTo /D [PAGE /Fit] >>]"));
        FPDF_ACTION action = actionAt(document, "Root/Test/0");
        const QString before = objectText(action, nullptr);
        QVERIFY(!FPDFAction_SetNamed(action, bytes, length));
        // The text is compared after each refused call, so a failure points at the setter that
        // caused it.
        QCOMPARE(objectText(action, nullptr), before);
        QVERIFY(!FPDFAction_SetNamedDest(action, bytes, length));
        QCOMPARE(objectText(action, nullptr), before);
    }

    // Names are written from the widget up through `Parent`; references only for widgets that
    // are objects of their own.
    void writeFieldList()
    {
        // The second entry of `Test` holds a widget written directly inside an array. It has no
        // object number and no `T`, so it can be listed neither by reference nor by name.
        MemoryDocument document = loadMemory(formDocument("<< /S /ResetForm >> << /Kids [<< /Subtype /Widget >>] >>"));
        FPDF_ACTION action = actionAt(document, "Root/Test/0");
        auto widget = [&](const char *p_path) {
            return static_cast<FPDF_ZOACROFORMFIELD>(ZoEngineTesting_Lookup(document.get(), p_path));
        };
        // Entry i belongs to byName[i] below. In order: text field 4, radio widget 7, city 10, a
        // null, radio widget 6 by reference, the direct widget by reference and then by name,
        // field 11, and radio widget 6 by name. The null entry is skipped without failing the
        // call.
        QVector<FPDF_ZOACROFORMFIELD> widgets = {widget("Root/AcroForm/Fields/0"),
                                                 widget("Root/AcroForm/Fields/1/Kids/1"),
                                                 widget("Root/AcroForm/Fields/2/Kids/1"),
                                                 nullptr,
                                                 widget("Root/AcroForm/Fields/1/Kids/0"),
                                                 widget("Root/Test/1/Kids/0"),
                                                 widget("Root/Test/1/Kids/0"),
                                                 widget("Root/AcroForm/Fields/3"),
                                                 widget("Root/AcroForm/Fields/1/Kids/0")};
        const QVector<int> byName = {1, 1, 1, 1, 0, 0, 1, 1, 1};
        // If the direct widget were not found, its entries would be null and would only repeat the
        // null case above.
        QVERIFY(widgets[5]);
        // Duplicates are judged by what would be written: `(choice)` from widget 7 and `5 0 R`
        // from widget 6 both stay although they mean the same group, while the second `(choice)`
        // is dropped. Exclude 1 gives `Flags 1`.
        QVERIFY(FPDFAction_SetResetForm(document.get(), action, 1, 1, widgets.data(), widgets.size(), byName.data()));
        // The direct widget has no name and cannot be referred to: both of its entries go. The
        // radio widget by reference refers to its field, the group; the group's other widget
        // by name names the group again and is left out.
        QCOMPARE(objectText(action, nullptr),
                 QStringLiteral("<</Type/Action/S/ResetForm/Flags 1/Fields[(name)(choice)(address.city)5 0 R<FEFF03A9>]>>"));
    }

    void readFieldList_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<int>("hasFields");
        QTest::addColumn<int>("exclude");
        QTest::addColumn<QStringList>("entries");

        // Exclude is reported as 0 although bit 1 of `Flags` is set, because without `Fields`
        // there is no list for it to apply to.
        QTest::newRow("no Fields") << QByteArray("<< /S /ResetForm /Flags 1 >>") << 0 << 0 << QStringList();
        QTest::newRow("empty Fields") << QByteArray("<< /S /ResetForm /Fields [] /Flags 1 >>") << 1 << 1
                                      << QStringList();
        // hasFields says that the key is there, not that it is usable: a string in place of the
        // array counts as a list with no entries.
        QTest::newRow("Fields not an array") << QByteArray("<< /S /ResetForm /Fields (name) >>") << 1 << 0
                                             << QStringList();
        QTest::newRow("a field that is its own widget") << QByteArray("<< /S /ResetForm /Fields [(name)] >>") << 1
                                                        << 0 << QStringList{"4 0 R:1"};
        // A radio group's field has only widget kids: its first widget stands for it.
        QTest::newRow("radio group by name") << QByteArray("<< /S /ResetForm /Fields [(choice)] >>") << 1 << 0
                                             << QStringList{"6 0 R:1"};
        // The parent is expanded in `Kids` order to street 9 and city 10, both marked as listed by
        // name. Of `Flags` 3 only the lowest bit counts for exclude, which gives 1.
        QTest::newRow("a parent name takes its terminal fields")
            << QByteArray("<< /S /ResetForm /Fields [(address)] /Flags 3 >>") << 1 << 1
            << QStringList{"9 0 R:1", "10 0 R:1"};
        QTest::newRow("full name below a parent") << QByteArray("<< /S /ResetForm /Fields [(address.city)] >>") << 1
                                                  << 0 << QStringList{"10 0 R:1"};
        // A name matches a field with exactly that full name or one below it after a dot. Plain
        // prefix matching would let `addr` pick up everything under `address`.
        QTest::newRow("a name prefix is no parent") << QByteArray("<< /S /ResetForm /Fields [(addr) (nam)] >>") << 1
                                                    << 0 << QStringList();
        // Names are compared as decoded text, not as bytes: field 11 has its name in big-endian
        // UTF-16, and this entry spells the same character in little-endian.
        QTest::newRow("same text in another encoding") << QByteArray("<< /S /ResetForm /Fields [<FFFEA903>] >>") << 1 << 0
                                           << QStringList{"11 0 R:1"};
        // A reference to a field that is not its own widget stands for its first widget, as
        // its name does; one to a parent, for its terminal fields.
        QTest::newRow("references in order") << QByteArray("<< /S /ResetForm /Fields [7 0 R 5 0 R 8 0 R] >>") << 1
                                             << 0 << QStringList{"7 0 R:0", "6 0 R:0", "9 0 R:0", "10 0 R:0"};
        // Repeats are dropped per widget, whichever way they were listed. `(name)` gives widget 4
        // by name, so `4 0 R` adds nothing; `6 0 R` gives widget 6 by reference, so `(choice)`,
        // which stands for the same widget, adds nothing.
        QTest::newRow("the first occurrence wins") << QByteArray("<< /S /ResetForm /Fields [(name) 4 0 R 6 0 R (choice)] >>")
                                                   << 1 << 0 << QStringList{"4 0 R:1", "6 0 R:0"};
        // An empty string, a number, a name, a direct dictionary, a reference to a missing object
        // and an unknown field name: each is passed over without failing the call, and hasFields
        // stays 1.
        QTest::newRow("other entries are skipped")
            << QByteArray("<< /S /ResetForm /Fields [() 3 /name << /T (name) >> 99 0 R (nothing)] >>") << 1 << 0
            << QStringList();
    }

    void readFieldList()
    {
        QFETCH(QByteArray, action);
        QFETCH(int, hasFields);
        QFETCH(int, exclude);
        QFETCH(QStringList, entries);

        MemoryDocument document = loadMemory(formDocument(action));
        FormHandle form(document.get());
        const FieldList list = readResetFields(form.handle, actionAt(document, "Root/Test/0"));
        // The call succeeds for each row, even when `Fields` is missing or damaged; only the
        // outputs tell the cases apart.
        QCOMPARE(list.result, 1);
        QCOMPARE(list.hasFields, hasFields);
        QCOMPARE(list.exclude, exclude);
        QCOMPARE(list.entries, entries);
    }

    // What the reader gives, written back by the setter, reads back the same: a radio group
    // named in the list survives an editor that rewrites it.
    void fieldListRoundTrip()
    {
        MemoryDocument document = loadMemory(formDocument("<< /S /ResetForm /Fields [(choice) (name) 10 0 R (address)] >>"));
        FormHandle form(document.get());
        FPDF_ACTION action = actionAt(document, "Root/Test/0");
        QVector<FPDF_ZOACROFORMFIELD> widgets;
        QVector<int> byName;
        const FieldList first = readResetFields(form.handle, action, &widgets, &byName);
        // `(address)` would give 9 and 10, but 10 is already there through its reference, so only
        // 9 is added, by name.
        QCOMPARE(first.entries, QStringList({"6 0 R:1", "4 0 R:1", "10 0 R:0", "9 0 R:1"}));
        QVERIFY(FPDFAction_SetResetForm(document.get(), action, 1, 0, widgets.data(), widgets.size(), byName.data()));
        // The text may differ from the original as long as the meaning holds: `(address)` has
        // become `(address.street)`, since the city is covered by `10 0 R`.
        QCOMPARE(objectText(action, "Fields"), QStringLiteral("[(choice)(name)10 0 R(address.street)]"));
        // The form handle from before the change is used again, so the reader has to take the list
        // from the action as it now is.
        QCOMPARE(readResetFields(form.handle, action).entries, first.entries);
    }

    // By reference, each widget stands for its field, once: a radio group's two widgets give
    // one reference to the group, which reads back as its first widget.
    void referencesNameFields()
    {
        MemoryDocument document = loadMemory(formDocument("<< /S /ResetForm >>"));
        FormHandle form(document.get());
        FPDF_ACTION action = actionAt(document, "Root/Test/0");
        auto widget = [&](const char *p_path) {
            return static_cast<FPDF_ZOACROFORMFIELD>(ZoEngineTesting_Lookup(document.get(), p_path));
        };
        // Widgets 7, 4, 6 and 9. Widget 7 is written as its group, `5 0 R`; widget 6 leads to the
        // same group and is dropped; 4 and 9 are fields themselves and are referred to directly.
        QVector<FPDF_ZOACROFORMFIELD> widgets = {widget("Root/AcroForm/Fields/1/Kids/1"), widget("Root/AcroForm/Fields/0"),
                                                 widget("Root/AcroForm/Fields/1/Kids/0"),
                                                 widget("Root/AcroForm/Fields/2/Kids/0")};
        const QVector<int> byName = {0, 0, 0, 0};
        QVERIFY(FPDFAction_SetResetForm(document.get(), action, 1, 0, widgets.data(), widgets.size(), byName.data()));
        QCOMPARE(objectText(action, "Fields"), QStringLiteral("[5 0 R 4 0 R 9 0 R]"));
        QCOMPARE(readResetFields(form.handle, action).entries, QStringList({"6 0 R:0", "4 0 R:0", "9 0 R:0"}));
    }

    void damagedFieldTrees()
    {
        // A kid that names its parent again, and a parent chain that loops.
        MemoryDocument document = loadMemory(documentWith(
            "/AcroForm << /Fields [4 0 R] >> /Test [<< /S /ResetForm /Fields [(a) (a.b)] >> << /S /ResetForm >>]",
            {"<< /T (a) /Kids [5 0 R 4 0 R] >>", "<< /T (b) /Parent 6 0 R /Kids [4 0 R] >>",
             "<< /Subtype /Widget /T (c) /Parent 5 0 R >>"}));
        FormHandle form(document.get());
        // Going down, 4 leads to 5 and to itself, and 5 leads back to 4. The walk has to end, and
        // the list is empty because the only widget, object 6, hangs in the tree through `Parent`
        // alone and not through `Kids`.
        QCOMPARE(readResetFields(form.handle, actionAt(document, "Root/Test/0")).entries, QStringList());
        // This path reaches object 6, the widget whose parent chain loops: its parent is 5, whose
        // parent is 6 again.
        auto *widget = static_cast<FPDF_ZOACROFORMFIELD>(ZoEngineTesting_Lookup(document.get(), "Root/AcroForm/Fields/0/Kids/0/Parent"));
        QVERIFY(widget);
        const int byName = 1;
        FPDF_ACTION second = actionAt(document, "Root/Test/1");
        QVERIFY(FPDFAction_SetResetForm(document.get(), second, 1, 0, &widget, 1, &byName));
        // Going up from 6 the name collects `c`, then `b` from 5, and stops on meeting 6 a second
        // time, which leaves `b.c`. Without that stop the walk would not end.
        QCOMPARE(objectText(second, "Fields"), QStringLiteral("[(b.c)]"));
    }

    void submitForm()
    {
        MemoryDocument document = loadMemory(formDocument(
            "<< /S /SubmitForm /F (https://example.org/form) /Flags 12 /Fields [(name)] >> << /S /SubmitForm /F /x >> << /S /ResetForm >>"));
        FormHandle form(document.get());
        FPDF_ACTION action = actionAt(document, "Root/Test/0");
        unsigned long urlBytes = 0;
        int flags = -1, hasFields = -1, exclude = -1, count = -1;
        // The first call passes null for the URL buffer and the arrays and only collects sizes and
        // flags. The second one does the reverse, so outputs may be left out one by one.
        QVERIFY(FPDFAction_GetSubmitForm(form.handle, action, nullptr, &urlBytes, &flags, &hasFields, &exclude, nullptr,
                                         &count, nullptr));
        // The URL has 24 characters and its terminator is counted as well, so 25 bytes are needed.
        QCOMPARE(urlBytes, 25ul);
        // The flags come back as stored. Bit 1 is not set in 12, hence exclude 0 below.
        QCOMPARE(flags, 12);
        QCOMPARE(hasFields, 1);
        QCOMPARE(exclude, 0);
        QCOMPARE(count, 1);
        // The buffer starts out filled with a non-zero byte, so the final zero in the comparison
        // must have been written by the call.
        QByteArray url(static_cast<int>(urlBytes), '\x55');
        FPDF_ZOACROFORMFIELD widget = nullptr;
        int byName = -1;
        QVERIFY(FPDFAction_GetSubmitForm(form.handle, action, url.data(), nullptr, nullptr, nullptr, nullptr, &widget,
                                         &count, &byName));
        QCOMPARE(url, QByteArray("https://example.org/form", 25));
        QCOMPARE(reference(widget), QStringLiteral("4 0 R"));
        QCOMPARE(byName, 1);

        // A URL that is no string is empty.
        QVERIFY(FPDFAction_GetSubmitForm(form.handle, actionAt(document, "Root/Test/1"), nullptr, &urlBytes, nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr));
        // Only the terminator remains. The call still succeeds, since a damaged `F` does not make
        // the action another kind.
        QCOMPARE(urlBytes, 1ul);

        // Another kind, or no form: 0, and the outputs say nothing is there.
        hasFields = exclude = count = 7;
        QVERIFY(!FPDFAction_GetSubmitForm(form.handle, actionAt(document, "Root/Test/2"), nullptr, nullptr, &flags,
                                          &hasFields, &exclude, nullptr, &count, nullptr));
        // The variables were set to 7 just before, so the zeros show that the failing call wrote
        // its outputs instead of leaving old values behind.
        QCOMPARE(QVector<int>({hasFields, exclude, count}), QVector<int>({0, 0, 0}));
        QVERIFY(!FPDFAction_GetSubmitForm(nullptr, action, nullptr, nullptr, &flags, &hasFields, &exclude, nullptr,
                                          &count, nullptr));
        // The two getters do not stand in for each other: a submit action also has `Fields`, but
        // the reset getter refuses it by kind.
        QVERIFY(!FPDFAction_GetResetFormFields(form.handle, action, &hasFields, &exclude, nullptr, &count, nullptr));
    }

    void javaScript_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("script");

        QTest::newRow("string") << QByteArray("<< /S /JavaScript /JS (app.alert\\(1\\)) >>") << "app.alert(1)";
        QTest::newRow("UTF-16 string") << QByteArray("<< /S /JavaScript /JS <FEFF03A9> >>") << QString(QChar(0x03A9));
        QTest::newRow("stream") << QByteArray("<< /S /JavaScript /JS 4 0 R >>") << "var x = 1;";
        QTest::newRow("empty") << QByteArray("<< /S /JavaScript /JS () >>") << "";
        QTest::newRow("no JS") << QByteArray("<< /S /JavaScript >>") << "<none>";
        // `JS` is read only from a JavaScript action; the same key in an action of another kind is
        // ignored.
        QTest::newRow("another kind") << QByteArray("<< /S /URI /JS (x) >>") << "<none>";
    }

    void javaScript()
    {
        QFETCH(QByteArray, action);
        QFETCH(QString, script);

        // The builder is used directly because documentWith() adds plain objects only. The order
        // of calls matters here too: after the page, the stream becomes object 4, to which the
        // "stream" row refers.
        ZoTestPdfBuilder builder;
        builder.addPage();
        builder.addStream(QByteArray(), "var x = 1;");
        builder.setCatalogEntries("/Test [" + action + "]");
        MemoryDocument document = loadMemory(builder.build());
        QCOMPARE(utf16Result(FPDFAction_GetJavaScript, actionAt(document, "Root/Test/0")), script);
    }

    // A default-constructed, null QByteArray stands for "no name", for which the getter must
    // return 0.
    void namedActionName_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QByteArray>("name");

        QTest::newRow("name") << QByteArray("<< /S /Named /N /NextPage >>") << QByteArray("NextPage");
        QTest::newRow("string") << QByteArray("<< /S /Named /N (Print) >>") << QByteArray("Print");
        QTest::newRow("no N") << QByteArray("<< /S /Named >>") << QByteArray();
        QTest::newRow("another kind") << QByteArray("<< /S /GoTo /N /NextPage >>") << QByteArray();
    }

    void namedActionName()
    {
        QFETCH(QByteArray, action);
        QFETCH(QByteArray, name);

        MemoryDocument document = loadMemory(documentWith("/Test [" + action + "]"));
        FPDF_ACTION handle = actionAt(document, "Root/Test/0");
        // Names are returned as bytes with a one-byte terminator, not as UTF-16: `NextPage` needs
        // 8 + 1 = 9 bytes.
        const unsigned long needed = FPDFAction_GetNamedActionName(handle, nullptr, 0);
        QCOMPARE(needed, name.isNull() ? 0ul : static_cast<unsigned long>(name.size() + 1));
        if (name.isNull())
            return;
        // The buffer is one byte longer than announced to the getter. That last byte must still be
        // 0x55 afterwards, which shows that nothing was written past the given length.
        QByteArray buffer(static_cast<int>(needed) + 1, '\x55');
        QCOMPARE(FPDFAction_GetNamedActionName(handle, buffer.data(), needed), needed);
        QCOMPARE(buffer, name + QByteArray(1, '\0') + QByteArray(1, '\x55'));
    }

    // The destination type is 0 for none, 1 for an explicit array and 2 for a named destination.
    // The last column says whether the setters and FPDFAction_ClearDest accept the action.
    void destinations_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<int>("destType");
        QTest::addColumn<QString>("namedDest");
        QTest::addColumn<bool>("acceptsDest");

        QTest::newRow("GoTo explicit") << QByteArray("<< /S /GoTo /D [PAGE /Fit] >>") << 1 << "<none>" << true;
        QTest::newRow("GoTo name") << QByteArray("<< /S /GoTo /D /chapter >>") << 2 << "chapter" << true;
        QTest::newRow("GoToR string") << QByteArray("<< /S /GoToR /F (a.pdf) /D (intro) >>") << 2 << "intro" << true;
        QTest::newRow("GoTo without D") << QByteArray("<< /S /GoTo >>") << 0 << "<none>" << true;
        // Reading and writing differ for this kind: its `D` is not reported as a destination, yet
        // it may be set and cleared.
        QTest::newRow("GoToE") << QByteArray("<< /S /GoToE /D (intro) >>") << 0 << "<none>" << true;
        QTest::newRow("URI") << QByteArray("<< /S /URI /D (intro) >>") << 0 << "<none>" << false;
    }

    void destinations()
    {
        QFETCH(QByteArray, action);
        QFETCH(int, destType);
        QFETCH(QString, namedDest);
        QFETCH(bool, acceptsDest);

        MemoryDocument document = loadMemory(documentWith("/Test [" + action + "]"));
        FPDF_ACTION handle = actionAt(document, "Root/Test/0");
        QCOMPARE(FPDFAction_GetDestType(handle), destType);
        QCOMPARE(utf16Result(FPDFAction_GetNamedDest, handle), namedDest);

        // The three edits below build on each other: named, then explicit, then cleared. On an
        // action that takes no destination each must return 0 and leave `D` as recorded here.
        const QString before = objectText(handle, "D");
        QCOMPARE(FPDFAction_SetNamedDest(handle, "target", 6), acceptsDest ? 1 : 0);
        QCOMPARE(objectText(handle, "D"), acceptsDest ? QStringLiteral("/target") : before);
        const int hasValue[1] = {1};
        const float values[1] = {700};
        // Page index 0 is written as a reference to the page, object 3, and the single value 700,
        // marked as present in hasValue, becomes the parameter of `FitH`.
        QCOMPARE(FPDFAction_SetExplicitDest(document.get(), handle, 0, PDFDEST_VIEW_FITH, 1, hasValue, values),
                 acceptsDest ? 1 : 0);
        QCOMPARE(objectText(handle, "D"), acceptsDest ? QStringLiteral("[3 0 R/FitH 700]") : before);
        QCOMPARE(FPDFAction_ClearDest(handle), acceptsDest ? 1 : 0);
        QCOMPARE(objectText(handle, "D"), acceptsDest ? QString() : before);
    }

    // Handles to an action or destination that a setter replaced fail instead of reading
    // what is gone; handles to what is still there (deep in a chain too) keep working.
    void replacedTargetsAreStale()
    {
        MemoryDocument document = loadMemory(documentWith(
            "/Test [<< /A << /S /URI /URI (http://old/) /Next << /S /Named /N /A /Next << /S /Named /N /B >> >> >> "
            "/Dest [PAGE /Fit] >>]"));
        // A plain dictionary outside any outline serves as the bookmark; the calls used here need
        // only its `A` and `Dest` entries.
        auto *item = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Test/0"));
        FPDF_ACTION old = FPDFBookmark_GetAction(item);
        // Two steps down the chain, to the action named `B`. It belongs to the old action's
        // content and so disappears together with it.
        FPDF_ACTION deep = FPDFAction_GetNextAction(FPDFAction_GetNextAction(old, 0), 0);
        FPDF_DEST oldDest = FPDFBookmark_GetDest(document.get(), item);
        // Both handles must work before the change, or their failing later would show nothing.
        QCOMPARE(FPDFAction_GetType(deep), static_cast<unsigned long>(PDFACTION_NAMED));
        QCOMPARE(FPDFDest_GetDestPageIndex(document.get(), oldDest), 0);

        // The properties panels' way: old action aside, a new one, the old one removed.
        QVERIFY(FPDFBookmark_BackUpAction(item));
        // Creating comes after backing up: the old action has by then been moved aside, so the new
        // one does not destroy it and `old` stays usable until the backup is removed.
        QVERIFY(FPDFBookmark_CreateAction(item));
        FPDF_ACTION fresh = FPDFBookmark_GetAction(item);
        // Still aside under the backup key: copying from it works.
        QVERIFY(FPDFAction_CopyContent(fresh, old));
        QVERIFY(FPDFAction_SetNamed(fresh, "C", 1));
        QVERIFY(FPDFBookmark_RemoveActionBackup(item));
        // With the backup gone, the old action and its chain no longer exist, and copying from
        // either handle must fail without emptying the target first: `fresh` keeps `C`, as checked
        // below.
        QCOMPARE(FPDFAction_CopyContent(fresh, old), 0);
        QCOMPARE(FPDFAction_CopyContent(fresh, deep), 0);
        QCOMPARE(objectText(fresh, nullptr), QStringLiteral("<</Type/Action/S/Named/N/C>>"));
        // The getters have no error code of their own, so a stale handle reads as an unsupported
        // kind without follow-ups.
        QCOMPARE(FPDFAction_GetType(old), static_cast<unsigned long>(PDFACTION_UNSUPPORTED));
        QCOMPARE(FPDFAction_CountNextActions(old), 0);
        QVERIFY(!FPDFAction_GetNextAction(old, 0));

        // Setting a named destination replaces the explicit one, so the handle to the old array
        // goes stale and no longer gives a page index.
        QVERIFY(FPDFBookmark_SetNamedDest(item, "elsewhere", 9));
        QCOMPARE(FPDFDest_GetDestPageIndex(document.get(), oldDest), -1);
    }

    void copyContent()
    {
        MemoryDocument document = loadMemory(documentWith(
            "/Test [<< /S /GoTo /D [PAGE /XYZ 1 2 3] /Next << /S /URI >> /Extra << /Deep [1 2] >> /Ref 4 0 R >> "
            "<< /S /Named /N /Print /Z 1 >>]",
            {"<< /S /URI >>"}));
        FPDF_ACTION source = actionAt(document, "Root/Test/0");
        FPDF_ACTION target = actionAt(document, "Root/Test/1");
        // The target's own keys, `N` and `Z` among them, are dropped and the source's are taken
        // over, except for `Next`. Direct values are cloned in depth, while `4 0 R` is copied as a
        // reference and still leads to the shared object. No `Type` is added, as the source has
        // none.
        QVERIFY(FPDFAction_CopyContent(target, source));
        QCOMPARE(objectText(target, nullptr),
                 QStringLiteral("<</S/GoTo/D[3 0 R/XYZ 1 2 3]/Extra<</Deep[1 2]>>/Ref 4 0 R>>"));
        // A clone: changing the copy leaves the source alone.
        QVERIFY(FPDFAction_SetURI(target, "x", 1));
        QCOMPARE(objectText(source, "Extra"), QStringLiteral("<</Deep[1 2]>>"));

        // The source may be the action itself or one of its own follow-ups.
        FPDF_ACTION followUp = FPDFAction_GetNextAction(source, 0);
        QVERIFY(FPDFAction_CopyContent(source, followUp));
        QCOMPARE(objectText(source, nullptr), QStringLiteral("<</S/URI>>"));
        // Copying an action onto itself must not lose its content by emptying it first; the text
        // stays the same.
        QVERIFY(FPDFAction_CopyContent(target, target));
        QCOMPARE(objectText(target, nullptr), QStringLiteral("<</Type/Action/S/URI/URI(x)>>"));
        QVERIFY(!FPDFAction_CopyContent(target, nullptr));
    }
};

// A main without GUI is enough, as no windows are used. The moc include after it is needed because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstActionEdit)
#include "tst_actionedit.moc"
