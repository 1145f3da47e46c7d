// The view and document commands at work on a real view: jumps and zooms fed by custom
// data, rotation, fit and view-mode states, the text-selection toolbar and select all with
// the selection tool, the text search over a five-page document with its wrap-around
// messages, and saving a snapshot.
#include "app/commands/zocommanddatakeys.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zomainsearchtextresults.h"
#include "app/zosettingvalue.h"
#include "tests/view/viewtesthelpers.h"
#include "tests/view/zotestboxanswerer.h"
#include "view/commands/zojumptopagecommand.h"
#include "view/commands/zosavesnapshotinclipboardtofilecommand.h"
#include "view/zopdfsnapshottoolinterface.h"
#include "view/zopdftextselecttoolinterface.h"
#include "view/zopdftool.h"
#include "view/zopdftoolmanager.h"
#include "widgets/messagebox/zomessagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace ZoViewTest;
namespace Id = ZoCommandIds;

namespace {

// A PDF string literal of Latin-1 text.
QByteArray literal(const QString &p_text)
{
    QByteArray bytes = p_text.toLatin1();
    // Backslashes are doubled first. In the other order the backslash put before a parenthesis
    // would itself be doubled, and the parenthesis would count as unescaped again. As it stands,
    // "a(b" becomes "a\(b".
    bytes.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    return '(' + bytes + ')';
}

// One page per entry, the entry's text in Helvetica near the page's top, on pages of the
// fixtures' size.
QByteArray textPagesPdf(const QStringList &p_pages)
{
    ZoTestPdfBuilder builder;
    // The font object is added once, ahead of the pages, and each page refers to it by number as
    // F1.
    const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (const QString &page : p_pages) {
        // The text's baseline starts 40 points from the left and 360 from the bottom, which is 40
        // points below the top of a page 400 points high.
        const QByteArray content = "BT /F1 12 Tf 40 360 Td " + literal(page) + " Tj ET";
        builder.addPage("/MediaBox [0 0 300 400] /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(font)
                            + " >> >>",
                        content);
    }
    return builder.build();
}

// The search fixture: two words on two pages each, one word on none.
const QStringList searchPages = {QStringLiteral("beta one"), QStringLiteral("alpha two"),
                                 QStringLiteral("gamma three"), QStringLiteral("alpha four"),
                                 QStringLiteral("beta five")};

// The main widget's search field, as the commands 800 to 802 show it.
class SearchFieldCommand : public ZoCommand
{
public:
    // The context is a member and is constructed after the ZoCommand base, so the base gets no
    // more than the address of an object that does not exist yet.
    SearchFieldCommand(ZoCommandId p_id, QString *p_text, int *p_runs)
        : ZoCommand(p_id, &context), text(p_text), runs(p_runs)
    {
    }

protected:
    int execute() override
    {
        // Counted before anything else, so a run that ends in ResultWrongResults counts as well.
        ++*runs;
        if (id() == Id::ClearSearchText)
            text->clear();
        // Focusing and clearing end here; getting the text goes on to fill the caller's results
        // record.
        if (id() != Id::GetSearchText)
            return ResultDone;
        auto *results = resultsAs<ZoMainSearchTextResults>();
        if (!results)
            return ResultWrongResults;
        results->searchText = *text;
        return ResultDone;
    }

private:
    ZoCommandContext context;
    // Borrowed from SearchFixture, not owned. The fixture declares them after its view and so
    // destroys them before the view's root manager, which means the command must not run during
    // teardown.
    QString *text;
    int *runs;
};

// Records what the commands ask of a selection tool and selects nothing itself, so tests can tell
// a call that reached the tool from a change to the document's own selection.
class FakeSelectTool : public ZoPDFTool, public ZoPDFTextSelectToolInterface
{
public:
    explicit FakeSelectTool(ZoPDFToolId p_id) : ZoPDFTool(p_id) {}
    bool isTextSelectTool() const override { return true; }
    void selectAll() override { ++selectAllCalls; }
    void clearSelection() override { ++clearCalls; }
    int selectType() const override { return 0; }
    // Appended rather than overwritten, so a test can check the order and the number of the calls.
    void applyToSelection(int p_kind) override { applied << p_kind; }

