// Command managers: lookup through the tree, registration, mirroring of command state
// into the actions of every manager, refreshing, shortcut matching and lifetimes.
#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandmanager.h"
#include "tests/app/zotestcommands.h"

#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// root
// +- a
// |  +- a1
// +- b
//    +- b1
struct Tree
{
    // Declaration order matters: each manager takes a pointer to a parent that must already be
    // constructed. Destruction runs in reverse, so children go before their parents.
    ZoCommandManager root{nullptr};
    ZoCommandManager a{&root};
    ZoCommandManager a1{&a};
    ZoCommandManager b{&root};
    ZoCommandManager b1{&b};

    // Lets table rows name managers as text. The pointers are borrowed and valid only as long as
    // the Tree.
    QMap<QString, ZoCommandManager *> byName() { return {{"root", &root}, {"a", &a}, {"a1", &a1}, {"b", &b}, {"b1", &b1}}; }
};

} // namespace

// Builds small manager trees, puts recording commands and actions into them and checks which of
// them a call reaches. Two kinds of reach must be kept apart: lookup goes down from the root and
// stops at disabled managers, while mirroring a command's state reaches the actions of all
// managers, disabled or not.
class TstZoCommandManager : public QObject
{
    Q_OBJECT

private slots:
    void lookupFromRoot_data()
    {
        // holders lists the managers that get a command with id 5, and disabled the ones switched
        // off afterwards. expected names the holder whose command must be found, or is empty for
        // none.
        QTest::addColumn<QStringList>("holders");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("expected");

        QTest::newRow("leaf only") << QStringList{"a1"} << QStringList{} << "root" << "a1";
        // The caller a1 holds a command itself, yet the root's wins: the search starts at the root
        // whoever asks.
        QTest::newRow("root before child") << QStringList{"root", "a1"} << QStringList{} << "a1" << "root";
        QTest::newRow("parent before its child") << QStringList{"a", "a1"} << QStringList{} << "root" << "a";
        // b1 has no command and no children, so the call has to climb to the root first.
        QTest::newRow("any manager reaches the root") << QStringList{"root"} << QStringList{} << "b1" << "root";
        QTest::newRow("caller's own command loses to an ancestor's")
            << QStringList{"b", "b1"} << QStringList{} << "b1" << "b";
        QTest::newRow("disabled manager hides its command") << QStringList{"a"} << QStringList{"a"} << "root" << "";
        QTest::newRow("disabled manager hides its subtree") << QStringList{"a1"} << QStringList{"a"} << "root" << "";
        QTest::newRow("disabled branch skipped, other branch found")
            << QStringList{"a1", "b1"} << QStringList{"a"} << "root" << "b1";
        // The caller a1 is enabled and holds the command, but its parent a is disabled, so the
        // search from the root never gets down to it. The command in b is hidden by b's own flag.
        QTest::newRow("enabled child under disabled parent stays hidden")
            << QStringList{"a1", "b"} << QStringList{"a", "b"} << "a1" << "";
        QTest::newRow("disabled root hides everything") << QStringList{"root", "a1"} << QStringList{"root"} << "a1"
                                                        << "";
        QTest::newRow("nobody holds it") << QStringList{} << QStringList{} << "root" << "";
    }

    void lookupFromRoot()
    {
        QFETCH(QStringList, holders);
        QFETCH(QStringList, disabled);
        QFETCH(QString, caller);
        QFETCH(QString, expected);

        Tree tree;
        const auto managers = tree.byName();
        ZoTestContext context;
        QMap<QString, ZoRecordingCommand *> commands;
        for (const QString &name : holders) {
            // Each holder gets its own command with the same id. Ids need to be unique within one
            // manager, not across the tree.
            commands[name] = new ZoRecordingCommand(5, &context);
            QVERIFY(managers[name]->registerCommand(commands[name]));
        }
        for (const QString &name : disabled)
            managers[name]->setEnabled(false);

        ZoCommandManager *from = managers[caller];
        QCOMPARE(from->findCommandFromRoot(5), expected.isEmpty() ? nullptr : commands.value(expected));
        // 2 is the code for a command that lookup did not reach. It comes from the manager, since
        // no command ran.
        QCOMPARE(from->executeCommand(5), expected.isEmpty() ? 2 : 0);
        // Only the expected command may have run, and once; in rows without one, each holder must
        // still be at 0.
        for (auto it = commands.cbegin(); it != commands.cend(); ++it)
            QCOMPARE(it.value()->runs.size(), it.key() == expected ? 1 : 0);
    }

