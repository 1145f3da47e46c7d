// The pages panel in a real window: cells in as many columns as the width takes, each
// showing its page, the orange frame on the actual page, selection by mouse and keys,
// re-rendering only what a change names, following rotation and reloads, the size steps,
// and printing the selected pages as merged ranges.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "engine_ext/fpdf_zoannot.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdflibrary.h"
#include "print/zopdfprintcommandarguments.h"
#include "sidemenus/zopdfpagegraphicitem.h"
#include "sidemenus/zopdfpagesscene.h"
#include "sidemenus/zopdfpagessidemenu.h"
#include "sidemenus/zopdfpagesview.h"
#include "sidemenus/zopdfpagethumbnailgraphicitem.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"

#include <QAction>
#include <QScrollBar>
#include <QtTest>

using namespace ZoViewTest;

namespace {

// Drives a ZoPDFPagesSideMenu against in-memory PDFs and checks its cells, rendered images,
// selection and print arguments. Each test builds a PanelFixture, which opens a document view and
// puts an unshown panel on it. Calling show() builds the panel, and then clicks, keys, change
// reports or actions are sent in. Rendering happens on a worker that needs the engine mutex, so
// images and render counts are awaited with QTRY macros, while selection and layout are compared
// at once. Page numbers count from 0, and the coloured pages let a pixel tell which page a
// thumbnail shows.
constexpr int PageCount = 12;

// Spreads the hues evenly: 360 / 12 gives 30 degrees a page, so page 3 has hue 90. The page must
// stay below PageCount, since page 12 would give 360 and Qt takes hues from 0 to 359 only.
QColor pageColour(int p_page)
{
    return QColor::fromHsv(p_page * 360 / PageCount, 255, 255);
}

// Every page filled with its own colour.
QByteArray colouredPagesPdf(int p_count)
{
    ZoTestPdfBuilder builder;
    for (int i = 0; i < p_count; ++i) {
        // The fill covers the whole MediaBox, so the centre of a thumbnail has the page's colour
        // at any size or rotation. Colours go in as 0 to 1 fractions, which is what the PDF rg
        // operator takes.
        const QColor c = pageColour(i);
        const QByteArray content = QByteArray::number(c.redF()) + ' ' + QByteArray::number(c.greenF()) + ' ' +
                                   QByteArray::number(c.blueF()) + " rg 0 0 300 400 re f";
        builder.addPage("/MediaBox [0 0 300 400]", content);
    }
    return builder.build();
}

// Allows each channel to be off by up to 23, which leaves room for rounding and scaling but keeps
// neighbouring pages apart: page 0 is (255, 0, 0) and page 1 has about 127 of green.
bool near(const QColor &p_a, const QColor &p_b)
{
    return qAbs(p_a.red() - p_b.red()) < 24 && qAbs(p_a.green() - p_b.green()) < 24 &&
           qAbs(p_a.blue() - p_b.blue()) < 24;
}

// Records what the print command was asked for.
class PrintRecorder : public ZoCommand
{
public:
    // Takes the print command's id, so that once it is registered with the fixture's root the
    // panel's print action ends up here and no real printing starts.
    explicit PrintRecorder(ZoCommandContext *p_context) : ZoCommand(ZoCommandIds::PrintView, p_context) {}

    // Keeps its own copy of the arguments so the test can read them after the command has
    // returned. Arguments of another type, or none, leave `received` as it was, which is null on
    // the first run.
    int execute() override
    {
        if (auto *given = dynamic_cast<ZoPDFPrintCommandArguments *>(arguments()))
            received.reset(new ZoPDFPrintCommandArguments(*given));
        return 0;
    }

