// Document tabs and groups without a screen: which tab becomes active when one closes,
// refused and stopped closes, the header's rule, the stack following the tabs, swaps,
// transfer requests and their refusals, the tabs list and the context menu, modified
// marks, long names and tool tips, finding a view by its file, and focus tracking.
#include "app/commands/zocommandmanager.h"
#include "app/zoapplication.h"
#include "pdf/zopdfdocument.h"
#include "tests/app/zotestcommands.h"
#include "tests/mainwindow/doctabhelpers.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"
#include "view/zopdfdocumentview.h"
#include "widgets/misc/zoautotextshorteninglabel.h"
#include "widgets/misc/zomenu.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace ZoDocTabTest;

namespace {

// A group with plain views named by the list, the last one added active.
struct Group
{
    // The last tab ends up active because each added view takes over the activation. The views are
    // built with the address of root even when another manager is passed, so root has to outlive
    // them.
    explicit Group(const QStringList &p_names, ZoCommandManager *p_manager = nullptr)
        : root(nullptr), view(nullptr, p_manager ? p_manager : &root)
    {
        for (const QString &name : p_names) {
            auto *plain = new PlainDocumentView(name, &root);
            // Held through QPointer, so an entry turns null when its view is deleted instead of
            // dangling. The list itself does not shrink when a tab closes.
            views.append(plain);
            view.addDocumentView(plain);
        }
    }

    // Also finds a view whose tab has closed but whose deletion is still pending, which the
    // closing tests rely on. Returns null for an unknown name or a view already deleted.
    PlainDocumentView *named(const QString &p_name) const
    {
        for (PlainDocumentView *plain : views) {
            if (plain && plain->name == p_name)
                return plain;
        }
        return nullptr;
    }

    // Compares the text without the modified mark, so "D" still finds its tab while that shows
    // "D*". Returns null when no tab has the name, and some data rows use this to pass a null tab.
    ZoDocumentTabButton *tab(const QString &p_name) const
    {
        for (ZoDocumentTabButton *button : view.tabBar()->tabs()) {
            if (button->text(false) == p_name)
                return button;
        }
        return nullptr;
    }

    ZoDocumentTabBar *bar() const { return view.tabBar(); }

    // Declared before view, because view's initialiser takes its address. Members are destroyed in
    // reverse order, so root also outlives view.
    ZoCommandManager root;
    ZoDocumentGroupView view;
    QList<QPointer<PlainDocumentView>> views;
};

// Returns the raw action texts in menu order, so an escaped ampersand comes back as "&&". Check
// states are appended to p_checks without clearing it, so callers pass an empty list.
QStringList menuTexts(const QMenu *p_menu, QList<bool> *p_checks = nullptr)
{
    QStringList texts;
    for (QAction *action : p_menu->actions()) {
        texts.append(action->text());
        if (p_checks)
            p_checks->append(action->isChecked());
    }
    return texts;
}

} // namespace

