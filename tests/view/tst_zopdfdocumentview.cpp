// The document view: panes, split, join and drag; side menus and their tool and properties
// tabs; change-report dispatch; command states; overlay messages; the magnifier's bond.
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"
#include "tests/view/zotestkeptformatting.h"
#include "view/commands/zocommentformattingcommands.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfdocumentmagnifyview.h"
#include "view/zopdfdocumentscrollview.h"
#include "view/zopdfdocumentviewformfieldinterface.h"
#include "view/zopdfdocumentviewoverlaymessagewidget.h"
#include "view/zopdfinteractionmanagerinterface.h"
#include "view/zopdfpropertiessidemenu.h"
#include "view/zopdfsidemenufactory.h"
#include "view/zopdfsnapshotdocumentviewoverlaymessagewidget.h"
#include "view/zopdftoolsidemenu.h"
#include "view/zopdfunsupportedfeaturenotificationwidget.h"
#include "widgets/sidemenu/zosidemenu.h"
#include "widgets/sidemenu/zosidemenutab.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>

#include <thread>

using namespace ZoViewTest;

namespace {

// Who received a report, in order.
QStringList received;

// Logs its own kind into the shared received list when a report arrives and does nothing else with
// the report. The dispatch tests compare that list as a whole, so it proves both who was told and
// in which order.
class SpyPanel : public ZoPDFSideMenu
{
public:
    using ZoPDFSideMenu::ZoPDFSideMenu;
    void onChangeReport(const ZoPDFChangeReport &) override { received << QStringLiteral("panel %1").arg(kind()); }
    QString title() const override { return QStringLiteral("Panel %1").arg(kind()); }
};

// A tool panel for the tools 4, 5 and 6, of which toolTabFollowsTheTool uses tool 5. It does not
// override onChangeReport, so it adds no entry of its own to the received list.
class SpyToolPanel : public ZoPDFToolSideMenu
{
public:
    SpyToolPanel(QWidget *p_parent, ZoPDFDocumentView *p_view)
        : ZoPDFToolSideMenu(p_parent, p_view, ZoPDFSideMenu::Measure, {4, 5, 6})
    {
    }
    QString title() const override { return QStringLiteral("Measure"); }
};

// Keeps the real binding behaviour of its base class and only supplies a title that is not empty.
// propertiesTab can therefore tell whether the tab took its title from the panel or had it
// cleared.
class SpyPropertiesPanel : public ZoPDFPropertiesSideMenu
{
public:
    using ZoPDFPropertiesSideMenu::ZoPDFPropertiesSideMenu;
    QString title() const override { return QStringLiteral("Properties %1").arg(kind()); }
};

// Stands in for the side-menu factory's own creator once it is passed to setCreator. The tool and
// properties kinds must come back as their real base types, because the tests cast the panels to
// ZoPDFToolSideMenu and ZoPDFPropertiesSideMenu. The caller owns the new panel through p_parent,
// as usual with Qt widgets.
ZoPDFSideMenu *spyPanel(int p_kind, QWidget *p_parent, ZoPDFDocumentView *p_view)
{
    switch (p_kind) {
    case ZoPDFSideMenu::Measure:
        return new SpyToolPanel(p_parent, p_view);
    case ZoPDFSideMenu::BookmarkProperties:
        return new SpyPropertiesPanel(p_parent, p_view, p_kind, ZoPDFProperties::BookmarkKind);
    case ZoPDFSideMenu::LinkProperties:
        return new SpyPropertiesPanel(p_parent, p_view, p_kind, ZoPDFProperties::LinkKind);
    // Everything else, among it the pages, bookmarks, comments and links panels, becomes a logging
    // panel that tells itself apart only by p_kind.
    default:
        return new SpyPanel(p_parent, p_view, p_kind);
    }
}

// Takes the place of the view's interaction manager and logs one entry per report. The tests set
// it after the view is built and then clear the received list, so that only their own report is
// counted.
class SpyInteraction : public ZoPDFInteractionManagerInterface
{
public:
    void onChangeReport(const ZoPDFChangeReport &) override { received << QStringLiteral("interaction"); }
};

// The same kind of recorder for the comment pop-ups. In the expected lists its entry comes last,
// after the panels and the interaction manager.
class SpyPopups : public ZoPDFCommentPopupManagerInterface
{
public:
    void onChangeReport(const ZoPDFChangeReport &) override { received << QStringLiteral("popups"); }
};

// A form layer without any real fields. It claims to be an AcroForm with highlighting on, which is
// what formLayerHooks expects to find again in the enabled and checked state of the highlight
// command, and it records how the view binds and closes it.
class FakeFormLayer : public ZoPDFDocumentViewFormFieldInterface
{
public:
    void setDocument(ZoPDFDocument *) override {}
    void setDocumentView(ZoPDFDocumentView *p_view, bool) override { boundTo = p_view; }
    // Only a call with p_skip false is counted. formLayerHooks expects exactly one after
    // onAboutToClose, so a close that asks to skip the preparation would fail the test.
    void prepareClose(bool p_skip) override { closesPrepared += p_skip ? 0 : 1; }
    bool fieldsHighlighted() const override { return highlighted; }
    void setFieldsHighlighted(bool p_on) override { highlighted = p_on; }
    bool isAcroForm() const override { return true; }
    bool isXFA() const override { return false; }

    ZoPDFDocumentView *boundTo = nullptr;
    int closesPrepared = 0;
    bool highlighted = true;
};

// A document view with its own panes and side menus, shown.
struct DocumentFixture
{
    // Writes a PDF with p_pages marked pages into a temporary folder, opens it and shows the view
    // at 900 by 600. p_form is passed on to the document and may be null for a document without a
    // form layer. The wait lets the window reach the screen, but side-menu panels may still be
    // pending afterwards; tests that need them must wait for panelsMade().
    explicit DocumentFixture(int p_pages = 3, ZoPDFDocumentFormFieldInterface *p_form = nullptr)
    {
        const QString path = dir.filePath(QStringLiteral("fixture.pdf"));
        ZoTest::writeFile(path, markedPagesPdf(p_pages));
        view = std::make_unique<ZoPDFDocumentView>(nullptr, new ZoPDFDocument(path, QString(), p_form), &root);
        view->resize(900, 600);
        view->setActive(true);
        view->show();
        // Kept as a flag rather than checked here, because a failed QVERIFY leaves only the
        // function it stands in and the test itself would run on.
        exposed = QTest::qWaitForWindowExposed(view.get());
    }

    QList<ZoPDFDocumentScrollView *> panes() const { return view->scrollViews(); }
    // Every side-menu panel is made: so it is soon after the first page is on the screen.
    bool panelsMade() const
    {
        for (const ZoSideMenu *menu : {view->leftSideMenu(), view->rightSideMenu()}) {
            for (const ZoSideMenuTab *tab : menu->tabs()) {
                if (tab->isContentPending())
                    return false;
            }
        }
        return true;
    }
    // These three helpers use the found command without a null check, so p_id must belong to a
    // command that the view has registered.
    bool checked(int p_id) const { return view->commandManager()->findCommand(p_id)->isChecked(); }
    bool enabled(int p_id) const { return view->commandManager()->findCommand(p_id)->isEnabled(); }
    QVariantHash data(int p_id) const { return view->commandManager()->findCommand(p_id)->customData(); }

