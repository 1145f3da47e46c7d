// Document tabs on a real X server, driven by the server's own pointer (XTest): a tab
// dragged across the others of its bar changes places with each in turn; dropped on the
// other group's bar, on a tab there or on its empty area, it is offered for transfer once;
// dropped elsewhere it is not. The pixels show the active tab white with its close button,
// the header only from two tabs on, and the stack showing the active tab's view.
#include "app/commands/zocommandmanager.h"
#include "app/zoapplication.h"
#include "tests/mainwindow/doctabhelpers.h"
#include "tests/support/zotestcompare.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestscreen.h"
#include "tests/support/zotestsupport.h"
#include "widgets/misc/zoautotextshorteninglabel.h"
#include "widgets/misc/zouiscale.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <memory>

using namespace ZoDocTabTest;

namespace {

using ZoTest::near;

using ZoTest::globalRect;
using ZoTest::grabScreen;
using ZoTest::saveShot;

const QColor borderColor(0xb0, 0xb0, 0xb0);
const QColor windowColor(0xe8, 0xe8, 0xe8);

QColor colorOf(const QString &p_name)
{
    static const QHash<QString, QColor> colors = {
        {"A", QColor(200, 60, 60)},  {"B", QColor(60, 160, 80)},  {"C", QColor(60, 90, 200)},
        {"D", QColor(200, 160, 40)}, {"X", QColor(140, 60, 160)}, {"Y", QColor(40, 160, 170)}};
    return colors.value(p_name, Qt::black);
}

PlainDocumentView *colouredView(const QString &p_name, ZoCommandManager *p_manager)
{
    auto *view = new PlainDocumentView(p_name, p_manager);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, colorOf(p_name));
    view->setPalette(palette);
    view->setAutoFillBackground(true);
    return view;
}

} // namespace

class TstZoDocumentTabShots : public QObject
{
    Q_OBJECT

private:
    xcb_connection_t *x = nullptr;
    xcb_window_t root = XCB_NONE;
    ZoCommandManager manager{nullptr};
    std::unique_ptr<QWidget> window;
    ZoDocumentGroupView *one = nullptr;
    ZoDocumentGroupView *two = nullptr;
    QPoint pointer;

    void movePointer(const QPoint &p_to)
    {
        xcb_test_fake_input(x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, qint16(p_to.x()), qint16(p_to.y()), 0);
        xcb_flush(x);
        pointer = p_to;
        QTest::qWait(15);
    }

    // In steps of a few pixels, as a hand moves it.
    void glidePointer(const QPoint &p_to)
    {
        const QPoint from = pointer;
        const int steps = qMax(1, (p_to - from).manhattanLength() / 6);
        for (int step = 1; step <= steps; ++step)
            movePointer(from + (p_to - from) * step / steps);
    }

    void pressButton(bool p_press)
    {
        xcb_test_fake_input(x, p_press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
        xcb_flush(x);
        QTest::qWait(30);
    }

    // Out of the tab row first, below it across, and up again at the target: a way
    // straight along the row would swap the tabs it passes.
    void glideAround(const QPoint &p_to, int p_belowY)
    {
        glidePointer(QPoint(pointer.x(), p_belowY));
        glidePointer(QPoint(p_to.x(), p_belowY));
        glidePointer(p_to);
    }

    ZoDocumentTabButton *tab(ZoDocumentGroupView *p_group, const QString &p_name) const
    {
        for (ZoDocumentTabButton *button : p_group->tabBar()->tabs()) {
            if (button->text(false) == p_name)
                return button;
        }
        return nullptr;
    }

    static QPoint centreOf(const QWidget *p_widget) { return globalRect(p_widget).center(); }

    // A point of the tab left of its text, away from the border: the tab's own fill.
    static QPoint fillPointOf(const ZoDocumentTabButton *p_tab)
    {
        const QRect rect = globalRect(p_tab);
        return QPoint(rect.left() + 5, rect.center().y());
    }

    void resetGroups()
    {
        one->closeTabs(ZoDocumentTabBar::CloseAll, true);
        two->closeTabs(ZoDocumentTabBar::CloseAll, true);
        for (const char *name : {"A", "B", "C", "D"})
            one->addDocumentView(colouredView(name, &manager));
        for (const char *name : {"X", "Y"})
            two->addDocumentView(colouredView(name, &manager));
        QTest::qWait(100);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs under Xvfb");
        qRegisterMetaType<ZoDocumentView *>();
        qRegisterMetaType<ZoDocumentGroupView *>();
        x = xcb_connect(nullptr, nullptr);
        QVERIFY(x && !xcb_connection_has_error(x));
        const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(x, &xcb_test_id);
        QVERIFY(xtest && xtest->present);
        root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;

        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("window"));
        window->setStyleSheet(QStringLiteral("QWidget#window { background: #e8e8e8; }"));
        auto *layout = new QHBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        one = new ZoDocumentGroupView(window.get(), &manager);
        two = new ZoDocumentGroupView(window.get(), &manager);
        // As while the groups are split.
        for (ZoDocumentGroupView *group : {one, two}) {
            group->setJoinButtonVisible(true);
            group->setSplitButtonVisible(false);
            group->setHeaderAlwaysVisible(true);
            layout->addWidget(group);
        }
        window->setGeometry(20, 20, 1240, 360);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        resetGroups();
        movePointer(QPoint(5, 600));
    }

