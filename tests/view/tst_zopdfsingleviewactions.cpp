// Actions run by a single view: chains with their questions and warnings, which addresses
// a URI may open, launches that never start a program, named tasks acting on the view's
// own document, remote go-tos handed to the open command, and a view closed while a
// question is open.
#include "app/commands/zocommand.h"
#include "engine/fpdf_doc.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "pdf/zopdflibrary.h"
#include "tests/view/viewtesthelpers.h"
#include "tests/view/zotestboxanswerer.h"
#include "view/commands/zoopenpdfdocumentsarguments.h"
#include "view/commands/zopdfdocumentviewarguments.h"
#include "view/zopdfactionorigin.h"
#include "view/zopdfactionsecuritygate.h"
#include "view/zopdfviewactionexecutor.h"
#include "widgets/messagebox/zomessagebox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>

using namespace ZoViewTest;

namespace {

// Stands in for the question: records what was asked and answers from a table by kind.
struct Questions
{
    // Kinds in the order they were asked. Tests compare the whole list, so a question too many, a
    // missing one or a wrong order all fail.
    QList<int> asked;
    // Grows together with asked: the entry at an index is the target shown for the kind at the
    // same index.
    QStringList targets;
    // A kind left out of the table is declined, so a test lists just what it wants to allow.
    QHash<int, bool> answers;
    // Optional hook that runs while the question counts as open, so a test can change things under
    // the caller before it gets its answer.
    std::function<void(int)> whileAsking;
};
// askTheTable is a free function and reaches the running test object's table through this pointer.
// It has to be set before the check is installed.
Questions *questions = nullptr;

// The two unnamed parameters are left alone on purpose: whileAsking may destroy the document view,
// so nothing here may depend on it.
bool askTheTable(QWidget *, int p_kind, const QString &p_target, ZoPDFDocumentView *)
{
    // Recorded before the hook and before the answer, so a declined question and one that closes
    // the view are listed as well.
    questions->asked << p_kind;
    questions->targets << p_target;
    if (questions->whileAsking)
        questions->whileAsking(p_kind);
    return questions->answers.value(p_kind, false);
}

// Receives whatever the desktop would have opened.
class UrlSpy : public QObject
{
    Q_OBJECT

public:
    // Tests look at the size as well as the content, so one address opened twice is noticed.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by its name, given as the string "open" in initTestCase. It must
    // stay a slot taking one QUrl, or the handler is not found at run time.
    void open(const QUrl &p_url) { opened << p_url; }
};

// Keeps the documents' view arguments of a command it stands in for.
class SpyCommand : public ZoCommand
{
public:
    // The id decides which request reaches the spy: the view's code finds a command by number, so
    // a test passes the number of the command it replaces.
    SpyCommand(ZoCommandId p_id, ZoCommandContext *p_context) : ZoCommand(p_id, p_context) {}
    // Kept only for comparing addresses; the spy never follows these pointers.
    QList<ZoPDFDocumentView *> views;
    QStringList paths;
    // Engine handles, meaningful only while the document they came from is open. Tests compare
    // them and do nothing else with them.
    QList<FPDF_ACTION> actions;

protected:
    // Tells the two argument records apart by trying one type after the other. A record of neither
    // type is answered with ResultWrongArguments and leaves all lists as they were.
    int execute() override
    {
        if (auto *open = argumentsAs<ZoOpenPDFDocumentsArguments>()) {
            // Appended rather than assigned, so a second run of the command shows up as extra
            // entries.
            paths << open->filePaths;
            actions << open->destinationActions;
            return ResultDone;
        }
        auto *record = argumentsAs<ZoPDFDocumentViewArguments>();
        if (!record)
            return ResultWrongArguments;
        views << record->documentView;
        return ResultDone;
    }
};

// Three marked pages whose outline items carry the actions given as PDF text; "%P<n>" is
// page n and "%A<n>" action n.
QByteArray actionsPdf(const QList<QByteArray> &p_actions)
{
    ZoTestPdfBuilder builder;
    // On the 300 by 400 page the red square spans x 20 to 60 and y 340 to 380, near the top left,
    // since PDF counts y from the bottom. The blue one spans x 240 to 280 and y 20 to 60, near the
    // bottom right.
    const QByteArray content = "1 0 0 rg 20 340 40 40 re f 0 0 1 rg 240 20 40 40 re f";
    QList<int> pages;
    for (int i = 0; i < 3; ++i)
        pages << builder.addPage("/MediaBox [0 0 300 400]", content);
    // Object numbers are reserved for all actions and items before any body is written. That lets
    // an action name a later one or point back to an earlier one, as a chain with a loop does.
    QList<int> actions;
    QList<int> items;
    for (int i = 0; i < p_actions.size(); ++i) {
        actions << builder.reserveObject();
        items << builder.reserveObject();
    }
    // Reserved ahead of the items because each item names it as its parent, while it names the
    // first and last item itself.
    const int outlines = builder.reserveObject();
    for (int i = 0; i < p_actions.size(); ++i) {
        QByteArray body = p_actions[i];
        // This is plain text replacement, so placeholders are distinct only while indexes have one
        // digit: "%A1" would also match the start of "%A10". Up to ten actions can be given.
        for (int p = 0; p < pages.size(); ++p)
            body.replace("%P" + QByteArray::number(p), ZoTestPdfBuilder::ref(pages[p]));
        for (int a = 0; a < actions.size(); ++a)
            body.replace("%A" + QByteArray::number(a), ZoTestPdfBuilder::ref(actions[a]));
        builder.setObject(actions[i], body);
        QByteArray item = "<< /Title (item) /Parent " + ZoTestPdfBuilder::ref(outlines) + " /A "
                          + ZoTestPdfBuilder::ref(actions[i]);
        // The items form a doubly linked list without wrapping round. Of three items the first
        // gets only /Next, the second both links and the last only /Prev; itemAction() follows the
        // /Next links.
        if (i > 0)
            item += " /Prev " + ZoTestPdfBuilder::ref(items[i - 1]);
        if (i + 1 < items.size())
            item += " /Next " + ZoTestPdfBuilder::ref(items[i + 1]);
        builder.setObject(items[i], item + " >>");
    }
    // An empty list needs its own branch: there is no first or last item to refer to, and calling
    // first() on an empty QList is not allowed.
    if (items.isEmpty()) {
        builder.setObject(outlines, "<< /Type /Outlines /Count 0 >>");
    } else {
        // All items are direct children of the root, so /Count is simply their number.
        builder.setObject(outlines, "<< /Type /Outlines /First " + ZoTestPdfBuilder::ref(items.first()) + " /Last "
                                        + ZoTestPdfBuilder::ref(items.last()) + " /Count "
                                        + QByteArray::number(items.size()) + " >>");
    }
    // The catalog entry makes the outline reachable. Without it the engine finds no first item and
    // itemAction() returns null.
    builder.setCatalogEntries("/Outlines " + ZoTestPdfBuilder::ref(outlines));
    return builder.build();
}

// Returns the action of the top-level outline item at p_index, counted from 0, or null when the
// list is shorter. Index 2 means the first child and then two steps to the next sibling. The
// handle belongs to the document and must not be used after it closes.
FPDF_ACTION itemAction(ZoPDFDocument *p_document, int p_index)
{
    // PDFium is not thread-safe, so the lock covers the whole walk. It is released on return,
    // before the caller runs the action.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    // A null parent asks for the first item at the top level.
    FPDF_BOOKMARK item = FPDFBookmark_GetFirstChild(p_document->engineDocument(), nullptr);
    for (int i = 0; i < p_index && item; ++i)
        item = FPDFBookmark_GetNextSibling(p_document->engineDocument(), item);
    return item ? FPDFBookmark_GetAction(item) : nullptr;
}

// Returns false when the file cannot be opened, is written only in part or does not accept its
// permissions, so a caller's QVERIFY stops before testing against a bad file.
bool writeFile(const QString &p_path, const QByteArray &p_bytes, bool p_executable = false)
{
    QFile file(p_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(p_bytes) != p_bytes.size())
        return false;
    // Closing flushes the buffered bytes before the permissions change.
    file.close();
    // The permissions are set outright, so the process's umask has no say. Without p_executable no
    // execute bit is left, and a refusal of such a file must come from its name or content.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (p_executable)
        permissions |= QFile::ExeOwner;
    return file.setPermissions(permissions);
}

// A form layer that only counts the resets it is asked for.
class ResetCountingForm : public ZoPDFDocumentFormFieldInterface
{
public:
    QList<FPDF_ACTION> resets;
    void setDocument(ZoPDFDocument *) override {}
    // Reports success every time, so a warning in a test cannot stem from the reset itself.
    bool doResetFormAction(FPDF_ACTION p_action) override
    {
        resets << p_action;
        return true;
    }
};

// The general message for actions of a kind that cannot be run. It is compared word for word, so a
// change of the text in the view must be made here too.
const QString NotSupported = QStringLiteral("Some actions are currently not supported and could not be executed.");

} // namespace

