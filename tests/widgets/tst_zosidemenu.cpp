// The side menu: folding and unfolding by buttons and by code, substitutes for a disabled
// open tab, the header's title, tab order, the mirrored build, the strip that follows the
// fold state, and the resize handle's drag.
#include "tests/support/zotestmain.h"
#include "widgets/misc/zoautotextshorteninglabel.h"
#include "widgets/sidemenu/zosidemenu.h"
#include "widgets/sidemenu/zosidemenustrip.h"
#include "widgets/sidemenu/zosidemenutab.h"
#include "widgets/sidemenu/zosidemenutabbutton.h"
#include "widgets/sidemenu/zosidemenutabpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// A strip that records the fold states it is told.
class RecordingStrip : public ZoSideMenuStrip
{
public:
    using ZoSideMenuStrip::ZoSideMenuStrip;
    // Neither override calls the base class, so the strip only records. The count lets a test tell
    // one activation from several.
    void activate() override { ++activations; }
    // Appends on every call, repeats included, so a test can compare the whole history and not
    // just the latest state.
    void setFolded(bool p_folded) override { states << p_folded; }

    int activations = 0;
    QList<bool> states;
};

// A menu with tabs A, B and C in a window wide enough to unfold, shown.
struct MenuFixture
{
    // The menu and its neighbour are children of the window, which is a value member, so
    // everything built here goes when the fixture leaves scope.
    explicit MenuFixture(bool p_mirrored = false)
    {
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        menu = new ZoSideMenu(&window, p_mirrored);
        auto *rest = new QWidget(&window);
        // The mirrored menu stands at the window's right edge, the plain one at its left. The
        // stretch of 1 gives spare width to the neighbour, which leaves room for the menu to grow
        // into when it unfolds.
        if (p_mirrored) {
            row->addWidget(rest, 1);
            row->addWidget(menu);
        } else {
            row->addWidget(menu);
            row->addWidget(rest, 1);
        }
        // The tabs are created in the order A, B, C, and tests on substitutes and on button order
        // rely on that. No titles are set, so the header has only "Tip A" and the like to show.
        for (const char *name : {"A", "B", "C"}) {
            menu->addTab(QLatin1String(name), QIcon(), QStringLiteral("Tip %1").arg(QLatin1String(name)));
            menu->tab(QLatin1String(name))->setContentWidget(new QLabel(QLatin1String(name)));
        }
        window.resize(800, 500);
        // Shown before the test body runs, because isVisible() is false for any widget whose
        // window is hidden.
        window.show();
    }

    // An empty string stands for "no tab open", so tests can compare one value for both the open
    // tab and the folded state.
    QString open() const { return menu->currentTab() ? menu->currentTab()->objectName() : QString(); }
    // The name must belong to an existing tab, since the result of tab() is used unchecked.
    ZoSideMenuTabButton *button(const QString &p_name) const { return menu->tab(p_name)->button(); }

    // Press, moves and release on the handle, each at a global x, as the window system
    // delivers them while the left button is held.
    void press(int p_globalX) { send(QEvent::MouseButtonPress, p_globalX, Qt::LeftButton, Qt::LeftButton); }
    // A move has no button that caused it, hence NoButton. The held left button is reported only
    // in the button state.
    void move(int p_globalX) { send(QEvent::MouseMove, p_globalX, Qt::NoButton, Qt::LeftButton); }
    void release(int p_globalX) { send(QEvent::MouseButtonRelease, p_globalX, Qt::LeftButton, Qt::NoButton); }

    // Delivers one event synchronously, then lets the layout catch up. The handle shifts as the
    // panel changes width, so positions are given in global x and turned into local ones afresh
    // for each event. With the handle's left at 400, global 403 is local 3; once the handle has
    // moved to 500, the same point is local -97.
    void send(QEvent::Type p_type, int p_globalX, Qt::MouseButton p_button, Qt::MouseButtons p_buttons)
    {
        QWidget *handle = menu->resizeHandle();
        const QPoint global(p_globalX, handle->mapToGlobal(QPoint(0, 10)).y());
        QMouseEvent event(p_type, handle->mapFromGlobal(global), global, p_button, p_buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
        // Resizing posts layout requests. Handling them now puts the handle in its new place
        // before the next event is mapped to it.
        QApplication::processEvents();
    }

    QWidget window;
    ZoSideMenu *menu = nullptr;
};

// Where the button column's scroller ends on the screen: the panel starts there.
int columnInnerEdge(const ZoSideMenu *p_menu)
{
    // The column sits in the scroller's area; its outer widget is the scroller.
    const QWidget *scroller = p_menu->tabButtonColumn();
    // Climbs from the column to the ancestor that is a direct child of the menu. The column must
    // lie somewhere inside the menu for the walk to end there.
    while (scroller && scroller->parentWidget() != p_menu)
        scroller = scroller->parentWidget();
    // For the plain menu this is the first x past the scroller (its width, not width - 1), so a
    // panel may start exactly here. For the mirrored one it is the scroller's own first x, so the
    // panel must end before it.
    return p_menu->isMirrored() ? scroller->mapToGlobal(QPoint(0, 0)).x()
                                : scroller->mapToGlobal(QPoint(scroller->width(), 0)).x();
}

} // namespace