    void cleanupTestCase()
    {
        window.reset();
        if (x)
            xcb_disconnect(x);
    }

    void draggingSwapsWithinTheBar()
    {
        resetGroups();
        QSignalSpy transfers(one, &ZoDocumentGroupView::sDocumentGroupViewTabTransferRequest);
        QCOMPARE(tabNames(one->tabBar()), QStringList({"A", "B", "C", "D"}));
        QCOMPARE(activeName(one->tabBar()), QStringLiteral("D"));

        movePointer(centreOf(tab(one, "A")));
        pressButton(true);
        // The press alone activates the tab and shows its view.
        QTRY_COMPARE(activeName(one->tabBar()), QStringLiteral("A"));
        QCOMPARE(viewName(one->currentDocumentView()), QStringLiteral("A"));
        QVERIFY(!QGuiApplication::overrideCursor());

        const QList<QStringList> orders = {{"B", "A", "C", "D"}, {"B", "C", "A", "D"}, {"B", "C", "D", "A"}};
        const QStringList passed = {"B", "C", "D"};
        for (int step = 0; step < passed.size(); ++step) {
            glidePointer(centreOf(tab(one, passed[step])));
            QTRY_COMPARE(tabNames(one->tabBar()), orders[step]);
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
        }

        // On screen: the dragged tab is white in the last place, the others not; its
        // close button shows; the stack shows its view.
        QImage shot;
        const QList<ZoDocumentTabButton *> tabs = one->tabBar()->tabs();
        QTRY_VERIFY_WITH_TIMEOUT((shot = grabScreen(), near(shot.pixelColor(fillPointOf(tabs[3])), Qt::white)), 5000);
        saveShot(shot, QStringLiteral("doctabs_dragged.png"));
        for (int index = 0; index < 3; ++index)
            QVERIFY2(near(shot.pixelColor(fillPointOf(tabs[index])), windowColor),
                     qPrintable(tabNames(one->tabBar())[index]));
        // The tab's frame: border grey at its left edge, for active and inactive tabs alike.
        for (ZoDocumentTabButton *button : tabs) {
            const QRect rect = globalRect(button);
            QVERIFY(near(shot.pixelColor(rect.left(), rect.center().y()), borderColor, 16));
        }
        // Open at the bottom while active, closed by the row's line otherwise.
        const QRect active = globalRect(tabs[3]);
        QVERIFY(near(shot.pixelColor(active.center().x(), active.bottom()), Qt::white));
        const QRect inactive = globalRect(tabs[1]);
        QVERIFY(near(shot.pixelColor(inactive.center().x(), inactive.bottom()), borderColor, 16));
        const QRect close = globalRect(tabs[3]->closeButton());
        QVERIFY(tabs[3]->closeButton()->isVisible());
        int dark = 0;
        for (int y = close.top(); y <= close.bottom(); ++y)
            for (int x0 = close.left(); x0 <= close.right(); ++x0)
                dark += qGray(shot.pixel(x0, y)) < 200 ? 1 : 0;
        QVERIFY(dark > 4);
        const QRect stack = globalRect(one->stack());
        QVERIFY(near(shot.pixelColor(stack.center()), colorOf("A")));

        // Released over its own bar: no transfer, and the cursor is back.
        pressButton(false);
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(tabNames(one->tabBar()), QStringList({"B", "C", "D", "A"}));
        QCOMPARE(transfers.size(), 0);

        // A plain click is no drag: nothing moves, no drag cursor.
        movePointer(centreOf(tab(one, "C")));
        pressButton(true);
        QVERIFY(!QGuiApplication::overrideCursor());
        pressButton(false);
        QTRY_COMPARE(activeName(one->tabBar()), QStringLiteral("C"));
        QCOMPARE(tabNames(one->tabBar()), QStringList({"B", "C", "D", "A"}));
        QCOMPARE(transfers.size(), 0);
    }

