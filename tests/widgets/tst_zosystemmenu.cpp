// The system menu of the program's windows: which commands it offers in each window
// state, which one is the default, and that a chosen command changes the window's own
// state, opened from the title bar's window icon as the user opens it.
#include "app/zoplatformhelper.h"
#include "app/zosystemmenuwindowinterface.h"
#include "widgets/window/zocustomtitlebar.h"
#include "widgets/window/zocustomtitlebarwindow.h"
#include "widgets/window/zosystemmenustate.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Commands by letter: Restore, Move, Size, miNimize, maXimize, Close.
const QList<QPair<QChar, int>> letters = {
    {'R', ZoSystemMenuWindowInterface::SystemRestore},  {'M', ZoSystemMenuWindowInterface::SystemMove},
    {'S', ZoSystemMenuWindowInterface::SystemSize},     {'N', ZoSystemMenuWindowInterface::SystemMinimize},
    {'X', ZoSystemMenuWindowInterface::SystemMaximize}, {'C', ZoSystemMenuWindowInterface::SystemClose},
};

// The letters come in the order of the table above, not in the menu's own, so expected strings
// must be written in the order R, M, S, N, X, C. A maximized window, for example, gives "RNC". A
// command the menu lacks counts the same as a disabled one.
QString enabledLetters(const QMenu &p_menu)
{
    QString result;
    for (const auto &letter : letters) {
        const QAction *action = ZoSystemMenuWindowInterface::systemMenuAction(&p_menu, letter.second);
        if (action && action->isEnabled())
            result += letter.first;
    }
    return result;
}

// Finds the default action by the command number in its data. The result is empty when the menu
// has no default action or when that action's number is not in the table.
QString defaultLetter(const QMenu &p_menu)
{
    for (const auto &letter : letters) {
        if (p_menu.defaultAction() && p_menu.defaultAction()->data().toInt() == letter.second)
            return letter.first;
    }
    return QString();
}

// The window in one of the states the menu tells apart.
enum Setup
{
    // Has no case of its own in prepare(), whose default branch leaves the window as it was shown.
    Normal,
    NotResizable,
    Maximized,
    FullScreen,
    Minimized,
    MinimizedFromMaximized,
    MinimizeDisabled,
    CloseDisabled,
    MaximizeHidden
};

// The window is sized and shown before the switch, so each setup starts from a visible window in
// its normal state. The last three setups keep that state and only change what the window allows.
void prepare(ZoCustomTitlebarWindow &p_window, int p_setup)
{
    p_window.resize(400, 300);
    p_window.show();
    switch (p_setup) {
    case NotResizable:
        p_window.setResizable(false);
        break;
    case Maximized:
        p_window.showCustomMaximized(QRect());
        break;
    case FullScreen:
        p_window.showCustomFullScreen();
        break;
    case Minimized:
        p_window.showCustomMinimized();
        break;
    case MinimizedFromMaximized:
        // Maximizing comes first so that the minimized window still has the maximized state under
        // it, the combination that rulesOfTheMenu() writes as 3.
        p_window.showCustomMaximized(QRect());
        p_window.showCustomMinimized();
        break;
    case MinimizeDisabled:
        p_window.setMinimizeEnabled(false);
        break;
    case CloseDisabled:
        p_window.setCloseEnabled(false);
        break;
    case MaximizeHidden:
        p_window.setMaximizeButtonVisible(false);
        break;
    default:
        break;
    }
}

