// Fixtures of the single-view suites: generated documents whose pages carry marks at known
// places, a document view around one of them with a single view inside, and pixel tests.
#pragma once

#include "app/zosettingvalue.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestimage.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "widgets/sidemenu/zosidemenu.h"
#include "widgets/sidemenu/zosidemenutab.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace ZoViewTest {

// Page size of the fixtures, in points.
constexpr double PageWidth = 300.0;
constexpr double PageHeight = 400.0;

// The red mark: a 40 x 40 point square 20 points from the page's left and top edges. The
// blue mark: a 40 x 40 point square 20 points from the right and bottom edges. In PDF user
// space (y up) their lower-left corners are:
const QPointF RedMarkLowerLeft(20.0, PageHeight - 60.0);
const QPointF BlueMarkLowerLeft(PageWidth - 60.0, 20.0);
constexpr double MarkSize = 40.0;

// p_count pages of PageWidth x PageHeight with the two marks.
inline QByteArray markedPagesPdf(int p_count)
{
    ZoTestPdfBuilder builder;
    const QByteArray content = "1 0 0 rg 20 340 40 40 re f 0 0 1 rg 240 20 40 40 re f";
    for (int i = 0; i < p_count; ++i)
        builder.addPage("/MediaBox [0 0 300 400]", content);
    return builder.build();
}

inline bool isRed(const QColor &p_colour)
{
    return p_colour.red() > 220 && p_colour.green() < 40 && p_colour.blue() < 40 && p_colour.alpha() > 220;
}

inline bool isBlue(const QColor &p_colour)
{
    return p_colour.blue() > 220 && p_colour.red() < 40 && p_colour.green() < 40 && p_colour.alpha() > 220;
}

inline bool isWhite(const QColor &p_colour)
{
    return p_colour.red() > 245 && p_colour.green() > 245 && p_colour.blue() > 245 && p_colour.alpha() > 245;
}

// The gray the view paints where no page is.
inline bool isBackground(const QColor &p_colour)
{
    return p_colour == QColor(Qt::gray);
}

// Whether the fixtures' views render on a worker thread (view/render_async). Off unless a
// suite turns it on, so that a grab shows the pages at once.
inline bool &asyncRendering()
{
    static bool on = false;
    return on;
}

inline void setAsyncRendering(bool p_on)
{
    asyncRendering() = p_on;
    zoSetFallbackSettingValue(QStringLiteral("view/render_async"), p_on);
}

// The document view brings its own side menus and panes; the single-view suites put a
// view of their own in their place, alone in the window. The menus' panels are made first,
// as the program has them soon after its first page, for the suites that reach them.
inline void emptyDocumentView(ZoPDFDocumentView *p_view)
{
    for (ZoSideMenu *menu : {p_view->leftSideMenu(), p_view->rightSideMenu()}) {
        for (ZoSideMenuTab *tab : menu->tabs())
            tab->contentWidget();
    }
    for (QWidget *child : p_view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->hide();
    delete p_view->layout();
}

// A document view on a generated document with one single view filling it, shown as a
// top-level window of the given size.
class ViewFixture
{
public:
    explicit ViewFixture(int p_pageCount, const QSize &p_size = QSize(500, 300))
        : ViewFixture(markedPagesPdf(p_pageCount), p_size)
    {
    }

    // The document takes p_form over, as the open command's documents take their form layer.
    ViewFixture(const QByteArray &p_pdf, const QSize &p_size, ZoPDFDocumentFormFieldInterface *p_form = nullptr)
    {
        setAsyncRendering(asyncRendering());
        const QString path = dir.filePath(QStringLiteral("fixture.pdf"));
        if (!ZoTest::writeFile(path, p_pdf)) {
            delete p_form;
            return;
        }
        auto *document = new ZoPDFDocument(path, QString(), p_form);
        documentView = std::make_unique<ZoPDFDocumentView>(nullptr, document, &root);
        emptyDocumentView(documentView.get());
        auto *layout = new QVBoxLayout(documentView.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new ZoPDFDocumentSingleView(documentView.get(), documentView.get(), documentView->commandManager());
        // Zoom 1 unless a test asks for a fit: pages then have their size in points.
        view->setFitMode(0);
        layout->addWidget(view);
        documentView->resize(p_size);
        documentView->setActive(true);
        documentView->setActiveSingleView(view);
        documentView->show();
        exposed = QTest::qWaitForWindowExposed(documentView.get());
    }

    bool isLoaded() const
    {
        return exposed && view && view->pdfDocument() && view->pdfDocument()->loadStatus() == 0;
    }

    // The view's current pixels, painted now.
    QImage grab() const { return view->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    QTemporaryDir dir;
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> documentView;
    ZoPDFDocumentSingleView *view = nullptr;
    bool exposed = false;
};

} // namespace ZoViewTest
