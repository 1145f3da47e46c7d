// The main widget with real documents: opening as tabs, the states of the application
// commands for no, one and two tabs, the save question before a modified document's tab
// closes (asked before the view is told it closes), closing the window with two groups,
// splitting, joining and moving tabs, and dropped files.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandcatalogue.h"
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "app/zoiconloader.h"
#include "dialogs/zolandingpagewidget.h"
#include "interaction/zopdfinteractioncreator.h"
#include "mainwindow/zodocumentgroupview.h"
#include "mainwindow/zomainwidget.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "tests/mainwindow/mainwidgethelpers.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"
#include "view/commands/zoopenpdfdocumentsarguments.h"
#include "view/commands/zosavepdfdocumentarguments.h"
#include "view/commands/zoviewcommandcatalogue.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdfmagnifywindow.h"
#include "view/zopdftool.h"
#include "view/zopdftoolmanager.h"
#include "view/zopdfunsupportedfeaturenotificationwidget.h"
#include "widgets/messagebox/zomessagebox.h"
#include "widgets/ribbon/zocolorpickmenu.h"
#include "widgets/ribbon/zocolorpickmenucustomribbontoolbutton.h"
#include "widgets/ribbon/zocommandbounditem.h"
#include "widgets/ribbon/zoribboncategory.h"
#include "widgets/ribbon/zoribboncategorycontent.h"
#include "widgets/ribbon/zoribbonmenu.h"
#include "widgets/ribbon/zoribbontab.h"
#include "widgets/ribbon/zoribbontoolbutton.h"
#include "widgets/ribbon/zosearchtextcustomribbontoolbutton.h"
#include "widgets/window/zocustomtitlebar.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// The id that open() executes with a list of paths. commandStates() lists 100 among the commands
// that stay enabled without a document.
constexpr ZoCommandId OpenCommand = 100;
// Answers every save question with the next answer of the list (0 closes the box by its
// window) and keeps the questions' texts.
class Answerer : public QObject
{
public:
    // The tested calls raise their boxes and return after these have been answered, as the tests
    // read the asked texts straight after the call. The test itself therefore cannot click. This
    // timer does it from the event loop that runs while a box is up, looking every 10 ms for a
    // visible box among the top-level windows.
    explicit Answerer(const QList<int> &p_answers) : answers(p_answers)
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                // A box that has been answered may still be found by a later tick. Without the
                // handled list it would be counted twice and use up the answer meant for the next
                // box.
                if (!box || !box->isVisible() || handled.contains(box))
                    continue;
                handled.append(box);
                asked.append(box->textLabel()->text());
                // Once the list is used up, a further box gets Cancel. Its text is already in
                // asked by then, so an unexpected question shows as a wrong size of that list.
                const int answer = answers.isEmpty() ? ZoMessageBoxCancel : answers.takeFirst();
                if (answer == 0)
                    box->close();
                else
                    QTest::mouseClick(box->button(answer), Qt::LeftButton);
            }
        });
        timer.start();
    }
    // The texts in the order in which the boxes were found. The tests check its size as well, to
    // prove that no question came too many.
    QStringList asked;

private:
    QList<int> answers;
    // Guarded pointers, because a deleted box turns to null here. With plain pointers a new box
    // created at the same address would be taken for one already answered, and the test would wait
    // on it.
    QList<QPointer<ZoMessageBox>> handled;
    QTimer timer;
};

// A PDF view that counts the calls telling it that it closes.
class ProbeView : public ZoPDFDocumentView
{
public:
    using ZoPDFDocumentView::ZoPDFDocumentView;
    // Static, so that the count can be read after a tab has closed, whatever has become of its
    // view. It is shared by the probe views of a test, and init() sets it back to 0.
    static int closing;
    void onAboutToClose() override
    {
        // Counted first and then passed on to the base class, so that the probe closes as an
        // ordinary view does.
        ++closing;
        ZoPDFDocumentView::onAboutToClose();
    }
};
int ProbeView::closing = 0;

} // namespace