    QList<int> applied;
    int selectAllCalls = 0;
    int clearCalls = 0;
};

// Hands out whatever image the test puts in. The image starts null, which stands for the time
// before the first snapshot.
class FakeSnapshotTool : public ZoPDFTool, public ZoPDFSnapshotToolInterface
{
public:
    // The id has to agree with the one the snapshot test passes to setActiveTool.
    FakeSnapshotTool() : ZoPDFTool(32) {}
    QImage lastSnapshotImage() const override { return image; }
    QImage image;
};

// What the save dialog was offered, and the name it answers with.
struct DialogCall
{
    int calls = 0;
    QString caption;
    QString name;
    QString filter;
    QString selected;
    // Empty until a test sets it, and an empty name is how a file dialog reports that it was
    // cancelled.
    QString answer;
};
// The fake dialog is a free function with no object to keep its record in, hence the global. The
// snapshot test assigns a fresh DialogCall before it starts.
DialogCall dialog;

// The parameters are those of QFileDialog::getSaveFileName. It opens nothing: it notes what it was
// offered and returns the prepared answer at once.
QString fakeSaveDialog(QWidget *, const QString &p_caption, const QString &p_dir, const QString &p_filter,
                       QString *p_selectedFilter, QFileDialog::Options)
{
    ++dialog.calls;
    dialog.caption = p_caption;
    dialog.name = p_dir;
    dialog.filter = p_filter;
    dialog.selected = p_selectedFilter ? *p_selectedFilter : QString();
    return dialog.answer;
}

// Finds the command in the single view's manager. An unknown id gives ResultNoCommand instead of a
// null dereference, so the caller's QCOMPARE fails and shows the value.
int runView(ViewFixture &p_fixture, ZoCommandId p_id, ZoCommandArguments *p_arguments = nullptr)
{
    ZoCommand *command = p_fixture.view->commandManager()->findCommand(p_id);
    return command ? command->run(p_arguments, nullptr) : int(ZoCommand::ResultNoCommand);
}

// Same lookup in the document view's manager, where the search, select-all and snapshot commands
// are reached. It passes no arguments and no results record.
int runDocument(ViewFixture &p_fixture, ZoCommandId p_id)
{
    ZoCommand *command = p_fixture.documentView->commandManager()->findCommand(p_id);
    return command ? command->run(nullptr, nullptr) : int(ZoCommand::ResultNoCommand);
}

// The search fixture with the search field's commands under its root manager.
struct SearchFixture
{
    // The commands get pointers to text and fieldRuns, which is sound because all members are
    // constructed before this body runs.
    SearchFixture() : view(textPagesPdf(searchPages), QSize(400, 300))
    {
        for (ZoCommandId id : {Id::FocusSearchField, Id::GetSearchText, Id::ClearSearchText}) {
            // The counter's index is the id's distance from FocusSearchField: 0 for focus, 2 for
            // clear. The three ids must stay consecutive, or the index leaves the array of three.
            auto *command = new SearchFieldCommand(id, &text, &fieldRuns[id - Id::FocusSearchField]);
            // A command the manager refuses still belongs to the caller and is deleted here.
            if (!view.root.registerCommand(command))
                delete command;
        }
        // Single-page mode by default, in which the current page follows the hit. The wrap-around
        // test sets its own mode afterwards.
        view.view->setViewMode(0);
    }

