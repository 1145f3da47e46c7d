// The tools of a document view: the table of tools, what one activation request sets off
// and in which order, and the tool commands' check marks.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "interaction/tools/zopdfcommenttoolformatting.h"
#include "interaction/tools/zopdfhandtool.h"
#include "interaction/zopdfinteractioncreator.h"
#include "tests/interaction/interactiontesthelpers.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"
#include "view/commands/zoviewcommandcatalogue.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdftoolmanager.h"

#include <QtTest>

using namespace ZoViewTest;
using namespace ZoInteractionTest;

namespace {

// The comment formatting as the manager tells it of activations.
class RecordingFormatting : public ZoPDFCommentToolFormatting
{
public:
    explicit RecordingFormatting(InputLog *p_log) : log(p_log) {}

    void onActiveToolChanged(ZoPDFToolId p_old, ZoPDFToolId p_new) override
    {
        log->entries << QStringLiteral("formatting:changed %1 %2").arg(p_old).arg(p_new);
    }
    void onToolActivated(ZoPDFToolId p_id) override
    {
        log->entries << QStringLiteral("formatting:activated %1").arg(p_id);
    }

private:
    InputLog *log;
};

// A document view with the program's tools and everything the activation reaches logged.
struct ToolFixture
{
    ToolFixture() : view(1)
    {
        // The view's tear-down still activates and clears; the log outlives it (declared first).
        if (!view.isLoaded())
            return;
        ZoPDFDocumentView *documentView = view.documentView.get();
        documentView->setInteractionManager(new RecordingInteractionManager(&log));
        tools = documentView->toolManager();
        tools->setToolFormatting(ZoPDFToolManager::CommentFormattingKey, new RecordingFormatting(&log));
        QObject::connect(tools, &ZoPDFToolManager::sActiveToolChanged, [this](int p_old, int p_new) {
            log.entries << QStringLiteral("sActiveToolChanged %1 %2").arg(p_old).arg(p_new);
        });
        QObject::connect(tools, &ZoPDFToolManager::sToolActivated,
                         [this](int p_id) { log.entries << QStringLiteral("sToolActivated %1").arg(p_id); });
    }

    bool checked(ZoPDFToolId p_tool) const
    {
        const ZoCommand *command = view.documentView->commandManager()->findCommand(ZoCommandIds::activateTool(p_tool));
        return command && command->isChecked();
    }

    InputLog log;
    ViewFixture view;
    ZoPDFToolManager *tools = nullptr;
};

} // namespace