    void executePassesRecordsAndCode()
    {
        Tree tree;
        ZoTestContext context;
        auto *command = new ZoRecordingCommand(8, &context, true);
        // A code other than 0 shows that the manager returns the command's own result and not just
        // success.
        command->code = 1;
        QVERIFY(tree.b1.registerCommand(command));
        ZoRecordingCommand::Arguments arguments(3);
        ZoRecordingCommand::Results results;
        // The caller a1 and the holder b1 are in different branches, so the call goes by way of
        // the root. The result 6 is twice the argument 3.
        QCOMPARE(tree.a1.executeCommand(8, &arguments, &results), 1);
        QCOMPARE(results.value, 6);
        // The command wants results and gets none, so its check refuses the run with 5 before the
        // code 1 could be returned.
        QCOMPARE(tree.a1.executeCommand(8, &arguments, nullptr), 5);
    }

    // A refused command used to be deleted while the caller still held it.
    void duplicateIdIsRefusedAndLeftToCaller()
    {
        ZoCommandManager manager(nullptr);
        ZoTestContext context;
        auto *first = new ZoRecordingCommand(4, &context);
        QVERIFY(manager.registerCommand(first));
        // A QPointer shows whether the manager deleted the refused command: it would then be null.
        QPointer<ZoRecordingCommand> second = new ZoRecordingCommand(4, &context);
        QVERIFY(!manager.registerCommand(second));
        QVERIFY(second);
        QCOMPARE(second->id(), 4);
        // After a refusal the command still belongs to the caller, who has to delete it.
        delete second;

        // Registering the same command again is not a duplicate and must not make the
        // manager own it twice.
        QVERIFY(manager.registerCommand(first));
        QVERIFY(!manager.registerCommand(nullptr));

        // The first stays registered and connected.
        ZoCommandAction *action = manager.createCommandAction(4, QIcon(), "Four", false, 0);
        // The action follows the first command's flag, so the refused duplicate and the repeated
        // registration did not break that link.
        first->setEnabled(false);
        QVERIFY(!action->isEnabled());
        // executeCommand() runs a command even while it is disabled. The flag reaches the actions,
        // but it does not block a call by id.
        QCOMPARE(manager.executeCommand(4), 0);
        QCOMPARE(first->runs.size(), 1);
    }

    void perIdSettersActOnOwnCommandsOnly()
    {
        Tree tree;
        ZoTestContext context;
        auto *own = new ZoRecordingCommand(1, &context);
        auto *childs = new ZoRecordingCommand(2, &context);
        QVERIFY(tree.root.registerCommand(own));
        QVERIFY(tree.a.registerCommand(childs));

        QVERIFY(tree.root.isCommandEnabled(1));
        // Command 2 exists and is enabled, but in a child. The per-id calls do not search the
        // tree, so the root answers false, just as for the unknown id 3.
        QVERIFY(!tree.root.isCommandEnabled(2));
        QVERIFY(!tree.root.isCommandEnabled(3));
        // Setters for an id the manager does not hold have no effect; the child's command keeps
        // its initial state.
        tree.root.setCommandEnabled(2, false);
        tree.root.setCommandChecked(2, true);
        tree.root.setCommandCustomData(2, {{"k", 1}});
        tree.root.setCommandCustomDataValue(2, "k", 2);
        QVERIFY(childs->isEnabled());
        QVERIFY(!childs->isChecked());
        QVERIFY(childs->customData().isEmpty());

        // The manager's own enabled flag does not matter for its own commands' state.
        tree.root.setEnabled(false);
        QVERIFY(tree.root.isCommandEnabled(1));
        tree.root.setCommandEnabled(1, false);
        tree.root.setCommandChecked(1, true);
        tree.root.setCommandCustomData(1, {{"a", 1}});
        tree.root.setCommandCustomDataValue(1, "b", 2);
        QVERIFY(!tree.root.isCommandEnabled(1));
        QVERIFY(own->isChecked());
        // setCommandCustomDataValue() added "b" to the hash set just before and left "a" in place.
        QCOMPARE(own->customData(), (QVariantHash{{"a", 1}, {"b", 2}}));
    }