    int search(bool p_forward)
    {
        return runDocument(view, p_forward ? Id::SearchNext : Id::SearchPrevious);
    }
    const ZoPDFDocumentTextSearchState &state() const { return view.view->pdfDocument()->documentTextSearchState(); }
    // Whether the marked hit lies wholly inside the view.
    bool hitInView() const
    {
        // Both are filled by searchHitRect; a false return means that no hit is marked.
        int page = -1;
        QRectF hit;
        if (!view.view->pdfDocument()->searchHitRect(hit, page))
            return false;
        using Graph = ZoPDFDocSingleViewTransformGraph;
        // Two opposite corners are enough to map the rectangle. The page number goes along because
        // user space is counted per page.
        const QPointF a = view.view->mapPoint(hit.topLeft(), Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
        const QPointF b =
            view.view->mapPoint(hit.bottomRight(), Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
        // User space has y pointing up and pixels have it pointing down, so the mapped corners can
        // come out swapped. With a.y 30 and b.y 18 the height is -12, and normalized() makes it 12
        // from 18 downwards. A hit that is partly cut off fails the test.
        return QRectF(QPointF(0, 0), QSizeF(view.view->viewSize())).contains(QRectF(a, b).normalized());
    }

    ViewFixture view;
    QString text;
    int fieldRuns[3] = {0, 0, 0};
};

// These settings outlive a single test, so each search test sets them before it builds its fixture
// and cleanup() puts them back. Case and whole-word matching are forced off in every combination.
void setSearchSettings(bool p_pageText, bool p_comments)
{
    zoSetFallbackSettingValue(QStringLiteral("search/search_doc_text"), p_pageText);
    zoSetFallbackSettingValue(QStringLiteral("search/search_annot_text"), p_comments);
    zoSetFallbackSettingValue(QStringLiteral("search/match_case"), false);
    zoSetFallbackSettingValue(QStringLiteral("search/match_whole_words"), false);
}

// The boxes' texts are compared whole with these two. The first belongs to a search that had found
// something before it came round, the second to one that found nothing at all.
const QString noMoreMatches = QStringLiteral("The document was searched completely. No more matches were found.");
const QString noMatches = QStringLiteral("The document was searched completely. No matches were found.");

} // namespace

// The engine scope is a member, so it spans all the tests. Each test builds its own fixture; what
// carries over between tests is the clipboard, the fallback settings and the file dialog hook.
class TstZoViewCommands : public QObject
{
    Q_OBJECT

    ZoPdfTest::EngineScope engine;

private slots:
    // When this check fails, Qt Test runs none of the other test functions.
    void initTestCase() { QVERIFY(engine.started); }

    // Runs after each test function and each data row, failed ones included. A failing QVERIFY or
    // QCOMPARE returns from the test at once, so resetting at a test's end would be skipped.
    void cleanup()
    {
        ZoSaveSnapshotInClipboardToFileCommand::setFileDialog(nullptr);
        setSearchSettings(true, false);
    }

    void jumpTakesThePageFromCustomData_data()
    {
        QTest::addColumn<QVariant>("pageNr");
        QTest::addColumn<int>("expected");
        // Page numbers count from 0, so 4 is the last of the five pages, and the next row's 40 is
        // clamped to it.
        QTest::newRow("fifth page") << QVariant(4) << 4;
        QTest::newRow("beyond the last page") << QVariant(40) << 4;
        // Held as a string the key counts as missing: -1, which the view clamps.
        QTest::newRow("page as text") << QVariant(QStringLiteral("4")) << 0;
        // An invalid QVariant tells the test to leave the key out of the custom data altogether.
        QTest::newRow("no key") << QVariant() << 0;
    }

    void jumpTakesThePageFromCustomData()
    {
        QFETCH(QVariant, pageNr);
        QFETCH(int, expected);
        ViewFixture fixture(5);
        QVERIFY(fixture.isLoaded());
        // Starting on the middle page makes every expected result a real move: a jump that did
        // nothing would leave 2, while the rows expect 0 or 4.
        fixture.view->goToPage(2, 2, true, true, true);
        QCOMPARE(fixture.view->actualPageNr(), 2);
        QVariantHash data;
        if (pageNr.isValid())
            data.insert(ZoCommandDataKeys::PageNr, pageNr);
        fixture.view->commandManager()->setCommandCustomData(Id::JumpToPage, data);
        QCOMPARE(runView(fixture, Id::JumpToPage), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.view->actualPageNr(), expected);
        // The record, when given, wins over the custom data.
        ZoJumpToPageCommand::Arguments arguments;
        // Page 3 is expected by none of the rows, so arriving there shows that the record was used
        // and not the custom data set above.
        arguments.pageNr = 3;
        QCOMPARE(runView(fixture, Id::JumpToPage, &arguments), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.view->actualPageNr(), 3);
    }

