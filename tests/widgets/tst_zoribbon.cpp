// The ribbon: item sizes, the grid of a group, folding, width adaptation of a page in both
// directions, the tab row, and the application menu's panes, hover timing and closing.
#include "app/zoapplication.h"
#include "tests/support/zotestmain.h"
#include "widgets/ribbon/zoribboncategory.h"
#include "widgets/ribbon/zoribboncategorycontent.h"
#include "widgets/ribbon/zoribbonitem.h"
#include "widgets/ribbon/zoribbonmainbutton.h"
#include "widgets/ribbon/zoribbonmainmenu.h"
#include "widgets/ribbon/zoribbonmainmenubutton.h"
#include "widgets/ribbon/zoribbonmainmenuheadline.h"
#include "widgets/ribbon/zoribbonmainmenuseparator.h"
#include "widgets/ribbon/zoribbonmenu.h"
#include "widgets/ribbon/zoribbontab.h"
#include "widgets/ribbon/zoribbontabbutton.h"
#include "widgets/ribbon/zoribbontoolbutton.h"
#include "widgets/misc/zomenu.h"

#include <QAction>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The allowed sizes are a bit mask: 1 small, 2 medium, 4 large, so 7 allows all three. With a null
// parent the caller has to hand the button to an owner; arrangement() does so through addItem().
ZoRibbonToolButton *makeButton(QWidget *p_parent, int p_allowed, const QString &p_text)
{
    auto *button = new ZoRibbonToolButton(p_parent, p_allowed);
    button->setText(p_text);
    return button;
}

// Where the content's grid put a widget: row, column, row span; (-1, -1, 0) when absent.
QVector<int> cell(ZoRibbonCategoryContent *p_content, QWidget *p_widget)
{
    auto *grid = static_cast<QGridLayout *>(p_content->layout());
    const int index = grid->indexOf(p_widget);
    // indexOf() gives -1 for a widget the layout does not hold. getItemPosition() would then leave
    // its outputs unset, so the uninitialised numbers must not be read.
    if (index < 0)
        return {-1, -1, 0};
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // The column span is fetched because getItemPosition() needs somewhere to put it. The three
    // numbers returned match the groups of three in the expected table of arrangement().
    return {row, column, rowSpan};
}

// The state of a page's groups: "4", "2", "1" for the content size, "C" when folded.
QString groupStates(ZoRibbonTab *p_tab)
{
    QString states;
    // Folding is asked first because a folded group keeps its content at the large size for its
    // popup, so its size alone would read as "4". "11C" means two small groups and a folded last
    // one.
    for (ZoRibbonCategory *group : p_tab->categories())
        states += group->isCollapsed() ? QStringLiteral("C") : QString::number(group->content()->size());
    return states;
}

// Adds the items without arranging them. A test that needs a certain level, such as collapse(),
// sets it and calls arrangeItems() afterwards.
void fillGroup(ZoRibbonCategory *p_group, int p_count)
{
    for (int index = 0; index < p_count; ++index)
        p_group->content()->addItem(makeButton(p_group->content(), 7, QStringLiteral("Cmd %1").arg(index)));
}

// Stands in for the program's own menu class: the hook for links in custom labels stores each
// address, so mainMenuPane() can check that a link in the pane reaches it.
class RecordingMainMenu : public ZoRibbonMainMenu
{
public:
    using ZoRibbonMainMenu::ZoRibbonMainMenu;
    QStringList links;

protected:
    void onSubmenuCustomLabelLinkActivated(QString p_linkUrl) override { links.append(p_linkUrl); }
};

// Hovering is played by a synthetic event, so the tests do not depend on where the real pointer
// is. sendEvent() delivers before it returns and does not take the event over, so the event may
// live on the stack and the hover timer can be checked on the next line.
void enter(QWidget *p_widget)
{
    QEvent event(QEvent::Enter);
    QCoreApplication::sendEvent(p_widget, &event);
}

// The counterpart of enter(): the entry has handled the leaving by the time this returns, so a
// wait that follows measures a hover that has already ended.
void leave(QWidget *p_widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(p_widget, &event);
}

// Returns the pane's widgets in layout order and skips spacers and nested layouts, so the count is
// the number of entries shown. The layout is read anew on each call, and it has to exist even
// while the pane is empty.
QList<QWidget *> paneWidgets(ZoRibbonMainMenu *p_menu)
{
    QList<QWidget *> widgets;
    QLayout *layout = p_menu->rightPaneWidget()->layout();
    for (int index = 0; index < layout->count(); ++index)
        if (QWidget *widget = layout->itemAt(index)->widget())
            widgets.append(widget);
    return widgets;
}

} // namespace

