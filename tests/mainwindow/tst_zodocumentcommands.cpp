// The application commands with real documents: opening several files with one error box
// for the broken ones, passwords, destinations after opening, saving in place, to a path
// and through the dialog, new documents, printing, the magnifier window, settings, about,
// help and quitting, and the record types every command refuses.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandarguments.h"
#include "app/zoapplication.h"
#include "dialogs/zoaboutwidget.h"
#include "dialogs/zopdfnewdocumentpagesdialog.h"
#include "dialogs/zosettingswidget.h"
#include "engine/fpdf_doc.h"
#include "mainwindow/commands/zogetmagnifywindowcommand.h"
#include "mainwindow/commands/zonewemptydocumentcommand.h"
#include "mainwindow/commands/zoopenpdfdocumentscommand.h"
#include "mainwindow/commands/zoprintpdfdocumentscommand.h"
#include "mainwindow/commands/zosavepdfdocumentcommand.h"
#include "mainwindow/zodocumentgroupview.h"
#include "mainwindow/zomainmenu.h"
#include "mainwindow/zomainwidget.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "print/zopdfprintsettingswidget.h"
#include "print/zoprintercatalog.h"
#include "sidemenus/zopdfpagegraphicitem.h"
#include "sidemenus/zopdfpagesscene.h"
#include "sidemenus/zopdfpagessidemenu.h"
#include "sidemenus/zopdfpagesview.h"
#include "tests/mainwindow/mainwidgethelpers.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"
#include "view/commands/zopdfdocumentviewarguments.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfmagnifywindow.h"
#include "widgets/messagebox/zomessagebox.h"
#include "widgets/messagebox/zomessageinputbox.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Ids handed to the command manager through run(). The values are spelled out because the manager
// looks commands up by number; an id it does not have gives ResultNoCommand.
// foreignArgumentsAreRefused goes through further ids by bare number, so this list is not the full
// set.
enum CommandId
{
    NewDocument = 0,
    NewDocumentWithDialog = 1,
    Open = 100,
    SaveInPlace = 200,
    SaveToPath = 201,
    SaveAs = 202,
    SaveViewToPath = 205,
    ShowMagnifier = 400,
    HideMagnifier = 401,
    GetMagnifier = 402,
    EditSettings = 500,
    Quit = 600,
    Print = 700,
    PrintView = 701,
    Help = 900,
    About = 1000
};

// An arguments record no command knows.
class ForeignArguments : public ZoCommandArguments
{
};

// Watches the application's windows while a command runs its modal loops: keeps what each
// message box, password question, file dialog and print dialog showed and answers it.
class Driver : public QObject
{
public:
    // The timer keeps ticking inside the event loop of a modal dialog, which is how a window gets
    // answered while executeCommand() has not yet returned. A driver must therefore exist before
    // the command runs. Connecting by member pointer lets the class do without Q_OBJECT.
    Driver()
    {
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, this, &Driver::look);
        timer.start();
    }

    // What one window showed at the moment it was found, before the driver touched it. Only
    // password questions fill initialText; message boxes leave it null.
    struct Shown
    {
        QString title;
        QString text;
        QString initialText;
    };
    // In order of appearance. Tests check its size as well, so an unexpected extra box is noticed.
    QList<Shown> boxes;
    QList<Shown> questions;
    // Null entries cancel the question.
    QStringList passwords;
    // The text of the dialog's name field as the command preset it, read before saveAnswer
    // replaces it.
    QStringList saveSuggestions;
    // Null cancels the save dialog.
    QString saveAnswer;
    // The button a message box is answered with, when it has it; else OK, else it is closed.
    int boxAnswer = ZoMessageBoxOk;
    int printDialogs = 0;
    // The options each print dialog opened with.
    QList<ZoPDFPrintSettings> printPresets;
    // True clicks the print button, false the cancel button.
    bool printPressed = true;
    // Both flags are sampled while the print dialog is still up and overwritten by the next one.
    // Before any print dialog they are false.
    bool renderingSuspendedInDialog = false;
    bool scriptsSuspendedInDialog = false;
    // Called once for each visible title bar window whose content is not the print settings. That
    // includes the main window, so a handler has to check the content type before acting. While no
    // handler is set these windows are not marked as seen, so one set later still gets them.
    std::function<void(QWidget *)> other;

private:
    // One tick: finds each visible top-level window not handled yet, records what it shows and
    // then answers it. Recording comes first because the answer may close or destroy the window.
    void look()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || seen.contains(widget))
                continue;
            if (auto *box = qobject_cast<ZoMessageBox *>(widget)) {
                // Marked before it is answered, here and in the branches below, so that a window
                // still visible on a later tick is neither recorded nor answered twice.
                seen.append(widget);
                boxes.append({box->windowTitle(), box->textLabel()->text(), QString()});
                // For example, with boxAnswer set to Yes a plain error box has no such button and
                // gets its OK instead, so one setting serves a test that meets both kinds.
                QPushButton *answer = box->button(boxAnswer);
                if (!answer)
                    answer = box->button(ZoMessageBoxOk);
                if (answer)
                    QTest::mouseClick(answer, Qt::LeftButton);
                else
                    box->close();
            } else if (auto *input = qobject_cast<ZoMessageInputBox *>(widget)) {
                seen.append(widget);
                // Looked up by object name; if there is no such label the text is recorded as
                // empty and the test's own comparison reports it.
                auto *label = input->findChild<QLabel *>(QStringLiteral("textLabel"));
                questions.append({input->windowTitle(), label ? label->text() : QString(), input->lineEdit()->text()});
                // A list that has run out yields a null string and so cancels. A question more
                // than the test planned for thus ends the command instead of leaving it waiting
                // forever.
                const QString answer = passwords.isEmpty() ? QString() : passwords.takeFirst();
                // Null, not empty: an empty but non-null string would be entered as a password.
                if (answer.isNull()) {
                    QTest::mouseClick(input->cancelButton(), Qt::LeftButton);
                } else {
                    input->lineEdit()->setText(answer);
                    QTest::mouseClick(input->okButton(), Qt::LeftButton);
                }
            } else if (auto *dialog = qobject_cast<QFileDialog *>(widget)) {
                seen.append(widget);
                // The object name Qt gives the name field in its own file dialog; a native dialog
                // has no such child, hence the null checks.
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                saveSuggestions.append(name ? name->text() : QString());
                if (saveAnswer.isNull()) {
                    dialog->reject();
                } else {
                    // The dialog's file model lists the folder on a thread of its own and, once it
                    // has, selects the suggested name in its list; a selected row wins over the typed
                    // name. Drop any selection and type the whole path, then accept at once, so the
                    // answer never depends on how far that listing got.
                    dialog->selectFile(saveAnswer);
                    for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>()) {
                        if (view->selectionModel())
                            view->selectionModel()->clearSelection();
                    }
                    if (name)
                        name->setText(saveAnswer);
                    // QFileDialog declares accept() protected, so it is called by name through the
                    // meta object.
                    QMetaObject::invokeMethod(dialog, "accept");
                }
            } else if (auto *window = qobject_cast<ZoCustomTitlebarWindow *>(widget)) {
                // Settings, about, new document and print dialogs share this window class; only
                // the content widget tells them apart.
                auto *print = qobject_cast<ZoPDFPrintSettingsWidget *>(window->contentWidget());
                if (print) {
                    seen.append(widget);
                    ++printDialogs;
                    printPresets.append(print->printSettings());
                    // Has to be read before the click below, because the click ends the dialog and
                    // the command then releases both holds.
                    renderingSuspendedInDialog = ZoPDFLibrary::instance()->isRenderingSuspended();
                    scriptsSuspendedInDialog = ZoPDFLibrary::instance()->isScriptPumpSuspended();
                    QTest::mouseClick(printPressed ? print->printButton() : print->cancelButton(), Qt::LeftButton);
                } else if (other) {
                    seen.append(widget);
                    other(window);
                }
            }
        }
    }

    QTimer timer;
    // Guarded pointers: when a window is destroyed its entry turns null, so a later window that
    // happens to get the same address is not taken for one already handled.
    QList<QPointer<QWidget>> seen;
};

