// Command actions: what a trigger hands to the command, custom data staged on and applied
// to actions, what a chosen menu entry passes on to its tool button, and quick-pin data.
#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandmanager.h"
#include "tests/app/zotestcommands.h"

#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// Each call makes an icon with its own cache key, and copies of it keep that key. The menu test
// relies on this to tell a taken-over icon from the original one.
QIcon colourIcon(Qt::GlobalColor p_colour)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(p_colour);
    return QIcon(pixmap);
}

} // namespace

// Creates actions through managers or on their own, triggers them and compares what the recording
// command saw with what the actions hold afterwards. The links between buttons, menus and entries
// are made through QObject parents, so the setParent() calls in the set-up are part of what is
// tested.
class TstZoCommandAction : public QObject
{
    Q_OBJECT

private slots:
    void triggerHandsActionStateToCommand_data()
    {
        QTest::addColumn<bool>("checkable");
        // The state given to both the command and the action before the trigger, so the two start
        // in line with each other.
        QTest::addColumn<bool>("commandChecked");
        QTest::addColumn<QVariantHash>("actionData");
        QTest::addColumn<bool>("seenChecked");

        const QVariantHash data{{"color", "#ff0000"}, {"opacity", 50}};
        // Qt toggles a checkable action before it emits triggered: the command must read
        // the new state in execute.
        QTest::newRow("checkable, off to on") << true << false << data << true;
        QTest::newRow("checkable, on to off") << true << true << data << false;
        // Qt does not toggle an action that is not checkable, so it has no state to hand over and
        // the command keeps its true.
        QTest::newRow("not checkable keeps command's flag") << false << true << data << true;
        QTest::newRow("empty data replaces command's") << false << false << QVariantHash() << false;
    }

    void triggerHandsActionStateToCommand()
    {
        QFETCH(bool, checkable);
        QFETCH(bool, commandChecked);
        QFETCH(QVariantHash, actionData);
        QFETCH(bool, seenChecked);

        ZoCommandManager root(nullptr);
        // The command sits in the child and the triggered action belongs to the root, so the
        // trigger has to find the command by id through the tree.
        ZoCommandManager child(&root);
        ZoTestContext context;
        auto *command = new ZoRecordingCommand(20, &context);
        QVERIFY(child.registerCommand(command));
        // Differs from the action's data in colour and has the extra key "width". The command must
        // later see exactly the action's hash, so the data is replaced and not merged.
        command->setCustomData({{"color", "#00ff00"}, {"width", 2}});
        command->setChecked(commandChecked);

        ZoCommandAction *action = root.createCommandAction(20, QIcon(), "Colour", checkable, 0);
        action->setChecked(commandChecked);
        action->setCustomData(actionData);
        ZoCommandAction *sibling = child.createCommandAction(20, QIcon(), "Colour too", false, 0);
        // Made right before the trigger, so the set-up is not counted. In each row the action's
        // data differs from the command's, which gives exactly one change to announce.
        QSignalSpy siblingApplied(sibling, &ZoCommandAction::sCustomDataApplied);

        action->trigger();
        QCOMPARE(command->runs.size(), 1);
        QCOMPARE(command->runs.first().checked, seenChecked);
        QCOMPARE(command->runs.first().customData, actionData);
        // A trigger passes no records at all, so a command started this way has to work from its
        // checked flag and custom data.
        QCOMPARE(command->runs.first().arguments, nullptr);
        QCOMPARE(command->runs.first().results, nullptr);
        // The command's new values reach every other action of its id.
        QCOMPARE(siblingApplied.count(), 1);
        QCOMPARE(sibling->customData(), actionData);
    }

    void triggerWithoutReachableCommandDoesNothing_data()
    {
        QTest::addColumn<bool>("hasManager");
        QTest::newRow("command's manager disabled") << true;
        QTest::newRow("action without manager") << false;
    }

    void triggerWithoutReachableCommandDoesNothing()
    {
        QFETCH(bool, hasManager);
        ZoCommandManager root(nullptr);
        ZoCommandManager child(&root);
        ZoTestContext context;
        auto *command = new ZoRecordingCommand(21, &context);
        QVERIFY(child.registerCommand(command));
        // Hides the child's command from lookup, so the root's action finds nothing to run.
        child.setEnabled(false);

        // Has neither manager nor parent and therefore lives on the stack. It is built in both
        // rows but triggered only in the second.
        ZoCommandAction unbound(nullptr, 21, QIcon(), "unbound", true, 0);
        ZoCommandAction *action =
            hasManager ? root.createCommandAction(21, QIcon(), "bound", true, 0) : &unbound;
        action->setCustomDataValue("k", 1);
        action->trigger();
        QCOMPARE(command->runs.size(), 0);
        // The action's state must not be written to a command that cannot be run, so the flag and
        // the data keep their initial values.
        QVERIFY(!command->isChecked());
        QVERIFY(command->customData().isEmpty());
        // Qt toggles the action before it emits triggered, and nothing takes that back when no
        // command is found.
        QVERIFY(action->isChecked());
    }