    // Actions of every manager follow their id's command, disabled managers included.
    void commandChangesReachActionsEverywhere()
    {
        Tree tree;
        ZoTestContext context;
        auto *command = new ZoRecordingCommand(6, &context);
        QVERIFY(tree.a1.registerCommand(command));
        // Puts a1 out of reach for lookup. Its command must still update the actions, because
        // mirroring does not depend on the enabled flags.
        tree.a.setEnabled(false);

        QList<ZoCommandAction *> bound{tree.root.createCommandAction(6, QIcon(), "r", true, 0),
                                       tree.a1.createCommandAction(6, QIcon(), "a1", true, 0),
                                       tree.b1.createCommandAction(6, QIcon(), "b1", true, 0)};
        // Has another id and serves as the control: none of the changes below may touch it.
        ZoCommandAction *other = tree.root.createCommandAction(7, QIcon(), "other", true, 0);
        // QSignalSpy cannot be copied, which a QList needs of its elements, so the list holds
        // shared pointers.
        QList<std::shared_ptr<QSignalSpy>> applied;
        for (ZoCommandAction *action : bound)
            applied.append(std::make_shared<QSignalSpy>(action, &ZoCommandAction::sCustomDataApplied));
        QSignalSpy otherApplied(other, &ZoCommandAction::sCustomDataApplied);
        QSignalSpy otherChanged(other, &QAction::changed);

        tree.a1.setCommandChecked(6, true);
        tree.a1.setCommandEnabled(6, false);
        // This call and the next each change the data and are applied once per action. The
        // repeated "size" is equal and adds nothing, which gives the count of 2 below.
        tree.a1.setCommandCustomData(6, {{"color", "red"}});
        tree.a1.setCommandCustomDataValue(6, "size", 3);
        // Equal values change nothing and therefore reach nobody.
        tree.a1.setCommandCustomDataValue(6, "size", 3);
        tree.a1.setCommandChecked(6, true);

        const QVariantHash expected{{"color", "red"}, {"size", 3}};
        for (int i = 0; i < bound.size(); ++i) {
            QVERIFY(bound[i]->isChecked());
            QVERIFY(!bound[i]->isEnabled());
            QCOMPARE(bound[i]->customData(), expected);
            QCOMPARE(applied[i]->count(), 2);
            // Each signal carries the whole hash and not just the changed key: the last one holds
            // both "color" and "size".
            QCOMPARE(applied[i]->last().at(0).toHash(), expected);
        }
        QVERIFY(!other->isChecked());
        QVERIFY(other->isEnabled());
        QCOMPARE(otherApplied.count(), 0);
        QCOMPARE(otherChanged.count(), 0);
    }

    void refreshFollowsReachableCommands()
    {
        Tree tree;
        ZoTestContext context;
        auto *inA = new ZoRecordingCommand(3, &context);
        auto *inB = new ZoRecordingCommand(3, &context);
        QVERIFY(tree.a.registerCommand(inA));
        QVERIFY(tree.b.registerCommand(inB));
        inA->setEnabled(false);
        inA->setCustomDataValue("from", "a");
        inB->setChecked(true);
        inB->setCustomDataValue("from", "b");
        // Leaves b's command as the only reachable one with id 3, although a comes first in the
        // tree.
        tree.a.setEnabled(false);

        // Belongs to b1 although the refresh is called on a1, so a refresh from one manager has to
        // cover the whole tree.
        ZoCommandAction *action = tree.b1.createCommandAction(3, QIcon(), "three", true, 0);
        // No manager holds id 99. This action shows what a refresh does when lookup finds nothing.
        ZoCommandAction *orphan = tree.root.createCommandAction(99, QIcon(), "none", true, 0);
        orphan->setChecked(true);
        QSignalSpy orphanApplied(orphan, &ZoCommandAction::sCustomDataApplied);

        // Called on a manager in the disabled branch; the refresh still starts at the root and
        // gives the action b's state: enabled, checked and "from" = "b".
        tree.a1.refreshCommandActions(false);
        QVERIFY(action->isEnabled());
        QVERIFY(action->isChecked());
        QCOMPARE(action->customData().value("from").toString(), QString("b"));
        // An action whose command nobody reaches keeps whatever it had.
        QVERIFY(orphan->isChecked());
        QCOMPARE(orphanApplied.count(), 0);

        // Switching the active branch and refreshing hands the action over.
        tree.b.setEnabled(false);
        tree.a.setEnabled(true);
        tree.root.refreshCommandActions(false);
        // The state now comes from a's command, which was disabled and never checked, so all three
        // values differ from those after the first refresh.
        QVERIFY(!action->isEnabled());
        QVERIFY(!action->isChecked());
        QCOMPARE(action->customData().value("from").toString(), QString("a"));
    }