    void droppingOnTheOtherBarOffersATransfer_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QStringList>("via");
        QTest::addColumn<QString>("dropOn");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QStringList>("orderAfter");
        const QStringList start = {"A", "B", "C", "D"};
        QTest::newRow("on a tab there") << "B" << QStringList() << "X" << true << start;
        QTest::newRow("on its empty area") << "B" << QStringList() << "empty" << true << start;
        QTest::newRow("on the other group's view") << "B" << QStringList() << "view" << false << start;
        QTest::newRow("on its own group's view") << "B" << QStringList() << "own view" << false << start;
        QTest::newRow("after swapping on the way")
            << "B" << QStringList({"C", "D"}) << "Y" << true << QStringList({"A", "C", "D", "B"});
    }

    void droppingOnTheOtherBarOffersATransfer()
    {
        QFETCH(QString, dragged);
        QFETCH(QStringList, via);
        QFETCH(QString, dropOn);
        QFETCH(bool, offered);
        QFETCH(QStringList, orderAfter);
        resetGroups();
        QSignalSpy fromOne(one, &ZoDocumentGroupView::sDocumentGroupViewTabTransferRequest);
        QSignalSpy fromTwo(two, &ZoDocumentGroupView::sDocumentGroupViewTabTransferRequest);

        movePointer(centreOf(tab(one, dragged)));
        pressButton(true);
        QTRY_COMPARE(activeName(one->tabBar()), dragged);
        for (const QString &name : via)
            glidePointer(centreOf(tab(one, name)));
        QPoint target;
        if (dropOn == "empty") {
            const QRect bar = globalRect(two->tabBar());
            const QRect last = globalRect(two->tabBar()->tabs().last());
            target = QPoint((last.right() + bar.right()) / 2, last.center().y());
        } else if (dropOn == "view") {
            target = centreOf(two->stack());
        } else if (dropOn == "own view") {
            target = centreOf(one->stack());
        } else {
            target = centreOf(tab(two, dropOn));
        }
        glideAround(target, globalRect(one->stack()).top() + 40);
        if (dropOn == "empty") {
            QImage shot = grabScreen();
            saveShot(shot, QStringLiteral("doctabs_over_other_bar.png"));
        }
        pressButton(false);
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
        QTest::qWait(50);

        QCOMPARE(fromTwo.size(), 0);
        QCOMPARE(fromOne.size(), offered ? 1 : 0);
        if (offered) {
            QCOMPARE(viewName(fromOne[0][0].value<ZoDocumentView *>()), dragged);
            const auto *onto = fromOne[0][1].value<ZoDocumentView *>();
            QCOMPARE(onto ? viewName(onto) : QStringLiteral("empty"), dropOn);
            QCOMPARE(fromOne[0][2].value<ZoDocumentGroupView *>(), one);
            QCOMPARE(fromOne[0][3].value<ZoDocumentGroupView *>(), two);
        }
        // The groups only ask; the tabs stay where they are.
        QCOMPARE(tabNames(one->tabBar()), orderAfter);
        QCOMPARE(tabNames(two->tabBar()), QStringList({"X", "Y"}));
        QCOMPARE(activeName(one->tabBar()), dragged);
        QCOMPARE(activeName(two->tabBar()), QStringLiteral("Y"));
    }

    void headerShowsFromTwoTabsOn()
    {
        QWidget single;
        single.setObjectName(QStringLiteral("window"));
        single.setStyleSheet(QStringLiteral("QWidget#window { background: #e8e8e8; }"));
        auto *layout = new QHBoxLayout(&single);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *group = new ZoDocumentGroupView(&single, &manager);
        layout->addWidget(group);
        group->addDocumentView(colouredView("A", &manager));
        single.setGeometry(40, 420, 600, 300);
        single.show();
        QVERIFY(QTest::qWaitForWindowExposed(&single));

        // One tab: the view reaches the group's top edge.
        const QRect area = globalRect(group);
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = grabScreen(), near(shot.pixelColor(area.left() + 20, area.top() + 2), colorOf("A"))), 5000);
        saveShot(shot, QStringLiteral("doctabs_one_tab.png"));
        QVERIFY(!group->header()->isVisible());

        // Two tabs: the header (27 pixels at 96 dpi) above the view, the new tab white, the old one not.
        group->addDocumentView(colouredView("B", &manager));
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = grabScreen(), near(shot.pixelColor(area.left() + 20, area.top() + 2), windowColor)), 5000);
        const QPoint stackCentre = globalRect(group->stack()).center();
        QTRY_VERIFY_WITH_TIMEOUT((shot = grabScreen(), near(shot.pixelColor(stackCentre), colorOf("B"))), 5000);
        saveShot(shot, QStringLiteral("doctabs_two_tabs.png"));
        QCOMPARE(group->header()->height(), uiScaled(27, group));
        QCOMPARE(globalRect(group->stack()).top(), area.top() + group->header()->height());
        const QList<ZoDocumentTabButton *> tabs = group->tabBar()->tabs();
        QVERIFY(near(shot.pixelColor(fillPointOf(tabs[1])), Qt::white));
        QVERIFY(near(shot.pixelColor(fillPointOf(tabs[0])), windowColor));
        // The names are drawn: dark pixels inside each tab's label.
        for (ZoDocumentTabButton *button : tabs) {
            const QRect label = globalRect(button->titleLabel());
            int dark = 0;
            for (int y = label.top(); y <= label.bottom(); ++y)
                for (int x0 = label.left(); x0 <= label.right(); ++x0)
                    dark += qGray(shot.pixel(x0, y)) < 120 ? 1 : 0;
            QVERIFY(dark > 3);
        }

        // Back to one tab: the header goes again.
        group->closeTabs(ZoDocumentTabBar::CloseActive, true);
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = grabScreen(), near(shot.pixelColor(area.left() + 20, area.top() + 2), colorOf("A"))), 5000);
    }
};

ZO_TEST_MAIN(TstZoDocumentTabShots)

#include "tst_zodocumenttabshots.moc"
