// Every view and document command id, and the search field's application commands, as the
// main widget, a document view and its single view register them: the class behind each,
// the refusal of another command's record, of a wrong context and of a missing results
// record, in that order; ids outside the table reach no command. The search field's
// commands at work on the ribbon's field.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandidtable.h"
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "mainwindow/commands/zomainsearchtextcommand.h"
#include "mainwindow/zomainwidget.h"
#include "widgets/ribbon/zosearchtextcustomribbontoolbutton.h"
#include "pdf/zopdfdocument.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"
#include "view/commands/zoactivatetoolcommand.h"
#include "view/commands/zocommentfillcolorcommand.h"
#include "view/commands/zocommenticoncommand.h"
#include "view/commands/zocommentlineendingstylecommand.h"
#include "view/commands/zocommentopacitycommand.h"
#include "view/commands/zocommentpopuptextcolorcommand.h"
#include "view/commands/zocommentpopuptextfontcommand.h"
#include "view/commands/zocommentpopuptextsizecommand.h"
#include "view/commands/zocommentpopuptextstylecommand.h"
#include "view/commands/zocommentstrokecolorcommand.h"
#include "view/commands/zocommentstrokedashpatterncommand.h"
#include "view/commands/zocommentstrokewidthcommand.h"
#include "view/commands/zoconstrainviewcommand.h"
#include "view/commands/zocopyselectedtexttoclipboardcommand.h"
#include "view/commands/zocreatebookmarkfromviewcommand.h"
#include "view/commands/zoformfieldshightlightswitchcommand.h"
#include "view/commands/zojumptopagecommand.h"
#include "view/commands/zorotateviewcommand.h"
#include "view/commands/zorulersvisiblecommand.h"
#include "view/commands/zosavesnapshotinclipboardtofilecommand.h"
#include "view/commands/zoscaleviewcommand.h"
#include "view/commands/zoscrollviewcommand.h"
#include "view/commands/zosearchtextcommand.h"
#include "view/commands/zoselectdeselectalltextcommand.h"
#include "view/commands/zosplitviewcommand.h"
#include "view/commands/zostepviewhistorycommand.h"
#include "view/commands/zoswitchviewmodecommand.h"
#include "view/commands/zotextselecttoolbarcommand.h"
#include "view/commands/zoviewcommandfactory.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "widgets/ribbon/zoribbonmenu.h"
#include "widgets/ribbon/zoribbontab.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Id = ZoCommandIds;
using Table = ZoCommandIdTable;

namespace {

// A record no command takes.
class ForeignArguments : public ZoCommandArguments
{
};
class ForeignResults : public ZoCommandResults
{
};

template <class Command>
std::unique_ptr<ZoCommandArguments> make()
{
    return std::make_unique<typename Command::Arguments>();
}

// Each class's own record, which the class must accept.
std::unique_ptr<ZoCommandArguments> ownArguments(const std::string &p_class)
{
    static const std::map<std::string, std::function<std::unique_ptr<ZoCommandArguments>()>> makers = {
        {"ZoMainSearchTextCommand", make<ZoMainSearchTextCommand>},
        {"ZoSwitchViewModeCommand", make<ZoSwitchViewModeCommand>},
        {"ZoRotateViewCommand", make<ZoRotateViewCommand>},
        {"ZoJumpToPageCommand", make<ZoJumpToPageCommand>},
        {"ZoStepViewHistoryCommand", make<ZoStepViewHistoryCommand>},
        {"ZoScaleViewCommand", make<ZoScaleViewCommand>},
        {"ZoConstrainViewCommand", make<ZoConstrainViewCommand>},
        {"ZoScrollViewCommand", make<ZoScrollViewCommand>},
        {"ZoTextSelectToolbarCommand", make<ZoTextSelectToolbarCommand>},
        {"ZoSplitViewCommand", make<ZoSplitViewCommand>},
        {"ZoActivateToolCommand", make<ZoActivateToolCommand>},
        {"ZoRulersVisibleCommand", make<ZoRulersVisibleCommand>},
        {"ZoCopySelectedTextToClipboardCommand", make<ZoCopySelectedTextToClipboardCommand>},
        {"ZoSelectDeselectAllTextCommand", make<ZoSelectDeselectAllTextCommand>},
        {"ZoCommentStrokeColorCommand", make<ZoCommentStrokeColorCommand>},
        {"ZoCommentOpacityCommand", make<ZoCommentOpacityCommand>},
        {"ZoCommentStrokeWidthCommand", make<ZoCommentStrokeWidthCommand>},
        {"ZoCommentFillColorCommand", make<ZoCommentFillColorCommand>},
        {"ZoCommentLineEndingStyleCommand", make<ZoCommentLineEndingStyleCommand>},
        {"ZoCommentStrokeDashPatternCommand", make<ZoCommentStrokeDashPatternCommand>},
        {"ZoCommentPopupTextFontCommand", make<ZoCommentPopupTextFontCommand>},
        {"ZoCommentPopupTextSizeCommand", make<ZoCommentPopupTextSizeCommand>},
        {"ZoCommentPopupTextStyleCommand", make<ZoCommentPopupTextStyleCommand>},
        {"ZoCommentPopupTextColorCommand", make<ZoCommentPopupTextColorCommand>},
        {"ZoCommentIconCommand", make<ZoCommentIconCommand>},
        {"ZoSearchTextCommand", make<ZoSearchTextCommand>},
        {"ZoFormFieldsHightlightSwitchCommand", make<ZoFormFieldsHightlightSwitchCommand>},
        {"ZoSaveSnapshotInClipboardToFileCommand", make<ZoSaveSnapshotInClipboardToFileCommand>},
        {"ZoCreateBookmarkFromViewCommand", make<ZoCreateBookmarkFromViewCommand>},
    };
    const auto it = makers.find(p_class);
    return it == makers.end() ? nullptr : it->second();
}

// The ids this suite covers: the view and document commands, and the search field's.
bool covered(const Table::Entry &p_entry)
{
    return p_entry.context != Table::MainWidget
           || (p_entry.id >= Id::FocusSearchField && p_entry.id <= Id::ClearSearchText);
}

} // namespace

