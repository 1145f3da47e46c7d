// Documents and document views: the modified flag, ownership of the document, and the
// view's commands reachable exactly while the view is active.
#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandmanager.h"
#include "app/zodocument.h"
#include "app/zodocumentview.h"
#include "tests/app/zotestcommands.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Checks how a document view ties together its document, its own command manager below a root
// manager, and its active flag. The test view registers a recording command under id 500 and logs
// its activation hooks. The tests switch views with setActive, run the id through the root, and
// compare the result code, the command's run list and the hook log. The root is declared before
// the views, so it is destroyed after them.
class TestDocumentView : public ZoDocumentView, public ZoTestContext
{
public:
    TestDocumentView(ZoDocument *p_document, ZoCommandManager *p_root) : ZoDocumentView(nullptr, p_document, p_root)
    {
        command = new ZoRecordingCommand(500, this);
        // The result is stored and verified by a test, because a failing QVERIFY would by default
        // only return from this constructor and let the caller carry on.
        registered = commandManager()->registerCommand(command);
    }

    QString caption(bool, bool, bool) const override { return QStringLiteral("test"); }
    void onActivated() override { hooks.append(QStringLiteral("activated")); }
    void onDeactivated() override { hooks.append(QStringLiteral("deactivated")); }

    ZoRecordingCommand *command;
    bool registered;
    // Hook calls in order. The tests compare the whole list, so a missing, repeated or swapped
    // call fails.
    QStringList hooks;
};

} // namespace

class TstZoDocumentView : public QObject
{
    Q_OBJECT

private slots:
    void modifiedFlagSignalsOnChangeOnly()
    {
        ZoDocument document;
        QVERIFY(!document.isModified());
        // Holds the address of the signal's argument, so the later comparison shows that the
        // signal hands over the emitting document itself and not a copy.
        const ZoDocument *reported = nullptr;
        QList<bool> values;
        connect(&document, &ZoDocument::sModifiedChanged, this,
                [&](const ZoDocument &p_document, bool p_modified) {
                    reported = &p_document;
                    values.append(p_modified);
                });

        // The first call repeats the initial state and the third repeats the second, so four calls
        // leave only two signals, true and then false.
        document.setModified(false);
        document.setModified(true);
        document.setModified(true);
        document.setModified(false);
        QCOMPARE(values, (QList<bool>{true, false}));
        QCOMPARE(reported, &document);
        QVERIFY(!document.isModified());
    }

    // A new view used to start with its manager enabled although the view was not
    // active, so its commands competed with the active view's.
    void newViewsCommandsUnreachableUntilActivated()
    {
        ZoCommandManager root(nullptr);
        TestDocumentView view(new ZoDocument, &root);
        QVERIFY(view.registered);
        QVERIFY(!view.isActive());
        QVERIFY(!view.commandManager()->isEnabled());
        QCOMPARE(view.commandManager()->parentManager(), &root);
        // Result 2 with an empty run list means the id reached no command, although the view's
        // manager is already attached to the root.
        QCOMPARE(root.executeCommand(500), 2);
        QCOMPARE(view.command->runs.size(), 0);
        QVERIFY(view.hooks.isEmpty());
    }

    // Rows start from an inactive view. A step that equals the current state adds no hook, and the
    // last step decides whether the command is reachable.
    void managerFollowsActivation_data()
    {
        QTest::addColumn<QList<bool>>("steps");
        QTest::addColumn<QStringList>("hooks");
        QTest::addColumn<bool>("reachable");

        QTest::newRow("activated") << QList<bool>{true} << QStringList{"activated"} << true;
        QTest::newRow("deactivated while inactive") << QList<bool>{false} << QStringList{} << false;
        QTest::newRow("activated twice") << QList<bool>{true, true} << QStringList{"activated"} << true;
        QTest::newRow("activated then deactivated") << QList<bool>{true, false}
                                                    << QStringList{"activated", "deactivated"} << false;
        QTest::newRow("back and forth") << QList<bool>{true, false, true}
                                        << QStringList{"activated", "deactivated", "activated"} << true;
    }

    void managerFollowsActivation()
    {
        QFETCH(QList<bool>, steps);
        QFETCH(QStringList, hooks);
        QFETCH(bool, reachable);

        ZoCommandManager root(nullptr);
        TestDocumentView view(new ZoDocument, &root);
        for (bool step : steps)
            view.setActive(step);

        QCOMPARE(view.hooks, hooks);
        QCOMPARE(view.isActive(), reachable);
        QCOMPARE(view.commandManager()->isEnabled(), reachable);
        QCOMPARE(root.executeCommand(500), reachable ? 0 : 2);
        QCOMPARE(view.command->runs.size(), reachable ? 1 : 0);
    }

    // Each view registers the same document command id; the active one answers it.
    void activeViewAnswersSharedId()
    {
        ZoCommandManager root(nullptr);
        TestDocumentView first(new ZoDocument, &root);
        first.setActive(true);
        // Built while the first view is active, so the checks below also show that adding a view
        // does not take the id over.
        TestDocumentView second(new ZoDocument, &root);
        ZoCommandAction *action = second.commandManager()->createCommandAction(500, QIcon(), "Rotate", true, 0);

        QCOMPARE(root.executeCommand(500), 0);
        QCOMPARE(first.command->runs.size(), 1);
        QCOMPARE(second.command->runs.size(), 0);

        // The test switches by hand and deactivates first, so two managers that both hold id 500
        // are never enabled together.
        first.setActive(false);
        second.setActive(true);
        second.command->setChecked(true);
        root.refreshCommandActions(false);
        QVERIFY(action->isChecked());
        QCOMPARE(root.executeCommand(500), 0);
        QCOMPARE(first.command->runs.size(), 1);
        QCOMPARE(second.command->runs.size(), 1);

        // The action in the second view's own manager reaches the active view's command
        // whichever view holds the action.
        second.setActive(false);
        first.setActive(true);
        root.refreshCommandActions(false);
        // The second view's command is still checked. The action shows the first one's unchecked
        // state, so the state comes from the active view.
        QVERIFY(!action->isChecked());
        action->trigger();
        QCOMPARE(first.command->runs.size(), 2);
        // Triggering a checkable QAction toggles it, here from unchecked to checked, and the
        // command that ran must end up with the same state.
        QVERIFY(first.command->isChecked());
    }

    void destroyingViewDestroysDocumentAndCommands()
    {
        ZoCommandManager root(nullptr);
        // Held by pointer so that the view can be destroyed in the middle of the test while the
        // root lives on.
        auto view = std::make_unique<TestDocumentView>(new ZoDocument, &root);
        view->setActive(true);
        QPointer<ZoDocument> document = view->document();
        QPointer<ZoRecordingCommand> command = view->command;
        QPointer<ZoCommandAction> action = view->commandManager()->createCommandAction(500, QIcon(), "x", false, 0);
        int calls = 0;
        QObject receiver;
        connect(document, &ZoDocument::sModifiedChanged, &receiver, [&] { ++calls; });
        document->setModified(true);
        QCOMPARE(calls, 1);

        view.reset();
        QVERIFY(!document);
        QVERIFY(!command);
        QVERIFY(!action);
        // The view was still active when destroyed, so the root must have dropped its manager to
        // answer 2.
        QCOMPARE(root.executeCommand(500), 2);
        root.refreshCommandActions(true);
    }
};

// The tests create actions and icons, which need more than a core application object.
QTEST_MAIN(TstZoDocumentView)
#include "tst_zodocumentview.moc"