    // Shows two ways to change an action's data: the setters only stage it and stay silent, while
    // applyCustomData() also signals.
    void customDataStagedAndApplied()
    {
        ZoCommandAction action(nullptr, 1, QIcon(), "a", false, 0);
        QSignalSpy applied(&action, &ZoCommandAction::sCustomDataApplied);

        action.setCustomData({{"scale", 1.5}});
        action.setCustomDataValue("page_nr", 3);
        // Empty and null keys are ignored, so neither 4 nor 5 turns up in the hash below.
        action.setCustomDataValue("", 4);
        action.setCustomDataValue(QString(), 5);
        QCOMPARE(action.customData(), (QVariantHash{{"scale", 1.5}, {"page_nr", 3}}));
        QCOMPARE(applied.count(), 0);

        // Applying signals every time, equal data included.
        const QVariantHash data{{"scale", 2.0}};
        // The second call passes equal data and still signals, so the count is 2. A command's
        // setCustomData() is different and stays silent on equal data.
        action.applyCustomData(data);
        action.applyCustomData(data);
        QCOMPARE(applied.count(), 2);
        QCOMPARE(applied.last().at(0).toHash(), data);
        // Applying replaces the whole hash: the staged "page_nr" is gone.
        QCOMPARE(action.customData(), data);
    }

    // A tool button with a drop-down menu: the entry is chosen from the menu, the
    // button's default action takes what the sync flags name.
    void menuEntryPassesOnToButton_data()
    {
        // The rows give each bit its meaning: 0x01 text, 0x02 icon, 0x04 id, 0x08 data, 0x10
        // tooltip and 0x20 activation of the button. Larger values are sums of these.
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("defaultCheckable");
        QTest::addColumn<bool>("copiesText");
        QTest::addColumn<bool>("copiesIcon");
        QTest::addColumn<bool>("copiesId");
        QTest::addColumn<bool>("copiesData");
        QTest::addColumn<bool>("copiesToolTip");
        QTest::addColumn<bool>("defaultChecked");
        QTest::addColumn<bool>("entrySeenChecked");
        QTest::addColumn<QString>("entrySeenColor");
        // Counts runs of the button's own command, id 30. The entry's command, id 31, must run
        // exactly once in every row and therefore has no column.
        QTest::addColumn<int>("defaultCommandRuns");

        QTest::newRow("no flags") << 0 << true << false << false << false << false << false << false << false
                                  << "green" << 0;
        QTest::newRow("text") << 0x01 << true << true << false << false << false << false << false << false << "green"
                              << 0;
        QTest::newRow("icon") << 0x02 << true << false << true << false << false << false << false << false << "green"
                              << 0;
        // The button takes id 31 for its next use but is not activated now, so it stays unchecked
        // and its command does not run.
        QTest::newRow("id") << 0x04 << true << false << false << true << false << false << false << false << "green"
                            << 0;
        QTest::newRow("data") << 0x08 << true << false << false << false << true << false << false << false << "green"
                              << 0;
        QTest::newRow("tooltip") << 0x10 << true << false << false << false << false << true << false << false
                                 << "green" << 0;
        // 0x16 is 0x02 + 0x04 + 0x10: icon, id and tooltip. The button offers the last choice
        // again but does not become checked.
        QTest::newRow("repeat last entry") << 0x16 << true << false << true << true << false << true << false
                                           << false << "green" << 0;
        // Activation without taking over the id runs the button's own command as well.
        QTest::newRow("activate only") << 0x20 << true << false << false << false << false << false << true << false
                                       << "green" << 1;
        // An action that cannot be checked is not activated either: its own command has 0 runs,
        // against 1 in the row above.
        QTest::newRow("activate, button not checkable") << 0x20 << false << false << false << false << false << false
                                                        << false << false << "green" << 0;
        // Split buttons: the button becomes the entry and activates it. The entry's
        // command runs once, as the button's: checked, with the button's custom data
        // unless that was taken over from the entry too.
        QTest::newRow("split button") << 0x36 << true << false << true << true << false << true << true << true
                                      << "yellow" << 0;
        // 0x37 is the split button's 0x36 plus 0x01 for the text. The command sees yellow because
        // 0x08 is absent and the button keeps its own data.
        QTest::newRow("split button with text") << 0x37 << true << true << true << true << false << true << true
                                                << true << "yellow" << 0;
        // With 0x08 included the button takes over the entry's data before the command runs, so
        // the command sees green again.
        QTest::newRow("everything") << 0x3f << true << true << true << true << true << true << true << true << "green"
                                    << 0;
    }