class TstZoCommandIds : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<ZoMainWidget> mainWidget;
    ZoPDFDocumentView *documentView = nullptr;

    ZoPDFDocumentSingleView *singleView() const { return documentView->activeSingleView(); }

    ZoCommandManager *managerOf(Table::Context p_context) const
    {
        switch (p_context) {
        case Table::MainWidget:
            return mainWidget->commandManager();
        case Table::SingleView:
            return singleView()->commandManager();
        case Table::DocumentView:
            return documentView->commandManager();
        default:
            return nullptr;
        }
    }

    // The same command acting on an object of another context class.
    std::unique_ptr<ZoCommand> withWrongContext(const Table::Entry &p_entry) const
    {
        switch (p_entry.context) {
        case Table::MainWidget:
            return std::make_unique<ZoMainSearchTextCommand>(documentView, p_entry.id - Id::MainSearchBase);
        case Table::SingleView:
            return std::unique_ptr<ZoCommand>(ZoViewCommandFactory::create(p_entry.id, documentView));
        case Table::DocumentView:
            return std::unique_ptr<ZoCommand>(ZoViewCommandFactory::create(p_entry.id, singleView()));
        default:
            return nullptr;
        }
    }

private slots:
    void initTestCase()
    {
        mainWidget = std::make_unique<ZoMainWidget>(nullptr);
        ZoTestPdfBuilder builder;
        for (int i = 0; i < 3; ++i)
            builder.addPage("/MediaBox [0 0 300 400]", "1 0 0 rg 20 340 40 40 re f");
        const QString path = dir.filePath(QStringLiteral("ids.pdf"));
        QVERIFY(ZoTest::writeFile(path, builder.build()));
        documentView = new ZoPDFDocumentView(nullptr, new ZoPDFDocument(path, QString(), nullptr),
                                             mainWidget->commandManager());
        QVERIFY(mainWidget->addDocumentView(documentView));
        QVERIFY(singleView());
    }

    void cleanupTestCase() { mainWidget.reset(); }

    void everyIdChecksRecordsAndContext_data()
    {
        QTest::addColumn<int>("id");
        for (const Table::Entry &entry : Table::entries()) {
            if (covered(entry))
                QTest::newRow(QByteArray::number(entry.id).constData()) << int(entry.id);
        }
    }

    void everyIdChecksRecordsAndContext()
    {
        QFETCH(int, id);
        const Table::Entry *entry = Table::find(id);
        QVERIFY(entry);
        ZoCommand *command = managerOf(entry->context)->findCommand(id);
        QVERIFY(command);
        QCOMPARE(command->id(), id);
        QCOMPARE(command->metaObject()->className(), entry->className);

        ForeignResults foreignResults;
        ZoCommandResults *results = entry->needsResults ? &foreignResults : nullptr;
        ForeignArguments foreign;
        QCOMPARE(command->run(&foreign, results), int(ZoCommand::ResultWrongArguments));
        // A record of another real command is just as foreign.
        ZoJumpToPageCommand::Arguments jump;
        ZoScaleViewCommand::Arguments scale;
        ZoCommandArguments *other = QByteArray(entry->className) == "ZoJumpToPageCommand"
                                        ? static_cast<ZoCommandArguments *>(&scale)
                                        : &jump;
        QCOMPARE(command->run(other, results), int(ZoCommand::ResultWrongArguments));

        const std::unique_ptr<ZoCommandArguments> own = ownArguments(entry->className);
        QVERIFY2(own, entry->className);
        const std::unique_ptr<ZoCommand> misplaced = withWrongContext(*entry);
        QVERIFY(misplaced);
        QCOMPARE(misplaced->id(), id);
        QCOMPARE(misplaced->run(own.get(), nullptr), int(ZoCommand::ResultWrongContext));
        QCOMPARE(misplaced->run(nullptr, nullptr), int(ZoCommand::ResultWrongContext));
        // The record is checked first.
        QCOMPARE(misplaced->run(&foreign, nullptr), int(ZoCommand::ResultWrongArguments));

        if (entry->needsResults) {
            QCOMPARE(command->run(nullptr, nullptr), int(ZoCommand::ResultWrongResults));
            QCOMPARE(command->run(own.get(), &foreignResults), int(ZoCommand::ResultWrongResults));
        }
    }

    void onlyTheTableIdsReachCommands()
    {
        ZoCommandManager *root = mainWidget->commandManager();
        for (ZoCommandId id : {ZoCommandId(203), ZoCommandId(100706), Id::activateTool(1), Id::activateTool(18),
                               Id::activateTool(30), ZoCommandId(100503), ZoCommandId(203004)}) {
            QVERIFY(!Table::exists(id));
            QCOMPARE(root->executeCommand(id), int(ZoCommand::ResultNoCommand));
        }
        // Every id of the view and document ranges up to the last one in use is registered
        // exactly when the table lists it.
        for (ZoCommandId id = Id::FirstViewId; id <= Id::TextSelectBookmark + 1; ++id)
            QCOMPARE(singleView()->commandManager()->findCommand(id) != nullptr, Table::exists(id));
        for (ZoCommandId id = Id::FirstDocumentId; id <= Id::CreateBookmarkFromView + 1; ++id)
            QCOMPARE(documentView->commandManager()->findCommand(id) != nullptr, Table::exists(id));
        for (const Table::Entry &entry : Table::entries())
            QCOMPARE(Table::rangeContext(entry.id), entry.context);
    }

    void searchFieldCommands()
    {
        mainWidget->resize(900, 300);
        mainWidget->show();
        QVERIFY(QTest::qWaitForWindowActive(mainWidget.get()));
        ZoSearchTextCustomRibbonToolButton *item = mainWidget->searchTextItem();
        QVERIFY(item);
        QLineEdit *field = item->lineEdit();
        ZoCommandManager *root = mainWidget->commandManager();

        field->setText(QStringLiteral("needle"));
        ZoMainSearchTextCommand::Results results;
        QCOMPARE(root->executeCommand(Id::GetSearchText, nullptr, &results), int(ZoCommand::ResultDone));
        QCOMPARE(results.searchText, QStringLiteral("needle"));

        // Focusing brings the start tab to the front and selects the whole text.
        mainWidget->ribbon()->activateTab(QStringLiteral("view"));
        QCOMPARE(root->executeCommand(Id::FocusSearchField), int(ZoCommand::ResultDone));
        QCOMPARE(mainWidget->ribbon()->currentTab()->objectName(), QStringLiteral("start"));
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), QStringLiteral("needle"));
        // A field that has the focus keeps its cursor.
        field->setCursorPosition(2);
        QCOMPARE(root->executeCommand(Id::FocusSearchField), int(ZoCommand::ResultDone));
        QVERIFY(!field->hasSelectedText());
        QCOMPARE(field->cursorPosition(), 2);

        QCOMPARE(root->executeCommand(Id::ClearSearchText), int(ZoCommand::ResultDone));
        QVERIFY(field->text().isEmpty());
        QVERIFY(field->hasFocus());
        mainWidget->hide();
    }
};

int main(int argc, char *argv[])
{
    ZoApplication app(argc, argv);
    ZoPdfTest::EngineScope engine;
    TstZoCommandIds test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zocommandids.moc"