// All tests share one table of answers, one URL spy and one folder of sample files. init() empties
// the first two before each test and each data row; the folder is filled once and only read
// afterwards.
class TstZoPDFSingleViewActions : public QObject
{
    Q_OBJECT

private:
    // Declared first and therefore destroyed last, after the other members.
    ZoPdfTest::EngineScope engine;
    // The global questions pointer holds this member's address, so it is reset by assignment and
    // never replaced by another object.
    Questions table;
    UrlSpy urls;
    QTemporaryDir files;

    QString filePath(const QString &p_name) const { return files.path() + QLatin1Char('/') + p_name; }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(files.isValid());
        // The pointer comes before the check function, which follows it without testing for null.
        questions = &table;
        ZoPDFActionSecurityGate::setCheckFunction(&askTheTable);
        // Every scheme a test could reach lands here; nothing is ever handed to the desktop.
        for (const char *scheme : {"http", "https", "mailto", "file", "smb", "ftp", "javascript", "data",
                                   "paperlynx-helper"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "open");

        QVERIFY(writeFile(filePath("notes.txt"), "plain words\n"));
        // Harmless text under a plain name: the execute bit is the only sign that this could run.
        QVERIFY(writeFile(filePath("tool"), "plain words\n", true));
        // The reverse case: no execute bit and a text suffix, only the first line gives it away.
        QVERIFY(writeFile(filePath("run.txt"), "#!/bin/sh\necho hello\n"));
        QVERIFY(writeFile(filePath("app.desktop"), "[Desktop Entry]\nType=Application\nExec=true\n"));
        // The same bytes as app.desktop under a text suffix, so that the content alone has to be
        // recognised.
        QVERIFY(writeFile(filePath("entry.txt"), "[Desktop Entry]\nType=Application\nExec=true\n"));
        // The literal is split after \x7f because a hex escape takes in every hex digit that
        // follows, and the E of ELF is one. The 7 counts the bytes of the joined literal; the
        // zeros bring the file to 71 bytes.
        QVERIFY(writeFile(filePath("program.dat"), QByteArray("\x7f" "ELF\x02\x01\x01", 7) + QByteArray(64, '\0')));
        // No execute bit and no interpreter line, which leaves the suffix as the only sign.
        QVERIFY(writeFile(filePath("quiet.sh"), "echo hello\n"));
        // The link's own name looks like text, so the check has to look at the file it leads to.
        QVERIFY(QFile::link(filePath("tool"), filePath("link.txt")));
        QVERIFY(QDir(files.path()).mkdir(QStringLiteral("folder")));
    }