// Each private slot is a test, and a slot ending in _data feeds rows to the slot of the same name.
// Every test builds its own fixture, so fold states and widths don't carry over. The creator of
// strips is the exception, as it is static.
class TstZoSideMenu : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, even a failed one. It drops
    // the static creator, whose lambda in stripFollowsTheFoldState holds a reference to a local
    // variable and must not outlive that test.
    void cleanup() { ZoSideMenuStrip::setCreator({}); }

    void newMenuIsFoldedAndUnfoldOpensTheFirstTab()
    {
        MenuFixture fixture;
        QVERIFY(fixture.menu->isFolded());
        QVERIFY(!fixture.menu->currentTab());
        QVERIFY(!fixture.menu->panel()->isVisible());
        QVERIFY(fixture.menu->unfoldButton()->isVisible());
        QVERIFY(!fixture.menu->foldButton()->isVisible());
        // While folded there is no current tab, yet a current name exists: it is the tab that the
        // unfold button will open.
        QCOMPARE(fixture.menu->currentTabName(), QStringLiteral("A"));

        fixture.menu->unfoldButton()->click();
        QCOMPARE(fixture.open(), QStringLiteral("A"));
        QVERIFY(fixture.menu->panel()->isVisible());
        QVERIFY(fixture.menu->tab(QStringLiteral("A"))->isVisible());
        QVERIFY(!fixture.menu->unfoldButton()->isVisible());
        QVERIFY(fixture.menu->foldButton()->isVisible());

        fixture.menu->foldButton()->click();
        QVERIFY(fixture.menu->isFolded());
        QVERIFY(!fixture.menu->isTabChecked(QStringLiteral("A")));
        // The unfold button opens the tab last opened, not the first one.
        fixture.button(QStringLiteral("C"))->click();
        fixture.menu->foldButton()->click();
        fixture.menu->unfoldButton()->click();
        QCOMPARE(fixture.open(), QStringLiteral("C"));
    }

    void clickingTheOpenTabFoldsAndReopens()
    {
        MenuFixture fixture;
        fixture.button(QStringLiteral("B"))->click();
        QCOMPARE(fixture.open(), QStringLiteral("B"));
        fixture.button(QStringLiteral("A"))->click();
        QCOMPARE(fixture.open(), QStringLiteral("A"));
        // Opening A unchecks B and hides its tab, so one tab at most is open.
        QVERIFY(!fixture.button(QStringLiteral("B"))->isChecked());
        QVERIFY(!fixture.menu->tab(QStringLiteral("B"))->isVisible());

        // A click on the button of the open tab closes it, and with no tab open the menu is
        // folded.
        fixture.button(QStringLiteral("A"))->click();
        QVERIFY(fixture.menu->isFolded());
        QVERIFY(!fixture.menu->panel()->isVisible());
        fixture.button(QStringLiteral("A"))->click();
        QCOMPARE(fixture.open(), QStringLiteral("A"));
        QVERIFY(fixture.menu->tab(QStringLiteral("A"))->isVisible());
    }

    // Columns: the tab opened first, the tabs disabled before the step under test, the tab
    // disabled in that step, and the tab expected open afterwards, empty for a folded menu.
    void disablingTheOpenTab_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QStringList>("disabledBefore");
        QTest::addColumn<QString>("disabled");
        QTest::addColumn<QString>("opened");
        QTest::newRow("A open, B next") << "A" << QStringList() << "A"
                                        << "B";
        // C has no tab after it. The search goes by creation order from the start, so A is taken
        // and not the neighbour B.
        QTest::newRow("C open, A first in creation order") << "C" << QStringList() << "C"
                                                           << "A";
        // With B and C already disabled, disabling A leaves no substitute, so the menu folds.
        QTest::newRow("others disabled: folds") << "A" << QStringList{"B", "C"} << "A"
                                                << "";
        QTest::newRow("a closed tab: nothing moves") << "A" << QStringList() << "B"
                                                     << "A";
    }

    void disablingTheOpenTab()
    {
        QFETCH(QString, open);
        QFETCH(QStringList, disabledBefore);
        QFETCH(QString, disabled);
        QFETCH(QString, opened);
        MenuFixture fixture;
        // The tab is opened before others are disabled, so the only change of open tab can come
        // from the last setTabEnabled() call.
        fixture.menu->setTabChecked(open, true);
        for (const QString &name : disabledBefore)
            fixture.menu->setTabEnabled(name, false);
        fixture.menu->setTabEnabled(disabled, false);
        QCOMPARE(fixture.open(), opened);
        QVERIFY(!fixture.menu->isTabEnabled(disabled));
        // Folded and "no tab open" must agree in each row, whether or not a substitute was found.
        QCOMPARE(fixture.menu->isFolded(), opened.isEmpty());
        // Enabling opens nothing.
        fixture.menu->setTabEnabled(disabled, true);
        QCOMPARE(fixture.open(), opened);
    }

    void setTabCheckedLeavesADisabledTabAlone()
    {
        MenuFixture fixture;
        fixture.menu->setTabEnabled(QStringLiteral("B"), false);
        fixture.menu->setTabChecked(QStringLiteral("B"), true);
        QVERIFY(fixture.menu->isFolded());
        QVERIFY(!fixture.menu->isTabChecked(QStringLiteral("B")));

        // Open, then disabled as the only tab: it cannot be closed by code either. (The
        // menu folds when it is disabled, so it is disabled behind the menu's back here.)
        fixture.menu->setTabChecked(QStringLiteral("A"), true);
        // Goes straight to the button, so the menu runs none of its substitution and A stays open
        // though disabled.
        fixture.button(QStringLiteral("A"))->setEnabled(false);
        fixture.menu->setTabChecked(QStringLiteral("A"), false);
        QCOMPARE(fixture.open(), QStringLiteral("A"));

        // Names without a tab change nothing.
        fixture.menu->setTabChecked(QStringLiteral("none"), true);
        // Unknown names must be harmless in the setters for state and title alike; A is still open
        // after all three calls.
        fixture.menu->setTabEnabled(QStringLiteral("none"), false);
        fixture.menu->setTabTitle(QStringLiteral("none"), QStringLiteral("x"));
        QCOMPARE(fixture.open(), QStringLiteral("A"));
    }

    void headerShowsTheTitleOrTheToolTip()
    {
        MenuFixture fixture;
        fixture.menu->setTabChecked(QStringLiteral("B"), true);
        // B has no title yet, so the header falls back to its tool tip.
        QCOMPARE(fixture.menu->titleLabel()->text(), QStringLiteral("Tip B"));
        QVERIFY(fixture.menu->titleLabel()->isVisible());
        fixture.menu->setTabTitle(QStringLiteral("B"), QStringLiteral("Bee"));
        QCOMPARE(fixture.menu->titleLabel()->text(), QStringLiteral("Bee"));
        // Another tab's title shows when that tab opens.
        fixture.menu->setTabTitle(QStringLiteral("C"), QStringLiteral("Sea"));
        QCOMPARE(fixture.menu->titleLabel()->text(), QStringLiteral("Bee"));
        fixture.menu->setTabChecked(QStringLiteral("C"), true);
        QCOMPARE(fixture.menu->titleLabel()->text(), QStringLiteral("Sea"));
        // An empty title counts as none, which brings the tool tip back at once for the open tab.
        fixture.menu->setTabTitle(QStringLiteral("C"), QString());
        QCOMPARE(fixture.menu->titleLabel()->text(), QStringLiteral("Tip C"));
        fixture.menu->setTabChecked(QStringLiteral("C"), false);
        QVERIFY(!fixture.menu->titleLabel()->isVisible());
    }

    void tabsAndButtonOrder()
    {
        MenuFixture fixture;
        // Names are unique: adding B a second time returns a false value and leaves the tab count
        // at 3.
        QVERIFY(!fixture.menu->addTab(QStringLiteral("B"), QIcon(), QStringLiteral("again")));
        QCOMPARE(fixture.menu->tabs().size(), 3);
        QVERIFY(fixture.menu->insertTab(0, QStringLiteral("first"), QIcon(), QString()));
        // An index past the end and a negative one both append. From first, A, B, C, index 99
        // gives "last" the fifth place, and -1 then gives "appended" the sixth.
        QVERIFY(fixture.menu->insertTab(99, QStringLiteral("last"), QIcon(), QString()));
        QVERIFY(fixture.menu->insertTab(-1, QStringLiteral("appended"), QIcon(), QString()));
        // The buttons get their y positions from the layout, which must run before they are sorted
        // by position.
        QApplication::processEvents();
        QStringList shown;
        const QList<ZoSideMenuTabButton *> buttons =
            fixture.menu->tabButtonColumn()->findChildren<ZoSideMenuTabButton *>();
        QList<ZoSideMenuTabButton *> byPosition = buttons;
        // findChildren() follows the object tree and not the screen, so the buttons are ordered by
        // y to get what a user sees.
        std::sort(byPosition.begin(), byPosition.end(),
                  [](const QWidget *p_a, const QWidget *p_b) { return p_a->y() < p_b->y(); });
        for (const ZoSideMenuTabButton *button : byPosition)
            shown << button->objectName();
        QCOMPARE(shown, QStringList({"first", "A", "B", "C", "last", "appended"}));
        QStringList created;
        for (const ZoSideMenuTab *tab : fixture.menu->tabs())
            created << tab->objectName();
        QCOMPARE(created, QStringList({"A", "B", "C", "first", "last", "appended"}));

        // The substitute for a disabled open tab follows creation, not position.
        fixture.menu->setTabChecked(QStringLiteral("B"), true);
        // Disabling A while B is open moves nothing. It only takes A out of the choice, so
        // disabling B next skips A and reaches C, although "first" stands at the top of the
        // column.
        fixture.menu->setTabEnabled(QStringLiteral("A"), false);
        fixture.menu->setTabEnabled(QStringLiteral("B"), false);
        QCOMPARE(fixture.open(), QStringLiteral("C"));

        // New content replaces the old, which goes later.
        QPointer<QWidget> old = fixture.menu->tab(QStringLiteral("C"))->contentWidget();
        auto *replacement = new QLabel(QStringLiteral("new"));
        fixture.menu->tab(QStringLiteral("C"))->setContentWidget(replacement);
        QCOMPARE(replacement->parentWidget(), fixture.menu->tab(QStringLiteral("C")));
        // The old content is still waited for here, since its deletion may need the event loop to
        // run.
        QTRY_VERIFY(!old);
    }

    void mirroredMenuPutsItsButtonsOutside_data()
    {
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("left") << false;
        QTest::newRow("right") << true;
    }

    void mirroredMenuPutsItsButtonsOutside()
    {
        QFETCH(bool, mirrored);
        MenuFixture fixture(mirrored);
        fixture.menu->setTabChecked(QStringLiteral("A"), true);
        QApplication::processEvents();
        ZoSideMenu *menu = fixture.menu;
        const int column = columnInnerEdge(menu);
        // All rectangles are in global coordinates, because the widgets compared have different
        // parents.
        const QRect panel(menu->panel()->mapToGlobal(QPoint(0, 0)), menu->panel()->size());
        const QRect handle(menu->resizeHandle()->mapToGlobal(QPoint(0, 0)), menu->resizeHandle()->size());
        const QRect whole(menu->mapToGlobal(QPoint(0, 0)), menu->size());
        QVERIFY(panel.width() > 0);
        if (mirrored) {
            QCOMPARE(handle.left(), whole.left());
            // QRect::right() is the last pixel inside, left + width - 1, so a panel that touches
            // the column still satisfies the strict comparison.
            QVERIFY(panel.right() < column);
            // The arrow points towards the button column, the way the panel folds, and the button
            // stands on the handle's side of the title.
            QCOMPARE(menu->foldButton()->arrowType(), Qt::RightArrow);
            QVERIFY(menu->foldButton()->mapToGlobal(QPoint(0, 0)).x() < menu->titleLabel()->mapToGlobal(QPoint()).x());
        } else {
            QCOMPARE(handle.right(), whole.right());
            QVERIFY(panel.left() >= column);
            QCOMPARE(menu->foldButton()->arrowType(), Qt::LeftArrow);
            QVERIFY(menu->foldButton()->mapToGlobal(QPoint(0, 0)).x() > menu->titleLabel()->mapToGlobal(QPoint()).x());
        }
    }

    void stripFollowsTheFoldState()
    {
        RecordingStrip *made = nullptr;
        // The creator must be set before the menu is constructed, as the strip is expected right
        // after that. It keeps the pointer in "made" for the checks below.
        ZoSideMenuStrip::setCreator([&made](QWidget *p_parent) { return made = new RecordingStrip(p_parent); });
        MenuFixture left(false);
        // A plain menu neither has a strip nor calls the creator.
        QVERIFY(!left.menu->strip());
        QVERIFY(!made);

        MenuFixture right(true);
        QCOMPARE(right.menu->strip(), made);
        QCOMPARE(made->activations, 1);
        // The new strip is told the initial folded state exactly once; adding the three tabs
        // reports nothing more.
        QCOMPARE(made->states, QList<bool>({true}));
        right.menu->unfoldButton()->click();
        QCOMPARE(made->states.last(), false);
        // The unfold button opened A, so this click closes it again and the strip hears true.
        right.button(QStringLiteral("A"))->click();
        QCOMPARE(made->states.last(), true);
        right.menu->setTabChecked(QStringLiteral("B"), true);
        QCOMPARE(made->states.last(), false);
        right.menu->foldButton()->click();
        QCOMPARE(made->states.last(), true);
        // The strip stands above the header.
        QVERIFY(made->geometry().bottom() < right.menu->unfoldButton()->parentWidget()->geometry().top() + 1);
    }

    void handleDragFoldsAndUnfolds_data()
    {
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("left") << false;
        QTest::newRow("right") << true;
    }

    void handleDragFoldsAndUnfolds()
    {
        QFETCH(bool, mirrored);
        MenuFixture fixture(mirrored);
        ZoSideMenu *menu = fixture.menu;
        menu->setTabChecked(QStringLiteral("B"), true);
        QApplication::processEvents();
        // Turns a panel width into a direction on the screen: edge + sign * w is where the handle
        // belongs for width w. With the edge at 700 in a mirrored menu, width 300 is at 700 - 300
        // = 400.
        const int sign = mirrored ? -1 : 1;
        const int edge = columnInnerEdge(menu);
        // The fold button's preferred width is the limit below which a drag folds the menu.
        const int least = menu->foldButton()->sizeHint().width();

        // Wider: the panel asks for the dragged width.
        fixture.press(edge + sign * menu->panel()->width());
        fixture.move(edge + sign * 300);
        // The preferred width changes with the move itself, while the real width follows from the
        // layout and is therefore waited for after the release.
        QCOMPARE(menu->panel()->preferredWidth(), 300);
        fixture.release(edge + sign * 300);
        QTRY_COMPARE(menu->panel()->width(), 300);

        // Narrower than the fold button: folded, and the width of the press comes back.
        fixture.press(edge + sign * 300);
        fixture.move(edge + sign * 150);
        QCOMPARE(menu->panel()->preferredWidth(), 150);
        // One pixel under the limit is enough to fold. The preferred width returns to 300, not to
        // the 150 passed on the way.
        fixture.move(edge + sign * (least - 1));
        QVERIFY(menu->isFolded());
        QCOMPARE(menu->panel()->preferredWidth(), 300);
        // Out again in the same drag: the same tab opens at the dragged width.
        fixture.move(edge + sign * 180);
        QCOMPARE(fixture.open(), QStringLiteral("B"));
        QCOMPARE(menu->panel()->preferredWidth(), 180);
        fixture.release(edge + sign * 180);
        QTRY_COMPARE(menu->panel()->width(), 180);

        // A press while folded keeps the width saved at the last press, and a drag that
        // opens and folds again restores that.
        menu->setTabChecked(QStringLiteral("B"), false);
        // Folded, the handle is pressed at the column's edge. The saved width stays 300 from the
        // press before, although the panel was last 180 wide.
        fixture.press(edge);
        fixture.move(edge + sign * 120);
        QVERIFY(!menu->isFolded());
        QCOMPARE(menu->panel()->preferredWidth(), 120);
        // The pointer is now 40 pixels on the far side of the edge, which counts as narrower than
        // the limit, so the menu folds and 300 returns.
        fixture.move(edge - sign * 40);
        QVERIFY(menu->isFolded());
        QCOMPARE(menu->panel()->preferredWidth(), 300);
        fixture.release(edge);

        // Moves without a press do nothing.
        fixture.move(edge + sign * 200);
        QVERIFY(menu->isFolded());
    }

    void panelTakesItsOpenTabsMinimum()
    {
        MenuFixture fixture;
        auto *wide = new QWidget;
        wide->setMinimumWidth(320);
        fixture.menu->tab(QStringLiteral("B"))->setContentWidget(wide);
        fixture.menu->setTabChecked(QStringLiteral("A"), true);
        // Waits until A's panel has settled at its preferred width, so the growth that follows is
        // due to B.
        QTRY_COMPARE(fixture.menu->panel()->width(), fixture.menu->panel()->preferredWidth());
        fixture.menu->setTabChecked(QStringLiteral("B"), true);
        QTRY_VERIFY(fixture.menu->panel()->width() >= 320);
        // In a window too narrow for it the panel gives way.
        fixture.window.resize(200, 500);
        // The content's minimum of 320 cannot fit in 200. The panel shrinks below it and stays
        // open, since only a drag or a closed tab folds the menu here.
        QTRY_VERIFY(fixture.menu->panel()->width() < 200);
        QVERIFY(!fixture.menu->isFolded());
    }

    // Content made by a factory: once, under its tab, when the tab first shows or is asked
    // for it; a held tab waits to be released even while it shows.
    void contentMadeLate_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("madeByShowing");
        // Nothing shows this tab, so its content is first made when contentWidget() asks for it
        // further down.
        QTest::newRow("closed tab") << false << false << false;
        QTest::newRow("opened tab") << false << true << true;
        // Opening a held tab makes nothing. The content comes when the hold is lifted.
        QTest::newRow("opened while held") << true << true << false;
    }

    void contentMadeLate()
    {
        QFETCH(bool, held);
        QFETCH(bool, opened);
        QFETCH(bool, madeByShowing);
        MenuFixture fixture;
        ZoSideMenuTab *tab = fixture.menu->tab(QStringLiteral("B"));
        int made = 0;
        // The hold is set before the factory, so there is no moment at which a held tab could
        // build.
        tab->setContentHeld(held);
        tab->setContentFactory([&made](ZoSideMenuTab *p_tab) {
            ++made;
            return new QLabel(QStringLiteral("late"), p_tab);
        });
        QVERIFY(tab->isContentPending());
        // builtContentWidget() only looks and never runs the factory; the count of 0 for the
        // closed tab below confirms it.
        QVERIFY(!tab->builtContentWidget());
        fixture.menu->setTabChecked(QStringLiteral("B"), opened);
        QCOMPARE(made, madeByShowing ? 1 : 0);
        if (held) {
            // The tab is already showing, so lifting the hold runs the factory at once. Only the
            // widget's visibility may take longer.
            tab->setContentHeld(false);
            QCOMPARE(made, 1);
            QTRY_VERIFY(tab->builtContentWidget() && tab->builtContentWidget()->isVisible());
        }
        // Asking builds whatever is still pending. In each row the count is 1 from here on,
        // whichever path made the content.
        QWidget *content = tab->contentWidget();
        QCOMPARE(made, 1);
        QVERIFY(!tab->isContentPending());
        QVERIFY(qobject_cast<QLabel *>(content));
        QCOMPARE(content->parentWidget(), tab);
        QCOMPARE(tab->builtContentWidget(), content);
        // Shown again, or asked again: the same content.
        fixture.menu->setTabChecked(QStringLiteral("A"), true);
        fixture.menu->setTabChecked(QStringLiteral("B"), true);
        QCOMPARE(tab->contentWidget(), content);
        QCOMPARE(made, 1);
        // For the closed row this is B's first showing, so content made on request must become
        // visible too.
        QVERIFY(content->isVisible());
    }

    void dragNeverOpensADisabledTab()
    {
        MenuFixture fixture;
        // Opening and closing A makes it the remembered tab, the one a drag would open. It is
        // disabled only after that.
        fixture.menu->setTabChecked(QStringLiteral("A"), true);
        fixture.menu->setTabChecked(QStringLiteral("A"), false);
        fixture.menu->setTabEnabled(QStringLiteral("A"), false);
        const int edge = columnInnerEdge(fixture.menu);
        fixture.press(edge);
        // A width of 150 would unfold the menu if A were enabled. It stays folded, so the drag
        // doesn't turn to B or C either.
        fixture.move(edge + 150);
        QVERIFY(fixture.menu->isFolded());
        fixture.release(edge + 150);
    }
};

ZO_TEST_MAIN(TstZoSideMenu)

#include "tst_zosidemenu.moc"
