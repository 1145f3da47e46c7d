/*
 * Puts the page thumbnails and their toolbar into a side panel and decides when the thumbnail view
 * must be laid out again. The first showing builds the grid and sets built, which the resize, zoom
 * and view-change handlers test before they act. From then on, signals from the document view and
 * the followed single view end in view->updateLayout(), or in the cheaper frame update when just
 * the actual page moved. Selection flows the other way: the pages view calls updatePrintAction(),
 * and onActionPrint() turns the selected pages into ranges for the print command.
 */
#include "sidemenus/zopdfpagessidemenu.h"

#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoiconloader.h"
#include "app/zotooltip.h"
#include "pdf/zopageassociatedreportentity.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdfdocument.h"
#include "print/zopdfprintcommandarguments.h"
#include "sidemenus/zopdfpagesscene.h"
#include "sidemenus/zopdfpagesview.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "widgets/misc/zouiscale.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QVBoxLayout>

ZoPDFPagesSideMenu::ZoPDFPagesSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_view)
    : ZoPDFSideMenu(p_parent, p_view, Pages)
{
    if (p_view) {
        connect(p_view, &ZoPDFDocumentView::sSingleViewActivated, this, &ZoPDFPagesSideMenu::onSingleViewActivated);
        connect(p_view, &ZoPDFDocumentView::sSingleViewDeactivated, this,
                &ZoPDFPagesSideMenu::onSingleViewDeactivated);
        // The active view is followed from the start. The view member is not set yet at this
        // point; built is still false, so the slot connects without touching it.
        onSingleViewActivated(p_view->activeSingleView());
        if (ZoPDFDocument *document = p_view->pdfDocument()) {
            connect(document, &ZoPDFDocument::sPageGeometriesChanged, this, [this] {
                if (built)
                    view->updateLayout(nullptr);
            });
        }
    }

    const auto makeAction = [this](const QString &p_text, const char *p_icon, const QString &p_whatsThis) {
        auto *action = new QAction(loadIcon(QLatin1String(p_icon)), p_text, this);
        action->setWhatsThis(p_whatsThis);
        // The same actions also fill the context menu, where they appear as text without icons.
        action->setIconVisibleInMenu(false);
        applyActionTooltip(action);
        return action;
    };
    zoomIn = makeAction(tr("Zoom in"), ":img/menu/view_scale_plus.svg", tr("Increase thumbnail size."));
    zoomOut = makeAction(tr("Zoom out"), ":img/menu/view_scale_minus.svg", tr("Decrease thumbnail size."));
    print = makeAction(tr("Print"), ":img/sidemenu/pages/print.svg",
                       tr("Print the selected pages.\nUse SHIFT and / or CTRL to select multiple pages at once."));
    connect(zoomIn, &QAction::triggered, this, &ZoPDFPagesSideMenu::onActionThumbsSizeIncTriggered);
    connect(zoomOut, &QAction::triggered, this, &ZoPDFPagesSideMenu::onActionThumbsSizeDecTriggered);
    connect(print, &QAction::triggered, this, &ZoPDFPagesSideMenu::onActionPrint);

    auto *toolBar = new QToolBar(this);
    toolBar->setIconSize(uiScaled(QSize(24, 24), toolBar));
    toolBar->addAction(zoomIn);
    toolBar->addAction(zoomOut);
    toolBar->addAction(print);

    view = new ZoPDFPagesView(this);
    view->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    view->setStyleSheet(loadScaledStyleSheet(QStringLiteral(":style/graphicsview.qss"), view));
    view->addAction(zoomIn);
    view->addAction(zoomOut);
    auto *separator = new QAction(view);
    separator->setSeparator(true);
    view->addAction(separator);
    view->addAction(print);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(view, &ZoPDFPagesView::sPageEditActionButtonClicked, this,
            &ZoPDFPagesSideMenu::onPageEditActionButtonClicked);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(view);
}

ZoPDFPagesSideMenu::~ZoPDFPagesSideMenu() = default;

// Delays the panel's first layout until it is really visible. Later showings return early, since
// the other handlers keep the grid current once built is set.
void ZoPDFPagesSideMenu::showEvent(QShowEvent *p_event)
{
    ZoPDFSideMenu::showEvent(p_event);
    if (!isVisible() || built)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    view->updateLayout(nullptr);
    // Set before updatePrintAction(), which does nothing while built is false.
    built = true;
    updateZoomActions();
    updatePrintAction();
    QApplication::restoreOverrideCursor();
}

void ZoPDFPagesSideMenu::resizeEvent(QResizeEvent *p_event)
{
    ZoPDFSideMenu::resizeEvent(p_event);
    if (built)
        view->updateLayout(nullptr);
}

void ZoPDFPagesSideMenu::updateZoomActions()
{
    zoomIn->setEnabled(level < MaxSizeLevel);
    zoomOut->setEnabled(level > 0);
}

// Moves the thumbnail size by p_step levels and ignores a step that would leave 0 to MaxSizeLevel.
// From level 3, a step of 1 gives level 4 and cells of 40 + 20 * 4 = 120 pixels before screen
// scaling; from level 8 it would give 9 and is dropped.
void ZoPDFPagesSideMenu::stepSize(int p_step)
{
    const int next = level + p_step;
    if (!built || next < 0 || next > MaxSizeLevel)
        return;
    level = next;
    updateZoomActions();
    view->updateLayout(nullptr);
    // The new cell size moves the pages, so the main selected one may have left the visible part.
    view->ensureMainSelectedVisible();
}