    std::unique_ptr<ZoPDFPrintCommandArguments> received;
};

// A long book of empty pages, in page-tree nodes of 500.
QByteArray longBookPdf(int p_count)
{
    ZoTestPdfBuilder builder;
    int node = 0;
    for (int i = 0; i < p_count; ++i) {
        // Opens a new node before pages 0, 500, 1000 and so on, so the first page already has a
        // parent. 100000 pages make 200 nodes instead of one flat list.
        if (i % 500 == 0)
            node = builder.addPageTreeNode();
        builder.addPage("/MediaBox [0 0 300 400]", QByteArray(), node);
    }
    return builder.build();
}

// Owns a document view and a pages panel working on it. The panel is not shown by the constructor,
// so a test can act on it before it is built. Until show() has succeeded, don't use scene(),
// cell() or click().
struct PanelFixture
{
    // The default width of 216 is the narrowest that gives two columns, and the expected pages and
    // positions in many tests rest on that.
    explicit PanelFixture(int p_width = 216, int p_pages = PageCount) : PanelFixture(colouredPagesPdf(p_pages), p_width)
    {
    }

    PanelFixture(const QByteArray &p_pdf, int p_width) : view(p_pdf, QSize(400, 400))
    {
        panel = std::make_unique<ZoPDFPagesSideMenu>(nullptr, view.documentView.get());
        panel->resize(p_width, 700);
    }

    // True only if the window was exposed in time and the panel has built its contents. Callers
    // wrap it in QVERIFY, as the helpers below use the scene and its cells without checks.
    bool show()
    {
        panel->show();
        return QTest::qWaitForWindowExposed(panel.get()) && panel->isBuilt();
    }

    ZoPDFPagesScene *scene() const { return panel->pagesView()->pagesScene(); }
    // Null when the page has no cell at the moment, which is normal in a long book for rows far
    // from view.
    ZoPDFPageGraphicItem *cell(int p_page) const { return scene()->cell(p_page); }

    // Sends a real mouse press and release to the thumbnail's centre, mapped from scene to
    // viewport coordinates. The page must have a cell, and it should be scrolled into view, or the
    // point falls outside the viewport.
    void click(int p_page, Qt::KeyboardModifiers p_modifiers = Qt::NoModifier)
    {
        ZoPDFPagesView *pages = panel->pagesView();
        const QPoint at = pages->mapFromScene(cell(p_page)->thumbnail()->sceneBoundingRect().center());
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, p_modifiers, at);
    }

    // Sets the states straight on the cells, without mouse or navigation, so a test can start from
    // any selection. The main page wins over the list, and a p_main of -1 matches no page and
    // leaves the scene without a main one. Only pages that have cells are reached.
    void select(const QList<int> &p_pages, int p_main)
    {
        for (ZoPDFPageGraphicItem *c : scene()->cells()) {
            c->setSelectionState(c->pageIndex() == p_main            ? ZoPDFPageGraphicItem::MainSelected
                                 : p_pages.contains(c->pageIndex()) ? ZoPDFPageGraphicItem::Selected
                                                                     : ZoPDFPageGraphicItem::NotSelected);
        }
    }

    // Declared before the panel on purpose: members are destroyed in reverse order, so the panel
    // goes first while the document view it was given still exists.
    ViewFixture view;
    std::unique_ptr<ZoPDFPagesSideMenu> panel;
};

} // namespace