    // The order of these members matters: they are destroyed from the last to the first. The view
    // goes before the command manager it was given a pointer to, and before the folder that holds
    // its open PDF.
    QTemporaryDir dir;
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> view;
    bool exposed = false;
};

// One settings object serves the whole test program. A test that changes a value has to put it
// back, or the views built by later tests start from the changed value.
ZoSettings *settings()
{
    return ZoApplication::instance()->settings();
}

} // namespace

// Each test builds its own view, mostly through DocumentFixture, so the tests share no document.
// What they do share is the application with its settings, the side-menu creator and the received
// list; cleanup() resets the last two, while settings are restored by the test that changed them.
class TstZoPDFDocumentView : public QObject
{
    Q_OBJECT

private:
    // As a member it lives as long as the test object, so the PDF engine is up before the first
    // test opens a document and stays up until after the last.
    ZoPdfTest::EngineScope engine;

private slots:
    // Qt Test runs this once before all tests, and a failure here keeps them from running. The
    // application must be initialized first, since settings() and the views depend on it.
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        QVERIFY(settings());
    }

    // Qt Test calls this after every test function and after every data row, also when a check
    // failed. Without it a test that installed spyPanel would leave its spies to tests that expect
    // the usual panels.
    void cleanup()
    {
        ZoPDFSideMenuFactory::setCreator({});
        received.clear();
    }

    // Checks the state of a fresh, unsplit view: one active pane, the registered commands, and the
    // tabs of both side menus with their order and enabled state.
    void construction()
    {
        DocumentFixture fixture;
        QVERIFY(fixture.exposed);
        QCOMPARE(fixture.panes().size(), 1);
        QCOMPARE(fixture.view->activeSingleView(), fixture.panes().first()->singleView());
        int documentCommands = 0;
        // Asks for every id in the document range, both ends included, and counts those that have
        // a command. Adding or removing a document command changes the total, so the expected
        // number must be changed with it.
        for (int id = ZoCommandIds::FirstDocumentId; id <= ZoCommandIds::LastDocumentId; ++id)
            documentCommands += fixture.view->commandManager()->findCommand(id) ? 1 : 0;
        QCOMPARE(documentCommands, 59);
        // Not every tool id has a command. These five must come back as null, which is why loops
        // over tool commands, such as the one in toolTabFollowsTheTool, have to test the pointer.
        for (int noTool : {1, 18, 19, 20, 30})
            QVERIFY(!fixture.view->commandManager()->findCommand(ZoCommandIds::activateTool(noTool)));
        QVERIFY(!fixture.enabled(ZoCommandIds::SaveSnapshotToFile));
        QVERIFY(fixture.checked(ZoCommandIds::SplitNone));
        // Side menus: the left one opens "pages", the right one "quick"; "props" disabled.
        QCOMPARE(fixture.view->leftSideMenu()->currentTab()->objectName(), QStringLiteral("pages"));
        QCOMPARE(fixture.view->rightSideMenu()->currentTab()->objectName(), QStringLiteral("quick"));
        QVERIFY(!fixture.view->rightSideMenu()->isTabEnabled(QStringLiteral("props")));
        QVERIFY(!fixture.view->rightSideMenu()->isTabEnabled(QStringLiteral("tool")));
        // The tabs in their order, the right menu mirrored.
        const auto names = [](const ZoSideMenu *p_menu) {
            QStringList result;
            for (const ZoSideMenuTab *tab : p_menu->tabs())
                result << tab->objectName();
            return result;
        };
        QCOMPARE(names(fixture.view->leftSideMenu()), QStringList({"pages", "bookmarks", "comments", "links"}));
        QCOMPARE(names(fixture.view->rightSideMenu()), QStringList({"quick", "tool", "props"}));
        QVERIFY(!fixture.view->leftSideMenu()->isMirrored() && fixture.view->rightSideMenu()->isMirrored());
    }

    // Each row gives the two saved settings and the tab expected to open. Names that the left menu
    // does not offer for this document, and the empty name, fall back to "pages". With the menu
    // folded no tab is open, whatever name was saved, so the expected name is empty.
    void leftMenuTabSetting_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opened");
        QTest::newRow("comments") << true << "comments" << "comments";
        QTest::newRow("acroform") << true << "acroform" << "pages";
        QTest::newRow("dsignatures") << true << "dsignatures" << "pages";
        QTest::newRow("empty") << true << "" << "pages";
        QTest::newRow("folded") << false << "links" << "";
    }

    void leftMenuTabSetting()
    {
        QFETCH(bool, shown);
        QFETCH(QString, name);
        QFETCH(QString, opened);
        // The settings must be written before the fixture is made, because the view picks its
        // opening tab while it is being built and shown.
        settings()->setValue(QStringLiteral("view/menu_visibility/left_side_menu"), shown);
        settings()->setValue(QStringLiteral("view/menu_visibility/left_side_menu_tab_name"), name);
        DocumentFixture fixture;
        // Restored before the comparison, not after it: a failed QCOMPARE returns at once and
        // would leave the changed values to the next tests.
        settings()->setValue(QStringLiteral("view/menu_visibility/left_side_menu"), true);
        settings()->setValue(QStringLiteral("view/menu_visibility/left_side_menu_tab_name"), QStringLiteral("pages"));
        // currentTab() may be null when the menu is folded. The empty string then stands for "no
        // tab", matching the empty entry in the data rows.
        ZoSideMenuTab *tab = fixture.view->leftSideMenu()->currentTab();
        QCOMPARE(tab ? tab->objectName() : QString(), opened);
    }

    // Unlike the left menu, the right one falls back to its default only for an empty name. A tab
    // that is disabled or does not belong to this menu opens nothing and leaves the menu folded.
    void rightMenuTabSetting_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opened");
        QTest::newRow("empty") << true << "" << "quick";
        QTest::newRow("disabled props") << true << "props" << "";
        QTest::newRow("unknown") << true << "pages" << "";
        // Opened, then disabled when the hand tool becomes active: the first enabled tab.
        QTest::newRow("tool") << true << "tool" << "quick";
        QTest::newRow("folded") << false << "quick" << "";
    }

    void rightMenuTabSetting()
    {
        QFETCH(bool, shown);
        QFETCH(QString, name);
        QFETCH(QString, opened);
        settings()->setValue(QStringLiteral("view/menu_visibility/right_side_menu"), shown);
        settings()->setValue(QStringLiteral("view/menu_visibility/right_side_menu_tab_name"), name);
        DocumentFixture fixture;
        settings()->setValue(QStringLiteral("view/menu_visibility/right_side_menu"), true);
        settings()->setValue(QStringLiteral("view/menu_visibility/right_side_menu_tab_name"), QStringLiteral("quick"));
        ZoSideMenuTab *tab = fixture.view->rightSideMenu()->currentTab();
        QCOMPARE(tab ? tab->objectName() : QString(), opened);
        // Open tab and folded state must agree: the menu is folded exactly when no tab is expected
        // to be open, whether the setting asked for that or the saved tab could not be opened.
        QCOMPARE(fixture.view->rightSideMenu()->isFolded(), opened.isEmpty());
    }

    // Follows one view through the modes 0 (one pane), 1 (side by side) and 2 (one above the
    // other). The second argument is the first pane's share of the space. The pane that a split
    // creates is put first and becomes active, and it is also the one that a later join keeps.
    void splitAndJoin()
    {
        DocumentFixture fixture;
        ZoPDFDocumentScrollView *first = fixture.panes().first();
        fixture.view->setSplitMode(1, 0.5);
        QCOMPARE(fixture.panes().size(), 2);
        // The new pane takes the first place and the old one moves to the end, so first() and
        // last() change their meaning with each split.
        ZoPDFDocumentScrollView *newer = fixture.panes().first();
        QVERIFY(newer != first);
        QCOMPARE(fixture.panes().last(), first);
        QCOMPARE(fixture.view->activeSingleView(), newer->singleView());
        QCOMPARE(fixture.view->splitter()->orientation(), Qt::Horizontal);
        const QList<int> sizes = fixture.view->splitter()->sizes();
        // Two equal halves need not be equal to the pixel, since the handle takes room and sizes
        // are rounded. The check allows the handle's width plus two pixels.
        QVERIFY(qAbs(sizes[0] - sizes[1]) <= fixture.view->splitter()->handleWidth() + 2);
        // While the view is split neither pane offers the handles that start a split; they come
        // back on the remaining pane after the join.
        QVERIFY(!newer->areSplitHandlesEnabled());
        QVERIFY(!first->areSplitHandlesEnabled());
        QVERIFY(fixture.checked(ZoCommandIds::SplitSideBySide));
        QVERIFY(!fixture.checked(ZoCommandIds::SplitNone));

        // From one split to the other: orientation only, same panes.
        fixture.view->setSplitMode(2, 0.5);
        QCOMPARE(fixture.view->splitter()->orientation(), Qt::Vertical);
        QCOMPARE(fixture.panes(), QList<ZoPDFDocumentScrollView *>({newer, first}));
        QVERIFY(fixture.checked(ZoCommandIds::SplitAboveEachOther));
        QVERIFY(!fixture.checked(ZoCommandIds::SplitSideBySide));

        // Focus makes a pane active.
        emit first->singleView()->sGotFocus();
        QCOMPARE(fixture.view->activeSingleView(), first->singleView());

        // Joining keeps the newer pane, whichever was active.
        QPointer<ZoPDFDocumentScrollView> older = first;
        // The older pane was made active just above, so this join shows that the choice of pane
        // does not depend on which one was active.
        fixture.view->setSplitMode(0, 0.5);
        QCOMPARE(fixture.panes(), QList<ZoPDFDocumentScrollView *>({newer}));
        QCOMPARE(fixture.view->activeSingleView(), newer->singleView());
        QVERIFY(newer->areSplitHandlesEnabled());
        // The guard turns null when the pane is deleted. The check polls while events are
        // processed, so the deletion need not have happened by the time setSplitMode returns.
        QTRY_VERIFY(!older);
        QVERIFY(fixture.checked(ZoCommandIds::SplitNone));

        // The same mode again only refreshes the checked states.
        fixture.view->commandManager()->setCommandChecked(ZoCommandIds::SplitNone, false);
        fixture.view->setSplitMode(0, 0.5);
        QCOMPARE(fixture.panes().size(), 1);
        QVERIFY(fixture.checked(ZoCommandIds::SplitNone));
    }

    // Splits through the command instead of calling setSplitMode, and checks that the rulers flag
    // belongs to the view: it reaches both existing panes and any pane made afterwards.
    void splitCommandAndRulers()
    {
        DocumentFixture fixture;
        QCOMPARE(fixture.view->commandManager()->executeCommand(ZoCommandIds::SplitAboveEachOther),
                 int(ZoCommand::ResultDone));
        QCOMPARE(fixture.view->splitMode(), 2);
        fixture.view->setRulersVisible(true);
        QVERIFY(fixture.panes().first()->areRulersVisible() && fixture.panes().last()->areRulersVisible());
        // Joining and splitting again is needed to get a pane that was created after the flag was
        // set. That pane is then the first in the list.
        fixture.view->setSplitMode(0, 0.5);
        fixture.view->setSplitMode(1, 0.5);
        // A pane made later gets the current rulers flag.
        QVERIFY(fixture.panes().first()->areRulersVisible());
    }

    // A pane squeezed to nothing ends the split. Here it is the older pane that gets size 0, and
    // the newer one stays.
    void paneDraggedToNothingJoins()
    {
        DocumentFixture fixture;
        fixture.view->setSplitMode(1, 0.5);
        ZoPDFDocumentScrollView *newer = fixture.panes().first();
        QSplitter *splitter = fixture.view->splitter();
        splitter->setSizes({splitter->width(), 0});
        // QSplitter sends splitterMoved when the user moves a handle, not for setSizes, so the
        // slot is called directly with the new position and the handle's index.
        fixture.view->onSplitterMoved(splitter->width(), 1);
        QCOMPARE(fixture.view->splitMode(), 0);
        QCOMPARE(fixture.panes(), QList<ZoPDFDocumentScrollView *>({newer}));
    }

    // The fraction says where along the pane the drag ends. Positions inside the pane split it
    // there; both edges, and anything beyond them once clamped, give mode 0, which means no split.
    void splitDrag_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("mode");
        QTest::newRow("side by side at a third") << true << 1.0 / 3.0 << 1;
        QTest::newRow("one above the other at half") << false << 0.5 << 2;
        QTest::newRow("at the left edge") << true << 0.0 << 0;
        QTest::newRow("at the right edge") << true << 1.0 << 0;
        QTest::newRow("beyond the bottom edge") << false << 1.5 << 0;
    }

    void splitDrag()
    {
        QFETCH(bool, horizontal);
        QFETCH(double, fraction);
        QFETCH(int, mode);
        DocumentFixture fixture;
        ZoPDFDocumentScrollView *pane = fixture.panes().first();
        ZoPDFDocumentSingleView *single = pane->singleView();
        // The drag starts in the middle of the page area, so the band is first expected at half
        // the width or height. The later check against a drag in the wrong direction relies on
        // this start.
        const QPoint start = pane->mapToGlobal(QPoint(single->width() / 2, single->height() / 2));
        QCursor::setPos(start);
        // The drag reads the real cursor position. Some platforms refuse to move the cursor, and
        // there the remaining checks would say nothing about the view.
        if (QCursor::pos() != start)
            QSKIP("The platform does not move the cursor");
        fixture.view->beginSplitDrag(horizontal);
        // The drag mode uses the same numbers as the split mode: 1 for side by side, 2 for one
        // above the other, and 0 while no drag is running.
        QCOMPARE(fixture.view->splitDragMode(), horizontal ? 1 : 2);
        QVERIFY(single->splitDropBand().shown);
        QCOMPARE(single->splitDropBand().vertical, horizontal);
        const int along = qRound((horizontal ? single->width() : single->height()) * fraction);
        const QPoint end = pane->mapToGlobal(horizontal ? QPoint(along, 10) : QPoint(10, along));
        QCursor::setPos(end);
        // An update for the other direction must be ignored. The cursor is already at its end
        // point here, yet the band has to stay in the middle until the matching update arrives.
        fixture.view->updateSplitDrag(!horizontal);
        QCOMPARE(single->splitDropBand().position, horizontal ? single->width() / 2 : single->height() / 2);
        fixture.view->updateSplitDrag(horizontal);
        // The band never leaves the pane. With a height of 400 and the fraction 1.5, along is 600
        // and the band stops at 400, which counts as the edge and so ends without a split.
        const int clamped = qBound(0, along, horizontal ? single->width() : single->height());
        QCOMPARE(single->splitDropBand().position, clamped);
        fixture.view->endSplitDrag(horizontal);
        QCOMPARE(fixture.view->splitDragMode(), 0);
        QVERIFY(!single->splitDropBand().shown);
        QCOMPARE(fixture.view->splitMode(), mode);
        // The drags that end at an edge leave a single pane, so there are no two sizes to compare.
        if (mode == 0)
            return;
        const QList<int> sizes = fixture.view->splitter()->sizes();
        // The handle's width is left out of the sum, so the share differs a little from the
        // fraction. For a drag to one third, results from about 0.303 to 0.363 pass.
        const double share = double(sizes[0]) / (sizes[0] + sizes[1]);
        QVERIFY2(qAbs(share - fraction) < 0.03, qPrintable(QString::number(share)));
        // No second drag while split.
        fixture.view->beginSplitDrag(horizontal);
        QCOMPARE(fixture.view->splitDragMode(), 0);
    }

    // Crosses five kinds of change with eight sources, forty rows in all. The rule behind the
    // expected lists is that a report goes to every receiver except the one it came from, in a
    // fixed order.
    void dispatch_data()
    {
        QTest::addColumn<int>("sourceKind");
        QTest::addColumn<int>("sourceId");
        QTest::addColumn<int>("changeKind");
        QTest::addColumn<QStringList>("receivers");
        QTest::addColumn<bool>("modified");
        // The full list in the order of dispatch: the pages, comments and links panels, then the
        // interaction manager, then the pop-ups. The bookmarks panel is not a receiver, so its own
        // reports go to this whole list.
        const QStringList all{"panel 6", "panel 2", "panel 3", "interaction", "popups"};
        const auto without = [&all](const QString &p_receiver) {
            QStringList list = all;
            list.removeAll(p_receiver);
            return list;
        };
        const int form = ZoPDFChangeReportSource::FormLayer;
        const int tool = ZoPDFChangeReportSource::Tool;
        const int panel = ZoPDFChangeReportSource::SideMenuPanel;
        const int manager = ZoPDFChangeReportSource::InteractionManager;
        const int popups = ZoPDFChangeReportSource::CommentPopupManager;
        for (int kind : {int(ZoPDFChangeReport::Created), int(ZoPDFChangeReport::Modified),
                         int(ZoPDFChangeReport::SelectionChanged), int(ZoPDFChangeReport::Deleted),
                         int(ZoPDFChangeReport::ReloadAll)}) {
            // A changed selection is passed on like the others but does not alter the document, so
            // it alone must leave the modified flag unset.
            const bool modifies = kind != ZoPDFChangeReport::SelectionChanged;
            const QByteArray k = QByteArray::number(kind);
            // The id -1 is used for sources that need no id of their own; tools and panels give
            // their tool id or panel kind.
            QTest::newRow("form layer, kind " + k) << form << -1 << kind << all << modifies;
            QTest::newRow("tool, kind " + k) << tool << 25 << kind << all << modifies;
            QTest::newRow("pages panel, kind " + k) << panel << int(ZoPDFSideMenu::Pages) << kind
                                                     << without("panel 6") << modifies;
            QTest::newRow("comments panel, kind " + k) << panel << int(ZoPDFSideMenu::Comments) << kind
                                                        << without("panel 2") << modifies;
            QTest::newRow("links panel, kind " + k) << panel << int(ZoPDFSideMenu::Links) << kind
                                                     << without("panel 3") << modifies;
            QTest::newRow("bookmarks panel, kind " + k) << panel << int(ZoPDFSideMenu::Bookmarks) << kind << all
                                                         << modifies;
            QTest::newRow("interaction manager, kind " + k) << manager << -1 << kind << without("interaction")
                                                             << modifies;
            QTest::newRow("pop-ups, kind " + k) << popups << -1 << kind << without("popups") << modifies;
        }
    }

    void dispatch()
    {
        QFETCH(int, sourceKind);
        QFETCH(int, sourceId);
        QFETCH(int, changeKind);
        QFETCH(QStringList, receivers);
        QFETCH(bool, modified);
        // Must come before the fixture, because the panels are made through the creator and those
        // already made would not be replaced.
        ZoPDFSideMenuFactory::setCreator(spyPanel);
        DocumentFixture fixture;
        // A panel that is not made yet is not told about reports. Without this wait the received
        // list would depend on how far the view had got.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.panelsMade(), 20000);
        fixture.view->setInteractionManager(new SpyInteraction);
        fixture.view->setCommentPopupManager(new SpyPopups);
        // The flag is cleared before the signal spy is attached, so the spy counts only
        // announcements caused by the dispatched report.
        fixture.view->document()->setModified(false);
        QSignalSpy modifiedSpy(fixture.view->document(), &ZoDocument::sModifiedChanged);
        received.clear();
        const ZoPDFChangeReport report(ZoPDFChangeReportSource(sourceKind, sourceId), changeKind, 0, {}, nullptr);
        fixture.view->dispatchChangeReport(report);
        QCOMPARE(received, receivers);
        QCOMPARE(fixture.view->document()->isModified(), modified);
        QCOMPARE(modifiedSpy.size(), modified ? 1 : 0);
        // A second creation leaves the flag set without announcing it again.
        fixture.view->dispatchChangeReport(report);
        QCOMPARE(modifiedSpy.size(), modified ? 1 : 0);
    }

    // The first page comes before the side-menu panels: until it is on the screen even the
    // open tabs wait; then every panel is made. Asked for, a panel is made at once, under its
    // tab; news for a panel not made yet is not kept for it, as it reads the document when
    // it is made.
    void panelsAreMadeAfterTheFirstPage()
    {
        ZoPDFSideMenuFactory::setCreator(spyPanel);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fixture.pdf"));
        QVERIFY(ZoTest::writeFile(path, markedPagesPdf(3)));
        ZoCommandManager root(nullptr);
        // The view is built by hand because DocumentFixture shows its view at once, and this test
        // needs the time before the first showing.
        ZoPDFDocumentView view(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
        const QList<ZoSideMenuTab *> tabs =
            view.leftSideMenu()->tabs() + view.rightSideMenu()->tabs();
        // builtContentWidget() returns only what exists already and so leaves the tab pending,
        // whereas contentWidget() makes the panel. Using the latter here would destroy the state
        // being checked.
        for (const ZoSideMenuTab *tab : tabs)
            QVERIFY2(tab->isContentPending() && !tab->builtContentWidget(), qPrintable(tab->objectName()));

        view.setInteractionManager(new SpyInteraction);
        view.setCommentPopupManager(new SpyPopups);
        received.clear();
        view.dispatchChangeReport(ZoPDFChangeReport(ZoPDFChangeReportSource(ZoPDFChangeReportSource::FormLayer, -1),
                                                    ZoPDFChangeReport::Modified, 0, {}, nullptr));
        // With no panel made, only the two managers hear of the change, and the report itself must
        // not cause a panel to be made.
        QCOMPARE(received, QStringList({"interaction", "popups"}));
        ZoSideMenuTab *links = view.leftSideMenu()->tab(QStringLiteral("links"));
        QVERIFY(links->isContentPending());

        // Asking for the content makes this one panel at once, although the view has not been
        // shown. The next report then reaches it and still none of the others.
        QWidget *linksPanel = links->contentWidget();
        QCOMPARE(qobject_cast<ZoPDFSideMenu *>(linksPanel)->kind(), int(ZoPDFSideMenu::Links));
        QCOMPARE(linksPanel->parentWidget(), links);
        received.clear();
        view.dispatchChangeReport(ZoPDFChangeReport(ZoPDFChangeReportSource(ZoPDFChangeReportSource::FormLayer, -1),
                                                    ZoPDFChangeReport::Modified, 0, {}, nullptr));
        QCOMPARE(received, QStringList({"panel 3", "interaction", "popups"}));

        view.resize(900, 600);
        view.setActive(true);
        view.show();
        ZoSideMenuTab *pages = view.leftSideMenu()->tab(QStringLiteral("pages"));
        QVERIFY(pages->isVisible());
        // Checked before events are processed again: the tab is already visible, but its panel
        // waits for the first page.
        QVERIFY(pages->isContentPending());
        QTRY_VERIFY_WITH_TIMEOUT(!pages->isContentPending(), 20000);
        QVERIFY(pages->builtContentWidget()->isVisible());
        for (const ZoSideMenuTab *tab : tabs)
            QTRY_VERIFY2(!tab->isContentPending(), qPrintable(tab->objectName()));
        // The panel made early on request is kept. A second one would lose whatever state the
        // first had and leave pointers to it dangling.
        QCOMPARE(links->contentWidget(), linksPanel);
        // The start tool has no panel: the tool tab stays off once its stack is made.
        QVERIFY(!view.rightSideMenu()->isTabEnabled(QStringLiteral("tool")));
        QCOMPARE(view.rightSideMenu()->currentTab(), view.rightSideMenu()->tab(QStringLiteral("quick")));
    }

    // A ReloadAll must make both panes of a split view and an attached magnifier lay out their
    // pages again, even though it comes from the pages panel and not from any of them.
    void reloadAllReachesEveryPaneAndTheMagnifier()
    {
        DocumentFixture fixture(5);
        fixture.view->setSplitMode(1, 0.5);
        ZoPDFDocumentMagnifyView magnifier(nullptr, fixture.view.get());
        magnifier.resize(200, 200);
        // QSignalSpy cannot be copied, so the list holds shared pointers to the spies.
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (ZoPDFDocumentScrollView *pane : fixture.panes()) {
            spies << std::make_shared<QSignalSpy>(pane->singleView(), &ZoPDFDocumentSingleViewBase::sViewChanged);
            QCoreApplication::processEvents();
        }
        spies << std::make_shared<QSignalSpy>(&magnifier, &ZoPDFDocumentSingleViewBase::sViewChanged);
        // Splitting and creating the magnifier cause view changes of their own. Those still
        // waiting are delivered here and then cleared, so what the spies hold afterwards comes
        // from the report.
        QCoreApplication::processEvents();
        for (const auto &spy : spies)
            spy->clear();
        const ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::SideMenuPanel,
                                                               ZoPDFSideMenu::Pages),
                                       ZoPDFChangeReport::ReloadAll, 0, {}, nullptr);
        fixture.view->dispatchChangeReport(report);
        for (const auto &spy : spies) {
            QTRY_VERIFY(!spy->isEmpty());
            bool relaidOut = false;
            // A view may send several changes with different causes. One of them with the
            // view-mode flag is enough, as that is the cause that stands for a new layout.
            for (const QList<QVariant> &call : *spy)
                relaidOut |= call[0].value<ZoPDFViewChangeCauses>().testFlag(ZoPDFViewChange::ViewModeChanged);
            QVERIFY(relaidOut);
        }
    }

    // The view and its magnifier know of each other and either may be destroyed first. Both orders
    // are tried here.
    void magnifierForgetsAClosedView()
    {
        // Held by pointer so that the view can be destroyed in the middle of the test while the
        // magnifier lives on.
        auto fixture = std::make_unique<DocumentFixture>();
        ZoPDFDocumentMagnifyView magnifier(nullptr, fixture->view.get());
        magnifier.resize(120, 120);
        magnifier.show();
        QVERIFY(QTest::qWaitForWindowExposed(&magnifier));
        magnifier.setCenter(QPointF(40, 40), 0, 0, 1);
        // Waits until the magnifier really has a renderer. Otherwise its absence after the view is
        // gone would prove nothing.
        QTRY_VERIFY(magnifier.renderer());
        fixture.reset();
        QVERIFY(!magnifier.documentView());
        QVERIFY(!magnifier.renderer());
        // Painting without a view shows the plain background.
        const QImage pixels = magnifier.grab().toImage();
        QCOMPARE(pixels.pixelColor(60, 60), QColor(Qt::gray));

        // And a magnifier that goes first is no longer told anything.
        DocumentFixture other;
        {
            ZoPDFDocumentMagnifyView shortLived(nullptr, other.view.get());
        }
        // No check follows: the report must simply not be sent to the destroyed magnifier, so
        // returning from the call is what is tested.
        other.view->dispatchChangeReport(ZoPDFChangeReport(
            ZoPDFChangeReportSource(ZoPDFChangeReportSource::FormLayer, -1), ZoPDFChangeReport::ReloadAll, 0, {},
            nullptr));
    }

    // Ties together three things that follow the active tool: the checked tool command, the tool
    // tab of the right menu and the panel inside that tab. Tool 5 has a panel, tool 0 has none.
    void toolTabFollowsTheTool()
    {
        ZoPDFSideMenuFactory::setCreator(spyPanel);
        DocumentFixture fixture;
        ZoPDFToolManager *tools = fixture.view->toolManager();
        QVERIFY(tools->addTool(new ZoPDFTool(0)));
        QVERIFY(tools->addTool(new ZoPDFTool(5)));
        ZoSideMenu *menu = fixture.view->rightSideMenu();

        // No active tool: no tool command checked.
        tools->setActiveTool(ZoPDFTool::NoTool);
        for (int id = ZoCommandIds::ActivateToolBase; id < ZoCommandIds::activateTool(43); ++id) {
            // Ids without a command are passed over, since findCommand returns null for them.
            if (ZoCommand *command = fixture.view->commandManager()->findCommand(id))
                QVERIFY(!command->isChecked());
        }

        // A tool command acts on its own checked state. Run while unchecked it means "switch this
        // tool off", which activates tool 0; run while checked it activates its tool. The caller
        // therefore has to set the state before executing it.
        QCOMPARE(fixture.view->commandManager()->executeCommand(ZoCommandIds::ToolMeasureAngles),
                 int(ZoCommand::ResultDone));
        QCOMPARE(tools->activeToolId(), 0); // unchecked command: the fallback tool
        fixture.view->commandManager()->findCommand(ZoCommandIds::ToolMeasureAngles)->setChecked(true);
        fixture.view->commandManager()->executeCommand(ZoCommandIds::ToolMeasureAngles);
        QCOMPARE(tools->activeToolId(), 5);
        QVERIFY(fixture.checked(ZoCommandIds::ToolMeasureAngles));
        QVERIFY(!fixture.checked(ZoCommandIds::ToolHand));
        QVERIFY(menu->isTabEnabled(QStringLiteral("tool")));
        QCOMPARE(menu->currentTab(), menu->tab(QStringLiteral("tool")));
        QCOMPARE(menu->tab(QStringLiteral("tool"))->title(), QStringLiteral("Measure"));
        // The tab's content is a stack, and the panel for the active tool is its current page. The
        // panel must also have been told which tool it now serves.
        auto *panel = qobject_cast<ZoPDFToolSideMenu *>(
            qobject_cast<QStackedWidget *>(menu->tab(QStringLiteral("tool"))->contentWidget())->currentWidget());
        QVERIFY(panel);
        QCOMPARE(panel->currentTool(), tools->tool(5));

        // Going back to a tool without a panel disables and unchecks the tab and clears its title,
        // so no trace of the earlier tool remains.
        tools->setActiveTool(0);
        QVERIFY(fixture.checked(ZoCommandIds::ToolHand));
        QVERIFY(!fixture.checked(ZoCommandIds::ToolMeasureAngles));
        QVERIFY(!menu->isTabEnabled(QStringLiteral("tool")));
        QVERIFY(!menu->isTabChecked(QStringLiteral("tool")));
        QVERIFY(menu->tab(QStringLiteral("tool"))->title().isEmpty());
    }

    // Showing properties binds them to the panel of the same kind, brings that panel to the front
    // of the stack and enables the tab. The flag decides whether the tab is opened as well.
    void propertiesTab()
    {
        ZoPDFSideMenuFactory::setCreator(spyPanel);
        DocumentFixture fixture;
        ZoSideMenu *menu = fixture.view->rightSideMenu();
        // Asking for the content makes the stack at once, so the test need not wait for the first
        // page. Page 0 is for bookmarks and page 1 for links.
        auto *stack = qobject_cast<QStackedWidget *>(menu->tab(QStringLiteral("props"))->contentWidget());
        QVERIFY(stack && stack->count() == 2);
        auto *bookmarkPanel = qobject_cast<ZoPDFPropertiesSideMenu *>(stack->widget(0));
        auto *linkPanel = qobject_cast<ZoPDFPropertiesSideMenu *>(stack->widget(1));

        // A local object whose address the panel keeps while it is bound. Both properties objects
        // in this test are unbound again before they go out of scope.
        ZoPDFProperties link(ZoPDFProperties::LinkKind);
        fixture.view->showPropertiesSideMenu(&link, true);
        QCOMPARE(linkPanel->boundProperties(), &link);
        QVERIFY(!bookmarkPanel->boundProperties());
        QCOMPARE(stack->currentWidget(), linkPanel);
        QVERIFY(menu->isTabEnabled(QStringLiteral("props")) && menu->isTabChecked(QStringLiteral("props")));
        QCOMPARE(menu->tab(QStringLiteral("props"))->title(), linkPanel->title());

        // Null means that nothing is selected: the panel is unbound and the tab is disabled and
        // closed, even though the flag asks to open it.
        fixture.view->showPropertiesSideMenu(nullptr, true);
        QVERIFY(!linkPanel->boundProperties());
        QVERIFY(menu->tab(QStringLiteral("props"))->title().isEmpty());
        QVERIFY(!menu->isTabEnabled(QStringLiteral("props")) && !menu->isTabChecked(QStringLiteral("props")));

        ZoPDFProperties bookmark(ZoPDFProperties::BookmarkKind);
        // With false the tab becomes available but stays closed, so a mere selection does not open
        // the side menu.
        fixture.view->showPropertiesSideMenu(&bookmark, false);
        QVERIFY(menu->isTabEnabled(QStringLiteral("props")) && !menu->isTabChecked(QStringLiteral("props")));
        fixture.view->clearPropertiesSideMenu();
        QVERIFY(!bookmarkPanel->boundProperties());
        QVERIFY(menu->tab(QStringLiteral("props"))->title().isEmpty());
    }

    // Follows formatting both ways: from the tool manager's formatting object into the custom data
    // of the commands when a tool becomes active, and back from edited custom data into that
    // object when a command is executed.
    void commentFormattingIsPublished()
    {
        DocumentFixture fixture;
        ZoPDFToolManager *tools = fixture.view->toolManager();
        QVERIFY(tools->addTool(new ZoPDFTool(0)));
        QVERIFY(tools->addTool(new ZoPDFTool(22)));
        QVERIFY(tools->addTool(new ZoPDFTool(25)));
        auto *formatting = new KeptFormatting;
        tools->setToolFormatting(ZoPDFToolManager::CommentFormattingKey, formatting);
        // All values are set before the tool is activated, because activation is the moment at
        // which this test expects them to be published to the commands.
        formatting->strokeTypes = 6;
        formatting->stroke = {ZoPDFColorTypeAutomatic, Qt::red};
        formatting->fillTypes = 5;
        formatting->width = 3.5;
        formatting->widthAvailable = true;
        formatting->eraser = 12.0;
        formatting->dashes = {5.0f, 3.0f};
        formatting->dashesAvailable = true;
        formatting->opacityAvailable = true;
        tools->setActiveTool(25);

        QCOMPARE(fixture.data(ZoCommandIds::CommentStrokeColor).value(QStringLiteral("color")).value<QColor>(),
                 QColor(Qt::red));
        // The type published here is the number of the automatic colour type set above, and the
        // possible types are passed on unchanged as 6.
        QCOMPARE(fixture.data(ZoCommandIds::CommentStrokeColor).value(QStringLiteral("color_type")).toInt(), 2);
        QCOMPARE(fixture.data(ZoCommandIds::CommentStrokeColor).value(QStringLiteral("color_possible_types")).toInt(),
                 6);
        QVERIFY(fixture.enabled(ZoCommandIds::CommentStrokeColor) && fixture.enabled(ZoCommandIds::CommentFillColor));
        QCOMPARE(fixture.data(ZoCommandIds::CommentStrokeWidth).value(QStringLiteral("stroke_width")).toDouble(), 3.5);
        QVERIFY(fixture.enabled(ZoCommandIds::CommentStrokeWidth));
        // Every length gets a separator in front of it, the first one included, so the lengths 5
        // and 3 become "|5|3".
        QCOMPARE(fixture.data(ZoCommandIds::CommentDashPattern).value(QStringLiteral("pattern")).toString(),
                 QStringLiteral("|5|3"));
        // Opacity needs the fill opacity to apply too.
        QVERIFY(!fixture.enabled(ZoCommandIds::CommentOpacity));
        QVERIFY(!fixture.enabled(ZoCommandIds::CommentLineStartStyle) && !fixture.enabled(ZoCommandIds::CommentIcon));

        // The eraser shows and sets its own width.
        tools->setActiveTool(22);
        QCOMPARE(fixture.data(ZoCommandIds::CommentStrokeWidth).value(QStringLiteral("stroke_width")).toDouble(), 12.0);
        QVERIFY(!fixture.enabled(ZoCommandIds::CommentStrokeWidth));
        // Puts the new value into the command's custom data and then executes it without
        // arguments. The command is disabled at this point, yet executeCommand still carries it
        // out. Only the eraser width may change; the stroke width must stay 3.5.
        fixture.view->commandManager()
            ->findCommand(ZoCommandIds::CommentStrokeWidth)
            ->setCustomDataValue(QStringLiteral("stroke_width"), 4.0);
        QCOMPARE(fixture.view->commandManager()->executeCommand(ZoCommandIds::CommentStrokeWidth),
                 int(ZoCommand::ResultDone));
        QCOMPARE(formatting->eraserWidth(), 4.0);
        QCOMPARE(formatting->strokeWidth(), 3.5);

        // A pattern picked in the ribbon comes back in the pattern text.
        tools->setActiveTool(25);
        // The text has blanks and an empty part on purpose. It is read as the lengths 3 and 2.5
        // and published again in the normal form "|3|2.500000", where whole numbers have no
        // decimals and others have six.
        fixture.view->commandManager()
            ->findCommand(ZoCommandIds::CommentDashPattern)
            ->setCustomDataValue(QStringLiteral("pattern"), QStringLiteral(" 3||2.5 "));
        QCOMPARE(fixture.view->commandManager()->executeCommand(ZoCommandIds::CommentDashPattern),
                 int(ZoCommand::ResultDone));
        QCOMPARE(formatting->dashPattern(), QVector<float>({3.0f, 2.5f}));
        QCOMPARE(fixture.data(ZoCommandIds::CommentDashPattern).value(QStringLiteral("pattern")).toString(),
                 QStringLiteral("|3|2.500000"));

        // A record of another command is refused.
        ZoCommentStrokeDashPatternCommand::Arguments wrong;
        QCOMPARE(fixture.view->commandManager()->executeCommand(ZoCommandIds::CommentStrokeWidth, &wrong),
                 int(ZoCommand::ResultWrongArguments));
    }

    // Parts are divided by "|", blanks around them are dropped and empty parts are skipped. One
    // part that is not a number makes the whole result empty: "3|a" does not yield 3. A comma is
    // neither a separator nor a decimal point, so "3,5" is refused too.
    void dashPatternText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<float>>("pattern");
        QTest::newRow("two lengths") << "3|2" << QVector<float>{3.0f, 2.0f};
        QTest::newRow("blanks and an empty part") << " 3||2 " << QVector<float>{3.0f, 2.0f};
        // This is the form in which the view itself publishes a pattern, so the parser must be
        // able to read it back.
        QTest::newRow("leading separator") << "|5|3|3|3" << QVector<float>{5.0f, 3.0f, 3.0f, 3.0f};
        QTest::newRow("not a number") << "3|a" << QVector<float>{};
        QTest::newRow("comma") << "3,5" << QVector<float>{};
        QTest::newRow("empty") << "" << QVector<float>{};
    }

    void dashPatternText()
    {
        QFETCH(QString, text);
        QFETCH(QVector<float>, pattern);
        QCOMPARE(ZoCommentStrokeDashPatternCommand::parsePattern(text), pattern);
    }

    // Without a form layer the highlight command is disabled and unchecked. With one, it takes its
    // state from the layer as soon as the view is shown in the main widget.
    void formLayerHooks()
    {
        {
            DocumentFixture withoutForm;
            QVERIFY(!withoutForm.enabled(ZoCommandIds::FormFieldsHighlight));
            QVERIFY(!withoutForm.checked(ZoCommandIds::FormFieldsHighlight));
        }
        auto *form = new FakeFormLayer;
        DocumentFixture fixture(2, form);
        // Building and showing the view is not enough to bind the form layer. That happens in
        // onShownInMainWidget, which the owner of the view has to call.
        QVERIFY(!form->boundTo);
        fixture.view->onShownInMainWidget();
        QCOMPARE(form->boundTo, fixture.view.get());
        QVERIFY(fixture.enabled(ZoCommandIds::FormFieldsHighlight));
        QVERIFY(fixture.checked(ZoCommandIds::FormFieldsHighlight));
        fixture.view->onAboutToClose();
        QCOMPARE(form->closesPrepared, 1);
    }

    // isVisible() is true only if all parent widgets are visible too, so the second half works
    // because the fixture has shown its view.
    void fullScreenHidesTheSideMenus()
    {
        DocumentFixture fixture;
        fixture.view->setFullScreenMode(true);
        QVERIFY(!fixture.view->leftSideMenu()->isVisible() && !fixture.view->rightSideMenu()->isVisible());
        fixture.view->setFullScreenMode(false);
        QVERIFY(fixture.view->leftSideMenu()->isVisible() && fixture.view->rightSideMenu()->isVisible());
    }

    // Anchors run down the columns: 0 to 2 on the left, 3 to 5 in the centre, 6 to 8 on the right,
    // each from top to bottom. The panel is 350 by 250 with a margin of 10, so in a parent of 1000
    // by 700 the right column starts at 1000 - 350 - 10 = 640 and the bottom row at 700 - 250 - 10
    // = 440.
    void overlayAnchors_data()
    {
        QTest::addColumn<QSize>("parent");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<QRect>("geometry");
        const QSize view(1000, 700);
        QTest::newRow("top left") << view << 0 << QRect(10, 10, 350, 250);
        QTest::newRow("middle left") << view << 1 << QRect(10, 225, 350, 250);
        QTest::newRow("bottom left") << view << 2 << QRect(10, 440, 350, 250);
        QTest::newRow("top centre") << view << 3 << QRect(325, 10, 350, 250);
        QTest::newRow("centre") << view << 4 << QRect(325, 225, 350, 250);
        QTest::newRow("bottom centre") << view << 5 << QRect(325, 440, 350, 250);
        QTest::newRow("top right") << view << 6 << QRect(640, 10, 350, 250);
        QTest::newRow("middle right") << view << 7 << QRect(640, 225, 350, 250);
        QTest::newRow("bottom right") << view << 8 << QRect(640, 440, 350, 250);
        // A parent smaller than the panel gives negative positions, which are not clamped. Here
        // (301 - 350) / 2 is -24, as integer division drops the fraction towards zero, and (200 -
        // 250) / 2 is -25.
        QTest::newRow("small parent, centre") << QSize(301, 200) << 4 << QRect(-24, -25, 350, 250);
        QTest::newRow("small parent, bottom right") << QSize(300, 200) << 8 << QRect(-60, -60, 350, 250);
        // An unknown anchor gives an empty rectangle instead of falling back to some corner.
        QTest::newRow("no such anchor") << view << 9 << QRect();
    }

    void overlayAnchors()
    {
        QFETCH(QSize, parent);
        QFETCH(int, anchor);
        QFETCH(QRect, geometry);
        QWidget host;
        host.resize(parent);
        auto *panel = new ZoPDFDocumentViewOverlayMessageWidget(&host, QStringLiteral("T"), QStringLiteral("x"), 0,
                                                                QString(), QSize(350, 250), anchor, 10);
        // The host is never shown, so the position is asked for directly instead of waiting for a
        // resize. The panel is a child of the host and is deleted with it.
        panel->updatePosition();
        QCOMPARE(panel->geometry(), geometry);
    }

    void overlayFollowsTheViewsSize()
    {
        DocumentFixture fixture;
        ZoPDFDocumentViewOverlayMessageWidget *panel =
            fixture.view->showOverlayMessage(QStringLiteral("Title"), QStringLiteral("<b>Text</b>"), 1, QString());
        QVERIFY(panel && panel->isVisible());
        // Anchor 1 of showOverlayMessage is not spelled out as a corner here: the expected place
        // is the bottom left, with 260 made up of the height 250 and the margin 10. At a view
        // height of 500 this gives the 240 checked below.
        QCOMPARE(panel->geometry(), QRect(10, fixture.view->height() - 260, 350, 250));
        QCOMPARE(panel->textLabel()->text(), QStringLiteral("<b>Text</b>"));
        // Plain text keeps the tags as typed, so a message that contains markup is shown literally
        // and not interpreted.
        QCOMPARE(panel->textLabel()->textFormat(), Qt::PlainText);
        // The message was given an empty settings key, so there is nowhere to store the choice and
        // the check box is not offered.
        QVERIFY(panel->doNotShowAgainCheckBox()->isHidden());
        fixture.view->resize(800, 500);
        QCOMPARE(panel->geometry(), QRect(10, 240, 350, 250));
        QPointer<ZoPDFDocumentViewOverlayMessageWidget> guard = panel;
        panel->closeButton()->click();
        QTRY_VERIFY(!guard);
    }

    // The key names a setting that says whether the message may be shown. Closing the panel with
    // the box checked stores false, and from then on showing a message under that key returns
    // null.
    void doNotShowAgain()
    {
        const QString key = QStringLiteral("msg_overlay/doc_view_msg/xfa_only_visualize/show");
        settings()->setValue(key, true);
        DocumentFixture fixture;
        ZoPDFDocumentViewOverlayMessageWidget *panel =
            fixture.view->showOverlayMessage(QStringLiteral("XFA"), QStringLiteral("text"), 1, key);
        QVERIFY(panel);
        QVERIFY(panel->doNotShowAgainCheckBox()->isVisible());
        QVERIFY(!panel->doNotShowAgainCheckBox()->isChecked());
        // Closed unchecked: stays shown.
        panel->closeButton()->click();
        QCOMPARE(settings()->value(key).toBool(), true);
        panel = fixture.view->showOverlayMessage(QStringLiteral("XFA"), QStringLiteral("text"), 1, key);
        QVERIFY(panel);
        panel->doNotShowAgainCheckBox()->setChecked(true);
        panel->closeButton()->click();
        QCOMPARE(settings()->value(key).toBool(), false);
        QVERIFY(!fixture.view->showOverlayMessage(QStringLiteral("XFA"), QStringLiteral("text"), 1, key));
        // A prepared panel under the same key is deleted, not shown.
        QPointer<ZoPDFDocumentViewOverlayMessageWidget> prepared = new ZoPDFDocumentViewOverlayMessageWidget(
            nullptr, QStringLiteral("P"), QStringLiteral("p"), 0, key, QSize(100, 80), 3, 10);
        QVERIFY(prepared->doNotShowAgainCheckBox()->isChecked());
        QVERIFY(!fixture.view->showPreparedOverlayMessage(prepared));
        QVERIFY(!prepared);
        // Survives the store: the settings file holds the choice.
        QVERIFY(settings()->save());
        // A second settings object reads the file afresh. Asking the first one again would only
        // show what it holds in memory.
        ZoSettings reread(ZoApplication::instance()->applicationDataFolder() + QStringLiteral("/settings.json"));
        QVERIFY(reread.load());
        QCOMPARE(reread.value(key).toBool(), false);
        settings()->setValue(key, true);
    }

    void snapshotPanel()
    {
        DocumentFixture fixture;
        auto *panel = new ZoPDFSnapshotDocumentViewOverlayMessageWidget(nullptr);
        QVERIFY(panel->doNotShowAgainCheckBox()->isHidden());
        QVERIFY(fixture.view->showPreparedOverlayMessage(panel));
        QCOMPARE(panel->parentWidget(), fixture.view.get());
        // Anchored at the top centre with a margin of 10. For a view 900 wide, x is (900 - 350) /
        // 2 = 275.
        QCOMPARE(panel->geometry(), QRect((fixture.view->width() - 350) / 2, 10, 350, 120));
        // Saving to a file fails while there is no snapshot: the panel stays.
        QPointer<ZoPDFSnapshotDocumentViewOverlayMessageWidget> guard = panel;
        // A button closes the panel only if its command succeeded. Saving to a file cannot succeed
        // here, so the user keeps the panel and can still choose the clipboard, which does close
        // it.
        panel->saveToFileButton()->click();
        QCoreApplication::processEvents();
        QVERIFY(guard && guard->isVisible());
        panel->saveToClipboardButton()->click();
        QTRY_VERIFY(!guard);
    }

    // Collects the reported features into one notice, listed by id and each id once, and checks
    // how the "do not show again" choice holds back later reports.
    void unsupportedFeatureNotice()
    {
        const QString key = QStringLiteral("msg_overlay/unsupported_feature_reporting/show");
        settings()->setValue(key, true);
        QWidget host;
        host.resize(800, 600);
        host.show();
        // Lives on the stack although it has a parent, so it must be declared after the host. It
        // is then destroyed first and takes itself out of the host's children, which the host
        // would otherwise delete.
        ZoPDFUnsupportedFeatureNotificationWidget notice(&host);
        QVERIFY(notice.isHidden());
        notice.onUnsupportedFeatueReported(7, QStringLiteral("Seventh"), true);
        notice.onUnsupportedFeatueReported(2, QStringLiteral("Second, first word"), true);
        notice.onUnsupportedFeatueReported(2, QStringLiteral("Second"), true);
        notice.onUnsupportedFeatueReported(99, QStringLiteral("Unknown"), false);
        QVERIFY(notice.isVisible());
        // The second report for id 2 replaces the first text, id 2 is listed before id 7 although
        // it came later, and the unknown feature 99 is left out.
        QCOMPARE(notice.featuresLabel()->text(), QStringLiteral("Second\nSeventh\n"));
        QCOMPARE(notice.geometry(), QRect(10, 600 - 250 - 10, 350, 250));
        // Reported from another thread, the report arrives on this one.
        std::thread([] { ZoPDFLibrary::instance()->reportUnsupportedFeature(1); }).join();
        bool known = false;
        const QString first = ZoPDFLibrary::unsupportedFeatureText(1, &known);
        if (known)
            QTRY_VERIFY(notice.featuresLabel()->text().startsWith(first + QLatin1Char('\n')));

        notice.doNotShowAgainCheckBox()->setChecked(true);
        notice.closeButton()->click();
        QVERIFY(notice.isHidden());
        QCOMPARE(settings()->value(key).toBool(), false);
        // The setting is read at each report, not once at the start: this one is ignored, and the
        // same report shows the notice again as soon as the setting is true.
        notice.onUnsupportedFeatueReported(3, QStringLiteral("Third"), true);
        QVERIFY(notice.isHidden());
        settings()->setValue(key, true);
        notice.onUnsupportedFeatueReported(3, QStringLiteral("Third"), true);
        // Only the third feature is listed, so closing the notice has dropped the earlier ones,
        // and the report ignored in between was not kept either.
        QCOMPARE(notice.featuresLabel()->text(), QStringLiteral("Third\n"));
        QVERIFY(!notice.doNotShowAgainCheckBox()->isChecked());
        notice.closeButton()->click();
        QCOMPARE(settings()->value(key).toBool(), true);
    }

    // Opening a document of twelve pages must not load them all. loadAllPages() has finished its
    // work when it returns, since the check follows without any events being processed.
    void loadAllPages()
    {
        DocumentFixture fixture(12);
        QVERIFY(!fixture.view->pdfDocument()->allPagesLoaded());
        fixture.view->loadAllPages();
        QVERIFY(fixture.view->pdfDocument()->allPagesLoaded());
    }
};

// The test class with its Q_OBJECT macro is declared in a source file and not in a header, so the
// generated moc code has to be included at the end, after the class is complete.
ZO_TEST_MAIN(TstZoPDFDocumentView)

#include "tst_zopdfdocumentview.moc"