    void refreshWithForceRedrawsActionsInLine_data()
    {
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<int>("changedSignals");
        QTest::addColumn<int>("toggledSignals");

        // The action already matches its command, so without force nothing is set and Qt emits no
        // signal.
        QTest::newRow("in line, no force") << false << true << 0 << 0;
        // The counts fit each flag being flipped and set back: two changed signals for enabled and
        // two for checked, and two toggled signals for checked alone.
        QTest::newRow("in line, forced") << true << true << 4 << 2;
        // Without a checkable state only the enabled flag is flipped and restored, which leaves 2
        // changed signals and no toggled.
        QTest::newRow("in line, forced, not checkable") << true << false << 2 << 0;
    }

    void refreshWithForceRedrawsActionsInLine()
    {
        QFETCH(bool, force);
        QFETCH(bool, checkable);

        ZoCommandManager root(nullptr);
        ZoTestContext context;
        auto *command = new ZoRecordingCommand(2, &context);
        QVERIFY(root.registerCommand(command));
        command->setCustomDataValue("k", 1);
        ZoCommandAction *action = root.createCommandAction(2, QIcon(), "two", checkable, 0);
        // Brings the action's data in line before the spies are made, so what they count comes
        // from the refresh alone.
        action->applyCustomData(command->customData());

        QSignalSpy changed(action, &QAction::changed);
        QSignalSpy toggled(action, &QAction::toggled);
        QSignalSpy applied(action, &ZoCommandAction::sCustomDataApplied);
        root.refreshCommandActions(force);

        QTEST(int(changed.count()), "changedSignals");
        QTEST(int(toggled.count()), "toggledSignals");
        // Custom data is applied at every refresh, changed or not.
        QCOMPARE(applied.count(), 1);
        // After the forced flips the action must end in the state it started with.
        QVERIFY(action->isEnabled());
        QVERIFY(!action->isChecked());
    }

    void shortcutMatching_data()
    {
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("applicationShortcut");
        QTest::addColumn<bool>("commandEnabled");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<bool>("fires");

        // The row that meets all conditions. The rows below show what keeps a shortcut from
        // firing.
        QTest::newRow("matching root action") << "root" << "Ctrl+O" << "Ctrl+O" << true << true << true << true;
        QTest::newRow("other sequence") << "root" << "Ctrl+O" << "Ctrl+P" << true << true << true << false;
        QTest::newRow("modifier missing") << "root" << "Ctrl+Shift+O" << "Ctrl+O" << true << true << true << false;
        // Only the root's actions are matched. This one belongs to the child and stays silent,
        // even though the call below is made on the child itself.
        QTest::newRow("child manager's action") << "child" << "Ctrl+O" << "Ctrl+O" << true << true << true << false;
        QTest::newRow("no application-shortcut flag") << "root" << "Ctrl+O" << "Ctrl+O" << false << true << true
                                                      << false;
        // The command's disabled state is mirrored into the action, and a disabled action does not
        // fire.
        QTest::newRow("command disabled") << "root" << "Ctrl+O" << "Ctrl+O" << true << false << true << false;
        QTest::newRow("not placed in a widget") << "root" << "Ctrl+O" << "Ctrl+O" << true << true << false << false;
        // Two empty key sequences compare equal, so without a separate test for emptiness this row
        // would count as a match.
        QTest::newRow("empty sequence never fires") << "root" << "" << "" << true << true << true << false;
    }

    void shortcutMatching()
    {
        QFETCH(QString, manager);
        QFETCH(QString, shortcut);
        QFETCH(QString, pressed);
        QFETCH(bool, applicationShortcut);
        QFETCH(bool, commandEnabled);
        QFETCH(bool, placed);
        QFETCH(bool, fires);

        ZoCommandManager root(nullptr);
        ZoCommandManager child(&root);
        ZoTestContext context;
        auto *command = new ZoRecordingCommand(11, &context);
        QVERIFY(root.registerCommand(command));
        // Declared after the managers and so destroyed before them, which deletes a placed action
        // while its manager still exists.
        QWidget window;

        ZoCommandAction *action =
            (manager == "root" ? root : child).createCommandAction(11, QIcon(), "Open", false, 0);
        action->setShortcut(QKeySequence(shortcut));
        // Qt's shortcut context is set in every row, but it does not decide the match: the "no
        // application-shortcut flag" row must not fire in spite of it.
        action->setShortcutContext(Qt::ApplicationShortcut);
        action->setApplicationShortcut(applicationShortcut);
        if (placed) {
            action->setParent(&window);
            window.addAction(action);
        }
        // Set after the action was created, so the change reaches it through mirroring.
        command->setEnabled(commandEnabled);

        // The return value says whether an action was fired, and the number of runs must agree
        // with it.
        QCOMPARE(child.triggerShortcut(QKeySequence(pressed)), fires);
        QCOMPARE(command->runs.size(), fires ? 1 : 0);
    }