class TstZoPDFPagesSideMenu : public QObject
{
    Q_OBJECT

private:
    // A member, so the engine is started before the first test function runs and lasts until the
    // test object is destroyed.
    ZoPdfTest::EngineScope engine;

private slots:
    // QtTest runs this once before the other tests, and a failure here skips them all, so they can
    // count on the engine and the application being up.
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
    }

    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // Cells are 100 wide at the default size, and the limits lie 16 above a multiple of that:
        // 216 takes two columns, 215 is one pixel short and takes one, 316 takes three.
        QTest::newRow("215") << 215 << 1;
        QTest::newRow("216") << 216 << 2;
        QTest::newRow("316") << 316 << 3;
    }

    void columnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        PanelFixture fixture(width);
        QVERIFY(fixture.show());
        QCOMPARE(fixture.scene()->columns(), columns);
        QCOMPARE(fixture.scene()->cells().size(), PageCount);
        // Cells fill row by row. Page 5 lies at (0, 500) with one column, at (100, 200) with two
        // and at (200, 100) with three.
        QCOMPARE(fixture.cell(5)->rect(), QRectF((5 % columns) * 100, (5 / columns) * 100, 100, 100));
    }

    void cellsShowTheirPagesAndTheActualPageFrame()
    {
        PanelFixture fixture;
        QVERIFY(fixture.show());
        fixture.view.view->goToPage(2, 2, true, false, false);
        QTRY_VERIFY(fixture.cell(2)->isCurrentPageFrameVisible());
        QVERIFY(!fixture.cell(0)->isCurrentPageFrameVisible());
        // Waits for the images of the first three rows, since the single grab below would
        // otherwise catch placeholders.
        for (int page = 0; page < 6; ++page)
            QTRY_VERIFY(!fixture.cell(page)->thumbnail()->image().isNull());

        const QImage shot = fixture.panel->grab().toImage();
        if (!qEnvironmentVariableIsEmpty("ZO_SHOT_DIR"))
            shot.save(qEnvironmentVariable("ZO_SHOT_DIR") + QStringLiteral("/pages.png"));
        ZoPDFPagesView *pages = fixture.panel->pagesView();
        // The grab covers the whole panel while mapFromScene gives viewport coordinates, so each
        // sampled point has to be moved by the viewport's place in the panel.
        const QPoint offset = pages->viewport()->mapTo(fixture.panel.get(), QPoint(0, 0));
        for (int page = 0; page < 6; ++page) {
            const QPoint centre =
                pages->mapFromScene(fixture.cell(page)->thumbnail()->sceneBoundingRect().center()) + offset;
            QVERIFY2(near(shot.pixelColor(centre), pageColour(page)), qPrintable(QString::number(page)));
        }
        // The frame runs just inside the thumbnail's edge: orange in the first pixel rows.
        const QRectF thumb = fixture.cell(2)->thumbnail()->sceneBoundingRect();
        // Samples one column of pixels through the middle of the top edge. The eight rows from 2
        // above to 5 below absorb rounding in the mapping, and page 2's own yellow cannot pass for
        // the frame: its green is 105 away.
        const QPoint top = pages->mapFromScene(QPointF(thumb.center().x(), thumb.top())) + offset;
        int orangeRows = 0;
        for (int y = top.y() - 2; y <= top.y() + 5; ++y)
            orangeRows += near(shot.pixelColor(top.x(), y), QColor(255, 150, 50)) ? 1 : 0;
        QVERIFY(orangeRows >= 1);
        const QRectF other = fixture.cell(3)->thumbnail()->sceneBoundingRect();
        // The same eight rows on a page that is not the actual one must hold no orange at all, so
        // a frame drawn around every thumbnail would fail.
        const QPoint otherTop = pages->mapFromScene(QPointF(other.center().x(), other.top())) + offset;
        for (int y = otherTop.y() - 2; y <= otherTop.y() + 5; ++y)
            QVERIFY(!near(shot.pixelColor(otherTop.x(), y), QColor(255, 150, 50)));
    }

    void clickMakesTheActualPage()
    {
        PanelFixture fixture;
        QVERIFY(fixture.show());
        // A plain click selects page 4 alone, makes it the main page and moves the view there. The
        // selection also enables printing, which starts out disabled.
        fixture.click(4);
        QTRY_COMPARE(fixture.view.view->actualPageNr(), 4);
        QCOMPARE(fixture.scene()->mainSelected(), fixture.cell(4));
        QVERIFY(fixture.panel->printAction()->isEnabled());

        // Shift extends from the main page, 4, to the clicked one. Control then adds page 1 to the
        // run and makes it the main page, and a last plain click drops everything but page 8.
        fixture.click(6, Qt::ShiftModifier);
        QCOMPARE(fixture.scene()->selectedPages(), QList<int>({4, 5, 6}));
        fixture.click(1, Qt::ControlModifier);
        QCOMPARE(fixture.scene()->selectedPages(), QList<int>({1, 4, 5, 6}));
        QCOMPARE(fixture.scene()->mainSelected(), fixture.cell(1));
        fixture.click(8);
        QCOMPARE(fixture.scene()->selectedPages(), QList<int>({8}));
    }

    // All rows assume 12 pages in two columns, so up and down move by 2. Targets outside the book
    // are clamped: down from 10 would be 12 and ends at 11, up from 1 would be -1 and ends at 0.
    // With no main page the first key press picks page 0. With shift, the pages passed over join
    // the selection, so down from 4 also takes 5.
    void keys_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("main");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<int>("expectedMain");
        QTest::newRow("down from the last row") << QList<int>{10} << 10 << int(Qt::Key_Down) << false
                                                << QList<int>{11} << 11;
        QTest::newRow("up from the first row") << QList<int>{1} << 1 << int(Qt::Key_Up) << false << QList<int>{0}
                                               << 0;
        QTest::newRow("no main") << QList<int>{} << -1 << int(Qt::Key_Right) << false << QList<int>{0} << 0;
        QTest::newRow("shift right extends the run") << QList<int>{2, 3, 4} << 4 << int(Qt::Key_Right) << true
                                                     << QList<int>{2, 3, 4, 5} << 5;
        QTest::newRow("shift left extends the run") << QList<int>{4, 5, 6} << 4 << int(Qt::Key_Left) << true
                                                    << QList<int>{3, 4, 5, 6} << 3;
        QTest::newRow("shift down") << QList<int>{4} << 4 << int(Qt::Key_Down) << true << QList<int>{4, 5, 6} << 6;
    }

    void keys()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, main);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QList<int>, expected);
        QFETCH(int, expectedMain);
        PanelFixture fixture;
        QVERIFY(fixture.show());
        fixture.select(selected, main);
        ZoPDFPagesView *pages = fixture.panel->pagesView();
        pages->setFocus();
        QTest::keyClick(pages->viewport(), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(fixture.scene()->selectedPages(), expected);
        QCOMPARE(fixture.scene()->mainSelected(), fixture.cell(expectedMain));
        // The document view follows the keys as it follows clicks, but it may do so later, so this
        // is awaited while the selection is checked at once.
        QTRY_COMPARE(fixture.view.view->actualPageNr(), expectedMain);
    }

    // Painting never renders: while the worker cannot reach the engine, the panel still
    // paints, with white placeholders, and the images follow once it can.
    void firstPaintShowsPlaceholders()
    {
        // The mutex is taken before the panel is shown, so no render can slip in between building
        // and painting.
        PanelFixture fixture;
        ZoPDFPagesView *pages = fixture.panel->pagesView();
        QPoint centre;
        {
            // Recursive: the GUI thread's own engine calls still go through.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            QVERIFY(fixture.show());
            // repaint() paints before it returns, so the counts below describe a finished paint:
            // nothing rendered and all 12 pages queued. The 12 cells need six rows, 600 pixels,
            // and the panel is 700 high.
            pages->viewport()->repaint();
            QCOMPARE(pages->renderCount(), 0);
            QCOMPARE(pages->pendingCount(), PageCount);
            centre = pages->mapFromScene(fixture.cell(0)->thumbnail()->sceneBoundingRect().center());
            QVERIFY(isWhite(pages->viewport()->grab().toImage().pixelColor(centre)));
        }
        // The lock must be gone before this wait, because the worker needs the mutex to render.
        // The centre found earlier still holds, as neither layout nor scrolling has changed.
        QTRY_COMPARE(pages->renderCount(), PageCount);
        QCOMPARE(pages->pendingCount(), 0);
        QTRY_VERIFY(near(pages->viewport()->grab().toImage().pixelColor(centre), pageColour(0)));
    }

    // A comment added to a page shows in that page's thumbnail once the change is reported.
    void commentShowsInTheRenderedThumbnail()
    {
        PanelFixture fixture;
        QVERIFY(fixture.show());
        ZoPDFPagesView *pages = fixture.panel->pagesView();
        // Lets the first round finish, so that the one render expected later can only come from
        // the report.
        QTRY_COMPARE(pages->renderCount(), PageCount);
        const auto centreOf = [&fixture](int p_page) {
            const QImage image = fixture.cell(p_page)->thumbnail()->image();
            return image.pixelColor(image.width() / 2, image.height() / 2);
        };
        QVERIFY(near(centreOf(3), pageColour(3)));

        ZoPDFDocument *document = fixture.view.documentView->pdfDocument();
        {
            // The annotation is made through direct engine calls, which must not run while the
            // worker is rendering. The inner block frees the mutex before the report asks for a
            // new image.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            FPDF_ZOANNOTATION square = FPDFZoAnnot_Create(document->engineDocument(), 3, FPDF_ANNOT_SQUARE);
            QVERIFY(square);
            // FS_RECTF takes left, top, right, bottom with y growing upwards. The black square
            // thus spans 50 to 250 by 50 to 350 and covers the centre of the page, (150, 200),
            // which centreOf samples.
            const FS_RECTF rect = {50, 350, 250, 50};
            QVERIFY(FPDFZoAnnot_SetRect(square, &rect));
            QVERIFY(FPDFZoAnnot_SetColor(square, FPDFZOANNOT_COLORTYPE_INTERIOR, 0, 0, 0, 255));
        }
        const ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::SideMenuPanel,
                                                               ZoPDFSideMenu::Comments),
                                       ZoPDFChangeReport::Created, ZoPDFChangeReport::Annotations,
                                       {new ZoFPDFZoAnnotationReportEntity(nullptr, 3)}, nullptr);
        fixture.panel->onChangeReport(report);
        // Exactly one more render: page 3 turns black at its centre, while page 2 keeps its
        // colour.
        QTRY_COMPARE(pages->renderCount(), PageCount + 1);
        QVERIFY(near(centreOf(3), Qt::black));
        QVERIFY(near(centreOf(2), pageColour(2)));
    }

    void reportsRenderOnlyTheNamedPages()
    {
        PanelFixture fixture;
        QVERIFY(fixture.show());
        ZoPDFPagesView *pages = fixture.panel->pagesView();
        QTRY_VERIFY(pages->renderCount() >= PageCount);
        // Gives late renders time to be counted, so `before` is a steady base.
        QTest::qWait(50);
        const int before = pages->renderCount();

        const ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::SideMenuPanel,
                                                               ZoPDFSideMenu::Comments),
                                       ZoPDFChangeReport::Modified, ZoPDFChangeReport::Annotations,
                                       {new ZoFPDFZoAnnotationReportEntity(nullptr, 3)}, nullptr);
        fixture.panel->onChangeReport(report);
        // The old image is dropped within the call itself, before the event loop can deliver a new
        // one. That is why this is a plain check and not a wait.
        QVERIFY(fixture.cell(3)->thumbnail()->image().isNull());
        QTRY_COMPARE(pages->renderCount(), before + 1);
        // The count reaching its target does not rule out further renders, so it is checked again
        // after a pause.
        QTest::qWait(50);
        QCOMPARE(pages->renderCount(), before + 1);

        // A selection report changes nothing.
        const ZoPDFChangeReport selection(report.source(), ZoPDFChangeReport::SelectionChanged, 0,
                                          {new ZoFPDFZoAnnotationReportEntity(nullptr, 5)}, nullptr);
        fixture.panel->onChangeReport(selection);
        QVERIFY(!fixture.cell(5)->thumbnail()->image().isNull());
    }

    void quarterTurnRendersEverythingSwapped()
    {
        PanelFixture fixture;
        QVERIFY(fixture.show());
        ZoPDFPagesView *pages = fixture.panel->pagesView();
        QTRY_VERIFY(pages->renderCount() >= PageCount);
        QVERIFY(fixture.cell(0)->thumbnail()->rect().height() > fixture.cell(0)->thumbnail()->rect().width());
        const int before = pages->renderCount();
        // The pages are 300 by 400, so a quarter turn makes each thumbnail wider than tall. Every
        // image is then out of date, which is why the count must rise by all 12 pages.
        fixture.view.view->setRotation(1);
        QTRY_VERIFY(fixture.cell(0)->thumbnail()->viewRotation() == 1);
        QVERIFY(fixture.cell(0)->thumbnail()->rect().width() > fixture.cell(0)->thumbnail()->rect().height());
        QTRY_COMPARE(pages->renderCount(), before + PageCount);
        const QImage image = fixture.cell(0)->thumbnail()->image();
        QVERIFY(image.width() > image.height());
    }

    // A reload used to leave the thumbnails and the cell count as they were.
    void reloadLaysOutAndRendersEverything()
    {
        PanelFixture fixture;
        QVERIFY(fixture.show());
        ZoPDFPagesView *pages = fixture.panel->pagesView();
        QTRY_VERIFY(pages->renderCount() >= PageCount);
        ZoPDFDocument *document = fixture.view.documentView->pdfDocument();
        QVERIFY(document->insertNewPage(PageCount, 300, 400));
        QVERIFY(document->insertNewPage(PageCount, 300, 400));
        // Inserting pages alone does not change the panel: it keeps 12 cells until a report tells
        // it to reload.
        QCOMPARE(fixture.scene()->cells().size(), PageCount);
        const int before = pages->renderCount();
        const ZoPDFChangeReport reload(ZoPDFChangeReportSource(ZoPDFChangeReportSource::SideMenuPanel,
                                                               ZoPDFSideMenu::Links),
                                       ZoPDFChangeReport::ReloadAll, 0, {}, nullptr);
        fixture.panel->onChangeReport(reload);
        // Cells are laid out anew and the old images cleared before onChangeReport returns; only
        // the rendering of the 14 pages comes later.
        QCOMPARE(fixture.scene()->cells().size(), PageCount + 2);
        for (ZoPDFPageGraphicItem *cell : fixture.scene()->cells())
            QVERIFY(cell->thumbnail()->image().isNull());
        QTRY_COMPARE(pages->renderCount(), before + PageCount + 2);

        // Selected pages a layout of fewer pages takes away are no longer selected (nor
        // printed).
        fixture.click(3);
        fixture.click(PageCount + 1, Qt::ControlModifier);
        QCOMPARE(fixture.scene()->selectedPages(), QList<int>({3, PageCount + 1}));
        // Lays out 2 columns, 6 rows and 12 pages, which takes away page 13. It was clicked last
        // and so was the main page, hence the selection keeps page 3 and there is no main page
        // left.
        fixture.scene()->setGrid(2, PageCount / 2, PageCount);
        QCOMPARE(fixture.scene()->selectedPages(), QList<int>({3}));
        QCOMPARE(fixture.scene()->mainSelectedPage(), -1);
    }

    // A long book costs no more cells than a screenful or so: they are made for the rows
    // near view as it scrolls, while the scene keeps the whole book's size and the selection
    // of pages whose cells are gone.
    void longBookMakesCellsOnlyNearView()
    {
        // Two columns make 50000 rows of 100, a scene 5000000 high. Bound is a loose upper limit
        // on cells and renders, far below the page count.
        constexpr int Count = 100 * 1000;
        constexpr int Bound = 100;
        PanelFixture fixture(longBookPdf(Count), 216);
        QVERIFY(fixture.show());
        ZoPDFPagesScene *scene = fixture.scene();
        ZoPDFPagesView *pages = fixture.panel->pagesView();
        QCOMPARE(scene->pageCount(), Count);
        QCOMPARE(scene->columns(), 2);
        QCOMPARE(scene->sceneRect(), QRectF(0, 0, 200, Count / 2 * 100));
        // Checks that the cells form one unbroken run in page order, cover at least the given
        // pages and stay within Bound. Extra cells beyond the range are allowed, as rows near view
        // may have them too.
        const auto madeInPageOrder = [scene](int p_first, int p_last) {
            const QList<ZoPDFPageGraphicItem *> &cells = scene->cells();
            if (cells.isEmpty() || cells.size() > Bound || cells.first()->pageIndex() > p_first ||
                cells.last()->pageIndex() < p_last)
                return false;
            for (int i = 1; i < cells.size(); ++i) {
                if (cells[i]->pageIndex() != cells[i - 1]->pageIndex() + 1)
                    return false;
            }
            return true;
        };
        // Pages 0 to 13 are seven rows of two, as many as the panel's height of 700 could show.
        QVERIFY(madeInPageOrder(0, 13));
        QVERIFY(!fixture.cell(Count - 1));
        fixture.click(3);
        QCOMPARE(fixture.scene()->selectedPages(), QList<int>({3}));

        QScrollBar *bar = pages->verticalScrollBar();
        // The cells must follow the scroll bar at once, since they are checked with no wait in
        // between.
        bar->setValue(bar->maximum());
        QVERIFY(madeInPageOrder(Count - 14, Count - 1));
        QVERIFY(!fixture.cell(3));
        // Page 99999 is the second in row 49999, so it lies at (100, 4999900). Positions come from
        // the page number, not from the order in which cells were made.
        QCOMPARE(fixture.cell(Count - 1)->rect(), QRectF(100, (Count / 2 - 1) * 100, 100, 100));
        QCOMPARE(fixture.cell(Count - 1)->selectionState(), int(ZoPDFPageGraphicItem::NotSelected));
        // Only painted thumbnails are rendered: the last rows, not the book.
        QTRY_VERIFY(!fixture.cell(Count - 1)->thumbnail()->image().isNull());
        QVERIFY(pages->renderCount() < Bound);

        // A range from a page whose cell is gone.
        fixture.click(Count - 1, Qt::ShiftModifier);
        // Pages 3 to 99999 are 99997 pages, or Count - 3. The range starts at page 3 although its
        // cell no longer exists, so the selection cannot be held in the cells alone.
        QCOMPARE(scene->selectedPages().size(), Count - 3);
        QCOMPARE(scene->mainSelected(), fixture.cell(Count - 1));
        QTRY_COMPARE(fixture.view.view->actualPageNr(), Count - 1);
        QTRY_VERIFY(fixture.cell(Count - 1)->isCurrentPageFrameVisible());

        bar->setValue(0);
        QVERIFY(madeInPageOrder(0, 13));
        // A cell made again takes its state from the kept selection. Page 3 is now merely
        // Selected, as the shift click moved the main page to the end.
        QCOMPARE(fixture.cell(3)->selectionState(), int(ZoPDFPageGraphicItem::Selected));
        QCOMPARE(fixture.cell(2)->selectionState(), int(ZoPDFPageGraphicItem::NotSelected));
        QVERIFY(!fixture.cell(0)->isCurrentPageFrameVisible());

        // Keys move from the main page far from view and bring its cell back.
        pages->setFocus();
        // The main page is Count - 1, and one row up in two columns is Count - 3. Its cell must
        // exist again right after the key press, although the view stood at the top.
        QTest::keyClick(pages->viewport(), Qt::Key_Up);
        QCOMPARE(scene->selectedPages(), QList<int>({Count - 3}));
        QVERIFY(fixture.cell(Count - 3));
        QCOMPARE(scene->mainSelected(), fixture.cell(Count - 3));
        QTRY_COMPARE(fixture.view.view->actualPageNr(), Count - 3);
        QVERIFY(scene->cells().size() <= Bound);

        // A larger size lays the kept cells out anew and keeps the main page in view.
        fixture.panel->onActionThumbsSizeIncTriggered();
        QVERIFY(scene->cells().size() <= Bound);
        QCOMPARE(scene->mainSelected(), fixture.cell(Count - 3));
        QCOMPARE(fixture.cell(Count - 3)->rect(), scene->pageRect(Count - 3));
    }

    void sizeSteps()
    {
        PanelFixture fixture;
        // Before the first show the actions do nothing.
        fixture.panel->zoomInAction()->trigger();
        fixture.panel->zoomOutAction()->trigger();
        fixture.panel->printAction()->trigger();
        QCOMPARE(fixture.panel->sizeLevel(), 3);
        QVERIFY(fixture.show());
        QVERIFY(fixture.panel->zoomInAction()->isEnabled());
        QVERIFY(fixture.panel->zoomOutAction()->isEnabled());
        QVERIFY(!fixture.panel->printAction()->isEnabled());
        // Ten steps are more than the range holds, so this also tests the stop at the end: from 3
        // the level reaches 8 after five steps and stays there, and from 8 it reaches 0 after
        // eight.
        for (int i = 0; i < 10; ++i)
            fixture.panel->onActionThumbsSizeIncTriggered();
        QCOMPARE(fixture.panel->sizeLevel(), 8);
        QVERIFY(!fixture.panel->zoomInAction()->isEnabled());
        QCOMPARE(fixture.cell(0)->rect().width(), 200.0);
        for (int i = 0; i < 10; ++i)
            fixture.panel->onActionThumbsSizeDecTriggered();
        QCOMPARE(fixture.panel->sizeLevel(), 0);
        QVERIFY(!fixture.panel->zoomOutAction()->isEnabled());
        QVERIFY(fixture.panel->zoomInAction()->isEnabled());
        QCOMPARE(fixture.cell(0)->rect().width(), 40.0);
    }

    void printMergesTheSelectedPages()
    {
        PanelFixture fixture;
        auto *recorder = new PrintRecorder(nullptr);
        // Must be registered before the print action is triggered, as the panel reaches the print
        // command through the fixture's command manager.
        QVERIFY(fixture.view.root.registerCommand(recorder));
        QVERIFY(fixture.show());
        // Clicked out of order to show that the ranges follow page order: 2, 0, 1 and 7 become 0
        // to 2 and 7 to 7. A single page is a range with equal ends.
        fixture.click(2);
        fixture.click(0, Qt::ControlModifier);
        fixture.click(1, Qt::ControlModifier);
        fixture.click(7, Qt::ControlModifier);
        fixture.panel->printAction()->trigger();
        // Checked straight after the trigger, so the action has to run the command before it
        // returns.
        QVERIFY(recorder->received);
        QCOMPARE(recorder->received->documentView, fixture.view.documentView.get());
        QVERIFY(recorder->received->hasPrintSettings);
        const ZoPDFPrintSettings &settings = recorder->received->printSettings;
        QCOMPARE(settings.pageRangeType(), 2);
        QCOMPARE(settings.customPageRanges(),
                 ZoPDFPrintSettings::PageRanges({ZoPDFPrintSettings::PageRange(0, 2), {7, 7}}));
        QCOMPARE(settings.copies(), 1);
        QCOMPARE(settings.pageRangeSubset(), 0);
        QVERIFY(!settings.pageOrderReversed());
    }
};

ZO_TEST_MAIN(TstZoPDFPagesSideMenu)
#include "tst_zopdfpagessidemenu.moc"
