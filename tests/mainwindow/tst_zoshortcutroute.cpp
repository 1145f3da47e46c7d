// Keyboard shortcuts of the main window on a real X server, typed as a keyboard types
// them (XTest): a shortcut runs its command once, a held key does not run it again, and
// the focused line edit never gets the key as well; with a German layout the key that
// gives '_' with Shift matches a shortcut written "Ctrl+Shift+-".
#include "app/commands/zocommand.h"
#include "app/commands/zocommandaction.h"
#include "app/zoapplication.h"
#include "mainwindow/zomainwidget.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestsupport.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLayout>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

// X key codes of the evdev keycodes the server uses, the same on every layout.
constexpr quint8 keyControl = 37;
constexpr quint8 keyShift = 50;
constexpr quint8 keyDelete = 119;
// Left of the right Shift: '/' on a US keyboard, '-' and with Shift '_' on a German one.
constexpr quint8 keyAB10 = 61;
// Right of the zero: '-' on a US keyboard, 'ß' and with Shift '?' on a German one.
constexpr quint8 keyAE11 = 20;

class CountingCommand : public ZoCommand
{
public:
    CountingCommand(ZoCommandId p_id, ZoCommandContext *p_context) : ZoCommand(p_id, p_context) {}
    int runs = 0;

protected:
    int execute() override
    {
        ++runs;
        return ResultDone;
    }
};

// Watches the key events that reach the application: the repeats of a held key, and the
// releases, by which a test knows that Qt has delivered everything typed before.
class KeyWatcher : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *p_event) override
    {
        // Only key events may be taken for key events (the sanitizer build checks the cast).
        if (p_event->type() != QEvent::KeyPress && p_event->type() != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<QKeyEvent *>(p_event);
        if (p_event->type() == QEvent::KeyPress && key->isAutoRepeat())
            ++repeats;
        if (p_event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
            lastReleased = key->nativeScanCode();
        return false;
    }
    int repeats = 0;
    quint32 lastReleased = 0;
};

} // namespace

class TstZoShortcutRoute : public QObject
{
    Q_OBJECT

private:
    xcb_connection_t *x = nullptr;
    std::unique_ptr<ZoCustomTitlebarWindow> window;
    ZoMainWidget *mainWidget = nullptr;
    QLineEdit *lineEdit = nullptr;
    CountingCommand *minusCommand = nullptr;
    CountingCommand *deleteCommand = nullptr;
    KeyWatcher watcher;

    CountingCommand *addShortcut(ZoCommandId p_id, const QString &p_shortcut)
    {
        auto *command = new CountingCommand(p_id, mainWidget);
        if (!mainWidget->commandManager()->registerCommand(command)) {
            delete command;
            return nullptr;
        }
        // Only the shortcut route can fire it: an action in no widget is not matched by
        // Qt's own shortcut map.
        ZoCommandAction *action = mainWidget->commandManager()->createCommandAction(p_id, QIcon(), p_shortcut, false, 0);
        action->setParent(mainWidget);
        action->setShortcut(QKeySequence::fromString(p_shortcut, QKeySequence::PortableText));
        action->setShortcutContext(Qt::ApplicationShortcut);
        action->setApplicationShortcut(true);
        return command;
    }

    void fakeKey(quint8 p_keycode, bool p_press)
    {
        watcher.lastReleased = 0;
        xcb_test_fake_input(x, p_press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, p_keycode, XCB_CURRENT_TIME, XCB_NONE, 0,
                            0, 0);
        xcb_flush(x);
        QTest::qWait(20);
    }

    // Presses the keys in order and releases them in reverse, and waits until Qt has
    // delivered the last release.
    bool typeKeys(const QList<quint8> &p_keys)
    {
        for (quint8 key : p_keys)
            fakeKey(key, true);
        for (int i = p_keys.size() - 1; i >= 0; --i)
            fakeKey(p_keys.at(i), false);
        return QTest::qWaitFor([&] { return watcher.lastReleased == p_keys.first(); }, 10000);
    }

