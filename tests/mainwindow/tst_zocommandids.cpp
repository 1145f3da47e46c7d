// Every view and document command id, and the search field's application commands, as the
// main widget, a document view and its single view register them: the class behind each,
// the refusal of another command's record, of a wrong context and of a missing results
// record, in that order; ids outside the table reach no command. The search field's
// commands at work on the ribbon's field.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandcatalogue.h"
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "mainwindow/commands/zoapplicationcommandcatalogue.h"
#include "mainwindow/commands/zomainsearchtextcommand.h"
#include "mainwindow/zomainwidget.h"
#include "pdf/zopdfdocument.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"
#include "view/commands/zojumptopagecommand.h"
#include "view/commands/zoscaleviewcommand.h"
#include "view/commands/zoviewcommandcatalogue.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "widgets/ribbon/zoribbonmenu.h"
#include "widgets/ribbon/zoribbontab.h"
#include "widgets/ribbon/zosearchtextcustomribbontoolbutton.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace Id = ZoCommandIds;
using Row = ZoCommandConstruction;

namespace {

// A record no command takes.
class ForeignArguments : public ZoCommandArguments
{
};
class ForeignResults : public ZoCommandResults
{
};

// Every command of the program: the application commands and the view and document ones.
const QVector<Row> &allRows()
{
    static const QVector<Row> rows = ZoApplicationCommandCatalogue::entries() + ZoViewCommandCatalogue::entries();
    return rows;
}

const Row *findRow(ZoCommandId p_id)
{
    return Row::find(allRows(), p_id);
}

// The ids this suite covers: the view and document commands, and the search field's.
bool covered(const Row &p_row)
{
    return p_row.context != Row::MainWidget || (p_row.id >= Id::FocusSearchField && p_row.id <= Id::ClearSearchText);
}

} // namespace

class TstZoCommandIds : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<ZoMainWidget> mainWidget;
    ZoPDFDocumentView *documentView = nullptr;

    ZoPDFDocumentSingleView *singleView() const { return documentView->activeSingleView(); }

    ZoCommandManager *managerOf(Row::Context p_context) const
    {
        switch (p_context) {
        case Row::MainWidget:
            return mainWidget->commandManager();
        case Row::SingleView:
            return singleView()->commandManager();
        case Row::DocumentView:
            return documentView->commandManager();
        default:
            return nullptr;
        }
    }

    // The same command acting on an object of another context class.
    std::unique_ptr<ZoCommand> withWrongContext(const Row &p_row) const
    {
        ZoCommandContext *other = p_row.context == Row::SingleView     ? static_cast<ZoCommandContext *>(documentView)
                                  : p_row.context == Row::DocumentView ? static_cast<ZoCommandContext *>(singleView())
                                                                       : static_cast<ZoCommandContext *>(documentView);
        return std::unique_ptr<ZoCommand>(p_row.create(other));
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
        for (const Row &entry : allRows()) {
            if (covered(entry))
                QTest::newRow(QByteArray::number(entry.id).constData()) << int(entry.id);
        }
    }

    void everyIdChecksRecordsAndContext()
    {
        QFETCH(int, id);
        const Row *entry = findRow(id);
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

        const std::unique_ptr<ZoCommandArguments> own = entry->makeArguments();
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
        for (ZoCommandId id : {Id::SaveActive + 3, Id::textSelectToolbar(6), Id::activateTool(1), Id::activateTool(18),
                               Id::activateTool(30), Id::FitHeight + 1, Id::SearchReset + 1, Id::EditSecurityLink,
                               Id::QuickAccessDefaultWithoutCommand}) {
            QVERIFY(!findRow(id));
            QCOMPARE(root->executeCommand(id), int(ZoCommand::ResultNoCommand));
        }
        // Every id of the view and document ranges up to the last one in use is registered
        // exactly when the table lists it.
        for (ZoCommandId id = Id::FirstViewId; id <= Id::TextSelectBookmark + 1; ++id)
            QCOMPARE(singleView()->commandManager()->findCommand(id) != nullptr, findRow(id) != nullptr);
        for (ZoCommandId id = Id::FirstDocumentId; id <= Id::CreateBookmarkFromView + 1; ++id)
            QCOMPARE(documentView->commandManager()->findCommand(id) != nullptr, findRow(id) != nullptr);
        for (ZoCommandId id = Id::FirstApplicationId; id <= Id::OpenAboutDialog + 1; ++id)
            QCOMPARE(root->findCommand(id) != nullptr, findRow(id) != nullptr);
        for (const Row &entry : allRows())
            QCOMPARE(Row::rangeContext(entry.id), entry.context);
    }

    // What the ribbon, the application menu and the composite items show names commands
    // that exist, and each shown command has the look the catalogue gives it.
    void actionsShowCatalogueCommands()
    {
        int shown = 0;
        for (ZoCommandAction *action : mainWidget->commandManager()->commandActions()) {
            const ZoCommandId id = action->commandId();
            QVERIFY2(findRow(id), qPrintable(QString::number(id)));
            const ZoCommandCatalogue::Presentation *entry = ZoCommandCatalogue::find(id);
            // Only the catalogue's actions are offered to the quick-access chooser; the tab
            // bar's, the title bar's and the value items' own actions are not.
            if (!action->isQuickPinnable())
                continue;
            QVERIFY2(entry, qPrintable(QString::number(id)));
            ++shown;
            QCOMPARE(action->isCheckable(), entry->checkable);
            if (action->isApplicationShortcut())
                QCOMPARE(action->shortcut(), entry->keySequence());
            QCOMPARE(action->whatsThis(), entry->whatsThis());
        }
        QVERIFY(shown > 0);
        // Every presented command exists and reaches an action somewhere, once every ribbon
        // page has made its items.
        for (ZoRibbonTab *tab : mainWidget->ribbon()->tabs())
            tab->buildContent();
        for (const ZoCommandCatalogue::Presentation &entry : ZoCommandCatalogue::entries()) {
            QVERIFY2(findRow(entry.id), qPrintable(QString::number(entry.id)));
            QVERIFY2(entry.text && entry.icon && entry.context, qPrintable(QString::number(entry.id)));
            bool reached = false;
            for (ZoCommandAction *action : mainWidget->commandManager()->commandActions())
                reached = reached || action->commandId() == entry.id;
            QVERIFY2(reached, qPrintable(QString::number(entry.id)));
        }
    }

    // The default quick-access list names commands with pinnable actions, but for the one
    // entry the stored default has always carried without a command.
    void quickAccessDefaultsArePinnable()
    {
        const QList<ZoCommandId> ids = ZoCommandCatalogue::quickAccessDefaults();
        QVERIFY(!ids.isEmpty());
        for (ZoCommandId id : ids) {
            bool pinnable = false;
            for (ZoCommandAction *action : mainWidget->commandManager()->commandActions())
                pinnable = pinnable || (action->commandId() == id && action->isQuickPinnable());
            QCOMPARE(pinnable, id != Id::QuickAccessDefaultWithoutCommand);
        }
        QCOMPARE(ZoCommandCatalogue::quickAccessDefaultsText().split(QLatin1Char(';')).size(), ids.size());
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

ZO_TEST_MAIN_WITH(TstZoCommandIds, ZoPdfTest::EngineScope)

#include "tst_zocommandids.moc"