    void scaleTakesTheFactorFromCustomData()
    {
        ViewFixture fixture(2);
        QVERIFY(fixture.isLoaded());
        fixture.view->commandManager()->setCommandCustomData(Id::ZoomTo, {{ZoCommandDataKeys::Scale, 2.5}});
        QCOMPARE(runView(fixture, Id::ZoomTo), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.view->zoom(), 2.5);
        // A factor held as text is no factor: the record's default -1 goes to the view, which
        // clamps it to its smallest zoom.
        fixture.view->commandManager()->setCommandCustomData(Id::ZoomTo,
                                                             {{ZoCommandDataKeys::Scale, QStringLiteral("4")}});
        QCOMPARE(runView(fixture, Id::ZoomTo), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.view->zoom(), ZoPDFDocumentSingleView::MinZoom);
        // A fit is switched on first, so that Zoom100 has to do two things: set the zoom to 1 and
        // end the fit.
        fixture.view->setFitMode(2);
        QCOMPARE(runView(fixture, Id::Zoom100), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.view->zoom(), 1.0);
        QCOMPARE(fixture.view->fitMode(), 0);
    }

    void rotationFitAndViewModeCommands()
    {
        ViewFixture fixture(3);
        QVERIFY(fixture.isLoaded());
        ZoCommandManager *manager = fixture.view->commandManager();
        QCOMPARE(runView(fixture, Id::RotateCounterClockwise), int(ZoCommand::ResultDone));
        // Rotation is counted in clockwise quarter turns from 0 to 3, so one turn back from 0
        // wraps to 3 and not to -1. The three further turns go 2, 1, 0.
        QCOMPARE(fixture.view->rotation(), 3);
        for (int i = 0; i < 3; ++i)
            runView(fixture, Id::RotateCounterClockwise);
        QCOMPARE(fixture.view->rotation(), 0);
        runView(fixture, Id::RotateClockwise);
        QCOMPARE(fixture.view->rotation(), 1);
        // An absolute setting: from 1 it ends at 2, where a relative turn by 2 would have ended at
        // 3.
        runView(fixture, Id::rotateTo(2));
        QCOMPARE(fixture.view->rotation(), 2);

        QCOMPARE(runView(fixture, Id::viewMode(3)), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.view->viewMode(), 3);
        // All six mode commands are asked, so a second one left checked beside mode 3 would fail.
        // The result of findCommand is used without a null check, so each of the six must be
        // registered.
        for (int mode = 0; mode <= 5; ++mode)
            QCOMPARE(manager->findCommand(Id::viewMode(mode))->isChecked(), mode == 3);

        // The second run shows that the command is no toggle: running it while the fit is already
        // on keeps the mode at 1 and the command checked.
        for (int run = 0; run < 2; ++run) {
            QCOMPARE(runView(fixture, Id::FitPage), int(ZoCommand::ResultDone));
            QCOMPARE(fixture.view->fitMode(), 1);
            QVERIFY(manager->findCommand(Id::FitPage)->isChecked());
            QVERIFY(!manager->findCommand(Id::FitWidth)->isChecked());
        }
    }

    void scrollCommandsStepTheView()
    {
        ViewFixture fixture(3);
        QVERIFY(fixture.isLoaded());
        fixture.view->setViewMode(1);
        // Read after the mode change, so the test need not know where the new mode places the
        // view.
        const double top = fixture.view->scrollOffset().y();
        QCOMPARE(runView(fixture, Id::ScrollDown), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.view->scrollOffset().y(), top + ZoPDFDocumentSingleView::ScrollStep);
        QCOMPARE(runView(fixture, Id::ScrollUp), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.view->scrollOffset().y(), top);
    }

    void textSelectToolbarAppliesOnlyWithThePlainSelectionTool()
    {
        ViewFixture fixture(textPagesPdf({QStringLiteral("copy me")}), QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        auto *select = new FakeSelectTool(7);
        ZoPDFToolManager *tools = fixture.documentView->toolManager();
        QVERIFY(tools->addTool(select));

        tools->setActiveTool(0);
        fixture.view->setTextSelectToolbarRequested(true);
        // With another tool active the command still reports success and takes the toolbar request
        // back, but nothing reaches the selection tool.
        QCOMPARE(runView(fixture, Id::TextSelectHighlight), int(ZoCommand::ResultDone));
        QVERIFY(select->applied.isEmpty());
        QVERIFY(!fixture.view->isTextSelectToolbarRequested());

        tools->setActiveTool(7);
        const ZoCommandId buttons[] = {Id::TextSelectHighlight, Id::TextSelectUnderline, Id::TextSelectSquiggly,
                                       Id::TextSelectStrikeOut, Id::TextSelectLink,      Id::TextSelectBlacken};
        for (ZoCommandId button : buttons) {
            // Requested anew for each button, because the previous command has just withdrawn the
            // request.
            fixture.view->setTextSelectToolbarRequested(true);
            QCOMPARE(runView(fixture, button), int(ZoCommand::ResultDone));
            QVERIFY(!fixture.view->isTextSelectToolbarRequested());
        }
        // Kinds follow the order of the buttons, from 1 for highlight to 6 for blacken. The exact
        // list also confirms that the run under tool 0 added nothing.
        QCOMPARE(select->applied, (QList<int>{1, 2, 3, 4, 5, 6}));

        QApplication::clipboard()->clear();
        // The fake tool cannot select, so the selection is made on the document directly, and that
        // is where the copy command takes its text from. The clipboard was emptied first so that
        // older text cannot pass the check.
        fixture.view->pdfDocument()->selectAllText();
        fixture.view->setTextSelectToolbarRequested(true);
        QCOMPARE(runView(fixture, Id::TextSelectCopy), int(ZoCommand::ResultDone));
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("copy me")));
        QVERIFY(!fixture.view->isTextSelectToolbarRequested());
    }