    void menuEntryPassesOnToButton()
    {
        QFETCH(int, flags);
        QFETCH(bool, defaultCheckable);

        ZoCommandManager root(nullptr);
        ZoTestContext context;
        auto *entryCommand = new ZoRecordingCommand(31, &context);
        auto *defaultCommand = new ZoRecordingCommand(30, &context);
        QVERIFY(root.registerCommand(entryCommand));
        QVERIFY(root.registerCommand(defaultCommand));

        const QIcon defaultIcon = colourIcon(Qt::red);
        const QIcon entryIcon = colourIcon(Qt::blue);
        QToolButton button;
        ZoCommandAction *defaultAction = root.createCommandAction(30, defaultIcon, "Highlight", defaultCheckable, 0);
        // The button now owns the action and deletes it with itself. It is declared after the
        // manager and is therefore destroyed first, while the manager still exists.
        defaultAction->setParent(&button);
        defaultAction->setToolTip("Highlight text");
        defaultAction->setCustomData({{"color", "yellow"}});
        button.setDefaultAction(defaultAction);
        auto *menu = new QMenu(&button);
        button.setMenu(menu);
        // The entry is not checkable. When its command sees a checked state in the split button
        // rows, that state can only come from the button's action.
        ZoCommandAction *entry = root.createCommandAction(31, entryIcon, "Underline", false, flags);
        entry->setParent(menu);
        entry->setToolTip("Underline text");
        entry->setCustomData({{"color", "green"}});
        menu->addAction(entry);

        entry->trigger();

        // Holds for every row: whether the entry runs the command itself or through the button, it
        // must not run twice.
        QCOMPARE(entryCommand->runs.size(), 1);
        QTEST(entryCommand->runs.first().checked, "entrySeenChecked");
        QTEST(entryCommand->runs.first().customData.value("color").toString(), "entrySeenColor");
        QTEST(int(defaultCommand->runs.size()), "defaultCommandRuns");
        // At most one row gives a run here, "activate only", and the button has to be checked
        // before its command executes. qAsConst keeps the loop from detaching the list.
        for (const ZoRecordingCommand::Run &run : qAsConst(defaultCommand->runs))
            QVERIFY(run.checked);

        QFETCH(bool, copiesText);
        QFETCH(bool, copiesIcon);
        QFETCH(bool, copiesId);
        QFETCH(bool, copiesData);
        QFETCH(bool, copiesToolTip);
        QCOMPARE(defaultAction->text(), QString(copiesText ? "Underline" : "Highlight"));
        // QIcon has no equality operator, so the cache keys are compared; a copied icon shares the
        // key of its source.
        QCOMPARE(defaultAction->icon().cacheKey(), (copiesIcon ? entryIcon : defaultIcon).cacheKey());
        QCOMPARE(defaultAction->commandId(), copiesId ? 31 : 30);
        QCOMPARE(defaultAction->customData().value("color").toString(), QString(copiesData ? "green" : "yellow"));
        QCOMPARE(defaultAction->toolTip(), QString(copiesToolTip ? "Underline text" : "Highlight text"));
        QTEST(defaultAction->isChecked(), "defaultChecked");
    }