// Pages of 300 x 400 points; page i carries i + 1 small squares so that pages differ.
QByteArray pagesPdf(int p_pages)
{
    // Built in memory; fixture() writes the result to disk. The page count is later read back by
    // pdfinfo to tell which document ended up in a file.
    ZoTestPdfBuilder builder;
    for (int i = 0; i < p_pages; ++i) {
        QByteArray content = "0 0 1 rg";
        // Page 0 gets one square at x = 20; page 2 gets three, at 20, 50 and 80. Up to nine pages
        // the row stays inside the 300 point width, the ninth square ending at 260 + 20 = 280.
        for (int k = 0; k <= i; ++k)
            content += " " + QByteArray::number(20 + 30 * k) + " 340 20 20 re f";
        builder.addPage("/MediaBox [0 0 300 400]", content);
    }
    return builder.build();
}

// One page whose outline items carry the given actions.
QByteArray outlinePdf(const QList<QByteArray> &p_actions)
{
    // Needs at least one action, since the outline root refers to the first and last item.
    ZoTestPdfBuilder builder;
    builder.addPage("/MediaBox [0 0 300 400]", "1 0 0 rg 20 340 40 40 re f");
    // Numbers are reserved before any item is written because each one refers to its parent and
    // neighbours, some of which come later in the file.
    QList<int> items;
    for (int i = 0; i < p_actions.size(); ++i)
        items << builder.reserveObject();
    const int outlines = builder.reserveObject();
    // Chains the items both ways. With two actions, item 0 gets only /Next to item 1 and item 1
    // only /Prev to item 0, which is the order outlineAction() walks.
    for (int i = 0; i < items.size(); ++i) {
        QByteArray item = "<< /Title (item) /Parent " + ZoTestPdfBuilder::ref(outlines) + " /A " + p_actions[i];
        if (i > 0)
            item += " /Prev " + ZoTestPdfBuilder::ref(items[i - 1]);
        if (i + 1 < items.size())
            item += " /Next " + ZoTestPdfBuilder::ref(items[i + 1]);
        builder.setObject(items[i], item + " >>");
    }
    builder.setObject(outlines, "<< /Type /Outlines /First " + ZoTestPdfBuilder::ref(items.first()) + " /Last " +
                                    ZoTestPdfBuilder::ref(items.last()) + " /Count " +
                                    QByteArray::number(items.size()) + " >>");
    builder.setCatalogEntries("/Outlines " + ZoTestPdfBuilder::ref(outlines));
    return builder.build();
}

// Gives the action of the top-level outline item at p_index, counted from 0, or null when there
// are fewer items. The handle belongs to p_document's engine document, so that document must stay
// alive for as long as the action is used.
FPDF_ACTION outlineAction(ZoPDFDocument *p_document, int p_index)
{
    // Engine calls are made under the engine's mutex; it covers the whole walk, not single steps,
    // and is released on return.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    // A null parent asks for the first item at the top level.
    FPDF_BOOKMARK item = FPDFBookmark_GetFirstChild(p_document->engineDocument(), nullptr);
    for (int i = 0; i < p_index && item; ++i)
        item = FPDFBookmark_GetNextSibling(p_document->engineDocument(), item);
    return item ? FPDFBookmark_GetAction(item) : nullptr;
}

// Takes the links the program hands to the desktop.
class UrlSink : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // QDesktopServices finds this slot by the name given to setUrlHandler(), so it must stay a
    // slot named "open" that takes one QUrl.
    void open(const QUrl &p_url) { urls.append(p_url); }
};

} // namespace