// Qt Test runs each private slot as a test and takes the rows for it from the slot of the same
// name ending in _data. The class has no members: each test builds its own widgets, so a test can
// be run alone or in any order.
class TstZoRibbon : public QObject
{
    Q_OBJECT

private slots:
    void sizeSteps()
    {
        QCOMPARE(nextLargerSize(ZoRibbonItem::Small), int(ZoRibbonItem::Medium));
        QCOMPARE(nextLargerSize(ZoRibbonItem::Medium), int(ZoRibbonItem::Large));
        QCOMPARE(nextLargerSize(ZoRibbonItem::Large), int(ZoRibbonItem::Large));
        QCOMPARE(nextSmallerSize(ZoRibbonItem::Large), int(ZoRibbonItem::Medium));
        QCOMPARE(nextSmallerSize(ZoRibbonItem::Small), int(ZoRibbonItem::Small));
        // 3 and 0 are not single sizes. The step functions hand such a value back unchanged
        // instead of rounding it to a neighbour.
        QCOMPARE(nextLargerSize(3), 3);
        QCOMPARE(nextSmallerSize(0), 0);

        // Large and small only: medium is refused, and the item starts at its largest.
        ZoRibbonToolButton button(nullptr, ZoRibbonItem::Large | ZoRibbonItem::Small);
        QCOMPARE(button.maxSize(), int(ZoRibbonItem::Large));
        // The button also inherits QWidget::size(), which is a QSize in pixels. The cast selects
        // the size level of the ribbon item instead.
        QCOMPARE(static_cast<ZoRibbonItem &>(button).size(), int(ZoRibbonItem::Large));
        button.setSize(ZoRibbonItem::Medium);
        QCOMPARE(static_cast<ZoRibbonItem &>(button).size(), int(ZoRibbonItem::Large));
        // Zero is refused in the same way as a size outside the mask: the last accepted size
        // stays.
        button.setSize(0);
        QCOMPARE(static_cast<ZoRibbonItem &>(button).size(), int(ZoRibbonItem::Large));
        button.setSize(ZoRibbonItem::Small);
        QCOMPARE(static_cast<ZoRibbonItem &>(button).size(), int(ZoRibbonItem::Small));
        // The largest size comes from the mask, not from a fixed default: medium and small give 2
        // | 1 = 3, whose largest bit is medium.
        ZoRibbonToolButton medium(nullptr, ZoRibbonItem::Medium | ZoRibbonItem::Small);
        QCOMPARE(medium.maxSize(), int(ZoRibbonItem::Medium));
    }