    void selectAllGoesToTheSelectionToolWhileItIsActive()
    {
        ViewFixture fixture(textPagesPdf({QStringLiteral("every word")}), QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        auto *select = new FakeSelectTool(7);
        ZoPDFToolManager *tools = fixture.documentView->toolManager();
        QVERIFY(tools->addTool(select));
        tools->setActiveTool(7);
        // While the tool is active both commands are passed on to it, each exactly once.
        QCOMPARE(runDocument(fixture, Id::SelectAllText), int(ZoCommand::ResultDone));
        QCOMPARE(runDocument(fixture, Id::DeselectAllText), int(ZoCommand::ResultDone));
        QCOMPARE(select->selectAllCalls, 1);
        QCOMPARE(select->clearCalls, 1);

        // With the hand tool the document's own selection changes.
        tools->setActiveTool(0);
        QApplication::clipboard()->clear();
        QCOMPARE(runDocument(fixture, Id::SelectAllText), int(ZoCommand::ResultDone));
        QCOMPARE(runDocument(fixture, Id::CopySelectedText), int(ZoCommand::ResultDone));
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("every word")));
        // Emptied again, or the text copied a moment ago would still be there and the check after
        // deselecting would mean nothing.
        QApplication::clipboard()->clear();
        QCOMPARE(runDocument(fixture, Id::DeselectAllText), int(ZoCommand::ResultDone));
        // The result is not compared, since only the clipboard's content matters here.
        runDocument(fixture, Id::CopySelectedText);
        QVERIFY(!QApplication::clipboard()->text().contains(QStringLiteral("every word")));
        // Still 1 from the first part: the inactive tool was not called again.
        QCOMPARE(select->selectAllCalls, 1);
    }

    void searchNextContinuesWrapsAndRestarts_data()
    {
        QTest::addColumn<int>("viewMode");
        QTest::newRow("single page") << 0;
        QTest::newRow("continuous") << 1;
    }