// Qt Test runs the private slots in order, with init() and cleanup() around each one and around
// each data row. Every test gets a new main window, but the temporary folder lasts for the whole
// run, so files written by one test or row are still there for the next. The recent files and the
// printer catalog belong to the application and have to be reset by hand.
class TstZoDocumentCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Where the default printer registered in initTestCase() writes. Tests remove the file before
    // printing, so that its existence afterwards proves that this very print ran.
    QString printedPath() const { return dir.filePath(QStringLiteral("printed-out.pdf")); }
    // Owns the top-level window; mainWidget below is a plain pointer to the widget inside it. Both
    // are set by init() and given to cleanup().
    std::unique_ptr<ZoCustomTitlebarWindow> window;
    ZoMainWidget *mainWidget = nullptr;

    // Writes the file only if it is not there yet, so p_pages counts only on the first call for a
    // name. After fixture("three pages.pdf", 3), a call without a count gives the same path and
    // the file still has three pages. Use a new name for a different page count, or when another
    // test saves over the file.
    QString fixture(const QString &p_name, int p_pages = 1)
    {
        const QString path = dir.filePath(p_name);
        if (!QFileInfo::exists(path))
            ZoTest::writeFile(path, pagesPdf(p_pages));
        return path;
    }

    // The fixture encrypted with the user password "secret".
    QString encryptedFixture(const QString &p_name)
    {
        const QString path = dir.filePath(p_name);
        if (!QFileInfo::exists(path)) {
            // qpdf reads one file and writes another, so the plain version gets a name of its own.
            const QString plain = fixture(QStringLiteral("plain-for-") + p_name);
            // In qpdf's order: user password, owner password, key length, then "--" to end the
            // encryption options. The user password is the one a viewer has to ask for.
            const int code = ZoTest::runProgram(QStringLiteral("qpdf"),
                                                {QStringLiteral("--encrypt"), QStringLiteral("secret"),
                                                 QStringLiteral("owner"), QStringLiteral("256"), QStringLiteral("--"),
                                                 plain, path});
            // A null string signals the failure, since QVERIFY contains a bare return and cannot
            // be used in a method with a return value. Callers check that the path is not empty.
            if (code != 0)
                return QString();
        }
        return path;
    }

    // Fetched anew each time because every test has a different main widget.
    ZoCommandManager *manager() { return mainWidget->commandManager(); }

    // Returns only when the command is through, including any modal loop it runs. A command that
    // shows a dialog therefore needs a Driver created beforehand.
    int run(ZoCommandId p_id, ZoCommandArguments *p_arguments = nullptr, ZoCommandResults *p_results = nullptr)
    {
        return manager()->executeCommand(p_id, p_arguments, p_results);
    }

    // p_actions is matched to p_paths by index and may be shorter; paths beyond its end open
    // without a destination.
    int open(const QStringList &p_paths, const QList<FPDF_ACTION> &p_actions = {},
             ZoOpenPDFDocumentsCommand::Results *p_results = nullptr)
    {
        ZoOpenPDFDocumentsCommand::Arguments arguments;
        arguments.filePaths = p_paths;
        arguments.destinationActions = p_actions;
        return run(Open, &arguments, p_results);
    }

    // Lists the open files group by group and in tab order within a group; views that are not PDF
    // views are left out.
    QStringList tabPaths() const
    {
        QStringList paths;
        for (ZoDocumentGroupView *group : mainWidget->documentGroups())
            for (ZoDocumentView *view : group->documentViews())
                if (auto *pdfView = qobject_cast<ZoPDFDocumentView *>(view))
                    paths.append(pdfView->pdfDocument()->currentPath());
        return paths;
    }

    ZoPDFDocumentView *activeView() const { return mainWidget->activePDFDocumentView(); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Entries left from before the run would upset the tests that compare the list from its
        // top.
        ZoApplication::instance()->clearRecentFiles();
        // The print dialog starts on the default printer: this one, whatever the machine has.
        ZoPrinterEntry printer = ZoPrinterCatalog::pdfFilePrinter(QStringLiteral("PDF file"), printedPath());
        printer.defaultResolution = 72;
        printer.isDefault = true;
        // The name "PDF file" is the handle for this entry: cleanupTestCase() removes it by that
        // name, and failedPrintShowsWhy() adds an entry under the same name to redirect the output
        // for a while.
        ZoPrinterCatalog::addPdfFilePrinter(printer);
    }

    void cleanupTestCase()
    {
        ZoPrinterCatalog::removePdfFilePrinter(QStringLiteral("PDF file"));
    }

    void init()
    {
        // Fills both members. If the check below fails, Qt Test skips the test function.
        mainWidget = ZoMainWidgetTest::showMainWidget(window);
        QVERIFY(mainWidget);
    }

    // Runs after a failed test too, so a window left open midway or a filled recent list does not
    // reach the next one.
    void cleanup()
    {
        ZoMainWidgetTest::closeMainWidget(window, mainWidget);
        ZoApplication::instance()->clearRecentFiles();
    }

    // Five files, two of which cannot be opened: one box lists both, escaped, and the
    // others open and go first in the recent files.
    void brokenFilesAreListedInOneBox()
    {
        const QString damaged = dir.filePath(QStringLiteral("damaged.pdf"));
        // Carries a PDF header but no objects, so it exists and can be read yet fails as an
        // invalid format, unlike the missing file below.
        QVERIFY(ZoTest::writeFile(damaged, QByteArray("%PDF-1.4\nthis is no PDF at all\n")));
        // Never created. The name holds markup characters on purpose, because the box shows its
        // text as HTML.
        const QString missing = dir.filePath(QStringLiteral("<b>missing</b> & gone.pdf"));
        const QStringList good = {fixture("one.pdf"), fixture("two.pdf"), fixture("three.pdf")};
        {
            // Scoped so that this driver is gone before the second one starts. Two at once would
            // both watch the same windows, and which of them recorded a box would be a matter of
            // timing.
            Driver driver;
            // One opened file is enough for ResultDone, even with two failures among the five.
            QCOMPARE(open({good[0], damaged, good[1], missing, good[2]}), int(ZoCommand::ResultDone));
            // The broken files leave no gap: the tabs follow the order given.
            QCOMPARE(tabPaths(), good);
            QCOMPARE(driver.boxes.size(), 1);
            QCOMPARE(driver.boxes[0].title, QStringLiteral("Error"));
            const QString text = driver.boxes[0].text;
            // One row more than there are broken files.
            QCOMPARE(text.count(QStringLiteral("<tr>")), 3);
            // Paths are shortened from their start; the file name stays.
            QVERIFY(text.contains(QStringLiteral("damaged.pdf</td>")));
            QVERIFY(text.contains(ZoPDFDocument::loadStatusText(ZoPDFDocument::LoadInvalidFormat).toHtmlEscaped()));
            QVERIFY(text.contains(ZoPDFDocument::loadStatusText(ZoPDFDocument::LoadFileNotFound).toHtmlEscaped()));
            // The file name as text, never as markup.
            QVERIFY(text.contains(QStringLiteral("&lt;b&gt;missing&lt;/b&gt; &amp; gone.pdf")));
            QVERIFY(!text.contains(QStringLiteral("<b>missing")));
            // Each opened file goes to the top of the list, so the three stand in reverse order of
            // opening.
            QCOMPARE(ZoApplication::instance()->recentFiles().mid(0, 3), QStringList({good[2], good[1], good[0]}));
        }

        // Only broken files: the same box, and nothing opened.
        Driver again;
        // With nothing opened the result changes, though the box is the same kind as before.
        QCOMPARE(open({damaged}), int(ZoCommand::ResultNothingDone));
        QCOMPARE(again.boxes.size(), 1);
        QCOMPARE(tabPaths().size(), 3);
    }

    void alreadyOpenFileIsShownAndGoesToItsDestination()
    {
        // Six pages, so that the destinations 3 and 1 used below both exist; page numbers in a
        // remote destination count from 0.
        const QString target = fixture(QStringLiteral("target.pdf"), 6);
        const QString other = fixture(QStringLiteral("other.pdf"));
        QVERIFY(ZoTest::writeFile(dir.filePath(QStringLiteral("links.pdf")),
                                  outlinePdf({"<< /S /GoToR /F (target.pdf) /D [3 /Fit] >>",
                                              "<< /S /GoToR /F (target.pdf) /D [1 /Fit] >>"})));
        // Loaded directly, without a tab. It must outlive both open() calls, because the actions
        // passed to them belong to its engine document.
        ZoPDFDocument source(dir.filePath(QStringLiteral("links.pdf")), QString(), nullptr);
        QCOMPARE(source.loadStatus(), int(ZoPDFDocument::LoadOk));

        // Destinations only for the paths that have an entry; an empty path still takes
        // its entry's place.
        QCOMPARE(open({QString(), target, other}, {nullptr, outlineAction(&source, 0)}), int(ZoCommand::ResultDone));
        QCOMPARE(tabPaths(), QStringList({target, other}));
        // The file opened last is the active one, so the target below has to be looked up by path.
        QCOMPARE(activeView()->pdfDocument()->currentPath(), other);
        ZoPDFDocumentView *targetView = mainWidget->findPDFDocumentView(target);
        // Polled, since the view may reach the page only after the command has returned.
        QTRY_COMPARE(targetView->activeSingleView()->actualPageNr(), 3);

        // Opening it again only brings its tab forward, at the new destination.
        ZoApplication::instance()->addRecentFile(other);
        // The other action leads to page 1, so a view that merely stayed where it was would not
        // pass.
        QCOMPARE(open({target}, {outlineAction(&source, 1)}), int(ZoCommand::ResultDone));
        QCOMPARE(tabPaths().size(), 2);
        QCOMPARE(activeView(), targetView);
        QTRY_COMPARE(targetView->activeSingleView()->actualPageNr(), 1);
        // The other file was put on top just before, so this shows that reopening a file already
        // in a tab still moves it to the front of the recent files.
        QCOMPARE(ZoApplication::instance()->recentFiles().value(0), target);
    }

    // Each answer serves one password question; the null string stands for the cancel button.
    void encryptedFileAsksForItsPassword_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right at once") << QStringList({"secret"}) << true;
        QTest::newRow("wrong, then right") << QStringList({"nope", "secret"}) << true;
        QTest::newRow("cancelled") << QStringList({QString()}) << false;
        QTest::newRow("wrong, then cancelled") << QStringList({"nope", QString()}) << false;
    }

    void encryptedFileAsksForItsPassword()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, opens);
        // The ampersand is there for the escaping check below. The file is encrypted once and
        // shared by all rows.
        const QString path = encryptedFixture(QStringLiteral("locked & sealed.pdf"));
        QVERIFY(!path.isEmpty());
        Driver driver;
        driver.passwords = answers;
        ZoOpenPDFDocumentsCommand::Results results;
        QCOMPARE(open({path}, {}, &results), int(opens ? ZoCommand::ResultDone : ZoCommand::ResultNothingDone));
        // Each wrong password brings exactly one more question, and a right one or a cancel ends
        // the asking. For "nope", "secret" that makes two, the second starting with "nope" in its
        // field.
        QCOMPARE(driver.questions.size(), answers.size());
        for (int i = 0; i < driver.questions.size(); ++i) {
            const Driver::Shown &question = driver.questions[i];
            QCOMPARE(question.title, QStringLiteral("Enter password"));
            QVERIFY(question.text.contains(QStringLiteral("locked &amp; sealed.pdf")));
            // After a wrong password: the red line and the last password entered.
            QCOMPARE(question.text.contains(QStringLiteral("The entered password was wrong.")), i > 0);
            QCOMPARE(question.initialText, i > 0 ? answers[i - 1] : QString());
        }
        // No error box either way; a cancel is no failure.
        QVERIFY(driver.boxes.isEmpty());
        QCOMPARE(tabPaths(), opens ? QStringList({path}) : QStringList());
        QVERIFY(results.failedPaths.isEmpty());
        // A cancelled file is reported in a list apart from the failed ones, which lets a caller
        // treat the two differently, as the recent files menu must.
        QCOMPARE(results.cancelledPaths, opens ? QStringList() : QStringList({path}));
        QCOMPARE(ZoApplication::instance()->recentFiles().contains(path), opens);
        // The document keeps the password that opened it.
        if (opens)
            QCOMPARE(activeView()->pdfDocument()->password(), QStringLiteral("secret"));
    }

    void recentEntryOffersRemovalOnlyWhenTheFileFailed_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<bool>("asked");
        QTest::newRow("password question cancelled") << true << false;
        QTest::newRow("file gone") << false << true;
    }

    void recentEntryOffersRemovalOnlyWhenTheFileFailed()
    {
        QFETCH(bool, encrypted);
        QFETCH(bool, asked);
        // The encrypted file exists but its question gets cancelled, as the driver has no
        // passwords; the other path is never created, so opening it fails.
        const QString path =
            encrypted ? encryptedFixture(QStringLiteral("recent.pdf")) : dir.filePath(QStringLiteral("gone.pdf"));
        QVERIFY(!path.isEmpty());
        // Must come before the pane is built, since the entries are made from the list at that
        // time.
        ZoApplication::instance()->addRecentFile(path);
        ZoMainMenu *menu = mainWidget->mainMenu();
        QVERIFY(menu);
        // The recent documents pane as it is built before it shows, and its entry for the file.
        QVERIFY(QMetaObject::invokeMethod(menu, "onRecentlyMenuAboutToShow"));
        // Found by the path in its data, because the visible text carries a number in front and
        // may be shortened.
        QAction *entry = nullptr;
        for (QMenu *pane : menu->findChildren<QMenu *>()) {
            for (QAction *action : pane->actions()) {
                if (action->data().toString() == path)
                    entry = action;
            }
        }
        QVERIFY(entry);
        Driver driver;
        // Runs the whole opening, boxes included, before it returns, so the driver has to be there
        // already.
        entry->trigger();
        const QString question = QStringLiteral("Open recently used file failed.\nDo you want to remove the entry from list?");
        // Searched for among all boxes rather than counted, so another box shown for the same
        // failure does not matter.
        bool questionShown = false;
        for (const Driver::Shown &box : qAsConst(driver.boxes))
            questionShown = questionShown || box.text == question;
        QCOMPARE(questionShown, asked);
        // The box was closed without a Yes: the entry stays either way.
        QVERIFY(ZoApplication::instance()->recentFiles().contains(path));
        QVERIFY(tabPaths().isEmpty());
    }

    void newDocumentIsSavedThroughTheDialog_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("saved") << true;
        QTest::newRow("dialog cancelled") << false;
    }

    void newDocumentIsSavedThroughTheDialog()
    {
        QFETCH(bool, chosen);
        QCOMPARE(run(NewDocument), int(ZoCommand::ResultDone));
        // The pointer is used again after saving: the save gives this same document its new path
        // rather than replacing it.
        ZoPDFDocument *document = activeView()->pdfDocument();
        QCOMPARE(document->title(), QStringLiteral("Unnamed"));
        QCOMPARE(document->pageCount(), 1);
        double width = 0.0;
        double height = 0.0;
        QVERIFY(document->pageSize(0, &width, &height));
        // A4 in points, rounded from about 595.28 by 841.89.
        QCOMPARE(qRound(width), 595);
        QCOMPARE(qRound(height), 842);
        QVERIFY(manager()->isCommandEnabled(SaveInPlace));

        // The cancelled row uses a name of its own, so its absence afterwards shows that nothing
        // was written.
        const QString target = dir.filePath(chosen ? QStringLiteral("saved-new.pdf") : QStringLiteral("never.pdf"));
        // A file left there would bring up the question about replacing it, and this test expects
        // no box.
        QFile::remove(target);
        Driver driver;
        driver.saveAnswer = chosen ? target : QString();
        // A new document has no file to save into, so saving in place goes through the dialog as
        // well.
        QCOMPARE(run(SaveInPlace), int(chosen ? ZoCommand::ResultDone : ZoCommand::ResultNothingDone));
        QCOMPARE(driver.saveSuggestions, QStringList({QStringLiteral("Unnamed.pdf")}));
        QCOMPARE(QFileInfo::exists(target), chosen);
        // A cancelled save must leave the change flag set, or closing the document would lose it
        // without asking.
        QCOMPARE(document->isModified(), !chosen);
        QVERIFY(driver.boxes.isEmpty());
        if (chosen) {
            QCOMPARE(document->currentPath(), target);
            QCOMPARE(window->windowTitle(), QStringLiteral("saved-new.pdf - Paperlynx Viewer"));
            // Checked by a separate program, so the result does not rest on the library that wrote
            // the file. Exit code 0 means qpdf found neither errors nor anything to warn about.
            QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}), 0);
            QByteArray info;
            QCOMPARE(ZoTest::runProgram(QStringLiteral("pdfinfo"), {target}, &info), 0);
            QVERIFY(QString::fromUtf8(info).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        }
    }

    void saveAsSuggestsTheFileWithoutItsWorkingCopyEnding()
    {
        // Built without a tab and never saved, so the suggestion can only come from its title. An
        // opened file suggests its full path instead, of which the dialog's name field shows just
        // the last part.
        auto *document = new ZoPDFDocument(QStringLiteral("Report"), 100, 100, 1);
        QCOMPARE(ZoSavePDFDocumentCommand::suggestedFileName(document), QStringLiteral("Report.pdf"));
        delete document;
        QCOMPARE(open({fixture(QStringLiteral("report.pdf"))}), int(ZoCommand::ResultDone));
        QCOMPARE(ZoSavePDFDocumentCommand::suggestedFileName(activeView()->pdfDocument()), fixture("report.pdf"));
        Driver driver;
        // The driver has no saveAnswer, so the dialog is cancelled once its suggestion is
        // recorded.
        QCOMPARE(run(SaveAs), int(ZoCommand::ResultNothingDone));
        QCOMPARE(driver.saveSuggestions, QStringList({QStringLiteral("report.pdf")}));
    }

    // A path another tab shows is never written: given directly or through a view.
    void savingOntoAnotherTabsFileIsRefused()
    {
        const QString first = fixture(QStringLiteral("first.pdf"));
        // Opened last and therefore active, which makes it the document that SaveToPath would
        // write over the first file.
        const QString second = fixture(QStringLiteral("second.pdf"), 2);
        QCOMPARE(open({first, second}), int(ZoCommand::ResultDone));
        // Compared byte for byte at the end; a page count alone could miss a partial write.
        const QByteArray before = ZoTest::readFile(first);
        ZoPDFDocumentView *secondView = activeView();
        // A save that went through would clear this flag, so it shows later that the refusal came
        // before any saving.
        secondView->pdfDocument()->setModified(true);

        Driver driver;
        ZoSavePDFDocumentCommand::Arguments arguments;
        arguments.filePath = first;
        QCOMPARE(run(SaveToPath, &arguments), int(ZoCommand::ResultNothingDone));
        // The same path again, now with the view named in the record instead of taken from the
        // active tab. One box for each of the two tries is expected.
        arguments.documentView = secondView;
        QCOMPARE(run(SaveViewToPath, &arguments), int(ZoCommand::ResultNothingDone));
        QCOMPARE(driver.boxes.size(), 2);
        for (const Driver::Shown &box : driver.boxes) {
            QCOMPARE(box.title, QStringLiteral("Error"));
            QCOMPARE(box.text, QStringLiteral("File cannot be written because it is opened in this application.\n\n") +
                                   first);
        }
        QCOMPARE(ZoTest::readFile(first), before);
        QVERIFY(secondView->pdfDocument()->isModified());
        QCOMPARE(secondView->pdfDocument()->currentPath(), second);
    }

    void savingOntoALinkNamesTheFileItLeadsTo_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::addColumn<bool>("agreed");
        QTest::newRow("link to a file, replaced") << false << true;
        QTest::newRow("link to a file, kept") << false << false;
        QTest::newRow("link to nothing, created") << true << true;
        QTest::newRow("link to nothing, not created") << true << false;
    }

    // Saving follows a link; the question names the file that would be written, and
    // nothing is written without a yes.
    void savingOntoALinkNamesTheFileItLeadsTo()
    {
        QFETCH(bool, dangling);
        QFETCH(bool, agreed);
        // The folder is shared by the rows, so the row's name goes into the file names: "link to a
        // file, kept" becomes "link_to_a_file,_kept". Otherwise one row would find the link of
        // another.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString real = dir.filePath(QStringLiteral("real-%1.pdf").arg(tag));
        const QString link = dir.filePath(QStringLiteral("link-%1.pdf").arg(tag));
        // One page, against three in the document to be saved, so the page count tells which of
        // the two the file holds afterwards.
        if (!dangling)
            QVERIFY(ZoTest::writeFile(real, pagesPdf(1)));
        // The link holds only a file name, which is resolved in the link's own folder. It can be
        // created even when that file does not exist.
        QVERIFY(QFile::link(QFileInfo(real).fileName(), link));
        QCOMPARE(open({fixture(QStringLiteral("three pages.pdf"), 3)}), int(ZoCommand::ResultDone));

        Driver driver;
        driver.saveAnswer = link;
        driver.boxAnswer = agreed ? ZoMessageBoxYes : ZoMessageBoxNo;
        QCOMPARE(run(SaveAs), int(agreed ? ZoCommand::ResultDone : ZoCommand::ResultNothingDone));
        QCOMPARE(driver.boxes.size(), 1);
        // The box has to name the file behind the link, not just the link the user picked.
        QVERIFY2(driver.boxes[0].text.contains(real), qPrintable(driver.boxes[0].text));
        // Still a link after the save: the write went through it and did not put a plain file in
        // its place.
        QVERIFY(QFileInfo(link).isSymLink());
        // Missing in just one case, the link to nothing with the answer No.
        QCOMPARE(QFileInfo::exists(real), agreed || !dangling);
        if (QFileInfo::exists(real))
            QCOMPARE(ZoPdfTest::pdfinfoPageCount(real), agreed ? 3 : 1);
        // The document takes the path the user chose, the link, and not the file it resolves to.
        QCOMPARE(activeView()->pdfDocument()->currentPath(), agreed ? link : fixture("three pages.pdf"));
    }

    // An existing file chosen in the dialog is asked about once, by the program.
    void savingOverAFileAsksFirst()
    {
        // One page, to be replaced by a document of two; the count at the end shows that the Yes
        // really led to a write.
        const QString target = fixture(QStringLiteral("over.pdf"));
        QCOMPARE(open({fixture(QStringLiteral("two pages.pdf"), 2)}), int(ZoCommand::ResultDone));
        Driver driver;
        driver.saveAnswer = target;
        driver.boxAnswer = ZoMessageBoxYes;
        QCOMPARE(run(SaveAs), int(ZoCommand::ResultDone));
        QCOMPARE(driver.boxes.size(), 1);
        QCOMPARE(driver.boxes[0].text, QStringLiteral("over.pdf already exists.\nDo you want to replace it?"));
        QCOMPARE(ZoPdfTest::pdfinfoPageCount(target), 2);
    }

    // Once one tab's file is deleted, the other tabs still save under new names, and
    // opening a missing file reports it instead of showing the tab whose file is gone.
    void anotherTabsFileIsGone()
    {
        const QString gone = fixture(QStringLiteral("gone soon.pdf"));
        const QString kept = fixture(QStringLiteral("kept open.pdf"), 2);
        // The second file is active, so SaveToPath below acts on it while the first tab's file has
        // vanished.
        QCOMPARE(open({gone, kept}), int(ZoCommand::ResultDone));
        ZoPDFDocumentView *keptView = activeView();
        QVERIFY(QFile::remove(gone));

        Driver driver;
        ZoSavePDFDocumentCommand::Arguments arguments;
        arguments.filePath = dir.filePath(QStringLiteral("saved elsewhere.pdf"));
        // The check against files open in other tabs now meets a path that no longer exists. It
        // must neither match the new name nor stop the save.
        QCOMPARE(run(SaveToPath, &arguments), int(ZoCommand::ResultDone));
        QVERIFY(driver.boxes.isEmpty());
        QCOMPARE(keptView->pdfDocument()->currentPath(), arguments.filePath);
        QCOMPARE(ZoPdfTest::pdfinfoPageCount(arguments.filePath), 2);

        const QString missing = dir.filePath(QStringLiteral("never there.pdf"));
        QCOMPARE(open({missing}), int(ZoCommand::ResultNothingDone));
        // The save showed no box, so this one comes from the failed opening alone.
        QCOMPARE(driver.boxes.size(), 1);
        QVERIFY(driver.boxes[0].text.contains(ZoPDFDocument::loadStatusText(ZoPDFDocument::LoadFileNotFound)));
        QCOMPARE(activeView(), keptView);
        QVERIFY(!ZoApplication::instance()->recentFiles().contains(missing));
        // The vanished file itself is still what its tab shows.
        QVERIFY(mainWidget->findPDFDocumentView(gone));
    }

    // The menu reads the list as the application stores it: a "|" in a path is part of it.
    void recentMenuKeepsAPathWithABar()
    {
        const QString barred = dir.filePath(QStringLiteral("a|b.pdf"));
        const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
        // Added first and so listed second, since the newest entry goes on top. Were the list
        // joined and split at "|", the barred path would show up as two entries.
        ZoApplication::instance()->addRecentFile(plain);
        ZoApplication::instance()->addRecentFile(barred);
        ZoMainMenu *menu = mainWidget->mainMenu();
        QVERIFY(menu);
        QVERIFY(QMetaObject::invokeMethod(menu, "onRecentlyMenuAboutToShow"));
        QStringList shown;
        QStringList texts;
        for (QMenu *pane : menu->findChildren<QMenu *>()) {
            for (QAction *action : pane->actions()) {
                // Only actions that carry a path are file entries; anything else in the panes is
                // passed over.
                if (!action->data().toString().isEmpty()) {
                    shown << action->data().toString();
                    texts << action->text();
                }
            }
        }
        QCOMPARE(shown, QStringList({barred, plain}));
        // The numbering starts at 1 with the newest file. Only the start and the end of the text
        // are checked, as the path between may be shortened.
        QVERIFY(texts.value(0).startsWith(QStringLiteral("1. ")));
        QVERIFY(texts.value(0).endsWith(QStringLiteral("a|b.pdf")));
        QVERIFY(texts.value(1).startsWith(QStringLiteral("2. ")));
    }

    void failedSaveKeepsTheFileAndSaysSo()
    {
        const QString path = fixture(QStringLiteral("kept.pdf"));
        QCOMPARE(open({path}), int(ZoCommand::ResultDone));
        const QByteArray before = ZoTest::readFile(path);
        ZoPDFDocument *document = activeView()->pdfDocument();
        document->setModified(true);
        // Counts the signal over the failed save, which must send it too, once, so that listeners
        // waiting for the end of a save are not left hanging.
        QSignalSpy afterSave(document, &ZoPDFDocument::sAfterSave);
        Driver driver;
        ZoSavePDFDocumentCommand::Arguments arguments;
        // The folder does not exist, so the write fails with an input/output error rather than a
        // refusal.
        arguments.filePath = dir.filePath(QStringLiteral("no such folder/kept.pdf"));
        QCOMPARE(run(SaveToPath, &arguments), int(ZoCommand::ResultNothingDone));
        QCOMPARE(driver.boxes.size(), 1);
        QCOMPARE(driver.boxes[0].title, QStringLiteral("Error"));
        QCOMPARE(driver.boxes[0].text, ZoPDFDocument::saveResultText(ZoPDFDocument::SaveIoError, arguments.filePath));
        QCOMPARE(afterSave.size(), 1);
        QVERIFY(document->isModified());
        QCOMPARE(document->currentPath(), path);
        // A failed save to another path must not touch the file the document came from, nor change
        // its path or its change flag above.
        QCOMPARE(ZoTest::readFile(path), before);

        // In place it works and leaves a sound file.
        QCOMPARE(run(SaveInPlace), int(ZoCommand::ResultDone));
        // The earlier failure leaves the document fit for saving: this writes back over the very
        // file it was loaded from.
        QVERIFY(!document->isModified());
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}), 0);
    }

    // "pages" is what gets typed into the dialog and "createdPages" what the document must have.
    // They differ where the field corrects the number, as with 0 becoming 1.
    void newDocumentThroughTheDialog_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("createdPages");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("three pages") << true << "Letters" << 3 << int(ZoCommand::ResultDone) << 3 << QString();
        QTest::newRow("cancelled") << false << "Letters" << 3 << int(ZoCommand::ResultNothingDone) << 0 << QString();
        // The dialog refuses it and stays open until cancelled.
        QTest::newRow("blank title") << true << "   " << 3 << int(ZoCommand::ResultNothingDone) << 0
                                     << "Title can not be empty.";
        // The count field goes no lower than one page.
        QTest::newRow("no pages") << true << "Letters" << 0 << int(ZoCommand::ResultDone) << 1 << QString();
    }

    void newDocumentThroughTheDialog()
    {
        QFETCH(bool, accepted);
        QFETCH(QString, title);
        QFETCH(int, pages);
        QFETCH(int, result);
        QFETCH(int, createdPages);
        QFETCH(QString, refusal);
        Driver driver;
        QString shownTitle;
        QSizeF shownSize;
        bool suspended = false;
        // Also called for the main window, whose content is something else, hence the early
        // return. The values the dialog opened with are taken before any field is changed.
        driver.other = [&](QWidget *p_window) {
            auto *dialog = qobject_cast<ZoPDFNewDocumentPagesDialog *>(
                static_cast<ZoCustomTitlebarWindow *>(p_window)->contentWidget());
            if (!dialog)
                return;
            shownTitle = dialog->findChild<QLineEdit *>(QStringLiteral("titleLineEdit"))->text();
            shownSize = dialog->pageSizeInPoints();
            // Both holds must be in force while the dialog waits, so they are read here and not
            // after the command has returned.
            suspended = ZoPDFLibrary::instance()->isRenderingSuspended() &&
                        ZoPDFLibrary::instance()->isScriptPumpSuspended();
            dialog->findChild<QLineEdit *>(QStringLiteral("titleLineEdit"))->setText(title);
            // The unit goes first so that the 200 below is entered in it; the page comes out 200
            // points wide. The height is left alone and keeps the 500 from the arguments.
            dialog->findChild<QComboBox *>(QStringLiteral("widthUnitComboBox"))->setCurrentIndex(4);
            dialog->findChild<QDoubleSpinBox *>(QStringLiteral("widthDoubleSpinBox"))->setValue(200);
            dialog->findChild<QSpinBox *>(QStringLiteral("countPagesSpinBox"))->setValue(pages);
            auto *create = dialog->findChild<QPushButton *>(QStringLiteral("createButton"));
            auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"));
            // Outside the driver's own tick: a refusal waits for the driver to answer it.
            QTimer::singleShot(0, dialog, [=]() {
                // Everything is captured by value, as the handler has returned by the time this
                // runs. The dialog as context object drops the call if it is destroyed first.
                QTest::mouseClick(accepted ? create : cancel, Qt::LeftButton);
                // Still visible only when the dialog refused the input, as with the blank title;
                // cancelling then lets the command return.
                if (cancel->isVisible())
                    QTest::mouseClick(cancel, Qt::LeftButton);
            });
        };
        ZoNewEmptyDocumentCommand::Arguments arguments;
        // Differs from the size of a plain new document, so the check on shownSize proves that the
        // dialog took it from the record.
        arguments.pageSize = QSizeF(300, 500);
        QCOMPARE(run(NewDocumentWithDialog, &arguments), result);
        QCOMPARE(shownTitle, QStringLiteral("Unnamed"));
        QVERIFY(qAbs(shownSize.width() - 300) < 0.01 && qAbs(shownSize.height() - 500) < 0.01);
        QVERIFY(suspended);
        QStringList texts;
        for (const Driver::Shown &box : qAsConst(driver.boxes))
            texts << box.text;
        // Compares the whole list, so rows without a refusal also prove that no box came up.
        QCOMPARE(texts, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(mainWidget->tabCount(), result == ZoCommand::ResultDone ? 1 : 0);
        if (result == ZoCommand::ResultDone) {
            ZoPDFDocument *document = activeView()->pdfDocument();
            QCOMPARE(document->title(), title);
            QCOMPARE(document->pageCount(), createdPages);
            double width = 0.0;
            double height = 0.0;
            // Looks at the last page, index 2 of three or 0 of one, so the chosen size has to
            // reach beyond the first page.
            QVERIFY(document->pageSize(createdPages - 1, &width, &height));
            QVERIFY(qAbs(width - 200) < 0.01 && qAbs(height - 500) < 0.01);
        }
    }

    void printNeedsAView()
    {
        Driver driver;
        // Three ways to lack a view: no tab and no record, an active tab but no record, and a
        // record with its view left unset. The command must not fall back on the active tab in any
        // of them.
        QCOMPARE(run(PrintView), int(ZoCommand::ResultNothingDone));
        QCOMPARE(open({fixture(QStringLiteral("printed.pdf"))}), int(ZoCommand::ResultDone));
        QCOMPARE(run(PrintView), int(ZoCommand::ResultNothingDone));
        ZoPDFDocumentViewArguments noView;
        QCOMPARE(run(PrintView, &noView), int(ZoCommand::ResultNothingDone));
        QCOMPARE(driver.printDialogs, 0);
    }

    void printAsksEvenWhenToldToPrintAtOnce_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("printPressed");
        QTest::newRow("active view, printed") << int(Print) << true;
        QTest::newRow("active view, cancelled") << int(Print) << false;
        QTest::newRow("given view, printed") << int(PrintView) << true;
        QTest::newRow("given view, cancelled") << int(PrintView) << false;
    }

    void printAsksEvenWhenToldToPrintAtOnce()
    {
        QFETCH(int, id);
        QFETCH(bool, printPressed);
        // The second file ends up in front. For PrintView it stays there, so the command has to
        // print the given view and not the active one.
        QCOMPARE(open({fixture(QStringLiteral("printed.pdf")), fixture(QStringLiteral("front.pdf"))}),
                 int(ZoCommand::ResultDone));
        ZoPDFDocumentView *view = mainWidget->findPDFDocumentView(fixture(QStringLiteral("printed.pdf")));
        if (id == Print)
            mainWidget->showDocumentView(view);
        // Attached to the document that should be printed; had the other one been used, both
        // counts would stay 0.
        QSignalSpy before(view->pdfDocument(), &ZoPDFDocument::sBeforePrint);
        QSignalSpy after(view->pdfDocument(), &ZoPDFDocument::sAfterPrint);
        {
            Driver driver;
            driver.printPressed = printPressed;
            ZoPrintPDFDocumentsCommand::Arguments arguments;
            arguments.documentView = view;
            arguments.printImmediately = true;
            // An earlier row or test may have left its output there.
            QFile::remove(printedPath());
            // Cancelling counts as done as well. Only the output file tells the two cases apart.
            QCOMPARE(run(id, &arguments), int(ZoCommand::ResultDone));
            QCOMPARE(QFile::exists(printedPath()), printPressed);
            QVERIFY(driver.boxes.isEmpty());
            // The dialog waited for the user, with rendering and scripts held.
            QCOMPARE(driver.printDialogs, 1);
            QVERIFY(driver.renderingSuspendedInDialog);
            QVERIFY(driver.scriptsSuspendedInDialog);
            // The holds must be released after a cancel too, or no page would be drawn from then
            // on.
            QVERIFY(!ZoPDFLibrary::instance()->isRenderingSuspended());
            QVERIFY(!ZoPDFLibrary::instance()->isScriptPumpSuspended());
            // Sent once each, also when the user cancels, so what begins with the first signal can
            // rely on the second.
            QCOMPARE(before.size(), 1);
            QCOMPARE(after.size(), 1);
        }

        // The plain view record of the view layer is taken too.
        Driver plain;
        ZoPDFDocumentViewArguments viewRecord;
        viewRecord.documentView = view;
        QCOMPARE(run(PrintView, &viewRecord), int(ZoCommand::ResultDone));
        QCOMPARE(plain.printDialogs, 1);
    }

    // Pages picked in the pages panel (3, then 1 and 2 with Ctrl) print through the dialog,
    // preset to their merged range and one copy.
    void pagesPanelPrintsTheSelection()
    {
        QCOMPARE(open({fixture(QStringLiteral("picked.pdf"), 5)}), int(ZoCommand::ResultDone));
        // A local without a parent, so it is destroyed at the end of the test, before cleanup()
        // closes the view it refers to.
        ZoPDFPagesSideMenu panel(nullptr, activeView());
        panel.resize(216, 500);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The scene may appear only after the panel is shown, so it is waited for before its cells
        // are used.
        QTRY_VERIFY(panel.pagesView()->pagesScene());
        const QList<ZoPDFPageGraphicItem *> &cells = panel.pagesView()->pagesScene()->cells();
        QCOMPARE(cells.size(), 5);
        // Cells count from 0 and pages from 1, so cells 0 to 2 are pages 1 to 3.
        cells[0]->setSelectionState(ZoPDFPageGraphicItem::Selected);
        cells[1]->setSelectionState(ZoPDFPageGraphicItem::Selected);
        cells[2]->setSelectionState(ZoPDFPageGraphicItem::MainSelected);
        // The states were set on the cells directly, so the action is brought up to date by hand
        // here.
        panel.updatePrintAction();
        QVERIFY(panel.printAction()->isEnabled());

        Driver driver;
        QFile::remove(printedPath());
        panel.printAction()->trigger();
        QCOMPARE(driver.printDialogs, 1);
        QCOMPARE(driver.printPresets.size(), 1);
        QCOMPARE(driver.printPresets[0].pageRangeType(), 2);
        // Three neighbouring pages merge into one range instead of "1,2,3". The output then has 3
        // of the 5 pages.
        QCOMPARE(driver.printPresets[0].customPageRangesText(), QStringLiteral("1-3"));
        QCOMPARE(driver.printPresets[0].copies(), 1);
        QCOMPARE(ZoTest::pdfinfoPageCount(printedPath()), 3);
    }

    // A print that fails says why in an error box and does not report success.
    void failedPrintShowsWhy()
    {
        // Same printer name as in initTestCase(), now with an output folder that does not exist,
        // so the failure comes only after the dialog has been accepted.
        ZoPrinterEntry printer =
            ZoPrinterCatalog::pdfFilePrinter(QStringLiteral("PDF file"), dir.filePath(QStringLiteral("gone/out.pdf")));
        printer.defaultResolution = 72;
        printer.isDefault = true;
        ZoPrinterCatalog::addPdfFilePrinter(printer);
        QCOMPARE(open({fixture(QStringLiteral("printed.pdf"))}), int(ZoCommand::ResultDone));
        Driver driver;
        // Kept in a variable and compared only after the working printer is back. A failing
        // QCOMPARE returns at once and would leave the broken printer to the tests that follow.
        const int result = run(Print);
        printer.outputPath = printedPath();
        ZoPrinterCatalog::addPdfFilePrinter(printer);
        QCOMPARE(result, int(ZoCommand::ResultNothingDone));
        QCOMPARE(driver.printDialogs, 1);
        QCOMPARE(driver.boxes.size(), 1);
        QCOMPARE(driver.boxes[0].title, QStringLiteral("Error"));
        QVERIFY2(driver.boxes[0].text.contains(QStringLiteral("gone")), qPrintable(driver.boxes[0].text));
    }

    void magnifierWindowOpensOnce()
    {
        ZoGetMagnifyWindowCommand::Results results;
        // This command has to have a results record to write to; without one it refuses, whether
        // or not a magnifier is open.
        QCOMPARE(run(GetMagnifier), int(ZoCommand::ResultWrongResults));
        QCOMPARE(run(GetMagnifier, nullptr, &results), int(ZoCommand::ResultDone));
        // No magnifier is an ordinary answer: done, with a null pointer. Hiding one that is not
        // there counts as done too.
        QVERIFY(!results.magnifyWindow);
        QCOMPARE(run(HideMagnifier), int(ZoCommand::ResultDone));

        QCOMPARE(open({fixture(QStringLiteral("magnified.pdf"))}), int(ZoCommand::ResultDone));
        QCOMPARE(run(ShowMagnifier), int(ZoCommand::ResultDone));
        ZoPDFMagnifyWindow *magnifier = mainWidget->magnifyWindow();
        QVERIFY(magnifier);
        QCOMPARE(run(ShowMagnifier), int(ZoCommand::ResultDone));
        // Showing it again keeps the same window instead of adding a second.
        QCOMPARE(mainWidget->magnifyWindow(), magnifier);
        QCOMPARE(mainWidget->findChildren<ZoPDFMagnifyWindow *>().size(), 1);
        QCOMPARE(magnifier->size(), QSize(300, 300));
        // It opens with its corner on the top left of the document area, converted to screen
        // coordinates because the magnifier is a window of its own.
        QCOMPARE(magnifier->pos(), mainWidget->documentGroupSplitter()->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(run(GetMagnifier, nullptr, &results), int(ZoCommand::ResultDone));
        QCOMPARE(results.magnifyWindow, magnifier);
        QCOMPARE(run(HideMagnifier), int(ZoCommand::ResultDone));
        QVERIFY(!mainWidget->magnifyWindow());
        // Hiding deletes the window at once, so it is gone without any event being processed.
        QVERIFY(mainWidget->findChildren<ZoPDFMagnifyWindow *>().isEmpty());

        // Closed by its own button.
        QCOMPARE(run(ShowMagnifier), int(ZoCommand::ResultDone));
        QPointer<ZoPDFMagnifyWindow> closing = mainWidget->magnifyWindow();
        closing->close();
        // After close() the main widget forgets the window immediately, while its deletion may
        // wait for the event loop. Hence the guarded pointer and the polling below.
        QVERIFY(!mainWidget->magnifyWindow());
        QTRY_VERIFY(!closing);
    }

    void settingsWaitAndAboutDoesNot()
    {
        Driver driver;
        QStringList titles;
        bool aboutShownWhenAnswered = false;
        driver.other = [&](QWidget *p_window) {
            auto *titled = static_cast<ZoCustomTitlebarWindow *>(p_window);
            // Lets the main window and the about window pass untouched; the latter has to stay
            // open for the check further down.
            if (!qobject_cast<ZoSettingsWidget *>(titled->contentWidget()))
                return;
            titles.append(titled->windowTitle());
            QVERIFY(titled->isModal());
            if (auto *settings = qobject_cast<ZoSettingsWidget *>(titled->contentWidget()))
                QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
        };
        // Returns only because the driver presses the close button from within the dialog's own
        // loop, which shows that this command waits.
        QCOMPARE(run(EditSettings), int(ZoCommand::ResultDone));
        QCOMPARE(titles, QStringList({QStringLiteral("Settings")}));
        QCOMPARE(run(About), int(ZoCommand::ResultDone));
        // Looked for after the command has returned: the about window is still visible then,
        // although it is modal, so this command does not wait.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *about = qobject_cast<ZoCustomTitlebarWindow *>(widget))
                if (qobject_cast<ZoAboutWidget *>(about->contentWidget()) && about->isVisible()) {
                    aboutShownWhenAnswered = true;
                    QCOMPARE(about->windowTitle(), QStringLiteral("About"));
                    QVERIFY(about->isModal());
                    // Nothing else closes it, and a modal window left open would block the main
                    // window.
                    about->close();
                }
        QVERIFY(aboutShownWhenAnswered);
    }

    void helpOpensTheQuestionsPage()
    {
        UrlSink sink;
        // Sends https links to the sink, so no browser starts.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        QCOMPARE(run(Help), int(ZoCommand::ResultDone));
        // The sink lives in this function only, so the handler must not stay registered past its
        // end.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(sink.urls.size(), 1);
        QVERIFY(sink.urls[0].path().endsWith(QStringLiteral("/faq")));
    }

    void quitAsksLikeClosingTheWindow()
    {
        QCOMPARE(open({fixture(QStringLiteral("quit.pdf"))}), int(ZoCommand::ResultDone));
        activeView()->pdfDocument()->setModified(true);
        {
            Driver driver;
            driver.other = nullptr;
            // The save question is a message box with Yes, No and Cancel; OK is not among
            // them, so the driver closes it, which keeps the document.
            QCOMPARE(run(Quit), int(ZoCommand::ResultDone));
            // The command reports done even though the user kept the document; whether the program
            // quits shows only in the window and the tab count.
            QCOMPARE(driver.boxes.size(), 1);
            QVERIFY(window->isVisible());
            QCOMPARE(mainWidget->tabCount(), 1);
        }
        // With no change left there is nothing to ask, so quitting goes through although no driver
        // is there to answer a box.
        activeView()->pdfDocument()->setModified(false);
        QCOMPARE(run(Quit), int(ZoCommand::ResultDone));
        QVERIFY(!window->isVisible());
    }

    // Every application command refuses a record of another type before anything happens.
    void foreignArgumentsAreRefused()
    {
        // Two tabs and a changed document, so that a command which acted before checking its
        // record would show up in the tab count or in a question.
        QCOMPARE(open({fixture(QStringLiteral("a.pdf")), fixture(QStringLiteral("b.pdf"))}), int(ZoCommand::ResultDone));
        activeView()->pdfDocument()->setModified(true);
        ForeignArguments foreign;
        // Covers commands not named in the enum above as well. The check stops at the first id
        // that accepts the record and prints its number.
        for (ZoCommandId id : {0, 1, 100, 101, 200, 201, 202, 204, 205, 206, 300, 301, 302, 400, 401, 402, 500, 600,
                               700, 701, 900, 1000})
            QVERIFY2(run(id, &foreign) == ZoCommand::ResultWrongArguments, qPrintable(QString::number(id)));
        // The save record is no print record, though both name a view.
        ZoSavePDFDocumentCommand::Arguments save;
        // Records are told apart by their type, not by whether they hold a usable view.
        save.documentView = activeView();
        QCOMPARE(run(PrintView, &save), int(ZoCommand::ResultWrongArguments));
        QCOMPARE(mainWidget->tabCount(), 2);
        QVERIFY(!mainWidget->magnifyWindow());
        // There is no 203.
        QCOMPARE(run(203), int(ZoCommand::ResultNoCommand));
    }
};

int main(int argc, char *argv[])
{
    // Created first, since the widgets and the application-wide lists used by the tests depend on
    // it. It is also destroyed last, after the test object and its temporary folder.
    ZoApplication app(argc, argv);
    // The engine is set before initialize() is called. If that fails, the program ends with 1 and
    // no test runs.
    app.setEngine(ZoPDFLibrary::instance());
    if (!app.initialize(nullptr))
        return 1;
    TstZoDocumentCommands test;
    const int result = QTest::qExec(&test, argc, argv);
    // Comes after all tests, once cleanup() has closed the last window. The exit code is the one
    // from Qt Test, 0 when everything passed.
    app.shutdown();
    return result;
}

#include "tst_zodocumentcommands.moc"