    void shortcutFiresOneActionAtMost()
    {
        ZoCommandManager root(nullptr);
        ZoTestContext context;
        auto *command = new ZoRecordingCommand(12, &context);
        QVERIFY(root.registerCommand(command));
        QWidget window;
        // Three actions share one sequence and one command, so a run count of 3 would mean that
        // the matching did not stop at the first hit.
        for (int i = 0; i < 3; ++i) {
            ZoCommandAction *action = root.createCommandAction(12, QIcon(), "Save", false, 0);
            action->setShortcut(QKeySequence("Ctrl+S"));
            action->setApplicationShortcut(true);
            // No addAction() is called here, so having the window as parent is enough for an
            // action to count as placed.
            action->setParent(&window);
        }
        QVERIFY(root.triggerShortcut(QKeySequence("Ctrl+S")));
        QCOMPARE(command->runs.size(), 1);
    }

    // A shown tool button's menu entry wins over other actions with its shortcut, whatever
    // the set's order, so that the button follows the key; among the others the action made
    // first is taken.
    void shortcutPrefersTheEntryOfAShownButton()
    {
        ZoCommandManager root(nullptr);
        ZoTestContext context;
        auto *entryCommand = new ZoRecordingCommand(13, &context);
        auto *plainCommand = new ZoRecordingCommand(14, &context);
        auto *firstCommand = new ZoRecordingCommand(15, &context);
        QVERIFY(root.registerCommand(entryCommand));
        QVERIFY(root.registerCommand(plainCommand));
        QVERIFY(root.registerCommand(firstCommand));
        QWidget window;
        // The id serves as the text too, so the button's text later tells which entry passed
        // something on. The parent decides the kind of action: the window for a plain one, a menu
        // for an entry.
        auto shortcutAction = [&](ZoCommandId p_id, const char *p_sequence, QObject *p_parent, int p_flags) {
            ZoCommandAction *action = root.createCommandAction(p_id, QIcon(), QString::number(p_id), false, p_flags);
            action->setShortcut(QKeySequence(p_sequence));
            action->setApplicationShortcut(true);
            action->setParent(p_parent);
            return action;
        };
        // Eight plain actions are made before the entry and eight after it, so the entry wins
        // neither by being first nor by being last.
        for (int i = 0; i < 8; ++i)
            shortcutAction(14, "Alt+1", &window, 0);
        auto *button = new QToolButton(&window);
        ZoCommandAction *tileAction = root.createCommandAction(14, QIcon(), "Tile", true, 0);
        tileAction->setParent(button);
        button->setDefaultAction(tileAction);
        auto *menu = new QMenu(button);
        button->setMenu(menu);
        // Only the text is synced: the entry runs its own command 13 and the button keeps id 14.
        menu->addAction(shortcutAction(13, "Alt+1", menu, ZoCommandAction::SyncText));
        for (int i = 0; i < 8; ++i)
            shortcutAction(14, "Alt+1", &window, 0);
        // The preference is for a button that is shown, so the window has to be visible before the
        // key is tried.
        window.show();

        QVERIFY(root.triggerShortcut(QKeySequence("Alt+1")));
        QCOMPARE(entryCommand->runs.size(), 1);
        QCOMPARE(plainCommand->runs.size(), 0);
        // The button took the entry's text "13", which shows that the key went through the menu
        // entry and not just to command 13.
        QCOMPARE(tileAction->text(), QStringLiteral("13"));

        // Without such an entry the action made first runs.
        shortcutAction(15, "Alt+2", &window, 0);
        for (int i = 0; i < 8; ++i)
            shortcutAction(14, "Alt+2", &window, 0);
        QVERIFY(root.triggerShortcut(QKeySequence("Alt+2")));
        QCOMPARE(firstCommand->runs.size(), 1);
        QCOMPARE(plainCommand->runs.size(), 0);
    }

