// The frameless window's own states without a screen of its own: every state operation
// from every state it can meet, the geometry it leaves, what a refused operation does,
// the window manager's own state changes taken over, and closing.
#include "widgets/window/zocustomtitlebar.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QRect startGeometry(60, 50, 400, 300);

// Runs one operation by letter: X maximize, F full screen, N minimize, R restore,
// O normal, L left half, H right half.
void run(ZoResizeableTitlebarlessWindow &p_window, QChar p_op)
{
    switch (p_op.toLatin1()) {
    case 'X': p_window.showCustomMaximized(QRect()); break;
    case 'F': p_window.showCustomFullScreen(); break;
    case 'N': p_window.showCustomMinimized(); break;
    case 'R': p_window.restoreCustomState(); break;
    case 'O': p_window.showCustomNormal(); break;
    case 'L': p_window.showHalfScreen(true); break;
    case 'H': p_window.showHalfScreen(false); break;
    default: QFAIL("unknown operation");
    }
}

// The rectangle a geometry name stands for on the window's screen.
QRect named(const QString &p_name)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    if (p_name == "start")
        return startGeometry;
    if (p_name == "available")
        return available;
    if (p_name == "screen")
        return screen->geometry();
    QRect half = available;
    half.setWidth(available.width() / 2);
    if (p_name == "right")
        half.moveLeft(available.left() + available.width() / 2);
    return half;
}

} // namespace

class TstZoWindowStates : public QObject
{
    Q_OBJECT

private slots:
    void stateMachine_data()
    {
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<QString>("operations");
        QTest::addColumn<int>("state");
        // The geometry when the window is not minimized; the normal geometry otherwise.
        QTest::addColumn<QString>("geometry");

        QTest::newRow("maximize") << true << "X" << 2 << "available";
        QTest::newRow("maximize, restore") << true << "XR" << 0 << "start";
        QTest::newRow("maximize twice") << true << "XX" << 2 << "available";
        QTest::newRow("full screen") << true << "F" << 4 << "screen";
        QTest::newRow("full screen, restore") << true << "FR" << 0 << "start";
        QTest::newRow("maximized, full screen keeps bit 2") << true << "XF" << 6 << "screen";
        QTest::newRow("maximized full screen, restore") << true << "XFR" << 2 << "available";
        QTest::newRow("maximized full screen, restore twice") << true << "XFRR" << 0 << "start";
        QTest::newRow("full screen, maximize") << true << "FX" << 2 << "available";
        QTest::newRow("minimize") << true << "N" << 1 << "start";
        QTest::newRow("minimize, restore") << true << "NR" << 0 << "start";
        QTest::newRow("maximized, minimize") << true << "XN" << 3 << "start";
        QTest::newRow("maximized, minimize, restore") << true << "XNR" << 2 << "available";
        QTest::newRow("full screen, minimize, restore") << true << "FNR" << 4 << "screen";
        QTest::newRow("maximized full screen, minimize, restore") << true << "XFNR" << 6 << "screen";
        QTest::newRow("minimized, maximize") << true << "NX" << 2 << "available";
        QTest::newRow("maximized, minimized, full screen") << true << "XNF" << 6 << "screen";
        QTest::newRow("left half") << true << "L" << 0 << "left";
        QTest::newRow("right half") << true << "H" << 0 << "right";
        QTest::newRow("left half, maximize, restore") << true << "LXR" << 0 << "left";
        QTest::newRow("maximized, right half") << true << "XH" << 0 << "right";
        QTest::newRow("minimized, left half") << true << "NL" << 0 << "left";
        QTest::newRow("maximized, normal") << true << "XO" << 0 << "start";
        QTest::newRow("restore from normal does nothing") << true << "R" << 0 << "start";
        QTest::newRow("not resizable: maximize refused") << false << "X" << 0 << "start";
        QTest::newRow("not resizable: full screen refused") << false << "F" << 0 << "start";
        QTest::newRow("not resizable: half refused") << false << "L" << 0 << "start";
        QTest::newRow("not resizable: minimize") << false << "NR" << 0 << "start";
    }

    void stateMachine()
    {
        QFETCH(bool, resizable);
        QFETCH(QString, operations);
        QFETCH(int, state);
        QFETCH(QString, geometry);

        ZoResizeableTitlebarlessWindow window;
        window.setGeometry(startGeometry);
        window.show();
        window.setResizable(resizable);
        QSignalSpy changes(&window, &ZoResizeableTitlebarlessWindow::sCustomWindowStateChanged);
        ZoCustomWindowStates before = window.customWindowState();
        for (const QChar op : operations) {
            run(window, op);
            // Each change is announced with the states before and after it.
            if (window.customWindowState() != before) {
                QVERIFY(!changes.isEmpty());
                QCOMPARE(changes.last().at(0).value<ZoCustomWindowStates>(), before);
                QCOMPARE(changes.last().at(1).value<ZoCustomWindowStates>(), window.customWindowState());
            }
            before = window.customWindowState();
        }
        QCOMPARE(int(window.customWindowState()), state);
        if (state & ZoCustomWindowMinimized) {
            QCOMPARE(window.normalCustomGeometry(), named(geometry));
        } else {
            QCOMPARE(window.geometry(), named(geometry));
            // Only minimizing uses the platform's own state.
            QCOMPARE(window.windowState() & ~Qt::WindowActive, Qt::WindowNoState);
        }
    }