    void cleanupTestCase()
    {
        // The table goes away with this object, so the gate must not keep a function that reads
        // it.
        ZoPDFActionSecurityGate::setCheckFunction(nullptr);
        // The list must name the same schemes as the one in initTestCase(), or a handler would
        // stay registered for a spy about to be destroyed.
        for (const char *scheme : {"http", "https", "mailto", "file", "smb", "ftp", "javascript", "data",
                                   "paperlynx-helper"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void init()
    {
        // Assigning a fresh object also drops whileAsking, which may hold a reference to a local
        // variable of the test before.
        table = Questions();
        urls.opened.clear();
    }

    // GoTo, then a URI, then a submission the view cannot run; the URI's Next also leads
    // back to the GoTo, which runs only once.
    void aChainMovesAsksOpensOnceAndWarnsOnce()
    {
        // Only the first action is started; the others are reached through /Next. The order is
        // GoTo to page index 2, the URI, then the submission, and last the GoTo again, which is
        // skipped because it has already run.
        ViewFixture fixture(actionsPdf({"<< /S /GoTo /D [%P2 /XYZ 0 400 null] /Next %A1 >>",
                                        "<< /S /URI /URI (http://example.com/a) /Next [%A2 %A0] >>",
                                        "<< /S /SubmitForm /F << /FS /URL /F (http://example.com/s) >> >>"}),
                            QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        table.answers = {{ZoPDFActionSecurityGate::GoTo, true}, {ZoPDFActionSecurityGate::Uri, true}};
        ZoTestBoxAnswerer warnings;

        fixture.view->executeAction(itemAction(fixture.view->pdfDocument(), 0), nullptr);

        QCOMPARE(fixture.view->actualPageNr(), 2);
        // Two questions for four links of the chain: the repeated GoTo is not asked again, and the
        // submission is never asked about because it cannot run.
        QCOMPARE(table.asked, QList<int>({ZoPDFActionSecurityGate::GoTo, ZoPDFActionSecurityGate::Uri}));
        QCOMPARE(urls.opened, QList<QUrl>({QUrl(QStringLiteral("http://example.com/a"))}));
        QCOMPARE(warnings.texts, QStringList({NotSupported}));
    }

    // A failing action warns at once and the chain goes on; a declined one is silent.
    void failuresWarnAndTheChainGoesOn()
    {
        // Three outcomes in one chain. Quit is allowed but not a supported task, the URI is
        // missing from the table and so declined, and the GoTo is allowed and moves to page index
        // 1.
        ViewFixture fixture(actionsPdf({"<< /S /Named /N /Quit /Next %A1 >>",
                                        "<< /S /URI /URI (http://example.com/b) /Next %A2 >>",
                                        "<< /S /GoTo /D [%P1 /Fit] >>"}),
                            QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        table.answers = {{ZoPDFActionSecurityGate::Named, true}, {ZoPDFActionSecurityGate::GoTo, true}};
        ZoTestBoxAnswerer warnings;

        fixture.view->executeAction(itemAction(fixture.view->pdfDocument(), 0), nullptr);

        // Exactly one text: the declined URI adds none, and the unsupported task gets its own
        // message instead of the general one.
        QCOMPARE(warnings.texts, QStringList({QStringLiteral("An action could not be executed. The named application "
                                                             "task is not supported:\n\nQuit")}));
        QVERIFY(urls.opened.isEmpty());
        QCOMPARE(fixture.view->actualPageNr(), 1);
    }

    void goToFailures_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown name") << QByteArray("<< /S /GoTo /D (nowhere) >>")
                                      << QStringLiteral("An action could not be executed. The location within the "
                                                        "current document is not found.");
        QTest::newRow("unknown view") << QByteArray("<< /S /GoTo /D [%P1 /Nonsense] >>")
                                           << QStringLiteral("An action could not be executed. The location within "
                                                             "the current document is not valid.");
    }

    void goToFailures()
    {
        QFETCH(QByteArray, action);
        QFETCH(QString, error);
        ViewFixture fixture(actionsPdf({action}), QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        table.answers = {{ZoPDFActionSecurityGate::GoTo, true}};
        QString text;
        // Called directly rather than through executeAction(), so the error comes back in text and
        // no box opens.
        QVERIFY(!fixture.view->executeGoToAction(itemAction(fixture.view->pdfDocument(), 0), nullptr, &text));
        QCOMPARE(text, error);
        // The table would allow the jump, yet it is not consulted: the destination is resolved
        // first, and a jump that cannot work raises no question.
        QVERIFY(table.asked.isEmpty());
        QCOMPARE(fixture.view->actualPageNr(), 0);
    }

    void uriReachesOnlyTheWebAndMail_data()
    {
        QTest::addColumn<QString>("uri");
        // launchAllowed is true in the refused rows from the script on, which shows that
        // permission to launch does not help there. An empty opened means nothing reached the
        // desktop, and done is the expected return value.
        QTest::addColumn<bool>("launchAllowed");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<bool>("done");
        const QList<int> none;
        const QList<int> uri{ZoPDFActionSecurityGate::Uri};
        const QList<int> launch{ZoPDFActionSecurityGate::Launch};
        QTest::newRow("http") << "http://example.com/x?a=1" << false << "http://example.com/x?a=1" << uri << true;
        QTest::newRow("https") << "https://example.com/" << false << "https://example.com/" << uri << true;
        QTest::newRow("mailto") << "mailto:someone@example.com?subject=Hi" << false
                                << "mailto:someone@example.com?subject=Hi" << uri << true;
        // A mail address that names a local file to attach is refused before the question,
        // although plain mailto is accepted.
        QTest::newRow("mailto attaching a file") << "mailto:someone@example.com?attach=/etc/passwd" << false << ""
                                                 << none << false;
        // A local file is asked about as a launch, not as a URI. Declining still counts as done:
        // the call returns true and sets no error, because the user has decided.
        QTest::newRow("file, launching denied") << "file://%DIR/notes.txt" << false << "" << launch << true;
        QTest::newRow("file, launching allowed") << "file://%DIR/notes.txt" << true << "file://%DIR/notes.txt"
                                                 << launch << true;
        QTest::newRow("file of a script") << "file://%DIR/run.txt" << true << "" << none << false;
        QTest::newRow("file on another host") << "file://server/share/notes.txt" << true << "" << none << false;
        QTest::newRow("smb") << "smb://server/share/notes.txt" << true << "" << none << false;
        QTest::newRow("custom handler") << "paperlynx-helper:run?x=1" << true << "" << none << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << true << "" << none << false;
        QTest::newRow("no scheme") << "www.example.com" << true << "" << none << false;
    }

    void uriReachesOnlyTheWebAndMail()
    {
        QFETCH(QString, uri);
        QFETCH(bool, launchAllowed);
        QFETCH(QString, opened);
        QFETCH(QList<int>, asked);
        QFETCH(bool, done);
        uri.replace(QStringLiteral("%DIR"), files.path());
        opened.replace(QStringLiteral("%DIR"), files.path());
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        table.answers = {{ZoPDFActionSecurityGate::Uri, true}, {ZoPDFActionSecurityGate::Launch, launchAllowed}};

        QString error;
        QCOMPARE(fixture.view->executeUriAction(uri, nullptr, &error), done);
        QCOMPARE(table.asked, asked);
        // Compares an empty string when nothing was opened, which also avoids first() on an empty
        // list.
        QCOMPARE(urls.opened.isEmpty() ? QString() : urls.opened.first().toString(), opened);
        QVERIFY(urls.opened.size() <= 1);
        // An error text is set exactly when the call returns false.
        QCOMPARE(error.isEmpty(), done);
    }

    // Launching is allowed without asking, as an "always allow" would; what could run a
    // program is still refused, before any question.
    void launchNeverStartsAProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        QTest::newRow("plain text") << "notes.txt" << true;
        QTest::newRow("executable bit") << "tool" << false;
        QTest::newRow("script by its first line") << "run.txt" << false;
        QTest::newRow("desktop entry") << "app.desktop" << false;
        QTest::newRow("desktop entry by its content") << "entry.txt" << false;
        QTest::newRow("program by its header") << "program.dat" << false;
        QTest::newRow("script by its suffix") << "quiet.sh" << false;
        QTest::newRow("link to an executable") << "link.txt" << false;
        QTest::newRow("folder") << "folder" << false;
    }

    void launchNeverStartsAProgram()
    {
        QFETCH(QString, name);
        QFETCH(bool, opens);
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        table.answers = {{ZoPDFActionSecurityGate::Launch, true}};

        QString error;
        QCOMPARE(fixture.view->executeLaunchAction(filePath(name), nullptr, &error), opens);
        QCOMPARE(urls.opened, opens ? QList<QUrl>({QUrl::fromLocalFile(filePath(name))}) : QList<QUrl>());
        // A refused file must raise no question, since an answer could not change the outcome.
        QCOMPARE(table.asked.isEmpty(), !opens);
        QCOMPARE(error.isEmpty(), opens);
    }

    // A bare file name is looked up beside the document; the error names where.
    void launchFindsTheFileBesideTheDocument()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        QVERIFY(writeFile(fixture.dir.filePath(QStringLiteral("beside-the-document.txt")), "words\n"));
        // Makes sure the name does not exist in the working folder, so the launch below can
        // succeed only through the document's folder.
        QVERIFY(!QFileInfo::exists(QStringLiteral("beside-the-document.txt")));
        table.answers = {{ZoPDFActionSecurityGate::Launch, true}};

        QString error;
        QVERIFY(fixture.view->executeLaunchAction(QStringLiteral("beside-the-document.txt"), nullptr, &error));
        QCOMPARE(urls.opened,
                 QList<QUrl>({QUrl::fromLocalFile(fixture.dir.filePath(QStringLiteral("beside-the-document.txt")))}));
        // The question shows the full resolved path, not the bare name written in the document.
        QCOMPARE(table.targets, QStringList({fixture.dir.filePath(QStringLiteral("beside-the-document.txt"))}));

        QVERIFY(!fixture.view->executeLaunchAction(QStringLiteral("missing.txt"), nullptr, &error));
        QCOMPARE(error, QStringLiteral("An action could not be executed. File not found:\n\n") +
                            fixture.dir.filePath(QStringLiteral("missing.txt")));
    }

    void namedActionsMoveThePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("to");
        QTest::newRow("next") << "NextPage" << 0 << true << 1;
        // Moving back from the first page is not an error: the question is asked, the call
        // succeeds and the page stays at 0.
        QTest::newRow("previous on the first page") << "PrevPage" << 0 << true << 0;
        QTest::newRow("previous") << "PrevPage" << 2 << true << 1;
        QTest::newRow("first") << "FirstPage" << 2 << true << 0;
        QTest::newRow("last") << "LastPage" << 0 << true << 2;
        QTest::newRow("declined") << "LastPage" << 0 << false << 0;
    }

    void namedActionsMoveThePage()
    {
        QFETCH(QString, name);
        QFETCH(int, from);
        QFETCH(bool, allowed);
        QFETCH(int, to);
        ViewFixture fixture(3, QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        // Brings the view to the row's starting page. The check after it matters for rows where
        // the page is expected to stay, which could otherwise pass or fail for the wrong reason.
        fixture.view->goToPage(2, from, true, false, true);
        QCOMPARE(fixture.view->actualPageNr(), from);
        table.answers = {{ZoPDFActionSecurityGate::Named, allowed}};

        QString error;
        // True for the declined row too: a refusal by the user is not a failure and sets no error.
        QVERIFY(fixture.view->executeNamedAction(name, nullptr, &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(fixture.view->actualPageNr(), to);
        QCOMPARE(table.asked, QList<int>({ZoPDFActionSecurityGate::Named}));
    }

    // Print and SaveAs run the commands that take their document view from the record,
    // with the view whose action runs, while another document is in front.
    void namedPrintAndSaveAsActOnTheirOwnDocument()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        // The two numbers are the ids under which the view looks for its Print and SaveAs
        // commands; with other ids the spies would not be called.
        auto *print = new SpyCommand(701, nullptr);
        auto *saveAs = new SpyCommand(206, nullptr);
        QVERIFY(fixture.root.registerCommand(print));
        QVERIFY(fixture.root.registerCommand(saveAs));
        // Used for its file on disk, which the document view in front opens under the first
        // fixture's command manager.
        ViewFixture other(1);
        QVERIFY(other.isLoaded());
        auto *front = new ZoPDFDocumentView(nullptr, new ZoPDFDocument(other.dir.filePath(QStringLiteral("fixture.pdf")),
                                                                       QString(), nullptr),
                                           &fixture.root);
        // From here on the view in front is the active one. A command that picked the active
        // document instead of the one in its record would be caught by the comparisons below.
        fixture.documentView->setActive(false);
        front->setActive(true);
        table.answers = {{ZoPDFActionSecurityGate::Named, true}};

        QString error;
        QVERIFY(fixture.view->executeNamedAction(QStringLiteral("Print"), nullptr, &error));
        QVERIFY(fixture.view->executeNamedAction(QStringLiteral("SaveAs"), nullptr, &error));
        QCOMPARE(print->views, QList<ZoPDFDocumentView *>({fixture.documentView.get()}));
        QCOMPARE(saveAs->views, QList<ZoPDFDocumentView *>({fixture.documentView.get()}));
        QCOMPARE(table.targets,
                 QStringList({QStringLiteral("Print current document."), QStringLiteral("Save current document as.")}));
        // Deleted while fixture.root, the manager it was given, still exists.
        delete front;
    }

    void remoteGoToHandsFileAndActionToTheOpenCommand()
    {
        ViewFixture fixture(actionsPdf({"<< /S /GoToR /F (other.pdf) /D [1 /Fit] >>",
                                        "<< /S /GoToR /F (absent.pdf) /D [0 /Fit] >>"}),
                            QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        QVERIFY(writeFile(fixture.dir.filePath(QStringLiteral("other.pdf")), markedPagesPdf(2)));
        auto *open = new SpyCommand(100, nullptr);
        QVERIFY(fixture.root.registerCommand(open));
        table.answers = {{ZoPDFActionSecurityGate::RemoteGoTo, true}};
        ZoTestBoxAnswerer warnings;

        FPDF_ACTION action = itemAction(fixture.view->pdfDocument(), 0);
        fixture.view->executeAction(action, nullptr);
        QCOMPARE(open->paths, QStringList({fixture.dir.filePath(QStringLiteral("other.pdf"))}));
        // The command receives the action itself, the same handle, so finding the page in the
        // other file is left to whoever opens it.
        QCOMPARE(open->actions, QList<FPDF_ACTION>({action}));
        QCOMPARE(table.asked, QList<int>({ZoPDFActionSecurityGate::RemoteGoTo}));

        fixture.view->executeAction(itemAction(fixture.view->pdfDocument(), 1), nullptr);
        // Still the one path from before: a missing file is noticed before the open command runs.
        QCOMPARE(open->paths.size(), 1);
        QTRY_COMPARE(warnings.texts.size(), 1);
        QVERIFY(warnings.texts.first().startsWith(QStringLiteral("An action could not be executed. File not found:")));
    }

    // A relative path names a file beside the document, never one of the folder the
    // program runs in.
    void remoteGoToResolvesRelativePathsBesideTheDocument()
    {
        ViewFixture fixture(actionsPdf({"<< /S /GoToR /F (stray.pdf) /D [0 /Fit] >>",
                                        "<< /S /GoToR /F (sub/../beside.pdf) /D [0 /Fit] >>"}),
                            QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        QTemporaryDir elsewhere;
        // Both names exist in the folder that becomes the working one, so a lookup there would
        // succeed and show up in the recorded paths.
        QVERIFY(writeFile(elsewhere.filePath(QStringLiteral("stray.pdf")), markedPagesPdf(1)));
        QVERIFY(writeFile(elsewhere.filePath(QStringLiteral("beside.pdf")), markedPagesPdf(1)));
        QVERIFY(writeFile(fixture.dir.filePath(QStringLiteral("beside.pdf")), markedPagesPdf(1)));
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        auto *open = new SpyCommand(100, nullptr);
        QVERIFY(fixture.root.registerCommand(open));
        table.answers = {{ZoPDFActionSecurityGate::RemoteGoTo, true}};
        ZoTestBoxAnswerer warnings;

        fixture.view->executeAction(itemAction(fixture.view->pdfDocument(), 0), nullptr);
        fixture.view->executeAction(itemAction(fixture.view->pdfDocument(), 1), nullptr);
        // Restored before the comparisons, because a failing QCOMPARE leaves the function at once
        // and later tests would run in a folder that has been removed.
        QDir::setCurrent(working);
        // The path arrives tidied: sub/../beside.pdf becomes beside.pdf in the document's folder,
        // although no folder named sub exists. The first action leaves no entry.
        QCOMPARE(open->paths, QStringList({fixture.dir.filePath(QStringLiteral("beside.pdf"))}));
        QTRY_COMPARE(warnings.texts.size(), 1);
        QCOMPARE(warnings.texts.first(), QStringLiteral("An action could not be executed. File not found:\n\n") +
                                             fixture.dir.filePath(QStringLiteral("stray.pdf")));
    }

    // Closing the document while a question is open ends the chain there, without touching
    // the closed view.
    void closingTheViewDuringAQuestionEndsTheChain()
    {
        auto fixture = std::make_unique<ViewFixture>(
            actionsPdf({"<< /S /GoTo /D [%P1 /Fit] /Next %A1 >>", "<< /S /URI /URI (http://example.com/c) >>"}),
            QSize(400, 300));
        QVERIFY(fixture->isLoaded());
        table.answers = {{ZoPDFActionSecurityGate::GoTo, true}, {ZoPDFActionSecurityGate::Uri, true}};
        // Destroys the document view while executeAction() is still on the call stack. The
        // reference to the local fixture is good only for this test.
        table.whileAsking = [&fixture](int) { fixture->documentView.reset(); };
        // Taken beforehand because the hook resets the document view. The pointer starts the call
        // and must not be used after it.
        ZoPDFDocumentSingleView *view = fixture->view;

        view->executeAction(itemAction(view->pdfDocument(), 0), nullptr);
        // Both kinds are allowed, so the missing second question shows that the closed view ended
        // the chain, not an answer.
        QCOMPARE(table.asked, QList<int>({ZoPDFActionSecurityGate::GoTo}));
        QVERIFY(urls.opened.isEmpty());
    }

    void resetFormRunsThroughTheFormLayerWhenAllowed_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed") << true;
        QTest::newRow("declined") << false;
    }

    void resetFormRunsThroughTheFormLayerWhenAllowed()
    {
        QFETCH(bool, allowed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("form.pdf"));
        QVERIFY(writeFile(path, actionsPdf({"<< /S /ResetForm >>"})));
        auto *form = new ResetCountingForm;
        ZoCommandManager root(nullptr);
        ZoPDFDocumentView documentView(nullptr, new ZoPDFDocument(path, QString(), form), &root);
        // Declared after the document view and the manager, so it is destroyed before both of
        // them.
        ZoPDFDocumentSingleView view(&documentView, &documentView, documentView.commandManager());
        table.answers = {{ZoPDFActionSecurityGate::ResetForm, allowed}};
        ZoTestBoxAnswerer warnings;

        FPDF_ACTION action = itemAction(view.pdfDocument(), 0);
        view.executeAction(action, nullptr);
        QCOMPARE(table.asked, QList<int>({ZoPDFActionSecurityGate::ResetForm}));
        QCOMPARE(form->resets, allowed ? QList<FPDF_ACTION>({action}) : QList<FPDF_ACTION>());
        // Succeeds whether the reset is allowed or declined. It stands after the counts above,
        // which another question or reset would change.
        QVERIFY(view.executeResetFormAction(action, nullptr));
        QVERIFY(warnings.texts.isEmpty());

        // Without a form layer there is nothing to reset and nothing is asked.
        ViewFixture plain(actionsPdf({"<< /S /ResetForm >>"}), QSize(300, 200));
        QVERIFY(plain.isLoaded());
        // Drops the questions of the first half, so the last check speaks only for the view
        // without a form layer.
        table.asked.clear();
        QVERIFY(!plain.view->executeResetFormAction(itemAction(plain.view->pdfDocument(), 0), nullptr));
        plain.view->executeAction(itemAction(plain.view->pdfDocument(), 0), nullptr);
        QVERIFY(table.asked.isEmpty());
    }

    // Without a check installed nothing is allowed.
    void withoutACheckNothingRuns()
    {
        ViewFixture fixture(3, QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        ZoPDFActionSecurityGate::setCheckFunction(nullptr);
        QString error;
        // The result is kept and checked only after the check function is back. A failing QVERIFY
        // returns at once and would leave the later tests without it.
        const bool done = fixture.view->executeNamedAction(QStringLiteral("NextPage"), nullptr, &error);
        ZoPDFActionSecurityGate::setCheckFunction(&askTheTable);
        // A missing check acts like a declined question: the call counts as done, and the page
        // stays where it was.
        QVERIFY(done);
        QCOMPARE(fixture.view->actualPageNr(), 0);
    }
};

// Creates the application object the widgets need and runs the private slots. The moc include
// after it is needed because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TstZoPDFSingleViewActions)
#include "tst_zopdfsingleviewactions.moc"