    void searchNextContinuesWrapsAndRestarts()
    {
        QFETCH(int, viewMode);
        setSearchSettings(true, false);
        SearchFixture fixture;
        QVERIFY(fixture.view.isLoaded());
        fixture.view.view->setViewMode(viewMode);
        // Has to exist before a search that can end in a message. The box is answered while the
        // command is still running, by a timer that looks for visible boxes every 10 ms.
        ZoTestBoxAnswerer answerer;
        // A single-page mode turns to the hit's page; a continuous one only scrolls it into view.
        auto pageInView = [](SearchFixture &p_fixture, int p_mode) {
            // In continuous mode this returns the hit's own page, so there hitInView() carries the
            // check.
            return p_mode == 0 ? p_fixture.view.view->actualPageNr() : p_fixture.state().hit.page;
        };
        // Counting from 0, "alpha" is on pages 1 and 3 and "beta" on pages 0 and 4.
        fixture.text = QStringLiteral("alpha");

        QCOMPARE(fixture.search(true), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.state().hit.page, 1);
        QCOMPARE(pageInView(fixture, viewMode), 1);
        QVERIFY(fixture.hitInView());
        QCOMPARE(fixture.search(true), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.state().hit.page, 3);
        QCOMPARE(pageInView(fixture, viewMode), 3);
        QVERIFY(fixture.hitInView());
        QVERIFY(answerer.texts.isEmpty());

        // Round the whole document with no further hit: told so, and the state starts afresh.
        QCOMPARE(fixture.search(true), int(ZoCommand::ResultDone));
        QCOMPARE(answerer.texts, QStringList{noMoreMatches});
        QVERIFY(fixture.state().query.isEmpty());
        QCOMPARE(fixture.state().startPage, -1);

        // Afresh from the page in view.
        QCOMPARE(fixture.search(true), int(ZoCommand::ResultDone));
        // The view still shows page 3 after the wrap, so the new search finds the hit there again
        // and not the one on page 1.
        QCOMPARE(fixture.state().hit.page, 3);

        // Another text starts at the page in view, not at the document's start.
        fixture.text = QStringLiteral("beta");
        QCOMPARE(fixture.search(true), int(ZoCommand::ResultDone));
        // From page 3 the next "beta" is on page 4; a search from the document's start would have
        // given page 0.
        QCOMPARE(fixture.state().hit.page, 4);
        QCOMPARE(pageInView(fixture, viewMode), 4);
        // Previous goes on backwards from there.
        QCOMPARE(fixture.search(false), int(ZoCommand::ResultDone));
        // Backwards from page 4 the search passes 3, 2 and 1, none of which has "beta", and stops
        // at page 0.
        QCOMPARE(fixture.state().hit.page, 0);
        QCOMPARE(pageInView(fixture, viewMode), 0);
        QVERIFY(fixture.hitInView());
        // Still the one message from the wrap: neither the restart, the new text nor the change of
        // direction brings up another.
        QCOMPARE(answerer.texts.size(), 1);
    }

    void searchWithoutAnyMatchSaysSo()
    {
        setSearchSettings(true, false);
        SearchFixture fixture;
        QVERIFY(fixture.view.isLoaded());
        ZoTestBoxAnswerer answerer;
        fixture.text = QStringLiteral("delta");
        // Backwards from page 0, so the search has to wrap at once to cover the other pages.
        // Finding nothing still counts as done.
        QCOMPARE(fixture.search(false), int(ZoCommand::ResultDone));
        QCOMPARE(answerer.texts, QStringList{noMatches});
        QCOMPARE(fixture.view.view->actualPageNr(), 0);
        QVERIFY(fixture.state().query.isEmpty());
    }

