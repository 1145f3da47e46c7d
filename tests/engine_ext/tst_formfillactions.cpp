// The form-fill environment as a host sees it: which callback each action kind reaches,
// `Next` chains with loops, the JavaScript question before every script (and nothing run
// without it), document scripts before the open action, no script on page loads, the
// additions form scripts use, timers of several documents, the time limit of a run, and
// calculation and formatting behind the question.
#include "engine/fpdf_formfill.h"
#include "engine/testing/form_testing.h"
#include "engine/testing/outline_testing.h"
#include "engine_ext/fpdf_zoform.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/engine_ext/formhost.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QtTest>

using namespace ZoEngineTest;
using namespace ZoFormTest;

namespace {

// A one-page document (the page is object 3; the objects follow from 4 on, in order) whose
// catalog holds p_catalog. "PAGE" becomes a reference to the page.
QByteArray formDocument(const QByteArray &p_catalog, const QVector<QByteArray> &p_objects = {},
                        const QByteArray &p_pageEntries = QByteArray())
{
    // Objects are added right after the page, so `p_objects[0]` becomes object 4 and the tests can
    // write `4 0 R` in the catalog. The parameters are const, so the replacement works on copies.
    // `PAGE` must not occur in the texts for another purpose, since every occurrence is replaced.
    ZoTestPdfBuilder builder;
    const int page = builder.addPage("/MediaBox [0 0 612 792]" + p_pageEntries);
    for (const QByteArray &object : p_objects)
        builder.addObject(QByteArray(object).replace("PAGE", ZoTestPdfBuilder::ref(page)));
    builder.setCatalogEntries(QByteArray(p_catalog).replace("PAGE", ZoTestPdfBuilder::ref(page)));
    return builder.build();
}

QByteArray script(const QByteArray &p_code)
{
    // Writing the code as a hexadecimal string spares escaping its quotes, parentheses and
    // backslashes for PDF. It also keeps script text out of reach of the `PAGE` replacement, as
    // hexadecimal digits cannot spell that word.
    return "<</S/JavaScript/JS " + ZoTestPdfBuilder::hexString(p_code) + ">>";
}

// A form with one text field "name" (value "raw") and, in object order, the given field
// entries merged into it.
QByteArray textFieldDocument(const QByteArray &p_fieldEntries, const QByteArray &p_catalogExtra = QByteArray())
{
    // Field and widget are one dictionary, object 4, listed both in the form's fields and in the
    // page's annotations. Entries passed in, such as `/AA`, therefore belong to the field and the
    // widget at once.
    return formDocument("/AcroForm <</Fields [4 0 R]>> " + p_catalogExtra,
                        {"<</Type/Annot/Subtype/Widget/FT/Tx/T(name)/V(raw)/Rect [10 10 200 40]/P PAGE " +
                         p_fieldEntries + ">>"},
                        "/Annots [4 0 R]");
}

} // namespace