// Chooses the command in the popup menu once it is open, as a user would with the
// keyboard; nothing is chosen when the popup never opens.
void chooseInPopup(int p_command, QPoint *p_shownAt = nullptr, bool *p_chosen = nullptr)
{
    // The menu runs its own event loop, so this must be queued before the menu is opened; the
    // timer then fires inside that loop. The lambda copies the pointers because this function has
    // returned by then, and what they point to must live until the menu closes.
    QTimer::singleShot(0, [=] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (p_shownAt)
            *p_shownAt = menu->pos();
        QAction *action = ZoSystemMenuWindowInterface::systemMenuAction(menu, p_command);
        if (p_chosen)
            *p_chosen = action && action->isEnabled();
        // A disabled command is left alone and the menu dismissed with Escape. Either way the
        // popup closes; otherwise the call that opened it would not return to the test.
        if (action && action->isEnabled()) {
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
}

} // namespace

// The tests climb from the bare rules to the user's click: first the computed state for plain
// input values, then the same rules applied to a real window's menu, then a command chosen in the
// open popup, and last the popup opened from the title bar. A failure in the rules therefore tends
// to show up in the later tests too, and the first one narrows it down.
class TstZoSystemMenu : public QObject
{
    Q_OBJECT

private slots:
    void offersAllCommandsInOrder()
    {
        QMenu *menu = ZoPlatformHelper::createSystemMenu(nullptr);
        QStringList commands;
        for (const QAction *action : menu->actions()) {
            // Separators carry no command number and would add a 0 to the list.
            if (!action->isSeparator())
                commands << QString::number(action->data().toInt());
        }
        // The menu is deleted before the comparison because QCOMPARE returns from the function
        // when it fails, which would skip a later delete.
        delete menu;
        QCOMPARE(commands, QStringList({"1", "2", "3", "4", "5", "6"}));
    }

    // The rules alone, over the facts they read: the window's own state bits, whether the
    // platform window is minimized, resizing, and what the window allows.
    void rulesOfTheMenu_data()
    {
        // A sum of bits: 1 for minimized, 2 for maximized and 4 for full screen. Minimized from
        // maximized is thus 1 + 2 = 3, and maximized full screen 2 + 4 = 6.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("platformMinimized");
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<QString>("allowed"); // N may minimize, X may maximize, C may close
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("defaultCommand");
        QTest::newRow("normal") << 0 << false << true << "NXC" << "MSNXC" << "C";
        // In the bare rules a fixed size removes only Size. Maximize hangs on its own flag, which
        // this row leaves set.
        QTest::newRow("normal, not resizable") << 0 << false << false << "NXC" << "MNXC" << "C";
        QTest::newRow("maximized") << 2 << false << true << "NXC" << "RNC" << "C";
        QTest::newRow("full screen") << 4 << false << true << "NXC" << "RNC" << "C";
        QTest::newRow("maximized full screen") << 6 << false << true << "NXC" << "RNC" << "C";
        QTest::newRow("minimized") << 1 << true << true << "NXC" << "RXC" << "R";
        QTest::newRow("minimized from maximized") << 3 << true << true << "NXC" << "RXC" << "R";
        QTest::newRow("minimized from full screen") << 5 << true << true << "NXC" << "RXC" << "R";
        // The platform has not minimized yet: the maximized rules hold.
        QTest::newRow("minimized bit, platform normal") << 3 << false << true << "NXC" << "RNC" << "C";
        QTest::newRow("minimize not allowed") << 0 << false << true << "XC" << "MSXC" << "C";
        QTest::newRow("maximize not allowed") << 0 << false << true << "NC" << "MSNC" << "C";
        QTest::newRow("close not allowed") << 0 << false << true << "NX" << "MSNX" << "C";
        // Restore needs no permission, so it is all that remains. Close stays the default command
        // even while it is disabled.
        QTest::newRow("nothing allowed, maximized") << 2 << false << true << "" << "R" << "C";
        // Size is not offered for a minimized window in any case, so the result equals that of the
        // resizable one.
        QTest::newRow("minimized, not resizable") << 1 << true << false << "NXC" << "RXC" << "R";
    }

    void rulesOfTheMenu()
    {
        QFETCH(int, state);
        QFETCH(bool, platformMinimized);
        QFETCH(bool, resizable);
        QFETCH(QString, allowed);
        QFETCH(QString, enabled);
        QFETCH(QString, defaultCommand);
        ZoSystemMenuState::Input input;
        input.customState = state;
        input.platformMinimized = platformMinimized;
        input.resizable = resizable;
        // The letters of the allowed column become three separate flags, so an empty string
        // forbids all three commands.
        input.canMinimize = allowed.contains('N');
        input.canMaximize = allowed.contains('X');
        input.canClose = allowed.contains('C');
        const ZoSystemMenuState result = ZoSystemMenuState::compute(input);
        QString letters;
        QString defaultLetter;
        // The local string named letters hides the table of the same name, which is why the table
        // is reached with the leading colons.
        for (const auto &letter : ::letters) {
            if (result.enabled.contains(letter.second))
                letters += letter.first;
            if (result.defaultCommand == letter.second)
                defaultLetter = letter.first;
        }
        QCOMPARE(letters, enabled);
        QCOMPARE(defaultLetter, defaultCommand);
    }

    void stateOfTheMenu_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("defaultCommand");
        QTest::newRow("normal") << int(Normal) << "MSNXC" << "C";
        // Unlike the bare rule for a fixed size, Maximize is gone here too: a window made not
        // resizable no longer allows maximizing either.
        QTest::newRow("not resizable") << int(NotResizable) << "MNC" << "C";
        QTest::newRow("maximized") << int(Maximized) << "RNC" << "C";
        QTest::newRow("full screen") << int(FullScreen) << "RNC" << "C";
        QTest::newRow("minimized") << int(Minimized) << "RXC" << "R";
        QTest::newRow("minimized from maximized") << int(MinimizedFromMaximized) << "RXC" << "R";
        QTest::newRow("minimize button disabled") << int(MinimizeDisabled) << "MSXC" << "C";
        QTest::newRow("close button disabled") << int(CloseDisabled) << "MSNX" << "C";
        QTest::newRow("maximize button hidden") << int(MaximizeHidden) << "MSNC" << "C";
    }

    void stateOfTheMenu()
    {
        QFETCH(int, setup);
        QFETCH(QString, enabled);
        QFETCH(QString, defaultCommand);
        ZoCustomTitlebarWindow window;
        prepare(window, setup);
        QMenu *menu = ZoPlatformHelper::createSystemMenu(&window);
        // Twice: the state is set from scratch each time the menu opens, not added up.
        window.applySystemMenuState(menu);
        window.applySystemMenuState(menu);
        QCOMPARE(enabledLetters(*menu), enabled);
        QCOMPARE(defaultLetter(*menu), defaultCommand);
        // The same menu is used again after the window is back to normal, so anything left over
        // from the earlier state would show in the letters.
        window.showCustomNormal();
        window.setResizable(true);
        window.applySystemMenuState(menu);
        // The three excluded setups forbid a command by a setting that returning to the normal
        // state does not undo, so the full set cannot be expected of them.
        if (setup != MinimizeDisabled && setup != CloseDisabled && setup != MaximizeHidden)
            QCOMPARE(enabledLetters(*menu), QStringLiteral("MSNXC"));
    }

    void chosenCommandChangesTheWindow_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("visible");
        // How many state change signals the choice may cause. Closing hides the window without
        // changing its state, so its row expects 0, as do the rows for greyed commands.
        QTest::addColumn<int>("changes");
        QTest::newRow("maximize") << int(Normal) << int(ZoSystemMenuWindowInterface::SystemMaximize)
                                  << int(ZoCustomWindowMaximized) << true << 1;
        // A minimized window still counts as visible in Qt, so only the row for closing expects
        // false.
        QTest::newRow("minimize") << int(Normal) << int(ZoSystemMenuWindowInterface::SystemMinimize)
                                  << int(ZoCustomWindowMinimized) << true << 1;
        QTest::newRow("restore from maximized") << int(Maximized) << int(ZoSystemMenuWindowInterface::SystemRestore)
                                                << 0 << true << 1;
        QTest::newRow("restore from full screen") << int(FullScreen)
                                                  << int(ZoSystemMenuWindowInterface::SystemRestore) << 0 << true << 1;
        QTest::newRow("close") << int(Normal) << int(ZoSystemMenuWindowInterface::SystemClose) << 0 << false << 0;
        QTest::newRow("greyed maximize does nothing") << int(Maximized)
                                                      << int(ZoSystemMenuWindowInterface::SystemMaximize)
                                                      << int(ZoCustomWindowMaximized) << true << 0;
        QTest::newRow("greyed close does nothing") << int(CloseDisabled) << int(ZoSystemMenuWindowInterface::SystemClose)
                                                   << 0 << true << 0;
    }

    void chosenCommandChangesTheWindow()
    {
        QFETCH(int, setup);
        QFETCH(int, command);
        QFETCH(int, state);
        QFETCH(bool, visible);
        QFETCH(int, changes);
        ZoCustomTitlebarWindow window;
        prepare(window, setup);
        // The spy is created after prepare(), so the state changes made while setting up the
        // window are not counted.
        QSignalSpy stateChanges(&window, &ZoResizeableTitlebarlessWindow::sCustomWindowStateChanged);
        const QPoint at = window.geometry().topLeft() + QPoint(30, 30);
        QPoint shownAt;
        chooseInPopup(command, &shownAt);
        ZoPlatformHelper::showSystemMenu(window.titleBar(), at);
        // This also proves that a popup opened: without one shownAt would still be the null point,
        // while the requested position lies 30 pixels inside the window.
        QCOMPARE(shownAt, at);
        // The command runs after the menu's own handling, as a posted command would.
        QTRY_COMPARE(int(window.customWindowState()), state);
        QTRY_COMPARE(window.isVisible(), visible);
        // For greyed commands the awaited values hold from the start and the checks above pass at
        // once. The extra wait gives a wrong or repeated change time to arrive before state and
        // count are checked for good.
        QTest::qWait(50);
        QCOMPARE(int(window.customWindowState()), state);
        QCOMPARE(stateChanges.size(), changes);
    }

    void windowIconOpensTheMenu()
    {
        ZoCustomTitlebarWindow window;
        prepare(window, Normal);
        auto *icon = window.findChild<QPushButton *>(QStringLiteral("iconMenuButton"));
        QVERIFY(icon && icon->isVisible());
        QPoint shownAt;
        // Queued before the click, because the click opens the menu and the choice must be made
        // while it is open.
        chooseInPopup(ZoSystemMenuWindowInterface::SystemMaximize, &shownAt);
        QTest::mouseClick(icon, Qt::LeftButton);
        // Right below the icon.
        QCOMPARE(shownAt, icon->mapToGlobal(QPoint(0, icon->height())));
        QTRY_COMPARE(int(window.customWindowState()), int(ZoCustomWindowMaximized));
    }

    void noMenuForWindowsWithoutOne()
    {
        // A plain widget's window is none of the program's windows: nothing opens.
        QWidget plain;
        plain.show();
        bool opened = false;
        // One timer serves both calls below. If either opened a menu, the timer would fire in that
        // menu's event loop, note the popup and close it so that the test can go on.
        QTimer::singleShot(0, [&] {
            opened = QApplication::activePopupWidget() != nullptr;
            if (opened)
                QApplication::activePopupWidget()->close();
        });
        ZoPlatformHelper::showSystemMenu(&plain, QPoint(10, 10));
        ZoPlatformHelper::showSystemMenu(nullptr, QPoint(10, 10));
        // When no menu opens, no event loop has run yet. This wait lets the timer fire while the
        // variable it refers to still exists.
        QTest::qWait(20);
        QVERIFY(!opened);
    }
};

QTEST_MAIN(TstZoSystemMenu)
#include "tst_zosystemmenu.moc"