    void searchRefusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pageText");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty field") << QString() << true << QStringLiteral("Enter text to search first.");
        // The comment search is off in both rows, so with the page text off as well no place is
        // left to search.
        QTest::newRow("nowhere to search")
            << QStringLiteral("alpha") << false
            << QStringLiteral("No results possible. In the search options, select where to perform the search first.");
    }

    void searchRefusals()
    {
        QFETCH(QString, text);
        QFETCH(bool, pageText);
        QFETCH(QString, warning);
        setSearchSettings(pageText, false);
        SearchFixture fixture;
        QVERIFY(fixture.view.isLoaded());
        ZoTestBoxAnswerer answerer;
        fixture.text = text;
        // A refused search returns ResultNothingDone, unlike one that ran without a match, which
        // returns ResultDone.
        QCOMPARE(fixture.search(true), int(ZoCommand::ResultNothingDone));
        QCOMPARE(answerer.texts, QStringList{warning});
        QCOMPARE(fixture.view.view->actualPageNr(), 0);
    }

    void searchFieldCommandsAndReset()
    {
        setSearchSettings(true, false);
        SearchFixture fixture;
        QVERIFY(fixture.view.isLoaded());
        ZoTestBoxAnswerer answerer;
        fixture.text = QStringLiteral("alpha");
        // The document view's command runs the field command registered in the root manager, which
        // the run counter shows.
        QCOMPARE(runDocument(fixture.view, Id::SearchFocus), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.fieldRuns[0], 1);
        QCOMPARE(fixture.search(true), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.state().query, QStringLiteral("alpha"));
        QCOMPARE(runDocument(fixture.view, Id::SearchReset), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.fieldRuns[2], 1);
        // Emptied through the pointer that the clear command holds, so the reset reaches the field
        // as well as the document's search state.
        QVERIFY(fixture.text.isEmpty());
        QVERIFY(!fixture.state().isValid());
        int hitPage = 0;
        QRectF hit;
        QVERIFY(!fixture.view.view->pdfDocument()->searchHitRect(hit, hitPage));

        // Without the field's commands the search commands have nothing to work with.
        ViewFixture bare(2);
        QVERIFY(bare.isLoaded());
        QCOMPARE(runDocument(bare, Id::SearchFocus), int(ZoCommand::ResultNothingDone));
        QCOMPARE(runDocument(bare, Id::SearchNext), int(ZoCommand::ResultNothingDone));
        QCOMPARE(runDocument(bare, Id::SearchReset), int(ZoCommand::ResultNothingDone));
        // The answerer has been alive since the start, so this covers the reset and the three
        // commands that had no field to work with: none of them shows a message.
        QVERIFY(answerer.texts.isEmpty());
    }

    void saveSnapshotOffersPngAndWritesByEnding()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        // Installed before the first save, as a real dialog would wait for a user. cleanup()
        // removes it.
        ZoSaveSnapshotInClipboardToFileCommand::setFileDialog(&fakeSaveDialog);
        dialog = DialogCall();
        auto *snapshot = new FakeSnapshotTool;
        ZoPDFToolManager *tools = fixture.documentView->toolManager();
        QVERIFY(tools->addTool(snapshot));

        // Another tool, or the snapshot tool before its first snapshot: nothing to save.
        tools->setActiveTool(0);
        QCOMPARE(runDocument(fixture, Id::SaveSnapshotToFile), int(ZoCommand::ResultNothingDone));
        tools->setActiveTool(32);
        QCOMPARE(runDocument(fixture, Id::SaveSnapshotToFile), int(ZoCommand::ResultNothingDone));
        // Both refusals come before the dialog is opened, so the user is not asked for a name when
        // there is no image.
        QCOMPARE(dialog.calls, 0);

        snapshot->image = QImage(40, 30, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, and the colour is checked again after loading.
        snapshot->image.fill(Qt::red);
        // Cancelled.
        QCOMPARE(runDocument(fixture, Id::SaveSnapshotToFile), int(ZoCommand::ResultDone));
        QCOMPARE(dialog.calls, 1);
        QCOMPARE(dialog.caption, QStringLiteral("Save snapshot"));
        QCOMPARE(dialog.name, QStringLiteral("snapshot.png"));
        QCOMPARE(dialog.selected, QStringLiteral("PNG Files (*.png)"));
        QVERIFY(dialog.filter.startsWith(QStringLiteral("Image Files (")));
        QVERIFY(dialog.filter.contains(QStringLiteral(";;PNG Files (*.png)")));
        QVERIFY(dialog.filter.contains(QStringLiteral(";;JPG Files (*.jpg)")));

        dialog.answer = fixture.dir.filePath(QStringLiteral("shot.jpg"));
        QCOMPARE(runDocument(fixture, Id::SaveSnapshotToFile), int(ZoCommand::ResultDone));
        // The name's ending picks the format: the file is a JPEG although the PNG filter was the
        // one preselected.
        QCOMPARE(QImageReader::imageFormat(dialog.answer), QByteArray("jpeg"));
        const QImage written(dialog.answer);
        QCOMPARE(written.size(), QSize(40, 30));
        // JPEG does not keep colours exactly, so the centre pixel is tested with isRed(), which
        // accepts red above 220 with green and blue below 40.
        QVERIFY(isRed(written.pixelColor(20, 15)));

        dialog.answer = fixture.dir.filePath(QStringLiteral("shot.png"));
        QCOMPARE(runDocument(fixture, Id::SaveSnapshotToFile), int(ZoCommand::ResultDone));
        QCOMPARE(QImageReader::imageFormat(dialog.answer), QByteArray("png"));

        ZoTestBoxAnswerer answerer;
        dialog.answer = fixture.dir.filePath(QStringLiteral("no/such/folder/shot.png"));
        // The folder does not exist, so writing fails. That gives ResultNothingDone together with
        // a message, which the answerer just created confirms.
        QCOMPARE(runDocument(fixture, Id::SaveSnapshotToFile), int(ZoCommand::ResultNothingDone));
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Failed to save snapshot image.")});
    }
};

// Supplies a main() with a QApplication, which the windows and the clipboard need. The include
// after it brings in the moc code, as the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstZoViewCommands)
#include "tst_zoviewcommands.moc"