void ZoPDFPagesSideMenu::onActionThumbsSizeIncTriggered()
{
    stepSize(1);
}

void ZoPDFPagesSideMenu::onActionThumbsSizeDecTriggered()
{
    stepSize(-1);
}

void ZoPDFPagesSideMenu::updatePrintAction()
{
    if (!built)
        return;
    ZoPDFPagesScene *scene = view->pagesScene();
    // The scene stays null until the pages view has been laid out with a document; print is
    // disabled then, as it is with an empty selection.
    print->setEnabled(scene && !scene->selectedPages().isEmpty());
}

void ZoPDFPagesSideMenu::onSingleViewActivated(ZoPDFDocumentSingleView *p_singleView)
{
    if (!p_singleView)
        return;
    // One followed view at a time: a view activated again is not connected twice.
    disconnect(followedConnection);
    followed = p_singleView;
    followedConnection = connect(p_singleView, &ZoPDFDocumentSingleView::sViewChanged, this,
                                 &ZoPDFPagesSideMenu::onSingleViewViewChanged);
    if (built)
        view->updateLayout(nullptr);
}

void ZoPDFPagesSideMenu::onSingleViewDeactivated(ZoPDFDocumentSingleView *p_singleView)
{
    // If the new view's activation arrives before the old view's deactivation, followed already
    // names the new one and its connection must survive.
    if (!p_singleView || p_singleView != followed)
        return;
    disconnect(followedConnection);
    followed = nullptr;
}

void ZoPDFPagesSideMenu::onSingleViewViewChanged(ZoPDFViewChangeCauses p_causes)
{
    if (!built)
        return;
    // Rotation changes the thumbnails themselves, so it needs a full layout; a mere change of page
    // just moves the frame and avoids that cost.
    if (p_causes & (ZoPDFViewChange::RotationChanged | ZoPDFViewChange::HistoryStepped))
        view->updateLayout(nullptr);
    else if (p_causes & ZoPDFViewChange::ActualPageChanged)
        view->updateCurrentPageFrames();
}

void ZoPDFPagesSideMenu::onChangeReport(const ZoPDFChangeReport &p_report)
{
    const int kind = p_report.changeKind();
    if (kind == ZoPDFChangeReport::ReloadAll) {
        // After a reload every page may look different and the page count may have
        // changed: every cell is laid out and rendered anew.
        QSet<int> everyPage;
        ZoPDFDocumentView *owner = documentView();
        if (ZoPDFDocument *document = owner ? owner->pdfDocument() : nullptr) {
            const int count = document->pageCount();
            for (int page = 0; page < count; ++page)
                everyPage.insert(page);
        }
        view->updateLayout(&everyPage);
        return;
    }
    if (kind != ZoPDFChangeReport::Created && kind != ZoPDFChangeReport::Modified &&
        kind != ZoPDFChangeReport::Deleted)
        return;
    // A set, because several entities may lie on one page; entities without a page are skipped. An
    // empty set still leads to a layout, with no page forced to render again.
    QSet<int> pages;
    for (const ZoReportEntity *entity : p_report.entities()) {
        if (const auto *onPage = dynamic_cast<const ZoPageAssociatedReportEntity *>(entity))
            pages.insert(onPage->pageIndex());
    }
    view->updateLayout(&pages);
}

void ZoPDFPagesSideMenu::onActionPrint()
{
    ZoPDFDocumentView *documentView = this->documentView();
    ZoPDFPagesScene *scene = view->pagesScene();
    if (!built || !documentView || !scene)
        return;
    ZoPDFPrintSettings::PageRanges ranges;
    // Joins neighbouring pages by comparing each page with the end of the last range: pages
    // arriving as 2, 3, 4, 7 become (2, 4) and (7, 7).
    for (int page : scene->selectedPages()) {
        if (!ranges.isEmpty() && ranges.last().second + 1 == page)
            ranges.last().second = page;
        else
            ranges << ZoPDFPrintSettings::PageRange(page, page);
    }
    if (ranges.isEmpty())
        return;

    ZoPDFPrintCommandArguments arguments;
    arguments.documentView = documentView;
    arguments.hasPrintSettings = true;
    // Loaded first so that the setters below override the stored settings for this run; the other
    // loaded values stay as they are.
    arguments.printSettings.load();
    arguments.printSettings.setPageRangeType(2);
    arguments.printSettings.setCustomPageRanges(ranges);
    arguments.printSettings.setPageRangeSubset(0);
    arguments.printSettings.setPageOrderReversed(false);
    arguments.printSettings.setCopies(1);
    arguments.printImmediately = false;
    documentView->commandManager()->executeCommand(ZoCommandIds::PrintView, &arguments);
}

void ZoPDFPagesSideMenu::onActionEdit(bool) {}

void ZoPDFPagesSideMenu::onPageEditActionButtonClicked(ZoPDFPageEditActionButtonGraphicItem::EditActionType, int) {}