// QtTest runs the private slots in order of declaration. A slot ending in _data fills the table
// for the test of the same name, which then runs once per row with a fresh Group.
class TstZoDocumentTabs : public QObject
{
    Q_OBJECT

private:
    // A member rather than a local, so the engine spans all the tests. A failed start is reported
    // in initTestCase, and QtTest then skips the test functions.
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        // QSignalSpy keeps signal arguments as QVariant by their metatype. Both pointer types are
        // registered before the first spy exists, so that value<>() can read them back later.
        qRegisterMetaType<ZoDocumentView *>();
        qRegisterMetaType<ZoDocumentGroupView *>();
    }

    void closingActivatesTheRightNeighbour_data()
    {
        // The rows start from tabs A to D. The tab to the right of the closed one becomes active,
        // or the one to its left when the last tab closes.
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("closed");
        QTest::addColumn<QString>("expectedActive");
        QTest::newRow("active in the middle") << "B" << "B" << "C";
        QTest::newRow("active and last") << "D" << "D" << "C";
        QTest::newRow("active and first") << "A" << "A" << "B";
        // Closing an inactive tab moves the activation too: with A active, closing C makes D
        // active and does not leave A active.
        QTest::newRow("inactive, another active before it") << "A" << "C" << "D";
        QTest::newRow("inactive, its neighbour active") << "A" << "B" << "C";
        // D has no right neighbour, so C takes over although A was active and is still open.
        QTest::newRow("inactive and last") << "A" << "D" << "C";
        QTest::newRow("inactive and first") << "C" << "A" << "B";
    }

    void closingActivatesTheRightNeighbour()
    {
        QFETCH(QString, active);
        QFETCH(QString, closed);
        QFETCH(QString, expectedActive);
        Group group({"A", "B", "C", "D"});
        // D is active after the construction, being added last. The check that follows confirms
        // the starting point before the close is judged.
        group.bar()->activateTab(group.tab(active));
        QCOMPARE(activeName(group.bar()), active);

        // The spies are made after the setup, so adding four tabs and activating one leave nothing
        // in them.
        QSignalSpy counts(&group.view, &ZoDocumentGroupView::sCountDocumentGroupViewTabsChanged);
        QSignalSpy activations(&group.view, &ZoDocumentGroupView::sActiveDocumentGroupViewTabChanged);
        QSignalSpy closes(&group.view, &ZoDocumentGroupView::sDocumentGroupViewTabClosed);
        // The second argument asks for the view to be deleted as well.
        QVERIFY(group.bar()->closeTab(group.tab(closed), true));

        QStringList remaining = {"A", "B", "C", "D"};
        remaining.removeOne(closed);
        QCOMPARE(tabNames(group.bar()), remaining);
        QCOMPARE(activeName(group.bar()), expectedActive);
        QCOMPARE(viewName(group.view.currentDocumentView()), expectedActive);
        QCOMPARE(counts.size(), 1);
        // Argument 0 is the group, 1 the count before and 2 the count after: one close takes 4 to
        // 3 in a single signal.
        QCOMPARE(counts[0][1].toInt(), 4);
        QCOMPARE(counts[0][2].toInt(), 3);
        QCOMPARE(closes.size(), 1);
        // The closed view can still be read from the recorded signal because its deletion is
        // deferred. No events have been processed since the close.
        QCOMPARE(viewName(closes[0][1].value<ZoDocumentView *>()), closed);
        // One activation when the active tab changed, from the tab active before.
        if (expectedActive == active) {
            QCOMPARE(activations.size(), 0);
        } else {
            QCOMPARE(activations.size(), 1);
            // In the row "inactive, another active before it" the signal goes from A to D, and the
            // closed C appears in neither argument.
            QCOMPARE(viewName(activations[0][1].value<ZoDocumentView *>()), active);
            QCOMPARE(viewName(activations[0][2].value<ZoDocumentView *>()), expectedActive);
        }
        // The tabs list follows: one entry per tab, the active one checked.
        QList<bool> checks;
        // The entries must also be in tab order, since whole lists are compared.
        QCOMPARE(menuTexts(group.bar()->tabsListMenu(), &checks), remaining);
        QCOMPARE(checks.count(true), 1);
        QCOMPARE(checks.indexOf(true), remaining.indexOf(expectedActive));
        // The closed view left the stack and is deleted once control returns to the loop.
        QPointer<PlainDocumentView> view = group.named(closed);
        // Checked before any event is processed: the view is alive but already has no parent. The
        // QTRY that follows runs the event loop, and the deletion happens there.
        QVERIFY(view && !view->parent());
        QTRY_VERIFY(!view);
        QCOMPARE(group.view.documentViews().size(), 3);
    }

    void closingTheOnlyTab_data()
    {
        QTest::addColumn<bool>("deleteView");
        QTest::newRow("deleted") << true;
        QTest::newRow("kept for another group") << false;
    }

    void closingTheOnlyTab()
    {
        QFETCH(bool, deleteView);
        Group group({"A"});
        QPointer<PlainDocumentView> view = group.named("A");
        // One list collects three different signals, so their order relative to each other is
        // tested. Separate spies would only show that each one was sent.
        QStringList order;
        connect(group.bar(), &ZoDocumentTabBar::sTabClosed, this,
                [&](ZoDocumentView *p_view, bool p_delete) {
                    // The bool is formatted as 1 or 0, the same way as in the expected text below,
                    // so the deleting row gives "closed A 1".
                    order << QStringLiteral("closed %1 %2").arg(viewName(p_view)).arg(p_delete);
                });
        connect(group.bar(), &ZoDocumentTabBar::sCountTabsChanged, this,
                [&](int p_from, int p_to) { order << QStringLiteral("count %1 %2").arg(p_from).arg(p_to); });
        // Sampled inside the activation slot, because the state at the moment of the signal is
        // what counts. Listeners must not be able to reach the closing tab through activeTab().
        bool closedTabStillActive = false;
        connect(group.bar(), &ZoDocumentTabBar::sActiveTabChanged, this,
                [&](ZoDocumentView *p_old, ZoDocumentView *p_new) {
                    order << QStringLiteral("active %1 %2").arg(viewName(p_old), viewName(p_new));
                    closedTabStillActive = group.bar()->activeTab() != nullptr;
                });
        group.view.closeTabs(ZoDocumentTabBar::CloseActive, deleteView);
        // Until it is deleted the closed button is still a child of the bar: not its active tab.
        QVERIFY(!closedTabStillActive);

        // Listeners hear of the close first, then the new count, then the activation. With no tab
        // left the new active view is null, which viewName writes as "(none)".
        QCOMPARE(order, QStringList({QStringLiteral("closed A %1").arg(deleteView), "count 1 0", "active A (none)"}));
        QCOMPARE(group.view.tabCount(), 0);
        QVERIFY(!group.bar()->activeTab());
        QVERIFY(!group.view.currentDocumentView());
        QVERIFY(group.bar()->tabsListMenu()->actions().isEmpty());
        // The group is never shown here, so isVisible() would be false in any case. isHidden()
        // tells whether the header itself was hidden.
        QVERIFY(group.view.header()->isHidden());
        // Delivers pending deleteLater() calls at once, without an event loop. It runs in both
        // rows, so the kept view also proves that no deletion was queued for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (deleteView) {
            QVERIFY(!view);
        } else {
            // Alive, without parent, ready for the other group.
            QVERIFY(view && !view->parent());
            // The view was built with the first group's root. This inner scope ends other before
            // that root is destroyed.
            Group other({"X"});
            QVERIFY(other.view.addDocumentView(view));
            QCOMPARE(tabNames(other.bar()), QStringList({"X", "A"}));
            // A view moved in becomes the active one, just like a new view.
            QCOMPARE(viewName(other.view.currentDocumentView()), QStringLiteral("A"));
            QCOMPARE(view->parentWidget(), other.view.stack());
        }
    }

    void refusedAndStoppedCloses_data()
    {
        // Handed to closeTabs as a plain number: 0 closes the active tab, 1 all tabs and 2 all but
        // the active one. The rows depend on these values of the enumeration.
        QTest::addColumn<int>("kind");
        // The answer is changed for this one view. refuseThis keeps its tab, and stopSeries ends
        // the series after it; the two work independently.
        QTest::addColumn<QString>("refusedAt");
        QTest::addColumn<bool>("refuseThis");
        QTest::addColumn<bool>("stopSeries");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QStringList>("asked");
        // The tabs are asked from the last to the first. Refusing C keeps that tab alone, and the
        // series goes on to B and A.
        QTest::newRow("all, one refused")
            << 1 << "C" << true << false << QStringList({"C"}) << QStringList({"D", "C", "B", "A"});
        // D is already closed when C refuses and stops the series. B and A are never asked, so A,
        // B and C remain.
        QTest::newRow("all, cancelled at C")
            << 1 << "C" << true << true << QStringList({"A", "B", "C"}) << QStringList({"D", "C"});
        // Stopping does not save the tab being asked: C still closes, and the stop takes effect
        // before B.
        QTest::newRow("all, C closes but the series stops")
            << 1 << "C" << false << true << QStringList({"A", "B"}) << QStringList({"D", "C"});
        // The active tab C is skipped without a question, so the order asked is D, B, A.
        QTest::newRow("others, B refused")
            << 2 << "B" << true << false << QStringList({"B", "C"}) << QStringList({"D", "B", "A"});
        QTest::newRow("active, refused")
            << 0 << "C" << true << false << QStringList({"A", "B", "C", "D"}) << QStringList({"C"});
    }

    void refusedAndStoppedCloses()
    {
        QFETCH(int, kind);
        QFETCH(QString, refusedAt);
        QFETCH(bool, refuseThis);
        QFETCH(bool, stopSeries);
        QFETCH(QStringList, remaining);
        QFETCH(QStringList, asked);
        Group group({"A", "B", "C", "D"});
        group.bar()->activateTab(group.tab("C"));
        QStringList questions;
        // The last two arguments are references through which the listener answers. This works
        // because the connection is direct: the slot has run by the time the emitting code looks
        // at them.
        connect(&group.view, &ZoDocumentGroupView::sDocumentGroupViewPreTabClose, this,
                [&](ZoDocumentGroupView *p_group, ZoDocumentView *p_view, bool p_deleted, bool &p_canClose,
                    bool &p_goOn) {
                    QCOMPARE(p_group, &group.view);
                    QVERIFY(p_deleted);
                    // Both answers start as true, so a close goes ahead unless a listener objects.
                    // A failing check in here leaves only the lambda, but the test is still marked
                    // as failed.
                    QVERIFY(p_canClose && p_goOn);
                    questions << viewName(p_view);
                    if (viewName(p_view) == refusedAt) {
                        p_canClose = !refuseThis;
                        p_goOn = !stopSeries;
                    }
                });
        group.view.closeTabs(kind, true);
        QCOMPARE(questions, asked);
        QCOMPARE(tabNames(group.bar()), remaining);
        // Views and tabs must agree at once, without waiting for the deferred deletion of the
        // closed views.
        QCOMPARE(group.view.documentViews().size(), remaining.size());
        // Whatever stayed, one of it is active and shown.
        QVERIFY(remaining.contains(activeName(group.bar())));
        QCOMPARE(viewName(group.view.currentDocumentView()), activeName(group.bar()));
    }

    // One row per position, so the kept tab is in turn the first, a middle one and the last.
    void closingTheOthersKeepsTheActiveTab_data()
    {
        QTest::addColumn<QString>("active");
        for (const char *name : {"A", "B", "C", "D"})
            QTest::newRow(name) << QString(name);
    }

    void closingTheOthersKeepsTheActiveTab()
    {
        QFETCH(QString, active);
        Group group({"A", "B", "C", "D"});
        group.bar()->activateTab(group.tab(active));
        // Closing one inactive tab hands the activation to a neighbour. Closing the others must
        // still end with the kept tab active, whichever side the closed ones were on.
        group.view.closeTabs(ZoDocumentTabBar::CloseOthers, true);
        QCOMPARE(tabNames(group.bar()), QStringList({active}));
        QCOMPARE(activeName(group.bar()), active);
        QCOMPARE(viewName(group.view.currentDocumentView()), active);
    }

    // The group is not shown here, so the checks use isHidden(), which does not depend on the
    // window being on screen.
    void closeButtonOnTheActiveTabOnly()
    {
        Group group({"A", "B", "C"});
        for (ZoDocumentTabButton *button : group.bar()->tabs())
            QCOMPARE(!button->closeButton()->isHidden(), button->isActive());
        // C was active as the last one added. Activating A must move the close button from C to A.
        group.bar()->activateTab(group.tab("A"));
        QVERIFY(!group.tab("A")->closeButton()->isHidden());
        QVERIFY(group.tab("C")->closeButton()->isHidden());
        // The property is read by name, and a missing one would convert to false. So the check for
        // true on A also proves that the property exists.
        QCOMPARE(group.tab("A")->property("active").toBool(), true);
        QCOMPARE(group.tab("C")->property("active").toBool(), false);
        // Its click closes the tab and deletes the view.
        QPointer<PlainDocumentView> view = group.named("A");
        // A is the first tab, so its right neighbour B becomes active.
        group.tab("A")->closeButton()->click();
        QCOMPARE(tabNames(group.bar()), QStringList({"B", "C"}));
        QCOMPARE(activeName(group.bar()), QStringLiteral("B"));
        QTRY_VERIFY(!view);
    }

    void headerVisibility_data()
    {
        // The rows follow one rule: the header shows outside full screen when there are at least
        // two tabs or it is set to be always visible. Full screen wins over both.
        QTest::addColumn<int>("tabs");
        QTest::addColumn<bool>("alwaysVisible");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no tab") << 0 << false << false << false;
        QTest::newRow("one tab") << 1 << false << false << false;
        QTest::newRow("two tabs") << 2 << false << false << true;
        QTest::newRow("three tabs") << 3 << false << false << true;
        QTest::newRow("one tab, always visible") << 1 << true << false << true;
        QTest::newRow("no tab, always visible") << 0 << true << false << true;
        QTest::newRow("two tabs, full screen") << 2 << false << true << false;
        QTest::newRow("one tab, always visible, full screen") << 1 << true << true << false;
    }

    void headerVisibility()
    {
        QFETCH(int, tabs);
        QFETCH(bool, alwaysVisible);
        QFETCH(bool, fullScreen);
        QFETCH(bool, shown);
        // Builds one-letter names from A on: 3 gives A, B and C, and 0 gives an empty group.
        QStringList names;
        for (int index = 0; index < tabs; ++index)
            names << QString(QChar('A' + index));
        Group group(names);
        group.view.setHeaderAlwaysVisible(alwaysVisible);
        // Called for false as well, and each view is then expected to have recorded one call with
        // false. The group therefore must not skip a value that changes nothing.
        group.view.setFullScreenMode(fullScreen);
        group.view.resize(600, 400);
        group.view.show();
        // isVisible() is true only when all the parents are shown too, so the window has to be up
        // before the checks.
        QVERIFY(QTest::qWaitForWindowExposed(&group.view));
        QCOMPARE(group.view.header()->isVisible(), shown);
        // The bar and both buttons live in the header: hidden with it.
        QCOMPARE(group.bar()->isVisible(), shown);
        QCOMPARE(group.view.splitButton()->isVisible(), shown);
        // Full screen reaches every view; leaving it again restores the rule.
        for (PlainDocumentView *view : group.views)
            QCOMPARE(view->fullScreenCalls, QList<bool>({fullScreen}));
        // This leaves the first two parts of the rule. A single tab hides the header again unless
        // it is always visible.
        group.view.setFullScreenMode(false);
        QCOMPARE(group.view.header()->isVisible(), alwaysVisible || tabs >= 2);
    }

    void headerFollowsTheTabCount()
    {
        // Uses no Group, since the header is followed from an empty group that is already on
        // screen.
        ZoCommandManager root(nullptr);
        ZoDocumentGroupView group(nullptr, &root);
        group.resize(600, 400);
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        QSignalSpy counts(&group, &ZoDocumentGroupView::sCountDocumentGroupViewTabsChanged);
        // A null view is refused with false and must not report a change of count.
        QVERIFY(!group.addDocumentView(nullptr));
        QVERIFY(counts.isEmpty());
        auto *first = new PlainDocumentView("A", &root);
        // Set to active beforehand, so that the check after joining shows a reset and not just the
        // default state.
        first->setActive(true);
        QVERIFY(group.addDocumentView(first));
        // Joins inactive: the main widget decides which view is active.
        QVERIFY(!first->isActive());
        QCOMPARE(first->parentWidget(), group.stack());
        // With one tab the header stays hidden, but the document itself must show.
        QVERIFY(!group.header()->isVisible());
        QVERIFY(first->isVisible());
        auto *second = new PlainDocumentView("B", &root);
        QVERIFY(group.addDocumentView(second));
        QVERIFY(group.header()->isVisible());
        QCOMPARE(group.currentDocumentView(), second);
        // The stack shows one view at a time, so adding B hides A.
        QVERIFY(second->isVisible() && !first->isVisible());
        // B is the last tab and has no right neighbour, so A takes over and the header hides
        // again.
        group.closeTabs(ZoDocumentTabBar::CloseActive, true);
        QVERIFY(!group.header()->isVisible());
        QCOMPARE(group.currentDocumentView(), first);
        // Two views joined and one closed, which makes three signals, the refused null not among
        // them. The one at index 2 is the close, from 2 to 1.
        QCOMPARE(counts.size(), 3);
        QCOMPARE(counts[2][0].value<ZoDocumentGroupView *>(), &group);
        QCOMPARE(counts[2][1].toInt(), 2);
        QCOMPARE(counts[2][2].toInt(), 1);
    }

    void joinAndSplitButtons()
    {
        Group group({"A", "B"});
        // Two tabs keep the header shown, without which the buttons in it could not be visible.
        group.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group.view));
        QSignalSpy joins(&group.view, &ZoDocumentGroupView::sRequestJoinDocumentGroupView);
        QSignalSpy splits(&group.view, &ZoDocumentGroupView::sRequestSplitDocumentGroupView);
        QCOMPARE(group.view.joinButton()->toolTip(), QStringLiteral("Remove split"));
        QCOMPARE(group.view.splitButton()->toolTip(), QStringLiteral("Split"));
        QVERIFY(!group.view.joinButton()->icon().isNull());
        QVERIFY(!group.view.splitButton()->icon().isNull());
        // A click only sends the request. Comparing both counts shows that the two buttons are not
        // wired to the same signal.
        group.view.splitButton()->click();
        QCOMPARE(splits.size(), 1);
        QCOMPARE(joins.size(), 0);
        group.view.joinButton()->click();
        QCOMPARE(joins.size(), 1);
        // The two settings are given opposite values to show that one does not affect the other.
        group.view.setJoinButtonVisible(false);
        group.view.setSplitButtonVisible(true);
        QVERIFY(!group.view.joinButton()->isVisible());
        QVERIFY(group.view.splitButton()->isVisible());
    }

    void swappingTabs_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("order");
        // A swap exchanges two positions and leaves the rest alone. In the row "far apart" A and D
        // trade places, giving D, B, C, A, whereas moving A to the end would give B, C, D, A.
        QTest::newRow("neighbours") << "A" << "B" << QStringList({"B", "A", "C", "D"});
        QTest::newRow("later first") << "D" << "C" << QStringList({"A", "B", "D", "C"});
        QTest::newRow("far apart") << "A" << "D" << QStringList({"D", "B", "C", "A"});
        // This row and the two after it must change nothing: a tab swapped with itself, with null,
        // or with a tab the bar does not hold.
        QTest::newRow("same tab") << "B" << "B" << QStringList({"A", "B", "C", "D"});
        QTest::newRow("null") << "B" << "" << QStringList({"A", "B", "C", "D"});
        QTest::newRow("tab of another bar") << "B" << "X" << QStringList({"A", "B", "C", "D"});
    }

    void swappingTabs()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, order);
        Group group({"A", "B", "C", "D"});
        Group other({"X"});
        // B takes part in some of the swaps, so the rows cover both an active tab that moves and
        // one that stays.
        group.bar()->activateTab(group.tab("B"));
        // X is taken from the other group. The empty name matches no tab here and so gives null.
        ZoDocumentTabButton *secondButton = second == "X" ? other.tab("X") : group.tab(second);
        QSignalSpy activations(group.bar(), &ZoDocumentTabBar::sActiveTabChanged);
        // Calls the slot directly, so no mouse drag has to be simulated.
        group.bar()->onTabSwitchRequest(group.tab(first), secondButton);
        QCOMPARE(tabNames(group.bar()), order);
        // The tabs list must be put in the new order along with the tabs.
        QCOMPARE(menuTexts(group.bar()->tabsListMenu()), order);
        QCOMPARE(tabNames(other.bar()), QStringList({"X"}));
        // A swap moves tabs, not the activation.
        QCOMPARE(activeName(group.bar()), QStringLiteral("B"));
        QVERIFY(activations.isEmpty());
        // Moved tabs show again.
        for (ZoDocumentTabButton *button : group.bar()->tabs())
            QVERIFY(!button->isHidden());
    }

    void transferRequests_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("sourceBar");
        QTest::addColumn<QString>("targetBar");
        QTest::addColumn<bool>("offered");
        // Groups 1 (A, B) and 2 (X, Y); "" is null.
        QTest::newRow("onto a tab of the other bar") << "A" << "X" << "1" << "2" << true;
        QTest::newRow("onto the other bar's empty area") << "B" << "" << "1" << "2" << true;
        QTest::newRow("back the other way") << "Y" << "" << "2" << "1" << true;
        // A move inside one bar is no transfer, even when no target tab is named.
        QTest::newRow("within its own bar") << "A" << "" << "1" << "1" << false;
        QTest::newRow("onto a tab of its own bar") << "A" << "B" << "1" << "1" << false;
        QTest::newRow("no source tab") << "" << "X" << "1" << "2" << false;
        QTest::newRow("no source bar") << "A" << "X" << "" << "2" << false;
        QTest::newRow("no target bar") << "A" << "X" << "1" << "" << false;
        // X exists but sits in bar 2, so naming bar 1 as its source is refused. The next row does
        // the same for the target.
        QTest::newRow("source not of the source bar") << "X" << "" << "1" << "2" << false;
        QTest::newRow("target not of the target bar") << "A" << "B" << "1" << "2" << false;
        QTest::newRow("target is the source") << "A" << "A" << "1" << "2" << false;
    }

    void transferRequests()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, sourceBar);
        QFETCH(QString, targetBar);
        QFETCH(bool, offered);
        Group one({"A", "B"});
        Group two({"X", "Y"});
        // The names in the two groups do not overlap, so a name identifies one tab whichever group
        // is searched first.
        const auto tabNamed = [&](const QString &p_name) -> ZoDocumentTabButton * {
            if (p_name.isEmpty())
                return nullptr;
            return one.tab(p_name) ? one.tab(p_name) : two.tab(p_name);
        };
        // A name other than "1" or "2" gives null, which the two rows without a bar use.
        const auto barNamed = [&](const QString &p_name) -> ZoDocumentTabBar * {
            return p_name == "1" ? one.bar() : p_name == "2" ? two.bar() : nullptr;
        };
        QSignalSpy oneSpy(&one.view, &ZoDocumentGroupView::sDocumentGroupViewTabTransferRequest);
        QSignalSpy twoSpy(&two.view, &ZoDocumentGroupView::sDocumentGroupViewTabTransferRequest);
        // What a dropped tab asks of its own bar.
        ZoDocumentTabButton *sourceButton = tabNamed(source);
        // Without a source tab there is no bar of its own to ask, so the first one stands in and
        // still receives the null tab.
        ZoDocumentTabBar *asked = sourceButton ? sourceButton->tabBar() : one.bar();
        asked->onTabTransferRequest(sourceButton, tabNamed(target), barNamed(sourceBar), barNamed(targetBar));
        // Both groups are watched and their counts added, so a request sent by both would fail as
        // well.
        QCOMPARE(oneSpy.size() + twoSpy.size(), offered ? 1 : 0);
        if (offered) {
            // Takes the request from whichever group sent it. In the row "back the other way" that
            // is the second group.
            const QList<QVariant> request = (oneSpy.isEmpty() ? twoSpy : oneSpy).first();
            QCOMPARE(viewName(request[0].value<ZoDocumentView *>()), source);
            // viewName writes null as "(none)", while the row writes it as an empty string, so a
            // null target is converted before comparing.
            QCOMPARE(request[1].value<ZoDocumentView *>() ? viewName(request[1].value<ZoDocumentView *>()) : QString(),
                     target);
            // The bars given to the slot must come out as the groups they belong to.
            QCOMPARE(request[2].value<ZoDocumentGroupView *>(), sourceBar == "1" ? &one.view : &two.view);
            QCOMPARE(request[3].value<ZoDocumentGroupView *>(), targetBar == "1" ? &one.view : &two.view);
        }
        // Nothing moves by itself: the main widget does that.
        QCOMPARE(tabNames(one.bar()), QStringList({"A", "B"}));
        QCOMPARE(tabNames(two.bar()), QStringList({"X", "Y"}));
    }

    void transferBetweenBarsOutsideGroups()
    {
        // Two bars with no group above them: the group refuses what has no source or target group.
        Group group({"A"});
        ZoDocumentTabBar loose(nullptr);
        QSignalSpy requests(&group.view, &ZoDocumentGroupView::sDocumentGroupViewTabTransferRequest);
        group.view.onDocumentTabTransferRequest(group.named("A"), nullptr, group.bar(), &loose);
        // Here the group exists on both sides, but source and target are the same view in the same
        // bar. The third call has no source view at all.
        group.view.onDocumentTabTransferRequest(group.named("A"), group.named("A"), group.bar(), group.bar());
        group.view.onDocumentTabTransferRequest(nullptr, nullptr, group.bar(), &loose);
        QVERIFY(requests.isEmpty());
    }

    void tabsListAndModifiedMark()
    {
        Group group({"A", "B&C", "D"});
        // The list drops down from the button at the end of the row at the first press.
        QCOMPARE(group.bar()->menuButton()->menu(), group.bar()->tabsListMenu());
        QCOMPARE(group.bar()->menuButton()->popupMode(), QToolButton::InstantPopup);
        // A single "&" in an action's text marks a shortcut letter and is not drawn. It is doubled
        // here so that "B&C" appears as written.
        QCOMPARE(menuTexts(group.bar()->tabsListMenu()), QStringList({"A", "B&&C", "D"}));
        // An entry activates its tab.
        group.bar()->tabsListMenu()->actions().at(0)->trigger();
        QCOMPARE(activeName(group.bar()), QStringLiteral("A"));
        QCOMPARE(viewName(group.view.currentDocumentView()), QStringLiteral("A"));
        QList<bool> checks;
        menuTexts(group.bar()->tabsListMenu(), &checks);
        QCOMPARE(checks, QList<bool>({true, false, false}));

        // "*" while modified, in the tab and in the list; gone again after a save.
        group.named("D")->document()->setModified(true);
        QCOMPARE(group.tab("D")->text(true), QStringLiteral("D*"));
        QCOMPARE(group.tab("D")->titleLabel()->suffixText(), QStringLiteral("*"));
        QCOMPARE(menuTexts(group.bar()->tabsListMenu()), QStringList({"A", "B&&C", "D*"}));
        group.named("D")->document()->setModified(false);
        QCOMPARE(group.tab("D")->text(true), QStringLiteral("D"));
        QCOMPARE(menuTexts(group.bar()->tabsListMenu()), QStringList({"A", "B&&C", "D"}));

        // A document modified before it got its tab shows the mark at once.
        auto *modified = new PlainDocumentView("E", &group.root);
        modified->document()->setModified(true);
        // No change of state follows the joining, so the mark must come from reading the
        // document's state when the tab is made.
        group.view.addDocumentView(modified);
        QCOMPARE(group.tab("E")->text(true), QStringLiteral("E*"));
        QCOMPARE(menuTexts(group.bar()->tabsListMenu()).last(), QStringLiteral("E*"));

        // A save under a new name: the texts are read again.
        PlainDocumentView *renamed = group.named("A");
        // The fields of the test view are changed directly and nothing announces it. The new name
        // appears because refreshTabTexts asks the view again.
        renamed->name = QStringLiteral("Renamed");
        renamed->path = QStringLiteral("/docs/Renamed.pdf");
        group.view.refreshTabTexts();
        QCOMPARE(tabNames(group.bar()).first(), QStringLiteral("Renamed"));
        QCOMPARE(menuTexts(group.bar()->tabsListMenu()).first(), QStringLiteral("Renamed"));
        QVERIFY(group.bar()->tabs().first()->titleLabel()->toolTip().contains(QStringLiteral("/docs/Renamed.pdf")));
    }

    void longNamesAndToolTips()
    {
        QTemporaryDir folder;
        const QString longName = QStringLiteral("A rather long name of a quarterly report on tabs.pdf");
        const QString markupName = QStringLiteral("<b>bold</b>.pdf");
        // Both files get the same single-page content, since this test depends on their names
        // alone.
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 200 200]", "");
        for (const QString &name : {longName, markupName})
            QVERIFY(ZoTest::writeFile(folder.filePath(name), builder.build()));
        ZoCommandManager root(nullptr);
        ZoDocumentGroupView group(nullptr, &root);
        for (const QString &name : {longName, markupName}) {
            auto *document = new ZoPDFDocument(folder.filePath(name), QString(), nullptr);
            // The cast gives both sides the same type, which QCOMPARE requires.
            QCOMPARE(document->loadStatus(), int(ZoPDFDocument::LoadOk));
            QVERIFY(group.addDocumentView(new ZoPDFDocumentView(nullptr, document, &root)));
        }
        // This constructor takes a name instead of a file. The document is expected to count as
        // modified from the start, without a call to setModified.
        auto *unsaved = new ZoPDFDocument(QStringLiteral("Unsaved"), 200, 200, 1);
        QVERIFY(group.addDocumentView(new ZoPDFDocumentView(nullptr, unsaved, &root)));
        group.resize(800, 300);
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));

        const QList<ZoDocumentTabButton *> tabs = group.tabBar()->tabs();
        QCOMPARE(tabs.size(), 3);
        // The tabs have one fixed width whatever the length of the name, which is why a long name
        // needs shortening.
        for (ZoDocumentTabButton *tab : tabs)
            QCOMPARE(tab->width(), 130);
        // The long name is shortened inside the fixed width; the tool tip has the whole path.
        QCOMPARE(tabs[0]->text(false), longName);
        // Polled rather than checked once, so the label has time to react to its final width.
        QTRY_VERIFY(tabs[0]->titleLabel()->isTextShortened());
        QVERIFY(tabs[0]->titleLabel()->toolTip().contains(folder.filePath(longName)));
        // A file name that looks like markup is shown as text.
        QVERIFY(tabs[1]->titleLabel()->toolTip().contains(QStringLiteral("&lt;b&gt;bold&lt;/b&gt;.pdf")));
        // An unsaved document: tab and tool tip carry the same name, with the modified mark.
        QCOMPARE(tabs[2]->text(false), QStringLiteral("Unsaved"));
        QCOMPARE(tabs[2]->text(true), QStringLiteral("Unsaved*"));
        QVERIFY(tabs[2]->titleLabel()->toolTip().contains(QStringLiteral("Unsaved")));
    }

    void findingViewsByFile()
    {
        QTemporaryDir folder;
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 200 200]", "");
        const QString first = folder.filePath(QStringLiteral("first.pdf"));
        const QString second = folder.filePath(QStringLiteral("second.pdf"));
        QVERIFY(ZoTest::writeFile(first, builder.build()));
        QVERIFY(ZoTest::writeFile(second, builder.build()));
        ZoCommandManager root(nullptr);
        ZoDocumentGroupView group(nullptr, &root);
        auto *unsaved =
            new ZoPDFDocumentView(nullptr, new ZoPDFDocument(QStringLiteral("New"), 200, 200, 1), &root);
        // Has the same path as firstView and joins earlier. The search must pass over it, because
        // it is not a PDF view.
        auto *plain = new PlainDocumentView("plain", &root, first);
        auto *firstView = new ZoPDFDocumentView(nullptr, new ZoPDFDocument(first, QString(), nullptr), &root);
        auto *secondView = new ZoPDFDocumentView(nullptr, new ZoPDFDocument(second, QString(), nullptr), &root);
        // The element type is spelled out because the four pointers have different types, from
        // which a plain braced list could not deduce one.
        for (ZoDocumentView *view : QList<ZoDocumentView *>({unsaved, plain, firstView, secondView}))
            QVERIFY(group.addDocumentView(view));

        // The unsaved document has no file of its own. A search without a path must not return its
        // view, or any other.
        QVERIFY(!group.findPDFDocumentView(QString()));
        QVERIFY(!group.findPDFDocumentView(QStringLiteral("")));
        QCOMPARE(group.findPDFDocumentView(first), firstView);
        QCOMPARE(group.findPDFDocumentView(second), secondView);
        QVERIFY(!group.findPDFDocumentView(folder.filePath(QStringLiteral("third.pdf"))));

        QCOMPARE(group.documentViews().size(), 4);
        // The plain view is left out and the others keep the order of their tabs.
        QCOMPARE(group.pdfDocumentViews(), QList<ZoPDFDocumentView *>({unsaved, firstView, secondView}));
        QCOMPARE(group.currentPDFDocumentView(), secondView);
        group.activateDocumentView(firstView);
        QCOMPARE(group.currentPDFDocumentView(), firstView);
        QCOMPARE(activeName(group.tabBar()), QStringLiteral("first.pdf"));
        // Null is ignored: the current view stays as it was.
        group.activateDocumentView(nullptr);
        QCOMPARE(group.currentPDFDocumentView(), firstView);
        // Goes through the bar this time, and the group's current view must follow. Since the view
        // is not a PDF view, asking for the current PDF view then gives null.
        group.tabBar()->activateDocumentView(plain);
        QCOMPARE(group.currentDocumentView(), plain);
        QVERIFY(!group.currentPDFDocumentView());
    }

    void contextMenuRunsTheCloseCommands()
    {
        ZoCommandManager root(nullptr);
        ZoTestContext context;
        QList<ZoCommandId> ran;
        for (ZoCommandId id : {300, 301, 302}) {
            auto *command = new ZoRecordingCommand(id, &context);
            // Captures id by value, because the loop variable is gone by the time the command
            // runs, while ran is shared by all three. The work only records the id, so triggering
            // an entry closes no tab.
            command->work = [&ran, id](ZoRecordingCommand *) { ran.append(id); };
            root.registerCommand(command);
        }
        ZoDocumentGroupView group(nullptr, &root);
        for (const char *name : {"A", "B", "C"})
            group.addDocumentView(new PlainDocumentView(name, &root));
        group.resize(600, 300);
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        QMenu *menu = group.tabBar()->contextMenu();
        QVERIFY(menu);
        // The entries stand in the order of the commands 300, 301 and 302, which the recorded runs
        // confirm further down.
        QCOMPARE(menuTexts(menu), QStringList({"Close tab", "Close all tabs", "Close other tabs"}));
        // A second call builds nothing more.
        group.tabBar()->createContextMenu(&root);
        QCOMPARE(group.tabBar()->contextMenu(), menu);
        QCOMPARE(menu->actions().size(), 3);

        // A right click activates the tab, then the menu opens where the button came up.
        ZoDocumentTabButton *first = group.tabBar()->tabs().first();
        QSignalSpy requests(first, &ZoDocumentTabButton::sTabOpenContextMenuRequest);
        // C is active at this point, so the right click on A has to change the activation before
        // the menu matters. The click sends both press and release at the same point.
        QTest::mouseClick(first, Qt::RightButton, Qt::NoModifier, QPoint(30, 10));
        QCOMPARE(activeName(group.tabBar()), QStringLiteral("A"));
        QCOMPARE(requests.size(), 1);
        // The signal carries the position in screen coordinates, converted here from the point
        // inside the tab.
        QCOMPARE(requests[0][1].toPoint(), first->mapToGlobal(QPoint(30, 10)));
        // The test goes on while the menu is open, so opening it must not block until a choice is
        // made.
        QTRY_VERIFY(menu->isVisible());
        menu->actions().at(0)->trigger();
        // Closed before the left click further down, so that no open popup is in its way.
        menu->hide();
        menu->actions().at(1)->trigger();
        menu->actions().at(2)->trigger();
        QCOMPARE(ran, QList<ZoCommandId>({300, 301, 302}));
        // A left click only activates.
        QTest::mouseClick(group.tabBar()->tabs().at(2), Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
        QCOMPARE(activeName(group.tabBar()), QStringLiteral("C"));
        QCOMPARE(requests.size(), 1);

        // Without a manager there is no context menu, and a right click only activates.
        ZoDocumentGroupView bare(nullptr, nullptr);
        QVERIFY(!bare.tabBar()->contextMenu());
    }

    void focusMovingIntoAGroup()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        ZoCommandManager root(nullptr);
        // Two groups in one window let the focus move directly from one to the other, which shows
        // whether each reports only its own.
        auto *one = new ZoDocumentGroupView(&window, &root);
        auto *two = new ZoDocumentGroupView(&window, &root);
        layout->addWidget(one);
        layout->addWidget(two);
        auto *outside = new QLineEdit(&window);
        layout->addWidget(outside);
        QLineEdit *inside[2] = {};
        int index = 0;
        for (ZoDocumentGroupView *group : {one, two}) {
            auto *view = new PlainDocumentView(QStringLiteral("V%1").arg(index), &root);
            // Stands for a side menu's field inside the document view.
            inside[index++] = new QLineEdit(view);
            group->addDocumentView(view);
        }
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus reaches a widget only in the active window, so without this wait the checks could
        // fail whatever the groups do.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Made after the window became active, since activation may already give the focus to some
        // widget and would be counted.
        QSignalSpy oneFocus(one, &ZoDocumentGroupView::sThisOrChildGotFocus);
        QSignalSpy twoFocus(two, &ZoDocumentGroupView::sThisOrChildGotFocus);
        inside[0]->setFocus();
        QTRY_COMPARE(oneFocus.size(), 1);
        QCOMPARE(oneFocus[0][0].value<ZoDocumentGroupView *>(), one);
        QCOMPARE(twoFocus.size(), 0);
        inside[1]->setFocus();
        QTRY_COMPARE(twoFocus.size(), 1);
        // Leaving the first group is not reported: its count stays at 1 while the second one
        // rises.
        QCOMPARE(oneFocus.size(), 1);
        outside->setFocus();
        // Waits until the focus has arrived before comparing. Otherwise the unchanged counts could
        // pass before any signal had a chance to be sent.
        QTRY_VERIFY(outside->hasFocus());
        QCOMPARE(oneFocus.size(), 1);
        QCOMPARE(twoFocus.size(), 1);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output is
// included below. Without it the meta-object that QtTest uses to find the slots would be missing.
ZO_TEST_MAIN(TstZoDocumentTabs)

#include "tst_zodocumenttabs.moc"