class TstZoPDFToolManager : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        ZoPDFInteractionCreator::install();
    }

    void cleanupTestCase() { ZoPDFInteractionFactory::setCreator({}); }

    // One tool for every id with a command, keyed by its own id and bound to the view; the
    // ids without a command name none; the hand tool is active from the start.
    void everyToolOfTheTable()
    {
        ToolFixture fixture;
        QVERIFY(fixture.tools);
        const QList<int> &withCommands = ZoViewCommandCatalogue::toolsWithCommands();
        for (ZoPDFToolId id = -1; id <= 40; ++id) {
            ZoPDFTool *tool = fixture.tools->tool(id);
            QCOMPARE(tool != nullptr, withCommands.contains(id));
            if (!tool)
                continue;
            QCOMPARE(tool->id(), id);
            QCOMPARE(tool->documentView(), fixture.view.documentView.get());
            QCOMPARE(tool->currentSingleView(), fixture.view.view);
            QCOMPARE(tool->isActive(), id == ZoPDFTool::HandTool);
        }
        for (ZoPDFToolId none : {1, 18, 19, 20, 30})
            QVERIFY(!fixture.tools->tool(none));
        QVERIFY(qobject_cast<ZoPDFHandTool *>(fixture.tools->tool(ZoPDFTool::HandTool)));
        QCOMPARE(fixture.tools->activeToolId(), ZoPDFTool::HandTool);
        QVERIFY(fixture.checked(ZoPDFTool::HandTool));
    }

    void activationSequence_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("request");
        QTest::addColumn<QStringList>("sequence");
        QTest::addColumn<int>("active");

        QTest::newRow("same id") << 0 << 0 << QStringList{"sToolActivated 0"} << 0;
        QTest::newRow("id 30 from the hand tool")
            << 0 << 30
            << QStringList{"im:clearSelection", "formatting:changed 0 -1", "formatting:activated -1",
                           "sActiveToolChanged 0 -1", "sToolActivated -1"}
            << -1;
        QTest::newRow("-1 with none active") << -1 << -1 << QStringList{"sToolActivated -1"} << -1;
        QTest::newRow("id 30 with none active")
            << -1 << 30 << QStringList{"formatting:activated -1", "sToolActivated -1"} << -1;
        QTest::newRow("hand tool from none")
            << -1 << 0
            << QStringList{"im:clearSelection", "formatting:changed -1 0", "formatting:activated 0",
                           "sActiveToolChanged -1 0", "sToolActivated 0"}
            << 0;
        QTest::newRow("another tool from the hand tool")
            << 0 << 7
            << QStringList{"im:clearSelection", "formatting:changed 0 7", "formatting:activated 7",
                           "sActiveToolChanged 0 7", "sToolActivated 7"}
            << 7;
        QTest::newRow("hand tool from another")
            << 7 << 0
            << QStringList{"im:clearSelection", "formatting:changed 7 0", "formatting:activated 0",
                           "sActiveToolChanged 7 0", "sToolActivated 0"}
            << 0;
    }

    void activationSequence()
    {
        QFETCH(int, start);
        QFETCH(int, request);
        QFETCH(QStringList, sequence);
        QFETCH(int, active);
        ToolFixture fixture;
        QVERIFY(fixture.tools);
        fixture.tools->setActiveTool(start);
        QCOMPARE(fixture.tools->activeToolId(), start);
        fixture.log.entries.clear();

        fixture.tools->setActiveTool(request);
        QCOMPARE(fixture.log.entries, sequence);
        QCOMPARE(fixture.tools->activeToolId(), active);
        QCOMPARE(fixture.tools->activeTool()->id(), active);
        // The tool commands show the active tool checked, and only it.
        for (ZoPDFToolId id : ZoViewCommandCatalogue::toolsWithCommands()) {
            QCOMPARE(fixture.checked(id), id == active);
            QCOMPARE(fixture.tools->tool(id)->isActive(), id == active);
        }
    }

    // Running the active tool's command again, as a second click on its button does, keeps
    // what the tool holds: the hand tool's selection stays.
    void theActiveToolsCommandKeepsTheSelection()
    {
        ToolFixture fixture;
        QVERIFY(fixture.tools);
        ZoCommandManager *commands = fixture.view.documentView->commandManager();
        fixture.log.entries.clear();
        QCOMPARE(commands->executeCommand(ZoCommandIds::ToolHand, nullptr, nullptr), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.log.entries, QStringList{"sToolActivated 0"});
        QVERIFY(fixture.checked(ZoPDFTool::HandTool));

        // The button unchecked by the click falls back to the hand tool as well.
        commands->setCommandChecked(ZoCommandIds::ToolHand, false);
        fixture.log.entries.clear();
        QCOMPARE(commands->executeCommand(ZoCommandIds::ToolHand, nullptr, nullptr), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.log.entries, QStringList{"sToolActivated 0"});
        QVERIFY(fixture.checked(ZoPDFTool::HandTool));
    }

    // Tools follow the document view's active single view, active or not; only the active
    // hand tool drops the selection on the way.
    void toolsFollowTheActiveSingleView()
    {
        ToolFixture fixture;
        QVERIFY(fixture.tools);
        ZoPDFDocumentView *documentView = fixture.view.documentView.get();
        ZoPDFDocumentSingleView *first = fixture.view.view;
        fixture.log.entries.clear();
        documentView->deactivateSingleView(first);
        for (ZoPDFToolId id : ZoViewCommandCatalogue::toolsWithCommands())
            QVERIFY(!fixture.tools->tool(id)->currentSingleView());
        // Without a single view the hand tool has nothing to drop the selection in.
        QCOMPARE(fixture.log.entries, QStringList());
        documentView->setActiveSingleView(first);
        for (ZoPDFToolId id : ZoViewCommandCatalogue::toolsWithCommands())
            QCOMPARE(fixture.tools->tool(id)->currentSingleView(), first);
        QCOMPARE(fixture.log.entries, QStringList{"im:clearSelection"});
        QCOMPARE(first->cursorLayers().cursor(ZoPDFCursorLayers::ToolLayer), ZoCursor(Qt::OpenHandCursor));
    }
};

ZO_TEST_MAIN(TstZoPDFToolManager)
#include "tst_zopdftoolmanager.moc"