    // Buttons nested in menus of buttons: one choice still runs its command once.
    void chainOfButtonsRunsChosenCommandOnce()
    {
        ZoCommandManager root(nullptr);
        ZoTestContext context;
        auto *chosen = new ZoRecordingCommand(41, &context);
        auto *outerOwn = new ZoRecordingCommand(40, &context);
        QVERIFY(root.registerCommand(chosen));
        QVERIFY(root.registerCommand(outerOwn));

        QToolButton outer;
        // Flags 0 make this the end of the chain: it receives from the inner button but passes
        // nothing on.
        ZoCommandAction *outerAction = root.createCommandAction(40, QIcon(), "outer", true, 0);
        outerAction->setParent(&outer);
        outer.setDefaultAction(outerAction);
        // Neither setMenu() nor addAction() is called in this test, so the parents alone link an
        // entry to its menu and the menu to its button.
        auto *outerMenu = new QMenu(&outer);

        auto *inner = new QToolButton(outerMenu);
        // Plays two parts: default action of the inner button and, through its parent outerMenu,
        // an entry of the outer one. The flags 0x36 let it pass on what it has just received.
        ZoCommandAction *innerAction = root.createCommandAction(40, QIcon(), "inner", true, 0x36);
        innerAction->setParent(outerMenu);
        inner->setDefaultAction(innerAction);
        auto *innerMenu = new QMenu(inner);
        ZoCommandAction *entry = root.createCommandAction(41, QIcon(), "entry", false, 0x36);
        entry->setParent(innerMenu);

        // The entry gives id 41 to the inner action and activates it, which does the same to the
        // outer action. Only there is command 41 run, already checked.
        entry->trigger();
        QCOMPARE(chosen->runs.size(), 1);
        QVERIFY(chosen->runs.first().checked);
        // Each button takes the new id before it is activated, so the old command 40 is never
        // started on the way.
        QCOMPARE(outerOwn->runs.size(), 0);
        QCOMPARE(innerAction->commandId(), 41);
        QCOMPARE(outerAction->commandId(), 41);
        QVERIFY(innerAction->isChecked());
        QVERIFY(outerAction->isChecked());
    }

    // A command may close what holds the entry (a document view's menu) while it runs.
    void entryDeletedByItsCommand_data()
    {
        // The rows differ only in 0x20, the activation. 0x17 is text, icon, id and tooltip, so
        // both would pass on the text "Close".
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("buttonText");
        QTest::addColumn<bool>("buttonChecked");

        // The entry runs first and is gone before it could pass anything on.
        QTest::newRow("entry runs itself") << 0x17 << "Default" << false;
        // The command runs as the button's, after the entry passed everything on.
        QTest::newRow("entry runs through the button") << 0x37 << "Close" << true;
    }

    void entryDeletedByItsCommand()
    {
        QFETCH(int, flags);
        ZoCommandManager root(nullptr);
        ZoTestContext context;
        auto *command = new ZoRecordingCommand(51, &context);
        QVERIFY(root.registerCommand(command));

        QToolButton button;
        // No command is registered for id 50. The button can run something only after it has taken
        // id 51 from the entry.
        ZoCommandAction *defaultAction = root.createCommandAction(50, QIcon(), "Default", true, 0);
        defaultAction->setParent(&button);
        button.setDefaultAction(defaultAction);
        // QPointer becomes null when its object is deleted, which lets the test see the deletion
        // without touching freed memory.
        QPointer<QMenu> menu = new QMenu(&button);
        QPointer<ZoCommandAction> entry = root.createCommandAction(51, QIcon(), "Close", false, flags);
        // Makes the menu the owner, so deleting the menu deletes the entry with it.
        entry->setParent(menu);
        // Runs inside the command while the entry's trigger() is still on the stack, so the entry
        // dies before its own call has returned.
        command->work = [&](ZoRecordingCommand *) { delete menu; };

        entry->trigger();
        QVERIFY(!entry);
        QCOMPARE(command->runs.size(), 1);
        QTEST(defaultAction->text(), "buttonText");
        QTEST(defaultAction->isChecked(), "buttonChecked");
    }

    void quickPinLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("hasLabel");
        // Null and empty labels both count as no label, so hasQuickPinLabel() tests for emptiness
        // and not for null.
        QTest::newRow("null") << QString() << false;
        QTest::newRow("empty") << QString("") << false;
        QTest::newRow("text") << QString("Open document") << true;
    }

    void quickPinLabel()
    {
        QFETCH(QString, label);
        ZoCommandAction action(nullptr, 100, QIcon(), "Open", false, 0);
        // Until setQuickPinInfo() is called an action is not pinnable and its category is a null
        // string.
        QVERIFY(!action.isQuickPinnable());
        QVERIFY(action.quickPinCategory().isNull());
        action.setQuickPinInfo(true, "File", label);
        QVERIFY(action.isQuickPinnable());
        QCOMPARE(action.quickPinCategory(), QString("File"));
        QCOMPARE(action.quickPinLabel(), label);
        QTEST(action.hasQuickPinLabel(), "hasLabel");
    }
};

// The tests use pixmaps, menus and tool buttons, which need a QApplication. QTEST_MAIN creates one
// when Qt Widgets is in use.
QTEST_MAIN(TstZoCommandAction)
#include "tst_zocommandaction.moc"