// QtTest runs init() and cleanup() around every test function and every data row, so each row
// starts with a new main widget. The temporary folder belongs to the test object instead: files
// written by one row are still there for the next.
class TstZoMainWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Filled by init() through the helper, together with the plain pointer to the main widget.
    // Both are handed back to the helper in cleanup().
    std::unique_ptr<ZoCustomTitlebarWindow> window;
    ZoMainWidget *mainWidget = nullptr;

    // Returns the path of a one-page PDF of that name in the temporary folder, building it at the
    // first request. Later tests get the same file again, so a test that saves should work on a
    // copy, as closeQuestion() does.
    QString fixture(const QString &p_name)
    {
        const QString path = dir.filePath(p_name);
        if (!QFileInfo::exists(path)) {
            ZoTestPdfBuilder builder;
            // The page is 300 wide and 400 high with its origin at the bottom left. The red square
            // covers x 20 to 60 and y 340 to 380, which puts it 20 units from the left and from
            // the top edge.
            builder.addPage("/MediaBox [0 0 300 400]", "1 0 0 rg 20 340 40 40 re f");
            ZoTest::writeFile(path, builder.build());
        }
        return path;
    }

    // Opens files through the command manager rather than by calling the main widget, so the
    // command's own handling of paths is tested too. The return value is the command's result, to
    // be compared with the ZoCommand result values.
    int open(const QStringList &p_paths)
    {
        ZoOpenPDFDocumentsArguments arguments;
        arguments.filePaths = p_paths;
        return mainWidget->commandManager()->executeCommand(OpenCommand, &arguments);
    }

    // A probe view on a fixture, added as the main widget's command would add it.
    ProbeView *addProbe(const QString &p_name, bool p_modified)
    {
        auto *document = new ZoPDFDocument(fixture(p_name), QString(), nullptr);
        auto *view = new ProbeView(nullptr, document, mainWidget->commandManager());
        // When the main widget refuses the view it is still the caller's, so it is deleted here.
        // The null result makes the QVERIFY around the call fail.
        if (!mainWidget->addDocumentView(view)) {
            delete view;
            return nullptr;
        }
        // Set after the view has been added, so that the command states have to follow a change in
        // a document that is already open.
        document->setModified(p_modified);
        return view;
    }

    // The captions of a group's tabs, asked for with the three flags off. That gives the bare file
    // name: a modified a.pdf is "a.pdf" here, while the window title marks a modified document
    // with a star.
    QStringList tabNames(ZoDocumentGroupView *p_group) const
    {
        QStringList names;
        for (ZoDocumentView *view : p_group->documentViews())
            names.append(view->caption(false, false, false));
        // Sorted, so the comparisons say which tabs a group holds and nothing about their order.
        names.sort();
        return names;
    }