    void destroyedManagerLeavesNothingDangling()
    {
        ZoCommandManager root(nullptr);
        ZoTestContext context;
        QVERIFY(root.registerCommand(new ZoRecordingCommand(1, &context)));
        // Held by a unique_ptr so that the test can destroy it while its parent root and its child
        // leaf both live on.
        auto middle = std::make_unique<ZoCommandManager>(&root);
        ZoCommandManager leaf(middle.get());
        auto *leafCommand = new ZoRecordingCommand(2, &context);
        QVERIFY(leaf.registerCommand(leafCommand));

        QPointer<ZoRecordingCommand> middleCommand = new ZoRecordingCommand(3, &context);
        QVERIFY(middle->registerCommand(middleCommand));
        QWidget button;
        QPointer<ZoCommandAction> placed = middle->createCommandAction(3, QIcon(), "placed", false, 0);
        // The button now owns the action, but the manager still lists it. Either of the two may be
        // destroyed first, and the other must not keep a dead pointer.
        placed->setParent(&button);
        button.addAction(placed);
        QPointer<ZoCommandAction> loose = middle->createCommandAction(3, QIcon(), "loose", false, 0);
        QCOMPARE(middle->commandActions().size(), 2);

        // An action deleted by its parent leaves its manager's set at once.
        QPointer<ZoCommandAction> shortLived = middle->createCommandAction(3, QIcon(), "short", false, 0);
        {
            // Deletes its child at the end of this block, without any call to the manager.
            QObject owner;
            shortLived->setParent(&owner);
        }
        QVERIFY(!shortLived);
        QCOMPARE(middle->commandActions().size(), 2);
        // Mirrors the change into the manager's actions; a deleted action still in the set would
        // be accessed here.
        middle->setCommandChecked(3, true);

        // Takes along the manager's command and both of its actions, including the one owned by
        // the button.
        middle.reset();
        QVERIFY(!middleCommand);
        QVERIFY(!placed);
        QVERIFY(!loose);
        // A deleted QAction removes itself from the widgets it was added to, so the button's list
        // is empty again.
        QVERIFY(button.actions().isEmpty());
        QCOMPARE(root.findCommand(2), nullptr);
        // The leaf is not handed on to its grandparent. It loses its parent and becomes the root
        // of its own tree.
        QCOMPARE(leaf.root(), &leaf);
        QCOMPARE(leaf.parentManager(), nullptr);
        // Command 1 is in the old root, which the leaf can no longer reach, hence code 2. Its own
        // command 2 still runs.
        QCOMPARE(leaf.executeCommand(1), 2);
        QCOMPARE(leaf.executeCommand(2), 0);
        QCOMPARE(leafCommand->runs.size(), 1);
        // Goes through the old root's tree once more; a leftover pointer to the destroyed middle
        // manager would be followed here.
        root.refreshCommandActions(true);
    }

    void actionMovesBetweenManagers()
    {
        // A unique_ptr, so that the action's first manager can be destroyed before the second.
        auto first = std::make_unique<ZoCommandManager>(nullptr);
        ZoCommandManager second(nullptr);
        ZoTestContext context;
        auto *command = new ZoRecordingCommand(5, &context);
        QVERIFY(second.registerCommand(command));

        QPointer<ZoCommandAction> action = first->createCommandAction(5, QIcon(), "five", false, 0);
        // Adding an action to another manager also takes it out of the first one's set, so it is
        // never listed in both.
        second.addCommandAction(action);
        // Null is ignored: the set still has one entry below.
        second.addCommandAction(nullptr);
        QCOMPARE(action->manager(), &second);
        QVERIFY(!first->commandActions().contains(action));
        QCOMPARE(second.commandActions().size(), 1);

        // A manager deletes the actions in its set when it is destroyed. The moved action must
        // survive, since it is no longer listed there.
        first.reset();
        QVERIFY(action);
        // Only the second manager holds command 5, so the run proves that the action now looks up
        // its command there.
        action->trigger();
        QCOMPARE(command->runs.size(), 1);
        delete action;
        QVERIFY(second.commandActions().isEmpty());
    }
};

QTEST_MAIN(TstZoCommandManager)
#include "tst_zocommandmanager.moc"