    void toolButtonSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("height");
        // Equal minimum and maximum widths fix the small button at 28 pixels. The other rows have
        // 0 and QWIDGETSIZE_MAX, which are Qt's values for no limit, so a width limit left over
        // from the small size would fail them.
        QTest::newRow("small") << 1 << int(Qt::ToolButtonIconOnly) << 24 << 28 << 28 << 28;
        QTest::newRow("medium") << 2 << int(Qt::ToolButtonTextBesideIcon) << 24 << 0 << QWIDGETSIZE_MAX << 28;
        // The large button's width follows its caption (largeButtonWidths).
        QTest::newRow("large") << 4 << int(Qt::ToolButtonTextUnderIcon) << 48 << 0 << QWIDGETSIZE_MAX << 78;
    }

    void toolButtonSizes()
    {
        QFETCH(int, size);
        QFETCH(int, style);
        QFETCH(int, icon);
        QFETCH(int, minWidth);
        QFETCH(int, maxWidth);
        QFETCH(int, height);
        ZoRibbonToolButton button(nullptr, 7);
        // Through another size first, so that every property is really set by the step.
        button.setSize(size == 1 ? 4 : 1);
        // The detour is large for the small row and small for the other two. A new button with
        // mask 7 starts large, so setting 4 directly could pass without changing anything.
        button.setSize(size);
        QCOMPARE(int(button.toolButtonStyle()), style);
        QCOMPARE(button.iconSize(), QSize(icon, icon));
        QCOMPARE(button.minimumWidth(), minWidth);
        QCOMPARE(button.maximumWidth(), maxWidth);
        // Both limits are compared with the same number, so the height is fixed at every size: 28
        // for small and medium, 78 for large.
        QCOMPARE(button.minimumHeight(), height);
        QCOMPARE(button.maximumHeight(), height);
        QCOMPARE(button.widget(), &button);
    }

    // The font size is given in pixels, not points, so the rows do not depend on the resolution of
    // the screen.
    void largeButtonWidths_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("fontPixels");
        QTest::addColumn<bool>("splitButton");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("short") << "Print" << 10 << false << QStringList{"Print"};
        QTest::newRow("two words") << "Highlight fields" << 10 << false << QStringList{"Highlight", "fields"};
        QTest::newRow("menu arrow beside") << "Rotate view" << 12 << true << QStringList{"Rotate", "view"};
        QTest::newRow("one long word") << "Supercalifragilistic" << 10 << false << QStringList{"Supercalifragilistic"};
        // Two lines of a large font do not fit under the icon: one wide line instead.
        QTest::newRow("no room for two lines") << "Highlight fields" << 20 << false << QStringList{"Highlight fields"};
    }

    // A large button is as wide as its caption needs, at least its base width, and breaks a
    // caption wider than that over two lines where they fit under the icon.
    void largeButtonWidths()
    {
        QFETCH(QString, caption);
        QFETCH(int, fontPixels);
        QFETCH(bool, splitButton);
        QFETCH(QStringList, lines);
        // Large is the sole allowed size, so the button is large from the start and needs no
        // setSize().
        ZoRibbonToolButton button(nullptr, ZoRibbonItem::Large);
        QFont font = button.font();
        font.setPixelSize(fontPixels);
        button.setFont(font);
        button.setText(caption);
        // setMenu() does not take ownership, and the menu has to exist until the size hints below
        // are read, so it is declared outside the branch.
        QMenu menu;
        if (splitButton) {
            menu.addAction(QStringLiteral("more"));
            button.setMenu(&menu);
            // This mode gives the arrow a section of its own beside the caption, which is why its
            // width is added to the expected width below.
            button.setPopupMode(QToolButton::MenuButtonPopup);
        }
        // Asked once font, text and menu are all set, since each of them affects how much room the
        // caption has.
        QCOMPARE(button.captionLines(), lines);
        // The width is judged by the longest line in the button's own font. For "Highlight fields"
        // on two lines that is the wider of the two words, not the whole caption.
        int widest = 0;
        for (const QString &line : lines)
            widest = qMax(widest, button.fontMetrics().horizontalAdvance(line));
        const QSize hint = button.sizeHint();
        QCOMPARE(hint.height(), 78);
        QVERIFY(hint.width() >= 78);
        const int arrow = splitButton ? button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator) : 0;
        // This check and the next one enclose the width. A widest line of 60 without an arrow
        // leaves just 78, as 60 + 8 is below the base width; a widest line of 120 allows 120 to
        // 128.
        QVERIFY2(hint.width() >= widest + arrow, qPrintable(QString::number(hint.width())));
        // No wider than the caption and a small margin need.
        QVERIFY2(hint.width() <= qMax(78, widest + arrow + 8), qPrintable(QString::number(hint.width())));
        // With the minimum equal to the hint, a layout that respects minimum sizes cannot squeeze
        // the button until its caption is cut.
        QCOMPARE(button.minimumSizeHint(), hint);
    }

    void arrangement_data()
    {
        // Items by allowed-size mask, the content level, and per item: row, column, row span.
        QTest::addColumn<QVector<int>>("masks");
        QTest::addColumn<int>("level");
        QTest::addColumn<QVector<int>>("expected");
        QTest::addColumn<QVector<int>>("sizes");
        // A column has three rows, so three items of one row each fill (0,0), (1,0) and (2,0). In
        // the next row of data the fourth item therefore lands in (0,1).
        QTest::newRow("three small fill a column") << QVector<int>{7, 7, 7} << 1
                                                   << QVector<int>{0, 0, 1, 1, 0, 1, 2, 0, 1} << QVector<int>{1, 1, 1};
        QTest::newRow("fourth starts the next column")
            << QVector<int>{7, 7, 7, 7} << 2 << QVector<int>{0, 0, 1, 1, 0, 1, 2, 0, 1, 0, 1, 1}
            << QVector<int>{2, 2, 2, 2};
        // The large item needs all three rows, but column 0 has just row 2 left. It moves to row 0
        // of column 1, and the cell (2,0) stays empty.
        QTest::newRow("large after two small leaves a gap")
            << QVector<int>{1, 1, 4} << 1 << QVector<int>{0, 0, 1, 1, 0, 1, 0, 1, 3} << QVector<int>{1, 1, 4};
        QTest::newRow("large items take a column each")
            << QVector<int>{7, 7} << 4 << QVector<int>{0, 0, 3, 0, 1, 3} << QVector<int>{4, 4};
        // Mask 1 has nothing larger than small, so the first item stays small even at level 4. The
        // large item after it cannot share its column and goes to column 1.
        QTest::newRow("small-only stays small at large")
            << QVector<int>{1, 7} << 4 << QVector<int>{0, 0, 1, 0, 1, 3} << QVector<int>{1, 4};
        // Mask 5 is large and small without medium. At level 2 such an item is shown large, not
        // small, and takes a whole column, while the item with mask 7 follows the level to medium.
        QTest::newRow("large and small shows large at medium")
            << QVector<int>{5, 7} << 2 << QVector<int>{0, 0, 3, 0, 1, 1} << QVector<int>{4, 2};
        // Mask 6 is medium and large. Level 1 is not allowed, so the item takes medium, the
        // nearest larger size it has, and still occupies a single row.
        QTest::newRow("medium and large at small shows medium")
            << QVector<int>{6} << 1 << QVector<int>{0, 0, 1} << QVector<int>{2};
    }

    void arrangement()
    {
        QFETCH(QVector<int>, masks);
        QFETCH(int, level);
        QFETCH(QVector<int>, expected);
        QFETCH(QVector<int>, sizes);
        ZoRibbonCategoryContent content(nullptr);
        QList<ZoRibbonToolButton *> buttons;
        for (int mask : masks) {
            // Created without a parent on purpose: the checks that follow show that addItem()
            // makes the content the parent, which then also deletes the button.
            buttons.append(makeButton(nullptr, mask, QStringLiteral("Item")));
            QVERIFY(content.addItem(buttons.last()));
            QCOMPARE(buttons.last()->parentWidget(), &content);
        }
        // A null item is refused by the return value, and the count at the end confirms that no
        // cell was given to it.
        QVERIFY(!content.addItem(nullptr));
        // Arranged twice at different levels: the second run must not keep old cells.
        content.resetToLargest();
        content.arrangeItems();
        content.resetToSmallest();
        // Approaches the level from below. A row with level 1 takes no step, and the loop ends
        // only if grow() can reach the level, so the rows must not ask for more than 4.
        while (content.size() < level)
            content.grow();
        content.arrangeItems();
        for (int index = 0; index < buttons.size(); ++index) {
            // Each item owns three numbers in the expected list: the item with index 2 reads
            // entries 6 to 8, which for three small items are row 2, column 0, span 1.
            QCOMPARE(cell(&content, buttons[index]), expected.mid(index * 3, 3));
            QCOMPARE(static_cast<ZoRibbonItem *>(buttons[index])->size(), sizes[index]);
            // The content is not shown in this test, so isVisible() would be false for every
            // button. isHidden() tells whether a button itself was hidden.
            QVERIFY(!buttons[index]->isHidden());
        }
        // One layout item per button, even after two runs: a cell kept from the first run or a
        // button added twice would raise the count.
        QCOMPARE(content.layout()->count(), buttons.size());
    }

    void collapse()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *group = new ZoRibbonCategory(&page, QStringLiteral("insert"), QStringLiteral("Insert"), QIcon());
        layout->addWidget(group);
        fillGroup(group, 4);
        // Starts small so that the two states can be told apart: large while folded into the
        // popup, small again after expanding.
        group->content()->resetToSmallest();
        group->content()->arrangeItems();
        // The page must really be on screen, because isVisible() on the drop-down and the content
        // is true only when their ancestors are shown too.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(group->objectName(), QStringLiteral("insert"));
        QCOMPARE(group->caption()->text(), QStringLiteral("Insert"));
        QCOMPARE(group->height(), 100);

        group->setCollapsed(true);
        QVERIFY(group->isCollapsed());
        QVERIFY(group->dropDown()->isVisible());
        QCOMPARE(group->dropDown()->text(), QStringLiteral("Insert"));
        // Folding moves the content widget itself into the popup page and makes no second set of
        // items, so pointers to the content and its items stay valid in both states.
        QCOMPARE(group->content()->parentWidget(), group->dropDownPage());
        QCOMPARE(group->content()->size(), int(ZoRibbonItem::Large));
        QVERIFY(!group->caption()->isEnabled());
        // The popup holds the items at full size.
        for (ZoRibbonItem *item : group->content()->itemList())
            QCOMPARE(item->size(), int(ZoRibbonItem::Large));
        QVERIFY(group->dropDown()->menu());

        group->setCollapsed(true); // no change, nothing moves
        QCOMPARE(group->content()->parentWidget(), group->dropDownPage());

        group->setCollapsed(false);
        QVERIFY(!group->isCollapsed());
        QVERIFY(group->dropDown()->isHidden());
        QCOMPARE(group->content()->parentWidget(), group);
        QVERIFY(group->content()->isVisible());
        // The large size belongs to the popup alone. Back in the group, the content has the small
        // size it had before folding, and the items follow it.
        QCOMPARE(group->content()->size(), int(ZoRibbonItem::Small));
        QVERIFY(group->caption()->isEnabled());
        for (ZoRibbonItem *item : group->content()->itemList())
            QCOMPARE(item->size(), int(ZoRibbonItem::Small));
    }

    void collapsedGroupPopupShowsLargeItems()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *group = new ZoRibbonCategory(&page, QStringLiteral("g"), QStringLiteral("Group"), QIcon());
        layout->addWidget(group);
        fillGroup(group, 2);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        group->setCollapsed(true);
        QMenu *menu = group->dropDown()->menu();
        // Opens below the lower left corner of the drop-down button. popup() returns at once,
        // unlike exec(), so the test goes on and waits for the menu to appear.
        menu->popup(group->dropDown()->mapToGlobal(QPoint(0, group->dropDown()->height())));
        QTRY_VERIFY(menu->isVisible());
        // The list holds ribbon item pointers. The cast down is valid because fillGroup() puts
        // nothing but tool buttons into the group.
        auto *first = static_cast<ZoRibbonToolButton *>(group->content()->itemList().first());
        QTRY_VERIFY(first->isVisible());
        // "Cmd 0" is short enough for the base width, so the large button is 78 by 78. Any other
        // size would mean that the popup's layout stretched or squeezed it.
        QCOMPARE(first->width(), 78);
        QCOMPARE(first->height(), 78);
        menu->close();
        // Closing the popup and expanding hands the content back intact.
        group->setCollapsed(false);
        QTRY_VERIFY(first->isVisible());
        // window() is the top-level widget above the button. It is the page again, so the button
        // is not merely visible but has left the popup.
        QCOMPARE(first->window(), &page);
    }

    // Narrowing a page one pixel at a time passes through the groups' states in a fixed
    // order: the last group shrinks first, then the ones before it, and only when all are
    // small do groups fold, from the right. Widening walks the same states back.
    void widthAdaptationOrder()
    {
        ZoRibbonTab tab(nullptr, QStringLiteral("home"));
        for (int index = 0; index < 3; ++index) {
            QVERIFY(tab.addCategory(QStringLiteral("g%1").arg(index), QStringLiteral("Group %1").arg(index)));
            // Fifteen items make 15 columns when large and five columns of three when medium or
            // small, so a group has a clearly different width at each step.
            fillGroup(tab.category(QStringLiteral("g%1").arg(index)), 15);
        }
        // A group name is unique within its page. The second "g1" is refused, and the three-letter
        // states below confirm that no fourth group came in.
        QVERIFY(!tab.addCategory(QStringLiteral("g1"), QStringLiteral("Again")));
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.fitToWidth(5000);
        QCOMPARE(groupStates(&tab), QStringLiteral("444"));
        const int fullWidth = tab.width();

        // Each state differs from the one before it in a single group by a single step. For
        // example "442" to "441" takes the last group from medium to small before the middle one
        // changes at all.
        const QStringList narrowing = {QStringLiteral("444"), QStringLiteral("442"), QStringLiteral("441"),
                                       QStringLiteral("421"), QStringLiteral("411"), QStringLiteral("211"),
                                       QStringLiteral("111"), QStringLiteral("11C"),
                                       QStringLiteral("1CC"), QStringLiteral("CCC")};
        QStringList seen = {groupStates(&tab)};
        // Starts 20 pixels above the full width, so the first steps must leave "444" alone. The
        // second argument is the previous width; being one larger, it marks each step as
        // narrowing.
        for (int width = fullWidth + 20; width > 0; --width) {
            tab.adaptToWidth(width, width + 1);
            const QString states = groupStates(&tab);
            if (states != seen.last())
                seen.append(states);
            // The page keeps 5 pixels free: at a width of 300 it may take 295. With all the groups
            // folded there is nothing left to give up, so that state is exempt.
            if (states != QStringLiteral("CCC"))
                QVERIFY2(tab.width() <= width - 5, qPrintable(QStringLiteral("%1 at %2").arg(states).arg(width)));
        }
        // Joined into one string, so that a failure prints both sequences in full and not just the
        // first entry that differs.
        QCOMPARE(seen.join(QLatin1Char(' ')), narrowing.join(QLatin1Char(' ')));

        seen = QStringList{groupStates(&tab)};
        for (int width = 1; width <= fullWidth + 20; ++width) {
            // Now the previous width is one smaller, which marks the step as widening. The first
            // call has 0 as the old width, since a negative one is ignored.
            tab.adaptToWidth(width, width - 1);
            const QString states = groupStates(&tab);
            if (states != seen.last())
                seen.append(states);
            // Below a width of 5 the limit would turn negative, which no widget width can meet, so
            // it is held at 0.
            QVERIFY2(tab.width() <= qMax(width - 5, 0) || states == QStringLiteral("CCC"),
                     qPrintable(QStringLiteral("%1 at %2").arg(states).arg(width)));
        }
        QStringList widening = narrowing;
        std::reverse(widening.begin(), widening.end());
        QCOMPARE(seen.join(QLatin1Char(' ')), widening.join(QLatin1Char(' ')));
        // After all the steps down and up, the page is exactly as wide as at the start, so no
        // pixels are lost or gained on the way.
        QCOMPARE(tab.width(), fullWidth);
    }

    void widthAdaptationIgnores_data()
    {
        QTest::addColumn<int>("newWidth");
        QTest::addColumn<int>("oldWidth");
        QTest::newRow("negative new") << -1 << 500;
        QTest::newRow("negative old") << 100 << -1;
        // Three large buttons need at least 3 * 78 = 234 pixels, so they do not fit into 100. The
        // group still stays large, because a step from 50 to 100 is a widening and may not shrink
        // anything.
        QTest::newRow("narrower but not shrinking") << 100 << 50;
        QTest::newRow("same width") << 100 << 100;
    }

    void widthAdaptationIgnores()
    {
        QFETCH(int, newWidth);
        QFETCH(int, oldWidth);
        ZoRibbonTab tab(nullptr, QStringLiteral("home"));
        tab.addCategory(QStringLiteral("a"), QStringLiteral("A"));
        fillGroup(tab.category(QStringLiteral("a")), 3);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.fitToWidth(5000);
        tab.adaptToWidth(newWidth, oldWidth);
        QCOMPARE(groupStates(&tab), QStringLiteral("4"));
    }

    void groupThatDoesNotFitStaysCollapsed()
    {
        ZoRibbonTab tab(nullptr, QStringLiteral("home"));
        tab.addCategory(QStringLiteral("a"), QStringLiteral("A"));
        tab.addCategory(QStringLiteral("b"), QStringLiteral("B"));
        fillGroup(tab.category(QStringLiteral("a")), 9);
        fillGroup(tab.category(QStringLiteral("b")), 9);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.fitToWidth(10);
        QCOMPARE(groupStates(&tab), QStringLiteral("CC"));
        // The width with both groups folded is the smallest the page can have. It is measured, not
        // assumed, as it depends on font and style.
        const int folded = tab.width();
        // Room for a few pixels more: the first group is tried, does not fit, folds again.
        tab.adaptToWidth(folded + 8, folded + 7);
        QCOMPARE(groupStates(&tab), QStringLiteral("CC"));
        // The 8 extra pixels less the free margin of 5 leave 3. An unfolded group of nine small
        // items needs three columns of 28, or 84 pixels, so a group left open would exceed this
        // limit.
        QVERIFY(tab.width() <= folded + 3);
    }

    void tabRow()
    {
        ZoRibbonMenu ribbon(nullptr);
        QVERIFY(ribbon.addMainButton(QStringLiteral("File")));
        QVERIFY(!ribbon.addMainButton(QStringLiteral("File again")));
        QVERIFY(ribbon.mainButton());
        QCOMPARE(ribbon.mainButton()->text(), QStringLiteral("File"));
        QVERIFY(ribbon.addTab(QStringLiteral("home"), QStringLiteral("Home")));
        QVERIFY(ribbon.addTab(QStringLiteral("view"), QStringLiteral("View")));
        // The position counts the main button as 0, so index 1 puts "edit" directly after it and
        // before "home".
        QVERIFY(ribbon.insertTab(1, QStringLiteral("edit"), QStringLiteral("Edit")));
        // A position past the end is not an error: the tab becomes the last one but still stands
        // before the spacer.
        QVERIFY(ribbon.insertTab(99, QStringLiteral("help"), QStringLiteral("Help")));
        QVERIFY(!ribbon.addTab(QStringLiteral("home"), QStringLiteral("Again")));
        // "main" is the object name of the main button, as the row order below shows, so no tab
        // may take it.
        QVERIFY(!ribbon.addTab(QStringLiteral("main"), QStringLiteral("Main")));

        // Layout order of the row: main, home, edit... and the spacer last.
        QLayout *row = ribbon.tabButtonRow()->layout();
        QStringList order;
        for (int index = 0; index < row->count(); ++index)
            if (QWidget *widget = row->itemAt(index)->widget())
                order.append(widget->objectName());
        QCOMPARE(order, QStringList({"main", "edit", "home", "view", "help"}));
        // The spacer has to stay the last item however tabs are added, so that it takes up the
        // free space to the right of them.
        QVERIFY(row->itemAt(row->count() - 1)->spacerItem());
        QStringList tabNames;
        for (ZoRibbonTab *page : ribbon.tabs())
            tabNames.append(page->objectName());
        // tabs() follows the order in which the pages were made, not the order of the row: "edit"
        // was made third and stands first among the tabs. Code that needs the visible order has to
        // read the row.
        QCOMPARE(tabNames, QStringList({"home", "view", "edit", "help"}));
        QCOMPARE(ribbon.tab(QStringLiteral("view"))->tabButton->tab, ribbon.tab(QStringLiteral("view")));

        ribbon.resize(900, 200);
        ribbon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ribbon));
        // Adding tabs does not open one. Until a tab is activated there is no current page and the
        // page area takes no room.
        QVERIFY(!ribbon.currentTab());
        QVERIFY(!ribbon.pageArea()->isVisible());

        ribbon.activateTab(QStringLiteral("view"));
        QCOMPARE(ribbon.currentTab(), ribbon.tab(QStringLiteral("view")));
        QVERIFY(ribbon.pageArea()->isVisible());
        ribbon.activateTab(QStringLiteral("home"));
        QCOMPARE(ribbon.currentTab(), ribbon.tab(QStringLiteral("home")));
        QVERIFY(!ribbon.tab(QStringLiteral("view"))->tabButton->isChecked());
        QVERIFY(ribbon.tab(QStringLiteral("view"))->isHidden());
        // An unknown name is ignored: the current page stays and the page area does not fold away.
        ribbon.activateTab(QStringLiteral("nothing"));
        QCOMPARE(ribbon.currentTab(), ribbon.tab(QStringLiteral("home")));
        // The checked tab again folds the page area away; any tab brings it back.
        ribbon.activateTab(QStringLiteral("home"));
        QVERIFY(!ribbon.currentTab());
        QVERIFY(!ribbon.pageArea()->isVisible());
        // A real click on the tab button has the same effect as activateTab(), here from the
        // folded state.
        QTest::mouseClick(ribbon.tab(QStringLiteral("edit"))->tabButton, Qt::LeftButton);
        QCOMPARE(ribbon.currentTab(), ribbon.tab(QStringLiteral("edit")));
        QVERIFY(ribbon.pageArea()->isVisible());

        QSignalSpy closeSpy(&ribbon, &ZoRibbonMenu::sCloseDocumentButtonClicked);
        QTest::mouseClick(ribbon.closeButton(), Qt::LeftButton);
        QCOMPARE(closeSpy.count(), 1);
        QVERIFY(ribbon.closeButton()->x() > ribbon.tabButtonRow()->x());
    }

    // The same adaptation reached through window resizes of the whole ribbon.
    void ribbonFollowsItsWidth()
    {
        ZoRibbonMenu ribbon(nullptr);
        ribbon.addMainButton(QStringLiteral("File"));
        ribbon.addTab(QStringLiteral("home"), QStringLiteral("Home"));
        ZoRibbonTab *home = ribbon.tab(QStringLiteral("home"));
        for (int index = 0; index < 3; ++index) {
            home->addCategory(QStringLiteral("g%1").arg(index), QStringLiteral("Group %1").arg(index));
            fillGroup(home->category(QStringLiteral("g%1").arg(index)), 15);
        }
        ribbon.resize(4000, 150);
        ribbon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ribbon));
        ribbon.activateTab(QStringLiteral("home"));
        QCOMPARE(groupStates(home), QStringLiteral("444"));
        ribbon.resize(300, 150);
        // The new size reaches the page area through events, so the test waits for it before it
        // reads the groups. Without the wait it could still see the states of the wide ribbon.
        QTRY_COMPARE(ribbon.pageArea()->width(), 300);
        QVERIFY(groupStates(home).contains(QLatin1Char('C')));
        // 295 is the new width less the 5 pixels that the page keeps free.
        QVERIFY(home->width() <= 295 || groupStates(home) == QStringLiteral("CCC"));
        ribbon.resize(4000, 150);
        QTRY_COMPARE(groupStates(home), QStringLiteral("444"));
    }

    // A page with a builder makes its groups once: when its tab first comes to the front,
    // or when its groups are first asked for; the page shown is fitted with them.
    void pageMadeLate_data()
    {
        QTest::addColumn<bool>("askFirst");
        QTest::newRow("shown") << false;
        QTest::newRow("asked for") << true;
    }

    void pageMadeLate()
    {
        QFETCH(bool, askFirst);
        ZoRibbonMenu ribbon(nullptr);
        ribbon.addTab(QStringLiteral("home"), QStringLiteral("Home"));
        ribbon.addTab(QStringLiteral("late"), QStringLiteral("Late"));
        ZoRibbonTab *late = ribbon.tab(QStringLiteral("late"));
        int runs = 0;
        // The builder itself calls category(), which on a pending page starts the builder. The run
        // count of 1 shows that this does not start it a second time while it is at work.
        late->setContentBuilder([&runs](ZoRibbonTab *p_tab) {
            ++runs;
            for (int index = 0; index < 3; ++index) {
                p_tab->addCategory(QStringLiteral("g%1").arg(index), QStringLiteral("Group %1").arg(index));
                fillGroup(p_tab->category(QStringLiteral("g%1").arg(index)), 15);
            }
        });
        ribbon.resize(400, 150);
        ribbon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ribbon));
        ribbon.activateTab(QStringLiteral("home"));
        QVERIFY(late->isContentPending());
        QCOMPARE(runs, 0);
        // The child widgets are searched directly, because asking the page through category()
        // would run the builder and spoil the check.
        QVERIFY(late->findChildren<ZoRibbonCategory *>().isEmpty());

        if (askFirst) {
            QVERIFY(late->category(QStringLiteral("g1")));
            QCOMPARE(runs, 1);
            // Asking for a group makes the groups but does not bring the page to the front.
            QVERIFY(late->isHidden());
        }
        ribbon.activateTab(QStringLiteral("late"));
        // One run in both rows: activation caused it in the "shown" row, while in the other the
        // groups were already there and activation adds none.
        QCOMPARE(runs, 1);
        QVERIFY(!late->isContentPending());
        QCOMPARE(late->categories().size(), 3);
        // Fitted to the narrow page at once, as a page made at the start is.
        QVERIFY(groupStates(late).contains(QLatin1Char('C')));
        ribbon.activateTab(QStringLiteral("home"));
        ribbon.activateTab(QStringLiteral("late"));
        QCOMPARE(runs, 1);
        QCOMPARE(late->categories().size(), 3);
    }

    void mainMenuPane()
    {
        RecordingMainMenu menu(nullptr);
        // The actions have no parent here. Adding one to the menu makes its entry button the
        // parent, as checked below, so the test does not delete them.
        auto *open = new QAction(QStringLiteral("Open"));
        auto *recent = new QAction(QStringLiteral("Recent"));
        auto *submenu = new QMenu;
        recent->setMenu(submenu);
        submenu->addSeparator();
        QAction *headline = submenu->addAction(QStringLiteral("Recent documents"));
        // The dynamic property custom_type decides what the pane makes of an action: a headline, a
        // label, or an ordinary entry when it is not set.
        headline->setProperty("custom_type", QStringLiteral("headline"));
        QAction *label = submenu->addAction(QStringLiteral("A long text that explains <a href=\"zo:more\">more</a>"));
        label->setProperty("custom_type", QStringLiteral("label"));
        label->setProperty("custom_label_word_wrap", true);
        label->setProperty("custom_label_allow_url_event", true);
        QAction *plain = submenu->addAction(QStringLiteral("report.pdf"));
        QMenu *deeper = submenu->addMenu(QStringLiteral("Deeper"));
        deeper->addAction(QStringLiteral("Hidden"));
        int refills = 0;
        // Counts how often the submenu is asked to refill itself. The pane shows the submenu's
        // actions without opening it as a menu, yet it still has to emit aboutToShow(), so that
        // lists filled on demand are current.
        connect(submenu, &QMenu::aboutToShow, [&refills]() { ++refills; });
        menu.addMenuAction(open);
        // A null action is ignored and leaves no gap or empty entry.
        menu.addMenuAction(nullptr);
        menu.addMenuSeparator();
        menu.addMenuAction(recent);
        QCOMPARE(open->parent(), menu.entryButton(open));
        QCOMPARE(menu.width(), 550);
        QCOMPARE(menu.entryButton(open)->width(), 200);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));

        // Passing over an entry for less than the delay changes nothing.
        ZoRibbonMainMenuButton *recentButton = menu.entryButton(recent);
        enter(recentButton);
        // Entering starts a timer and does not fill the pane. Leaving before it fires has to stop
        // it, so 400 ms later the pane is still empty.
        QVERIFY(recentButton->isHoverTimerActive());
        leave(recentButton);
        QTest::qWait(400);
        QCOMPARE(paneWidgets(&menu).size(), 0);

        QElapsedTimer clock;
        clock.start();
        enter(recentButton);
        QTRY_VERIFY_WITH_TIMEOUT(!paneWidgets(&menu).isEmpty(), 5000);
        // Only the lower limit is tight, since a busy machine may fire the timer late. The clock
        // is started before entering, so the measured time cannot come out shorter than the delay
        // itself.
        QVERIFY(clock.elapsed() >= 240);
        QCOMPARE(refills, 1);
        const QList<QWidget *> widgets = paneWidgets(&menu);
        // Five actions give four widgets: separator, headline, label and "report.pdf". "Deeper" is
        // left out because it has a submenu of its own.
        QCOMPARE(widgets.size(), 4);
        QVERIFY(qobject_cast<ZoRibbonMainMenuSeparator *>(widgets[0]));
        auto *title = qobject_cast<ZoRibbonMainMenuHeadline *>(widgets[1]);
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Recent documents"));
        QCOMPARE(title->height(), 20);
        auto *text = qobject_cast<QLabel *>(widgets[2]);
        QVERIFY(text && text->wordWrap());
        auto *entry = qobject_cast<ZoRibbonMainMenuButton *>(widgets[3]);
        QVERIFY(entry);
        // The entry carries the submenu's own action and not a copy, so clicking it triggers the
        // same object that the program connected.
        QCOMPARE(entry->defaultAction(), plain);
        // Top to bottom in that order, once the pane's layout request has run: the entries
        // exist before the layout places them.
        QTRY_VERIFY_WITH_TIMEOUT(widgets[0]->y() < widgets[1]->y() && widgets[1]->y() < widgets[2]->y()
                                     && widgets[2]->y() < widgets[3]->y(),
                                 5000);

        // The signal is sent by hand, which spares the test from finding the link's position in
        // the wrapped text. The label was marked with custom_label_allow_url_event above.
        emit text->linkActivated(QStringLiteral("zo:more"));
        QCOMPARE(menu.links, QStringList{QStringLiteral("zo:more")});

        // An entry with a submenu ignores clicks; a sub-action runs and asks to close.
        QSignalSpy closeSpy(&menu, &ZoRibbonMainMenu::sCloseRequest);
        QSignalSpy recentSpy(recent, &QAction::triggered);
        QTest::mouseClick(recentButton, Qt::LeftButton);
        QCOMPARE(recentSpy.count(), 0);
        QCOMPARE(closeSpy.count(), 0);
        QSignalSpy plainSpy(plain, &QAction::triggered);
        QTest::mouseClick(entry, Qt::LeftButton);
        QCOMPARE(plainSpy.count(), 1);
        QCOMPARE(closeSpy.count(), 1);
        QSignalSpy openSpy(open, &QAction::triggered);
        QTest::mouseClick(menu.entryButton(open), Qt::LeftButton);
        QCOMPARE(openSpy.count(), 1);
        // The spy counts from its creation: one request from the entry in the pane and one from
        // "Open".
        QCOMPARE(closeSpy.count(), 2);

        // Resting on an entry without submenu shows the default menu (none: empty pane).
        QPointer<QWidget> old = widgets[3];
        // Called directly, without hovering, so there is no delay. The old entry is already gone
        // when the call returns: the pane deletes its widgets at once, and pointers to them must
        // not be kept across a change.
        menu.onButtonHoveredAWhile(menu.entryButton(open));
        QVERIFY(old.isNull());
        QCOMPARE(paneWidgets(&menu).size(), 0);
        QMenu fallback;
        fallback.addAction(QStringLiteral("Properties"));
        menu.setDefaultMenu(&fallback);
        enter(menu.entryButton(open));
        QTRY_COMPARE(paneWidgets(&menu).size(), 1);
        // The submenu was made without a parent and QAction::setMenu() does not take it over, so
        // the test has to delete it.
        delete submenu;
    }

    void mainButtonPopup()
    {
        ZoRibbonMenu ribbon(nullptr);
        ribbon.addMainButton(QStringLiteral("File"));
        ZoRibbonMainButton *button = ribbon.mainButton();
        auto *menu = new ZoRibbonMainMenu(nullptr);
        auto *recent = new QAction(QStringLiteral("Recent"));
        // Here the ribbon is the submenu's parent and deletes it, unlike the submenu in
        // mainMenuPane().
        auto *submenu = new QMenu(&ribbon);
        submenu->addAction(QStringLiteral("a.pdf"));
        recent->setMenu(submenu);
        auto *quit = new QAction(QStringLiteral("Quit"));
        menu->addMenuAction(recent);
        menu->addMenuAction(quit);
        QMenu fallback;
        fallback.addAction(QStringLiteral("One"));
        fallback.addAction(QStringLiteral("Two"));
        menu->setDefaultMenu(&fallback);
        button->setMenuWidget(menu);
        QCOMPARE(button->menuWidget(), menu);
        ribbon.resize(600, 150);
        ribbon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ribbon));

        // Opening after setInitialAction shows that entry's pane at once.
        menu->setInitialAction(recent);
        button->popup()->popup(button->mapToGlobal(QPoint(0, button->height())));
        QTRY_VERIFY(button->popup()->isVisible());
        QTRY_COMPARE(paneWidgets(menu).size(), 1);
        // paneWidgets() returns plain widgets. The entries are tool buttons, so the cast gives
        // access to their text.
        QCOMPARE(static_cast<QToolButton *>(paneWidgets(menu)[0])->text(), QStringLiteral("a.pdf"));
        // Escape closes the popup.
        QTest::keyClick(button->popup(), Qt::Key_Escape);
        QTRY_VERIFY(!button->popup()->isVisible());

        // The next opening without a new initial entry shows the default menu.
        button->popup()->popup(button->mapToGlobal(QPoint(0, button->height())));
        // Two entries are the default menu's "One" and "Two"; the submenu of "Recent" would give
        // one. The initial entry is thus used up by a single opening and has to be set again
        // before each one that needs it.
        QTRY_COMPARE(paneWidgets(menu).size(), 2);
        // A click on an entry runs its action and closes the popup.
        QSignalSpy quitSpy(quit, &QAction::triggered);
        QTest::mouseClick(menu->entryButton(quit), Qt::LeftButton);
        QCOMPARE(quitSpy.count(), 1);
        // The click makes the menu ask to close, and the popup has to follow that request. Nothing
        // in the test closes it.
        QTRY_VERIFY(!button->popup()->isVisible());

        // A second menu widget replaces the first, which goes later.
        QPointer<QWidget> first = menu;
        auto *second = new QLabel(QStringLiteral("other"));
        button->setMenuWidget(second);
        QCOMPARE(button->menuWidget(), second);
        // The new widget is in place at once, but the old one is deleted later, so the test waits
        // for the guarded pointer to become null.
        QTRY_VERIFY(first.isNull());
        // Null does not remove the widget: the call is ignored and the second one stays in use.
        button->setMenuWidget(nullptr);
        QCOMPARE(button->menuWidget(), second);
    }

    void entryPropertiesFromAction()
    {
        ZoRibbonMainMenu menu(nullptr);
        auto *action = new QAction(QStringLiteral("Save"));
        // The properties are set before the action is added, so the new entry button has to read
        // them when it is made; no change of the action follows to remind it.
        action->setProperty("custom_icon_size", QSize(32, 32));
        action->setProperty("use_fixed_height", 60);
        menu.addMenuAction(action);
        ZoRibbonMainMenuButton *button = menu.entryButton(action);
        QCOMPARE(button->iconSize(), QSize(32, 32));
        QCOMPARE(button->height(), 60);
        QCOMPARE(button->minimumHeight(), 60);
        // A change of the action is followed.
        action->setProperty("use_fixed_height", 44);
        // Setting a dynamic property does not make QAction emit changed(), but a new text does.
        // The height is therefore set first, and the text change makes the button read it; in the
        // other order the button could keep 60.
        action->setText(QStringLiteral("Save now"));
        QCOMPARE(button->minimumHeight(), 44);
    }
};

// The application object gives the ribbon the program's style sheets.
ZO_TEST_MAIN(TstZoRibbon)

#include "tst_zoribbon.moc"