    void resetLineEdit()
    {
        lineEdit->setText(QStringLiteral("abc"));
        lineEdit->setCursorPosition(0);
        lineEdit->setFocus();
        minusCommand->runs = 0;
        deleteCommand->runs = 0;
    }

private slots:
    void initTestCase()
    {
        // While this program is connected: the server goes back to its own keymap when
        // its last client leaves.
        QCOMPARE(ZoTest::runProgram(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("de")}),
                 0);
        x = xcb_connect(nullptr, nullptr);
        QVERIFY(x && !xcb_connection_has_error(x));
        const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(x, &xcb_test_id);
        QVERIFY(xtest && xtest->present);

        window = std::make_unique<ZoCustomTitlebarWindow>(nullptr);
        mainWidget = new ZoMainWidget(nullptr);
        // Into the main widget's own layout: a second one would be refused and leak.
        lineEdit = new QLineEdit(mainWidget);
        mainWidget->layout()->addWidget(lineEdit);
        window->setContentWidget(mainWidget);
        minusCommand = addShortcut(90001, QStringLiteral("Ctrl+Shift+-"));
        deleteCommand = addShortcut(90002, QStringLiteral("Del"));
        QVERIFY(minusCommand && deleteCommand);
        // Installed after the application's own filter, so it sees every event first.
        qApp->installEventFilter(&watcher);
        window->resize(400, 200);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(ZoApplication::instance()->mainWidget(), mainWidget);
    }

    void keyRunsItsCommandOnce_data()
    {
        QTest::addColumn<bool>("fromKeyboard");
        QTest::newRow("typed on the keyboard") << true;
        // Made by a program, without X key codes, through the same window-system route.
        QTest::newRow("synthesized") << false;
    }

    void keyRunsItsCommandOnce()
    {
        QFETCH(bool, fromKeyboard);
        resetLineEdit();
        if (fromKeyboard)
            QVERIFY(typeKeys({keyDelete}));
        else
            QTest::keyClick(window->windowHandle(), Qt::Key_Delete);
        QCOMPARE(deleteCommand->runs, 1);
        // The line edit did not delete a character with the same key press.
        QCOMPARE(lineEdit->text(), QStringLiteral("abc"));

        // A key that no shortcut takes still reaches it.
        if (fromKeyboard)
            QVERIFY(typeKeys({keyAB10}));
        else
            QTest::keyClick(window->windowHandle(), Qt::Key_Minus, Qt::NoModifier);
        QCOMPARE(lineEdit->text(), QStringLiteral("-abc"));
        QCOMPARE(deleteCommand->runs, 1);
    }

    void heldKeyRunsItsCommandOnce()
    {
        resetLineEdit();
        watcher.repeats = 0;
        fakeKey(keyDelete, true);
        // Held past the server's repeat delay (660 ms).
        QTest::qWait(1500);
        fakeKey(keyDelete, false);
        QVERIFY(QTest::qWaitFor([&] { return watcher.lastReleased == keyDelete; }, 10000));
        QVERIFY2(watcher.repeats > 0, "the key did not repeat");
        QCOMPARE(deleteCommand->runs, 1);
        // Neither the press nor its repeats reached the line edit.
        QCOMPARE(lineEdit->text(), QStringLiteral("abc"));

        // Let go, the key is a shortcut again.
        QVERIFY(typeKeys({keyDelete}));
        QCOMPARE(deleteCommand->runs, 2);
    }

    void shiftedKeyOfTheLayout_data()
    {
        QTest::addColumn<int>("keycode");
        QTest::addColumn<int>("runs");
        QTest::newRow("the '-' key, '_' with Shift") << int(keyAB10) << 1;
        QTest::newRow("the US minus key, '?' here") << int(keyAE11) << 0;
    }

    void shiftedKeyOfTheLayout()
    {
        QFETCH(int, keycode);
        QFETCH(int, runs);
        resetLineEdit();
        QVERIFY(typeKeys({keyControl, keyShift, quint8(keycode)}));
        QCOMPARE(minusCommand->runs, runs);
        QCOMPARE(lineEdit->text(), QStringLiteral("abc"));
    }

    void cleanupTestCase()
    {
        qApp->removeEventFilter(&watcher);
        window.reset();
        if (x)
            xcb_disconnect(x);
    }
};

ZO_TEST_MAIN(TstZoShortcutRoute)

#include "tst_zoshortcutroute.moc"