private slots:
    // A failing check in here makes QtTest leave out the test function, so the tests can use
    // mainWidget without testing it for null.
    void init()
    {
        ProbeView::closing = 0;
        mainWidget = ZoMainWidgetTest::showMainWidget(window);
        QVERIFY(mainWidget);
    }

    // Also runs after a test that failed halfway, so it may meet a window with tabs still open or
    // one that the test has already closed.
    void cleanup()
    {
        ZoMainWidgetTest::closeMainWidget(window, mainWidget);
    }

    void opensFilesAsTabs()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("Paperlynx Viewer"));
        // The missing file's error box is answered.
        Answerer answerer({ZoMessageBoxOk, ZoMessageBoxOk});
        // One good path among three is enough for ResultDone: the empty and the missing path add
        // no tab and do not stop the good one from opening.
        QCOMPARE(open({fixture("first.pdf"), QString(), dir.filePath("missing.pdf")}), int(ZoCommand::ResultDone));
        QCOMPARE(mainWidget->tabCount(), 1);
        QCOMPARE(window->windowTitle(), QStringLiteral("first.pdf - Paperlynx Viewer"));
        QVERIFY(mainWidget->landingPage()->isHidden());
        // The same file again only shows its tab.
        QCOMPARE(open({fixture("second.pdf"), fixture("first.pdf")}), int(ZoCommand::ResultDone));
        // Three paths have been opened with success so far, but first.pdf was one of them twice,
        // so there are two tabs.
        QCOMPARE(mainWidget->tabCount(), 2);
        // first.pdf stood last in the list and ends up in front, although its tab is the older
        // one.
        QCOMPARE(window->windowTitle(), QStringLiteral("first.pdf - Paperlynx Viewer"));
        // With no path that can be opened the result is ResultNothingDone, unlike the mixed list
        // above.
        QCOMPARE(open({dir.filePath("missing.pdf")}), int(ZoCommand::ResultNothingDone));
        // A modified document is marked in the title.
        mainWidget->activeDocumentView()->document()->setModified(true);
        QCOMPARE(window->windowTitle(), QStringLiteral("first.pdf* - Paperlynx Viewer"));
    }

    // Open, Save and Print in the title bar, once however often asked, each with its
    // command's drawing from the resources.
    void titlebarQuickButtons()
    {
        mainWidget->addTitlebarQuickButtons();
        mainWidget->addTitlebarQuickButtons();
        QList<ZoCommandId> ids;
        for (const QToolButton *button : window->titleBar()->findChildren<QToolButton *>()) {
            const auto *action = qobject_cast<ZoCommandAction *>(button->defaultAction());
            // The title bar may hold tool buttons that do not stand for a command. Their default
            // action is missing or of another class, the cast gives null, and they are left out of
            // the comparison.
            if (!action)
                continue;
            ids.append(action->commandId());
            const QString path = ZoCommandCatalogue::find(action->commandId())->iconPath();
            QVERIFY(path.startsWith(QLatin1String(":img/mainmenu/")));
            // QIcon has no comparison of its own, so both icons are drawn at 20 by 20 and their
            // pixels compared.
            QCOMPARE(action->icon().pixmap(QSize(20, 20)).toImage(), loadIcon(path).pixmap(QSize(20, 20)).toImage());
        }
        // Had the second call added the buttons again, the list would hold six ids instead of
        // three. The order of the buttons is checked as well.
        QCOMPARE(ids, QList<ZoCommandId>({ZoCommandIds::OpenDocumentsWithDialog, ZoCommandIds::SaveActive,
                                          ZoCommandIds::PrintActive}));
    }

    void commandStates_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<bool>("modified");
        QTest::newRow("no tab") << 0 << false;
        QTest::newRow("one tab") << 1 << false;
        QTest::newRow("one modified tab") << 1 << true;
        QTest::newRow("two tabs") << 2 << false;
    }

    void commandStates()
    {
        QFETCH(int, tabs);
        QFETCH(bool, modified);
        // Each tab needs a file of its own, doc0.pdf and doc1.pdf, since opening the same file
        // again may just show the tab it has.
        for (int i = 0; i < tabs; ++i)
            QVERIFY(addProbe(QStringLiteral("doc%1.pdf").arg(i), modified));
        if (tabs == 0) {
            // Closing the last tab returns to the state without documents.
            QVERIFY(addProbe(QStringLiteral("doc.pdf"), false));
            mainWidget->closeDocumentTabs(0);
        }
        ZoCommandManager *manager = mainWidget->commandManager();
        // Command 200 needs a modified document: it is off for one or two unmodified tabs and on
        // in the row "one modified tab".
        QCOMPARE(manager->isCommandEnabled(200), tabs > 0 && modified);
        // One tab is enough for these, modified or not. The message names the id that failed,
        // which the loop would otherwise hide.
        for (ZoCommandId id : {201, 202, 300, 700, 701})
            QVERIFY2(manager->isCommandEnabled(id) == (tabs > 0), qPrintable(QString::number(id)));
        // These need a second tab: with one tab they are off while the group above is on.
        for (ZoCommandId id : {301, 302})
            QVERIFY2(manager->isCommandEnabled(id) == (tabs > 1), qPrintable(QString::number(id)));
        for (ZoCommandId id : {100, 101})
            QVERIFY(manager->isCommandEnabled(id));
        QCOMPARE(mainWidget->landingPage()->isVisible(), tabs == 0);
        if (tabs == 0)
            QCOMPARE(window->windowTitle(), QStringLiteral("Paperlynx Viewer"));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<int>("tabsLeft");
        // Counts the attempts to save, not the successes: the row "yes, save failed" expects 1
        // although its tab stays open.
        QTest::addColumn<int>("saves");
        QTest::newRow("yes, saved") << int(ZoMessageBoxYes) << true << 0 << 1;
        QTest::newRow("yes, save failed") << int(ZoMessageBoxYes) << false << 1 << 1;
        QTest::newRow("no") << int(ZoMessageBoxNo) << true << 0 << 0;
        QTest::newRow("cancel") << int(ZoMessageBoxCancel) << true << 1 << 0;
        // An answer of 0 makes the Answerer close the box by its window. The row expects the same
        // outcome as Cancel: no save, and the tab stays.
        QTest::newRow("box closed") << 0 << true << 1 << 0;
    }

    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, saveSucceeds);
        QFETCH(int, tabsLeft);
        QFETCH(int, saves);
        // A document read into memory whose folder then goes cannot be saved in place.
        QDir(dir.filePath("gone")).removeRecursively();
        QDir(dir.path()).mkpath("gone");
        const QString path = dir.filePath("gone/a.pdf");
        // QFile::copy() does not overwrite, so a copy left by an earlier row would make this fail.
        // That is why the folder is removed and made anew first. Working on a copy also keeps the
        // shared fixture unchanged when the document is saved.
        QVERIFY(QFile::copy(fixture("a.pdf"), path));
        auto *document = new ZoPDFDocument(path, QString(), nullptr);
        auto *view = new ProbeView(nullptr, document, mainWidget->commandManager());
        QVERIFY(mainWidget->addDocumentView(view));
        document->setModified(true);
        // Must be in place before the tab closes. The spy keeps what it has recorded itself, so it
        // can still be read when the document has gone with its tab.
        QSignalSpy saved(document, &ZoPDFDocument::sBeforeSave);
        if (!saveSucceeds)
            QVERIFY(QDir(dir.filePath("gone")).removeRecursively());
        // The second answer is for the error box after a failed save. In the other rows it is left
        // over.
        Answerer answerer({answer, ZoMessageBoxOk});
        mainWidget->closeDocumentTabs(0);
        // value(0) gives an empty string when no question came, so the comparison fails cleanly
        // where at(0) would index an empty list.
        QCOMPARE(answerer.asked.value(0), QStringLiteral("a.pdf has been modified. Do you want to save the changes?"));
        // A failed save says so.
        QCOMPARE(answerer.asked.size(), saveSucceeds ? 1 : 2);
        QCOMPARE(mainWidget->tabCount(), tabsLeft);
        QCOMPARE(saved.size(), saves);
        // A tab that stays open was never told that it closes.
        QCOMPARE(ProbeView::closing, tabsLeft == 0 ? 1 : 0);
        // A failed check above returns before this line is reached, so the removal at the start of
        // the test is needed as well.
        QDir(dir.filePath("gone")).removeRecursively();
    }

    void windowCloseAsksEachModifiedDocument()
    {
        // Closing runs from the last tab to the first: b, then a; c is not modified.
        QVERIFY(addProbe("a.pdf", true));
        QVERIFY(addProbe("b.pdf", true));
        QVERIFY(addProbe("c.pdf", false));
        {
            // The inner blocks end one Answerer before the next is made. Two alive at once would
            // both look for the same box, each with its own list.
            Answerer answerer({ZoMessageBoxNo, ZoMessageBoxCancel});
            window->close();
            QCOMPARE(answerer.asked.size(), 2);
            QVERIFY(answerer.asked.at(0).startsWith("b.pdf"));
            QVERIFY(answerer.asked.at(1).startsWith("a.pdf"));
        }
        QVERIFY(window->isVisible());
        // Cancel stops the closing but brings nothing back: c has closed without a question and b
        // after No, and just a, where Cancel was clicked, is left.
        QCOMPARE(tabNames(mainWidget->primaryDocumentGroup()), QStringList({"a.pdf"}));
        {
            Answerer answerer({ZoMessageBoxNo});
            window->close();
            QCOMPARE(answerer.asked.size(), 1);
        }
        QVERIFY(!window->isVisible());
    }

    void windowCloseWithTwoGroups()
    {
        QVERIFY(addProbe("a.pdf", true));
        QVERIFY(addProbe("b.pdf", true));
        mainWidget->setDocumentGroupsSplit(true);
        QCOMPARE(mainWidget->documentGroups().size(), 2);
        ZoDocumentGroupView *second = mainWidget->documentGroups().at(1);
        // The current tab (b) went to the second group, which became the active one.
        QCOMPARE(tabNames(mainWidget->primaryDocumentGroup()), QStringList({"a.pdf"}));
        QCOMPARE(mainWidget->activeDocumentGroup(), second);
        // A new view goes to the active group, here the second, so the groups now hold a on one
        // side and b and c on the other.
        QVERIFY(addProbe("c.pdf", true));
        QCOMPARE(tabNames(second), QStringList({"b.pdf", "c.pdf"}));
        {
            // Cancel keeps everything and asks nothing more.
            Answerer answerer({ZoMessageBoxCancel});
            window->close();
            QCOMPARE(answerer.asked.size(), 1);
            QVERIFY(window->isVisible());
            // tabCount() adds up both groups: one tab in the first and two in the second.
            QCOMPARE(mainWidget->tabCount(), 3);
        }
        {
            // Only the active group closes; the emptied split joins and the window stays.
            Answerer answerer({ZoMessageBoxNo, ZoMessageBoxNo});
            window->close();
            // The two questions are for b and c. The modified a in the other group is not asked
            // about until the window is closed again.
            QCOMPARE(answerer.asked.size(), 2);
            QVERIFY(window->isVisible());
            // The groups join after the event loop has run, not inside close(), so the check has
            // to wait for it.
            QTRY_COMPARE(mainWidget->documentGroups().size(), 1);
            QCOMPARE(tabNames(mainWidget->primaryDocumentGroup()), QStringList({"a.pdf"}));
        }
        {
            Answerer answerer({ZoMessageBoxNo});
            window->close();
            QCOMPARE(answerer.asked.size(), 1);
            QVERIFY(!window->isVisible());
        }
    }

    void splitJoinAndTransfer()
    {
        ProbeView *a = addProbe("a.pdf", false);
        ProbeView *b = addProbe("b.pdf", false);
        ProbeView *c = addProbe("c.pdf", false);
        QVERIFY(a && b && c);
        mainWidget->setDocumentGroupsSplit(true);
        // A second request for a split that exists has to change nothing; a third group would show
        // in the size below.
        mainWidget->setDocumentGroupsSplit(true);
        QCOMPARE(mainWidget->documentGroups().size(), 2);
        ZoDocumentGroupView *primary = mainWidget->primaryDocumentGroup();
        ZoDocumentGroupView *second = mainWidget->documentGroups().at(1);
        // c was added last and so was the current tab, which is the one a split moves to the
        // second group.
        QCOMPARE(second->currentDocumentView(), c);
        // Halves of the splitter.
        const QList<int> sizes = mainWidget->documentGroupSplitter()->sizes();
        // An odd width cannot be halved evenly: 801 pixels give 400 and 401, so a difference of
        // one is allowed.
        QVERIFY(qAbs(sizes.at(0) - sizes.at(1)) <= 1);

        // Moving the current tab of the primary group (two tabs) moves it.
        ZoDocumentView *moving = primary->currentDocumentView();
        // The slot is called by its name, so the name and the argument types are checked at run
        // time and not by the compiler. Caller and widget share a thread, which makes the call
        // direct: the counts below can be read at once. Two and one tabs become one and two.
        QMetaObject::invokeMethod(mainWidget, "onDocumentGroupViewTabTransferRequest", Q_ARG(ZoDocumentView *, moving),
                                  Q_ARG(ZoDocumentView *, nullptr), Q_ARG(ZoDocumentGroupView *, primary),
                                  Q_ARG(ZoDocumentGroupView *, second));
        QCOMPARE(primary->tabCount(), 1);
        QCOMPARE(second->tabCount(), 2);
        // Moving the primary group's only tab joins instead.
        QMetaObject::invokeMethod(mainWidget, "onDocumentGroupViewTabTransferRequest",
                                  Q_ARG(ZoDocumentView *, primary->currentDocumentView()),
                                  Q_ARG(ZoDocumentView *, nullptr), Q_ARG(ZoDocumentGroupView *, primary),
                                  Q_ARG(ZoDocumentGroupView *, second));
        QCOMPARE(mainWidget->documentGroups().size(), 1);
        // The tabs of the second group came over to the primary one: its own tab and the two from
        // there make three.
        QCOMPARE(primary->tabCount(), 3);
        QVERIFY(!mainWidget->isDocumentGroupsSplit());

        // Closing the second group's last tab joins once the event loop runs.
        mainWidget->setDocumentGroupsSplit(true);
        // The earlier second group went out of the list with the join, so the pointer has to be
        // fetched again before it is used.
        second = mainWidget->documentGroups().at(1);
        QCOMPARE(second->tabCount(), 1);
        second->closeTabs(0, true);
        QTRY_COMPARE(mainWidget->documentGroups().size(), 1);
        // Of the three tabs one went to the second group and was closed there, which leaves two.
        QCOMPARE(primary->tabCount(), 2);
    }

    void unsupportedFeatureNoticeFloatsBottomLeft()
    {
        ZoPDFUnsupportedFeatureNotificationWidget *notice = mainWidget->unsupportedFeatureNotice();
        QVERIFY(notice);
        QCOMPARE(notice->parentWidget(), mainWidget);
        QVERIFY(notice->isHidden());
        bool known = false;
        ZoPDFLibrary::unsupportedFeatureText(1, &known);
        // Whether number 1 has a text is up to the engine. Without one there may be no notice to
        // wait for, so the test is skipped and does not fail.
        if (!known)
            QSKIP("the engine knows no feature number 1");
        ZoPDFLibrary::instance()->reportUnsupportedFeature(1);
        QTRY_VERIFY(notice->isVisible());
        // QRect::bottomLeft() is the last row inside the rectangle. In a main widget 600 high the
        // rows run to 599 and the notice ends at 589, which leaves ten free rows below it, as many
        // as the columns to its left.
        QCOMPARE(notice->geometry().bottomLeft(), QPoint(10, mainWidget->height() - 11));
        // It follows the window's bottom edge.
        window->resize(900, 700);
        QTRY_COMPARE(notice->geometry().bottomLeft(), QPoint(10, mainWidget->height() - 11));
        notice->closeButton()->click();
        QVERIFY(notice->isHidden());
    }

    void dropOpensLocalFilesOnly_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<int>("tabs");
        // "FILE" is a placeholder that the test replaces with the URL of a real fixture. Two URLs
        // and one expected tab mean that the web link is passed over without spoiling the drop.
        QTest::newRow("file and web link") << QStringList({"FILE", "http://example.com/x.pdf"}) << 1;
        QTest::newRow("web links only") << QStringList({"http://example.com/x.pdf", "https://example.com/"}) << 0;
    }

    void dropOpensLocalFilesOnly()
    {
        QFETCH(QStringList, urls);
        QFETCH(int, tabs);
        QList<QUrl> list;
        for (const QString &url : urls)
            list.append(url == "FILE" ? QUrl::fromLocalFile(fixture("dropped.pdf")) : QUrl(url));
        // The drag and drop events keep just a pointer to this object, so it has to outlive both
        // of them.
        QMimeData data;
        data.setUrls(list);
        const QPoint at = mainWidget->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mainWidget, &enter);
        // Holds for the row with web links only as well: the sorting out of URLs shows in the
        // drop, not in the drag entering.
        QVERIFY(enter.isAccepted());
        // The source offers copy and move. The widget has to settle on copy, since a source told
        // of a move may remove its file.
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mainWidget, &drop);
        QCOMPARE(mainWidget->tabCount(), tabs);
        if (tabs)
            QCOMPARE(window->windowTitle(), QStringLiteral("dropped.pdf - Paperlynx Viewer"));
    }

    // The ribbon's tool buttons show the active tool checked, and only it, whether the tool
    // came from a button or from the tool manager; a second click keeps it.
    void toolButtonsShowTheActiveTool()
    {
        ZoPDFInteractionCreator::install();
        // The creator is set for the whole program. The destructor resets it on every way out,
        // including the early return of a failed check, so the following tests do not inherit it.
        struct Uninstall
        {
            ~Uninstall() { ZoPDFInteractionFactory::setCreator({}); }
        } uninstall;
        QCOMPARE(open({fixture("tools.pdf")}), int(ZoCommand::ResultDone));
        auto *view = qobject_cast<ZoPDFDocumentView *>(mainWidget->activeDocumentView());
        QVERIFY(view);
        // A list for each tool, because several actions may carry the same tool command and all of
        // them have to agree.
        QMap<ZoPDFToolId, QList<ZoCommandAction *>> buttons;
        for (ZoCommandAction *action : mainWidget->findChildren<ZoCommandAction *>()) {
            // A tool's command id is the base plus the tool's number, so the subtraction gives the
            // number back. For other commands it gives a value without meaning, which the look-up
            // in the list of tools below sorts out.
            const ZoPDFToolId tool = action->commandId() - ZoCommandIds::ActivateToolBase;
            if (action->isCheckable() && ZoViewCommandCatalogue::toolsWithCommands().contains(tool))
                buttons[tool] << action;
        }
        // With an empty map the check below would be true for whatever tool is asked, so the two
        // tools used first must have been found.
        QVERIFY(buttons.contains(ZoPDFTool::HandTool));
        QVERIFY(buttons.contains(7));
        // True when the actions of the given tool are checked and those of the other tools are
        // not. For a tool without an entry in the map that means that nothing is checked.
        const auto showsChecked = [&](ZoPDFToolId p_active) {
            for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) {
                for (ZoCommandAction *action : it.value()) {
                    if (action->isChecked() != (it.key() == p_active))
                        return false;
                }
            }
            return true;
        };
        QTRY_VERIFY(showsChecked(ZoPDFTool::HandTool));
        buttons[7].first()->trigger();
        QCOMPARE(view->toolManager()->activeToolId(), 7);
        QTRY_VERIFY(showsChecked(7));
        // Triggering tool 7 while it is active goes back to the hand tool. Triggering the hand
        // tool while it is active, as further down, keeps it.
        buttons[7].first()->trigger();
        QCOMPARE(view->toolManager()->activeToolId(), ZoPDFTool::HandTool);
        QTRY_VERIFY(showsChecked(ZoPDFTool::HandTool));
        buttons[ZoPDFTool::HandTool].first()->trigger();
        QCOMPARE(view->toolManager()->activeToolId(), ZoPDFTool::HandTool);
        QTRY_VERIFY(showsChecked(ZoPDFTool::HandTool));
        view->toolManager()->setActiveTool(25);
        QTRY_VERIFY(showsChecked(25));
    }

    // Only the page in front has made its groups and buttons; another makes them when it is
    // first brought to the front, and they show at once what their commands show then: the
    // greyed state without a document (but for the help group), the checked tool, the
    // colour the style item's command publishes.
    void ribbonPagesAreMadeWhenFirstShown_data()
    {
        QTest::addColumn<bool>("withDocument");
        QTest::newRow("no document") << false;
        QTest::newRow("document") << true;
    }

    void ribbonPagesAreMadeWhenFirstShown()
    {
        QFETCH(bool, withDocument);
        ZoPDFInteractionCreator::install();
        struct Uninstall
        {
            ~Uninstall() { ZoPDFInteractionFactory::setCreator({}); }
        } uninstall;
        ZoRibbonMenu *ribbon = mainWidget->ribbon();
        QTRY_VERIFY(ribbon->currentTab());
        QCOMPARE(ribbon->currentTab()->objectName(), QStringLiteral("view"));
        QVERIFY(!ribbon->currentTab()->findChildren<ZoRibbonToolButton *>().isEmpty());
        for (const char *name : {"start", "comment"}) {
            const ZoRibbonTab *hidden = ribbon->tab(QLatin1String(name));
            // Reading the tab's children does not make its content, so these checks leave the page
            // as unmade as they found it.
            QVERIFY(hidden->isContentPending());
            QVERIFY2(hidden->findChildren<ZoRibbonCategory *>().isEmpty(), name);
            QVERIFY2(hidden->findChildren<ZoRibbonToolButton *>().isEmpty(), name);
        }

        ZoCommandManager *manager = mainWidget->commandManager();
        QColor published;
        // Tool and colour are set while the two pages have no buttons yet. Buttons made later
        // cannot have heard of these changes and must read the state from the commands.
        if (withDocument) {
            QCOMPARE(open({fixture("comment.pdf")}), int(ZoCommand::ResultDone));
            auto *view = qobject_cast<ZoPDFDocumentView *>(mainWidget->activeDocumentView());
            QVERIFY(view);
            view->toolManager()->setActiveTool(ZoCommandIds::ToolHighlight - ZoCommandIds::ActivateToolBase);
            QVERIFY(manager->findCommandFromRoot(ZoCommandIds::ToolHighlight)->isChecked());
            ZoCommand *stroke = manager->findCommandFromRoot(ZoCommandIds::CommentStrokeColor);
            QVERIFY(stroke);
            published = QColor(0x12, 0x80, 0xe0);
            stroke->setCustomData(ZoColorPickMenu::pickData(ZoColorPickMenuPickColor, published));
        }

        for (const char *name : {"comment", "start"}) {
            ribbon->activateTab(QLatin1String(name));
            ZoRibbonTab *tab = ribbon->currentTab();
            QCOMPARE(tab->objectName(), QLatin1String(name));
            // Checked without waiting: the content has to be there when activateTab() returns.
            QVERIFY(!tab->isContentPending());
            QVERIFY(tab->isVisible());
            for (ZoRibbonCategory *category : tab->categories()) {
                const bool help = category->objectName() == QLatin1String("help");
                QVERIFY2(category->isEnabled() == (withDocument || help), qPrintable(category->objectName()));
            }
            for (ZoRibbonToolButton *button : tab->findChildren<ZoRibbonToolButton *>()) {
                auto *action = qobject_cast<ZoCommandAction *>(button->defaultAction());
                if (!action)
                    continue;
                // An id without a command gives null, and its button is then expected to be greyed
                // and unchecked.
                const ZoCommand *command = manager->findCommandFromRoot(action->commandId());
                QVERIFY2(action->isEnabled() == (command && command->isEnabled()), qPrintable(action->text()));
                QVERIFY2(button->isChecked() == (command && command->isChecked()), qPrintable(action->text()));
                // The comparison above would also hold if button and command were both unchecked.
                // This asks for the highlight button to be really checked.
                if (withDocument && action->commandId() == ZoCommandIds::ToolHighlight)
                    QVERIFY(button->isChecked());
            }
        }
        auto *strokeItem = qobject_cast<ZoColorPickMenuCustomRibbonToolButton *>(
            ribbon->tab(QStringLiteral("comment"))->category(QStringLiteral("style"))->content()->itemList().first()->widget());
        QVERIFY(strokeItem);
        QCOMPARE(ZoCommandBoundItem::findAction(strokeItem)->isEnabled(), withDocument);
        if (withDocument)
            QCOMPARE(strokeItem->colorMenu()->color(), published);
    }

    // A key of a page not made yet fires the command it always fired, and leaves the page
    // unmade; the search field's key brings the start page to the front, made.
    void shortcutsOfPagesNotMadeYet_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<ZoCommandId>("command");
        QTest::newRow("hand") << QKeySequence(QStringLiteral("Alt+1")) << ZoCommandIds::ToolHand;
        QTest::newRow("select text") << QKeySequence(QStringLiteral("Alt+3")) << ZoCommandIds::ToolTextSelect;
        QTest::newRow("bookmark") << QKeySequence(QStringLiteral("Ctrl+B")) << ZoCommandIds::CreateBookmarkFromView;
        QTest::newRow("search") << QKeySequence(QKeySequence::Find) << ZoCommandIds::SearchFocus;
    }

    void shortcutsOfPagesNotMadeYet()
    {
        QFETCH(QKeySequence, key);
        QFETCH(ZoCommandId, command);
        ZoPDFInteractionCreator::install();
        struct Uninstall
        {
            ~Uninstall() { ZoPDFInteractionFactory::setCreator({}); }
        } uninstall;
        QCOMPARE(open({fixture("keys.pdf")}), int(ZoCommand::ResultDone));
        auto *view = qobject_cast<ZoPDFDocumentView *>(mainWidget->activeDocumentView());
        QVERIFY(view);
        ZoRibbonMenu *ribbon = mainWidget->ribbon();
        QTRY_VERIFY(ribbon->currentTab());
        ZoRibbonTab *start = ribbon->tab(QStringLiteral("start"));
        QVERIFY(start->isContentPending());
        // The other tool first, so that the key's tool is a change.
        view->toolManager()->setActiveTool(command == ZoCommandIds::ToolHand ? 7 : ZoPDFTool::HandTool);

        QList<ZoCommandId> fired;
        // Every action the manager lists is connected, so the comparison below proves three
        // things: the right command fired, it fired once, and no other fired with it.
        for (ZoCommandAction *action : mainWidget->commandManager()->commandActions())
            connect(action, &QAction::triggered, this, [&fired, action] { fired.append(action->commandId()); });
        QVERIFY(mainWidget->triggerShortcut(key));
        QCOMPARE(fired, QList<ZoCommandId>{command});
        if (command == ZoCommandIds::SearchFocus) {
            QCOMPARE(ribbon->currentTab(), start);
            QVERIFY(!start->isContentPending());
            QVERIFY(mainWidget->searchTextItem()->isVisible());
            // The search key has made the start page, so the checks below, which expect it unmade,
            // do not apply.
            return;
        }
        QVERIFY(start->isContentPending());
        // The bookmark command belongs to no tool, so the active tool is compared for the two tool
        // rows alone.
        if (command == ZoCommandIds::ToolHand || command == ZoCommandIds::ToolTextSelect)
            QCOMPARE(view->toolManager()->activeToolId(), command - ZoCommandIds::ActivateToolBase);
    }

    // The window opens once, at the document area's corner; its close button hands the view
    // back to the hand tool; hiding deletes it at once; its repaint request reaches the views.
    void magnifyWindowComesAndGoes()
    {
        ProbeView *probe = addProbe(QStringLiteral("magnified.pdf"), false);
        QVERIFY(probe);
        ZoPDFToolManager *tools = probe->toolManager();
        // No interaction creator is installed in this test, so the tools it switches between are
        // added by hand.
        for (ZoPDFToolId id : {0, 3})
            tools->addTool(new ZoPDFTool(id));
        tools->setActiveTool(3);
        QVERIFY(!mainWidget->magnifyWindow());

        mainWidget->showMagnifyWindow(true);
        // A guarded pointer, because the test later needs to see the window being deleted.
        QPointer<ZoPDFMagnifyWindow> first = mainWidget->magnifyWindow();
        QVERIFY(first);
        mainWidget->showMagnifyWindow(true);
        QCOMPARE(mainWidget->magnifyWindow(), first.data());
        QCOMPARE(mainWidget->findChildren<ZoPDFMagnifyWindow *>().size(), 1);
        QVERIFY(first->isVisible());
        QVERIFY(first->isWindow());
        // The magnifier is a window of its own, so its geometry is in screen coordinates and the
        // splitter's corner has to be mapped to them.
        QCOMPARE(first->geometry(),
                 QRect(mainWidget->documentGroupSplitter()->mapToGlobal(QPoint(0, 0)), QSize(300, 300)));

        ZoPDFDocumentSingleView *pane = probe->activeSingleView();
        QVERIFY(pane);
        int paints = 0;
        struct Filter : QObject
        {
            int *count;
            explicit Filter(int *p_count) : count(p_count) {}
            bool eventFilter(QObject *, QEvent *p_event) override
            {
                // Counts the paint events and lets them through; returning true would keep the
                // pane from being painted.
                if (p_event->type() == QEvent::Paint)
                    ++*count;
                return false;
            }
        };
        // A deleted filter is no longer called, so this one goes with the test.
        const auto filter = std::make_unique<Filter>(&paints);
        pane->installEventFilter(filter.get());
        // Paints still due from opening the view and the window are let through first and then
        // wiped from the count. Otherwise one of them could pass for the answer to the request.
        QTest::qWait(50);
        paints = 0;
        emit first->sRequestDocumentViewRepaint();
        QTRY_VERIFY(paints > 0);

        QVERIFY(first->close());
        QVERIFY(!mainWidget->magnifyWindow());
        QCOMPARE(tools->activeToolId(), 0);
        // After close() the main widget forgets the window at once, but the object may live on
        // until the event loop runs. showMagnifyWindow(false) below differs: there the pointer
        // must be null on return.
        QTRY_VERIFY(!first);

        mainWidget->showMagnifyWindow(true);
        QPointer<ZoPDFMagnifyWindow> second = mainWidget->magnifyWindow();
        QVERIFY(second);
        mainWidget->showMagnifyWindow(false);
        QVERIFY(!second);
        QVERIFY(!mainWidget->magnifyWindow());
        // Hiding with no window open does nothing.
        mainWidget->showMagnifyWindow(false);
        QVERIFY(!mainWidget->magnifyWindow());
    }
};

ZO_TEST_MAIN_WITH(TstZoMainWidget, ZoPdfTest::EngineScope)

#include "tst_zomainwidget.moc"