// The host records its callbacks as short texts in order, and comparing the complete list makes a
// call too many or in the wrong place fail like a missing one. `question` stands for being asked
// whether a script may run, and comes before the effects of that script.
class TestFormFillActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }
    // The time limit is set without naming a document, so it outlasts the test that set it. Qt
    // Test calls this after each test function and data row, which keeps the 300 ms of one test
    // from reaching the next.
    void cleanup() { ZoEngineTesting_SetScriptTimeLimit(0); }

    void refusesRecordsOfOtherVersions()
    {
        MemoryDocument document = loadMemory(formDocument(QByteArray()));
        RecordingHost host;
        // The same record serves all three attempts and only its version changes, so the refusals
        // cannot come from anything else in it.
        host.info.version = 1;
        QVERIFY(!FPDFDOC_InitFormFillEnvironment(document.get(), &host.info));
        host.info.version = 3;
        QVERIFY(!FPDFDOC_InitFormFillEnvironment(document.get(), &host.info));
        host.info.version = 2;
        Environment environment(document.get(), &host);
        QVERIFY(environment.handle);
    }

    void openActionReachesItsCallback_data()
    {
        QTest::addColumn<QByteArray>("catalog");
        QTest::addColumn<QVector<QByteArray>>("objects");
        QTest::addColumn<QStringList>("calls");

        QTest::newRow("GoTo reaches the go-to callback only")
            << QByteArray("/OpenAction <</S/GoTo/D [PAGE /Fit]>>") << QVector<QByteArray>() << QStringList{"goto"};
        QTest::newRow("GoToR") << QByteArray("/OpenAction <</S/GoToR/F(other.pdf)/D [0 /Fit]>>")
                               << QVector<QByteArray>() << QStringList{"gotor"};
        QTest::newRow("Launch") << QByteArray("/OpenAction <</S/Launch/F(tool)>>") << QVector<QByteArray>()
                                << QStringList{"launch"};
        QTest::newRow("ResetForm goes to the host, which decides")
            << QByteArray("/OpenAction <</S/ResetForm>>") << QVector<QByteArray>() << QStringList{"reset"};
        QTest::newRow("URI with a scheme") << QByteArray("/OpenAction <</S/URI/URI(https://example.org/a)>>")
                                           << QVector<QByteArray>() << QStringList{"uri:https://example.org/a"};
        QTest::newRow("relative URI made absolute with the base")
            << QByteArray("/URI <</Base(https://example.org/docs/)>> /OpenAction <</S/URI/URI(page.html)>>")
            << QVector<QByteArray>() << QStringList{"uri:https://example.org/docs/page.html"};
        QTest::newRow("Named") << QByteArray("/OpenAction <</S/Named/N/NextPage>>") << QVector<QByteArray>()
                               << QStringList{"named:NextPage"};
        QTest::newRow("SubmitForm hands the form data to the host only")
            << QByteArray("/OpenAction <</S/SubmitForm/F(https://example.org/in)>>") << QVector<QByteArray>()
            << QStringList{"submit:https://example.org/in"};
        // The field has no `/F` at first, so hiding it changes something and the host hears of one
        // change. In the next row `/F 2` already hides it and the host hears nothing.
        QTest::newRow("Hide changes the field's visibility and says so")
            << QByteArray("/AcroForm <</Fields [4 0 R]>> /OpenAction <</S/Hide/T(name)>>")
            << QVector<QByteArray>{"<</Type/Annot/Subtype/Widget/FT/Tx/T(name)/Rect [0 0 10 10]>>"}
            << QStringList{"change"};
        QTest::newRow("Hide of what is hidden already changes nothing")
            << QByteArray("/AcroForm <</Fields [4 0 R]>> /OpenAction <</S/Hide/T(name)>>")
            << QVector<QByteArray>{"<</Type/Annot/Subtype/Widget/FT/Tx/T(name)/F 2/Rect [0 0 10 10]>>"}
            << QStringList();
        QTest::newRow("other kinds do nothing") << QByteArray("/OpenAction <</S/Thread/D 0>>")
                                                << QVector<QByteArray>() << QStringList();
        QTest::newRow("a destination is not an action") << QByteArray("/OpenAction [PAGE /Fit]")
                                                        << QVector<QByteArray>() << QStringList();
        // Object 4 leads to 5 and 6, but 5 leads to 6 as well. Following 5 to its end first runs B
        // and then C, and the second mention of 6 is skipped because it has run. The result is A,
        // B, C without a second C.
        QTest::newRow("Next chain in order, arrays included")
            << QByteArray("/OpenAction 4 0 R")
            << QVector<QByteArray>{"<</S/Named/N/A/Next [5 0 R 6 0 R]>>", "<</S/Named/N/B/Next 6 0 R>>",
                                   "<</S/Named/N/C>>"}
            << QStringList{"named:A", "named:B", "named:C"};
        // Object 5 points back to 4, which has already run, so the chain ends after B. Without
        // that memory the call would never return.
        QTest::newRow("a looping chain runs each action once")
            << QByteArray("/OpenAction 4 0 R")
            << QVector<QByteArray>{"<</S/Named/N/A/Next 5 0 R>>", "<</S/Named/N/B/Next 4 0 R>>"}
            << QStringList{"named:A", "named:B"};
        QTest::newRow("Launch then JavaScript asks once, after the launch")
            << QByteArray("/OpenAction <</S/Launch/F(tool)/Next 4 0 R>>")
            << QVector<QByteArray>{script("app.alert('hi')")}
            << QStringList{"launch", "question", "alert:PDF alert:hi"};
    }

    void openActionReachesItsCallback()
    {
        QFETCH(QByteArray, catalog);
        QFETCH(QVector<QByteArray>, objects);
        QFETCH(QStringList, calls);
        MemoryDocument document = loadMemory(formDocument(catalog, objects));
        QVERIFY(document.get());
        RecordingHost host;
        Environment environment(document.get(), &host);
        FORM_DoDocumentOpenAction(environment.handle);
        QCOMPARE(host.calls, calls);
    }

    void nullCallbacksMeanNothingHappens()
    {
        MemoryDocument document =
            loadMemory(formDocument("/OpenAction <</S/GoTo/D [PAGE /Fit]/Next 4 0 R>>", {script("app.alert('hi')")}));
        RecordingHost host;
        // The missing callback drops just this action. The chain goes on, so the script in `Next`
        // still asks and runs.
        host.info.FFI_ExecuteGoToAction = nullptr;
        Environment environment(document.get(), &host);
        FORM_DoDocumentOpenAction(environment.handle);
        // The go-to callback of the original interface is no fallback.
        QCOMPARE(host.calls, (QStringList{"question", "alert:PDF alert:hi"}));
    }

    void deniedOrUnaskableScriptsNeverRun_data()
    {
        QTest::addColumn<bool>("allow");
        QTest::addColumn<bool>("withPlatform");
        QTest::addColumn<bool>("withQuestion");
        QTest::addColumn<QStringList>("calls");
        // Being asked and denied leaves `question` in the list. In the other two rows the script
        // is dropped without asking, because a missing platform or question callback counts as a
        // no. `launch` is expected in all three, since a launch needs no permission for scripts.
        QTest::newRow("denied") << false << true << true << QStringList{"launch", "question"};
        QTest::newRow("no script platform") << true << false << true << QStringList{"launch"};
        QTest::newRow("no question to ask") << true << true << false << QStringList{"launch"};
    }

    void deniedOrUnaskableScriptsNeverRun()
    {
        QFETCH(bool, allow);
        QFETCH(bool, withPlatform);
        QFETCH(bool, withQuestion);
        QFETCH(QStringList, calls);
        MemoryDocument document = loadMemory(formDocument("/OpenAction <</S/Launch/F(tool)/Next 4 0 R>>",
                                                          {script("app.alert('hi'); app.beep(1)")}));
        RecordingHost host;
        host.allowScripts = allow;
        if (!withPlatform)
            host.info.m_pJsPlatform = nullptr;
        if (!withQuestion)
            host.info.FFI_IsJavaScriptAllowed = nullptr;
        Environment environment(document.get(), &host);
        FORM_DoDocumentOpenAction(environment.handle);
        QCOMPARE(host.calls, calls);
    }

    void documentScriptsRunBeforeTheOpenActionEachAsked()
    {
        // The second script reads a variable that the first one set. This works when the scripts
        // run in name order, `a` before `b`, and share one interpreter for the document.
        MemoryDocument document = loadMemory(formDocument(
            "/Names <</JavaScript <</Names [(a) 4 0 R (b) 5 0 R]>>>> /OpenAction <</S/GoTo/D [PAGE /Fit]>>",
            {script("var shared = 'one'; app.alert(shared)"), script("app.alert(app.viewerType + ' ' + shared)")}));
        RecordingHost host;
        Environment environment(document.get(), &host);
        QVERIFY(host.calls.isEmpty());
        // The host has to make these two calls itself, in this order; creating the environment
        // runs nothing, as the check above shows. Two scripts give two questions, while the go-to
        // action needs none.
        FORM_DoDocumentJSAction(environment.handle);
        FORM_DoDocumentOpenAction(environment.handle);
        QCOMPARE(host.calls, (QStringList{"question", "alert:PDF alert:one", "question",
                                          "alert:PDF alert:Paperlynx Viewer one", "goto"}));
    }

    void loadingAndDrawingAPageRunsNoScript()
    {
        const QByteArray alert = "(app.alert\\('ran'\\))";
        // The same alert hangs on the field's format, keystroke, calculation and page-opening
        // triggers and in the document scripts, so whichever of them loading or drawing set off
        // would show.
        MemoryDocument document = loadMemory(textFieldDocument(
            "/AA <</F <</S/JavaScript/JS " + alert + ">> /K <</S/JavaScript/JS " + alert +
                ">> /C <</S/JavaScript/JS " + alert + ">> /PO <</S/JavaScript/JS " + alert + ">>>>",
            "/Names <</JavaScript <</Names [(a) <</S/JavaScript/JS " + alert + ">>]>>>>"));
        RecordingHost host;
        Environment environment(document.get(), &host);
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        FORM_OnAfterLoadPage(page.get(), environment.handle);
        QImage image(100, 120, QImage::Format_ARGB32);
        image.fill(Qt::white);
        // The bitmap draws straight into the memory of `image` and does not own it, so `image` has
        // to outlive it, and destroying the bitmap leaves the pixels alone. On a little-endian
        // machine `Format_ARGB32` has the byte order B, G, R, A that the bitmap format asks for.
        FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(image.width(), image.height(), FPDFBitmap_BGRA, image.bits(),
                                                 image.bytesPerLine());
        FPDF_FFLDraw(environment.handle, bitmap, page.get(), 0, 0, image.width(), image.height(), 0, 0);
        FPDFBitmap_Destroy(bitmap);
        FORM_OnBeforeClosePage(page.get(), environment.handle);
        // Not even `question` may appear: these steps neither run a script nor ask about one.
        QCOMPARE(host.calls, QStringList());
    }

    void pageActionsRunWhenAsked()
    {
        MemoryDocument document = loadMemory(
            formDocument(QByteArray(), {}, "/AA <</O <</S/Named/N/Opened>> /C <</S/Named/N/Closed>>>>"));
        RecordingHost host;
        Environment environment(document.get(), &host);
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        FORM_DoPageAAction(page.get(), environment.handle, FPDFPAGE_AACTION_OPEN);
        FORM_DoPageAAction(page.get(), environment.handle, FPDFPAGE_AACTION_CLOSE);
        // A number that names neither opening nor closing is ignored, so three calls leave two
        // entries. Loading the page above adds none either.
        FORM_DoPageAAction(page.get(), environment.handle, 2);
        QCOMPARE(host.calls, (QStringList{"named:Opened", "named:Closed"}));
    }

    void scriptAdditionsReachTheHost_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("viewer type") << QByteArray("app.alert(app.viewerType)")
                                     << QStringList{"question", "alert:PDF alert:Paperlynx Viewer"};
        QTest::newRow("alert with a title") << QByteArray("app.alert({cMsg: 'm', cTitle: 't'})")
                                            << QStringList{"question", "alert:t:m"};
        QTest::newRow("response") << QByteArray("app.alert(app.response('Name?'))")
                                  << QStringList{"question", "response:Name?", "alert:PDF alert:abc"};
        QTest::newRow("beep") << QByteArray("app.beep(2)") << QStringList{"question", "beep:2"};
        // The script sees the host's page number, and the number it writes reaches the host
        // unchanged: 4 in, `gotopage:4` out.
        QTest::newRow("page number read and set") << QByteArray("app.alert(String(this.pageNum)); this.pageNum = 4")
                                                  << QStringList{"question", "alert:PDF alert:2", "gotopage:4"};
        QTest::newRow("path") << QByteArray("app.alert(this.path)") << QStringList{"question", "alert:PDF alert:/tmp/form.pdf"};
        QTest::newRow("file choice") << QByteArray("app.alert(this.getField('name').browse())")
                                     << QStringList{"question", "alert:PDF alert:/tmp/chosen.txt"};
        QTest::newRow("submission reaches the host only")
            << QByteArray("this.submitForm('https://example.org/in')")
            << QStringList{"question", "submit:https://example.org/in"};
        QTest::newRow("printing reaches the host only") << QByteArray("this.print()") << QStringList{"question", "print"};
        QTest::newRow("mail reaches the host only") << QByteArray("this.mailDoc(false, 'a@example.org')")
                                                    << QStringList{"question", "mail:a@example.org"};
    }

    void scriptAdditionsReachTheHost()
    {
        QFETCH(QByteArray, code);
        QFETCH(QStringList, calls);
        MemoryDocument document = loadMemory(textFieldDocument(QByteArray(), "/OpenAction " + script(code)));
        RecordingHost host;
        Environment environment(document.get(), &host);
        FORM_DoDocumentOpenAction(environment.handle);
        QCOMPARE(host.calls, calls);
        if (code.contains("submitForm")) {
            QVERIFY(host.submitted.startsWith("%FDF-1.2"));
            QVERIFY(host.submitted.contains("/T(name)/V(raw)"));
        }
    }

    void timersTickForTheirOwnDocument()
    {
        // The code for the later run is a string inside the script, hence the two kinds of quotes.
        // The times differ so that 50 and 70 tell which document set which timer.
        const QByteArray bytesA = formDocument("/OpenAction " + script("app.setTimeOut(\"app.alert('A')\", 50)"));
        const QByteArray bytesB = formDocument("/OpenAction " + script("app.setInterval(\"app.alert('B')\", 70)"));
        MemoryDocument documentA = loadMemory(bytesA);
        MemoryDocument documentB = loadMemory(bytesB);
        RecordingHost hostA;
        RecordingHost hostB;
        Environment environmentA(documentA.get(), &hostA);
        Environment environmentB(documentB.get(), &hostB);
        FORM_DoDocumentOpenAction(environmentA.handle);
        FORM_DoDocumentOpenAction(environmentB.handle);
        QCOMPARE(hostA.calls, (QStringList{"question", "settimer:50"}));
        QCOMPARE(hostB.calls, (QStringList{"question", "settimer:70"}));

        // Ticks wait for the script pump, which each one wakes; each runs in its own document.
        static int wakes;
        wakes = 0;
        FORM_ZoSetScriptTaskNotifier([]() { ++wakes; });
        hostA.fireTimers();
        hostB.fireTimers();
        // These are still the two calls from the opening: firing a timer queues its script and
        // runs nothing yet.
        QCOMPARE(hostA.calls.size(), 2);
        QCOMPARE(wakes, 2);
        // A tick finding its script still waiting adds nothing and wakes nobody.
        hostB.fireTimers();
        QCOMPARE(wakes, 2);
        // The notifier is not tied to a document, so it would stay set for the tests that follow
        // if it were not cleared here.
        FORM_ZoSetScriptTaskNotifier(nullptr);
        // The call runs one waiting script and answers 0 when there is none, so the loop ends with
        // the queue empty. Timer B fired twice but queued one script, so it alerts once.
        while (FORM_ZoRunPendingScriptTask()) {
        }
        // `mid(2)` skips the question and the `settimer` entry of the opening. A timer's script
        // asks anew; the earlier permission does not carry over.
        QCOMPARE(hostA.calls.mid(2), (QStringList{"question", "alert:PDF alert:A"}));
        QCOMPARE(hostB.calls.mid(2), (QStringList{"question", "alert:PDF alert:B"}));
        // A time-out fires once; an interval keeps its timer.
        QVERIFY(hostA.timers.isEmpty());
        QCOMPARE(hostB.timers.size(), 1);
        // Two ticks between pump calls merge into one script again: the first pump call runs it
        // and the second finds nothing. With the earlier run that makes two alerts in all.
        hostB.fireTimers();
        hostB.fireTimers();
        QCOMPARE(FORM_ZoRunPendingScriptTask(), 1);
        QCOMPARE(FORM_ZoRunPendingScriptTask(), 0);
        QCOMPARE(hostB.calls.count("alert:PDF alert:B"), 2);
    }

    void exitingKillsTheTimers()
    {
        MemoryDocument document = loadMemory(formDocument("/OpenAction " + script("app.setInterval('1', 10)")));
        RecordingHost host;
        {
            Environment environment(document.get(), &host);
            FORM_DoDocumentOpenAction(environment.handle);
            QCOMPARE(host.timers.size(), 1);
        }
        QVERIFY(host.timers.isEmpty());
        QCOMPARE(FORM_ZoRunPendingScriptTask(), 0);
    }

    void endlessScriptsEndWithAScriptError_data()
    {
        QTest::addColumn<QByteArray>("code");
        // `needsTrap` tells how a script can be stopped. A native function such as `app.beep`
        // checks the time itself; a loop that calls none is interrupted by the trap, so its row is
        // skipped where the trap is not available.
        QTest::addColumn<bool>("needsTrap");
        QTest::newRow("pure loop") << QByteArray("while (true) {}") << true;
        QTest::newRow("empty for") << QByteArray("for (;;) {}") << true;
        QTest::newRow("loop calling natives") << QByteArray("for (;;) { app.beep(9); }") << false;
        // In this row and the next two the script tries to survive the stop. A `catch` or
        // `finally` that could swallow it would lead straight back into the loop, so the run ends
        // only if the stop passes through them.
        QTest::newRow("loop that allocates and catches")
            << QByteArray("var s = ''; for (;;) { try { s += 'x'; } catch (e) {} }") << true;
        QTest::newRow("the stop caught and the loop entered again")
            << QByteArray("for (;;) { try { for (;;) {} } catch (e) {} }") << true;
        QTest::newRow("the stop swallowed by finally")
            << QByteArray("for (;;) { try { for (;;) {} } finally { continue; } }") << true;
        // The recursion itself is finite: `f(0)` nests down to `n` = 51, which returns 0. The
        // outer loop is what never ends, so the stop can arrive at varying call depths.
        QTest::newRow("a function that calls itself in a loop")
            << QByteArray("function f(n) { return n > 50 ? 0 : f(n + 1); } for (;;) { f(0); }") << true;
        // A sort pauses the collector while its comparator runs.
        QTest::newRow("a sort comparator that loops") << QByteArray("[2, 1].sort(function () { for (;;) {} })") << true;
        QTest::newRow("a looping comparator, the stop caught around the sort")
            << QByteArray("for (;;) { try { [3, 1, 2].sort(function () { for (;;) {} }); } catch (e) {} }") << true;
        // The pauses nest here, one for each sort, so the stop has to undo both before the
        // collector counts as free again.
        QTest::newRow("a looping comparator inside a comparator")
            << QByteArray("[2, 1].sort(function () { [4, 3].sort(function () { for (;;) {} }); return 0; })") << true;
        QTest::newRow("a loop after sorts that ended")
            << QByteArray("var a = [5, 4, 3, 2, 1]; for (var i = 0; i < 2000; ++i) a.sort(function (x, y) { return x - y; }); "
                          "for (;;) {}")
            << true;
    }

    void endlessScriptsEndWithAScriptError()
    {
        QFETCH(QByteArray, code);
        QFETCH(bool, needsTrap);
        if (needsTrap && !ZoEngineTesting_ScriptTrapAvailable())
            QSKIP("This build's fault handler belongs to AddressSanitizer; only natives check the time.");
        ZoEngineTesting_SetScriptTimeLimit(300);
        // `after` would appear if the script went on past its loop. `/Fine` is a second script
        // under its own key in the catalog, where the open action does not reach it.
        MemoryDocument document = loadMemory(formDocument("/OpenAction " + script(code + "; app.alert('after')") +
                                                          " /Fine " + script("app.alert('fine')")));
        RecordingHost host;
        Environment environment(document.get(), &host);
        FORM_DoDocumentOpenAction(environment.handle);
        QVERIFY(!host.calls.contains("alert:PDF alert:after"));
        QVERIFY2(host.calls.last().startsWith("alert:JavaScript:"), qPrintable(host.calls.join(", ")));
        // Whatever the stop interrupted, the collector is free to run again.
        if (ZoEngineTesting_ScriptTrapAvailable())
            QCOMPARE(ZoEngineTesting_ScriptCollectorPause(environment.handle), 0);
        // The document's interpreter still serves the next script.
        host.calls.clear();
        // The function refuses a null bookmark, so the catalog's dictionary serves as the handle
        // here; the script comes from the action.
        QVERIFY(FORM_DoBookmarkJavaScriptAction(
            environment.handle, reinterpret_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root")),
            static_cast<FPDF_ACTION>(ZoEngineTesting_Lookup(document.get(), "Root/Fine"))));
        QCOMPARE(host.calls, (QStringList{"question", "alert:PDF alert:fine"}));
    }

    void waitingForTheHostDoesNotCount()
    {
        ZoEngineTesting_SetScriptTimeLimit(300);
        MemoryDocument document = loadMemory(formDocument(
            "/OpenAction " + script("app.alert('first'); var i = 0; while (i < 1000) { ++i; } app.alert('second')")));
        RecordingHost host;
        // An alert takes 400 ms, longer than the limit of 300. If that wait counted, the loop
        // after the first alert would be stopped and `second` would never show.
        host.alertDelayMs = 400;
        Environment environment(document.get(), &host);
        FORM_DoDocumentOpenAction(environment.handle);
        QCOMPARE(host.calls, (QStringList{"question", "alert:PDF alert:first", "alert:PDF alert:second"}));
    }

    void endingTheEnvironmentFromACallbackWaitsForTheRun()
    {
        MemoryDocument document = loadMemory(formDocument(
            "/OpenAction " + script("app.alert('first'); app.alert('second')") + " /Names <</JavaScript <</Names [(a) " +
            script("app.alert('doc')") + "]>>>>"));
        RecordingHost host;
        // The callbacks are plain function pointers, so the lambdas cannot capture and reach
        // handle and host through statics. The handle is made by hand and not through
        // `Environment`, because the callback ends it and a destructor would end it again.
        static FPDF_FORMHANDLE s_handle = nullptr;
        static RecordingHost *s_host = nullptr;
        s_host = &host;
        host.info.Release = [](FPDF_FORMFILLINFO *) { s_host->record("release"); };
        // The user closes the document from the first message box.
        host.platform.app_alert = [](IPDF_JSPLATFORM *, FPDF_WIDESTRING p_message, FPDF_WIDESTRING, int, int) {
            s_host->record(QStringLiteral("alert:") + text(p_message));
            // This happens inside the running script, and again from the second alert. Ending is
            // put off until the run is over: `second` is still shown, and `release` comes once, at
            // the end. After that `s_handle` must not be used.
            FPDFDOC_ExitFormFillEnvironment(s_handle);
            return 1;
        };
        s_handle = FPDFDOC_InitFormFillEnvironment(document.get(), &host.info);
        QVERIFY(s_handle);
        FORM_DoDocumentOpenAction(s_handle);
        QCOMPARE(host.calls, (QStringList{"question", "alert:first", "alert:second", "release"}));
    }

    void calculationAsksOncePerPass()
    {
        QVector<QByteArray> objects;
        // Fields `f0` to `f2` become objects 4 to 6. They have no `/DV`, so a reset drops `old`,
        // and a value found in them afterwards comes from their calculation script.
        for (int i = 0; i < 3; ++i)
            objects.append("<</Type/Annot/Subtype/Widget/FT/Tx/T(f" + QByteArray::number(i) +
                           ")/V(old)/Rect [0 0 10 10]/AA <</C " + script("event.value = 'new'") + ">>>>");
        MemoryDocument document =
            loadMemory(formDocument("/AcroForm <</Fields [4 0 R 5 0 R 6 0 R] /CO [4 0 R 5 0 R 6 0 R]>>", objects));
        RecordingHost host;
        host.allowScripts = false;
        Environment environment(document.get(), &host);
        // The reset sets off the calculation of all three fields, but the answer to one question
        // holds for the whole pass. The next pass asks again.
        QVERIFY(FORM_ResetForm(environment.handle));
        QCOMPARE(host.calls.count("question"), 1);
        host.calls.clear();
        host.allowScripts = true;
        QVERIFY(FORM_ResetForm(environment.handle));
        QCOMPARE(host.calls.count("question"), 1);
        char value[64] = {};
        FPDF_ZOACROFORMFIELD field =
            static_cast<FPDF_ZOACROFORMFIELD>(ZoEngineTesting_Lookup(document.get(), "Root/AcroForm/Fields/2"));
        QVERIFY(field);
        const unsigned long size = FORM_ExportFormToFDF(environment.handle, value, 0);
        QByteArray fdf(static_cast<int>(size), '\0');
        FORM_ExportFormToFDF(environment.handle, fdf.data(), size);
        QVERIFY2(fdf.contains("/T(f2)/V(new)"), fdf.constData());
    }

    void formatScriptsApplyOnlyWhenAllowed()
    {
        MemoryDocument document = loadMemory(
            textFieldDocument("/AA <</F " + script("event.value = 'formatted ' + event.value") + ">>"));
        FPDF_ZOACROFORMFIELD field =
            static_cast<FPDF_ZOACROFORMFIELD>(ZoEngineTesting_Lookup(document.get(), "Root/AcroForm/Fields/0"));
        auto formatted = [&](FPDF_FORMHANDLE p_form) {
            const unsigned long size = FPDFZoAcroFormField_GetFormattedValue(p_form, field, nullptr, 0);
            QByteArray buffer(static_cast<int>(size), '\0');
            FPDFZoAcroFormField_GetFormattedValue(p_form, field, buffer.data(), size);
            return fromUtf16Le(buffer.left(buffer.size() - 2));
        };
        RecordingHost host;
        host.allowScripts = false;
        Environment environment(document.get(), &host);
        // A denied format script leaves the raw value, not an empty text. The same environment
        // gives the formatted one further down, so a denial is not remembered.
        QCOMPARE(formatted(environment.handle), QStringLiteral("raw"));
        host.allowScripts = true;
        QCOMPARE(formatted(environment.handle), QStringLiteral("formatted raw"));
    }

    void bookmarkAndLinkScripts()
    {
        MemoryDocument document = loadMemory(formDocument(
            QByteArray(), {script("app.alert('clicked')"), "<</S/URI/URI(https://example.org)>>", "<</Title(t)>>"}));
        FPDF_ACTION scriptAction = static_cast<FPDF_ACTION>(ZoEngineTesting_LookupObject(document.get(), 4));
        FPDF_ACTION uriAction = static_cast<FPDF_ACTION>(ZoEngineTesting_LookupObject(document.get(), 5));
        FPDF_BOOKMARK bookmark = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_LookupObject(document.get(), 6));
        // The action is passed on its own, so object 6 can serve as the handle of a bookmark and
        // of a link alike.
        FPDF_LINK link = reinterpret_cast<FPDF_LINK>(bookmark);
        RecordingHost host;
        Environment environment(document.get(), &host);
        // Both refusals come before any question: the first action is not a script, and the second
        // call has no bookmark.
        QCOMPARE(FORM_DoBookmarkJavaScriptAction(environment.handle, bookmark, uriAction), 0);
        QCOMPARE(FORM_DoBookmarkJavaScriptAction(environment.handle, nullptr, scriptAction), 0);
        QCOMPARE(host.calls, QStringList());
        QCOMPARE(FORM_DoBookmarkJavaScriptAction(environment.handle, bookmark, scriptAction), 1);
        host.allowScripts = false;
        // The answer is 1 although the host says no: it tells that the action was a script put to
        // the host, not that the script ran.
        QCOMPARE(FORM_DoLinkJavaScriptAction(environment.handle, link, scriptAction), 1);
        QCOMPARE(host.calls, (QStringList{"question", "alert:PDF alert:clicked", "question"}));
    }
};

QTEST_GUILESS_MAIN(TestFormFillActions)
#include "tst_formfillactions.moc"