    void refusedOperationSaysNothing()
    {
        ZoCustomTitlebarWindow window;
        window.setGeometry(startGeometry);
        window.show();
        window.setMaximizeButtonVisible(false);
        window.setMinimizeEnabled(false);
        QSignalSpy changes(&window, &ZoResizeableTitlebarlessWindow::sCustomWindowStateChanged);
        window.showCustomMaximized(QRect());
        window.showHalfScreen(true);
        window.showCustomMinimized();
        // Maximize and minimize are still reported handled by the system menu's window.
        window.executeSystemCommand(ZoSystemMenuWindowInterface::SystemMaximize);
        window.executeSystemCommand(ZoSystemMenuWindowInterface::SystemMinimize);
        QCOMPARE(int(window.customWindowState()), 0);
        QCOMPARE(window.geometry(), startGeometry);
        QVERIFY(changes.isEmpty());
        // Full screen is still allowed: its own group is shown.
        window.showCustomFullScreen();
        QCOMPARE(int(window.customWindowState()), int(ZoCustomWindowFullScreen));
    }

    void maximizeWithGivenNormalGeometry()
    {
        ZoResizeableTitlebarlessWindow window;
        window.setGeometry(startGeometry);
        window.show();
        const QRect elsewhere(100, 120, 300, 200);
        window.showCustomMaximized(elsewhere);
        window.restoreCustomState();
        QCOMPARE(window.geometry(), elsewhere);
        // From a state other than normal the normal geometry stays what it was.
        window.showCustomFullScreen();
        window.showCustomMaximized(QRect(1, 2, 30, 40));
        window.restoreCustomState();
        QCOMPARE(window.geometry(), elsewhere);
    }

    // The window manager maximizes, goes full screen or minimizes the window on its own
    // (a key, a double click on a panel, the task bar): the window takes the change as its
    // own state, and the platform window goes back to normal but for minimizing.
    void windowManagerChangesAreAdopted_data()
    {
        QTest::addColumn<int>("platformState");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("geometry");
        QTest::newRow("maximized") << int(Qt::WindowMaximized) << int(ZoCustomWindowMaximized) << "available";
        QTest::newRow("full screen") << int(Qt::WindowFullScreen) << int(ZoCustomWindowFullScreen) << "screen";
        QTest::newRow("minimized") << int(Qt::WindowMinimized) << int(ZoCustomWindowMinimized) << "";
    }

    void windowManagerChangesAreAdopted()
    {
        QFETCH(int, platformState);
        QFETCH(int, state);
        QFETCH(QString, geometry);
        ZoCustomTitlebarWindow window;
        window.setGeometry(startGeometry);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowState(Qt::WindowStates(platformState));
        QTRY_COMPARE(int(window.customWindowState()), state);
        QCOMPARE(window.normalCustomGeometry(), startGeometry);
        if (!geometry.isEmpty()) {
            QTRY_COMPARE(window.windowState() & ~Qt::WindowActive, Qt::WindowNoState);
            QCOMPARE(window.geometry(), named(geometry));
            // The title bar follows: the restore button of the state shows.
            const char *restore = state == ZoCustomWindowMaximized ? "maximizeRestoreButton" : "fullscreenRestoreButton";
            QVERIFY(window.titleBar()->findChild<QPushButton *>(restore)->isVisibleTo(&window));
            window.restoreCustomState();
        } else {
            // Restored from the task bar.
            window.setWindowState(Qt::WindowNoState);
            QTRY_COMPARE(int(window.customWindowState()), 0);
        }
        QCOMPARE(int(window.customWindowState()), 0);
        QCOMPARE(window.geometry(), startGeometry);
    }

    void windowManagerMaximizeRefusedByTheWindow()
    {
        ZoCustomTitlebarWindow window;
        window.setGeometry(startGeometry);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setMaximizeButtonVisible(false);
        window.setWindowState(Qt::WindowMaximized);
        QTRY_COMPARE(window.windowState() & ~Qt::WindowActive, Qt::WindowNoState);
        QCOMPARE(int(window.customWindowState()), 0);
        QCOMPARE(window.geometry(), startGeometry);
    }

    void closeRefusedStillAnnounced_data()
    {
        QTest::addColumn<bool>("closeEnabled");
        QTest::addColumn<bool>("prevent");
        QTest::addColumn<bool>("closed");
        QTest::newRow("closes") << true << false << true;
        QTest::newRow("a receiver keeps it open") << true << true << false;
        QTest::newRow("close disabled") << false << false << false;
    }

    void closeRefusedStillAnnounced()
    {
        QFETCH(bool, closeEnabled);
        QFETCH(bool, prevent);
        QFETCH(bool, closed);
        ZoCustomTitlebarWindow window;
        window.show();
        window.setCloseEnabled(closeEnabled);
        int announced = 0;
        connect(&window, &ZoResizeableTitlebarlessWindow::sClosing, this, [&](bool &p_preventClose) {
            ++announced;
            if (prevent)
                p_preventClose = true;
        });
        window.close();
        QCOMPARE(announced, 1);
        QCOMPARE(window.isVisible(), !closed);
    }
};

QTEST_MAIN(TstZoWindowStates)
#include "tst_zowindowstates.moc"
