// Loading or creating a page, its geometry, rendering and the page-to-view transform.
#include "pdf/zopdfpage.h"

#include "engine/fpdf_formfill.h"
#include "engine_ext/fpdf_zopageobj.h"
#include "engine_ext/fpdf_zopages.h"
#include "engine_ext/fpdf_zotext.h"
#include "engine_ext/fpdf_zorender.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfenginelocker.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpagetext.h"

#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

int quarterTurns(int p_rotation)
{
    return ((p_rotation % 4) + 4) % 4;
}

// Pixels for a length in points at a scale. The product goes through single precision
// before rounding up, so that 100.0000001 gives 100 pixels, not 101.
int pixelsFor(double p_points, double p_scale)
{
    const double pixels = std::ceil(static_cast<double>(static_cast<float>(p_scale * p_points)));
    if (!(pixels > 0.0))
        return 0;
    return pixels >= 2147483647.0 ? 2147483647 : static_cast<int>(pixels);
}

// The marked-content tags of text that blackening leaves in place on purpose.
const char *const KeptTextMarks[] = {"XXZOPDF_TextFrag", "XXZOPDF_Sign"};

const QColor SearchHitColor(255, 180, 80, 200);
const QColor SelectionColor(100, 150, 255, 100);

} // namespace

ZoPDFPage::ZoPDFPage(ZoPDFDocument *p_document, int p_index, double p_width, double p_height, bool p_create)
    : ownerDocument(p_document), pageIndex(p_index)
{
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    FPDF_DOCUMENT engineDocument = p_document ? p_document->engineDocument() : nullptr;
    if (!engineDocument || p_index < 0 || (p_create && !(p_width > 0.0 && p_height > 0.0))) {
        pageStatus = StatusBadArguments;
        return;
    }
    page = p_create ? FPDFPage_New(engineDocument, p_index, p_width, p_height) : FPDF_LoadPage(engineDocument, p_index);
    if (!page) {
        pageStatus = FPDF_GetLastError() == FPDF_ERR_PAGE ? StatusPageError : StatusFailed;
        return;
    }
    pageStatus = StatusLoaded;
    readGeometry();
}

ZoPDFPage::~ZoPDFPage()
{
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    // The engine's text page reads the page, so it goes first, under the engine lock.
    pageText.reset();
    if (page)
        FPDF_ClosePage(page);
    page = nullptr;
    pageStatus = StatusDestroyed;
}

ZoPDFPageText *ZoPDFPage::text() const
{
    if (pageStatus != StatusLoaded)
        return nullptr;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    if (!pageText)
        pageText = std::make_unique<ZoPDFPageText>(const_cast<ZoPDFPage *>(this));
    return pageText.get();
}

bool ZoPDFPage::releaseText()
{
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    if (pageText && pageText->isInUse())
        return false;
    if (pageText && pageText->status() == ZoPDFPageText::StatusLoaded)
        releasedCharCount = pageText->charCount();
    pageText.reset();
    return true;
}

ZoPDFPageText *ZoPDFPage::heldText() const
{
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return pageText.get();
}

void ZoPDFPage::readGeometry()
{
    pageWidth = FPDF_GetPageWidth(page);
    pageHeight = FPDF_GetPageHeight(page);
    int rotation = 0;
    if (FPDFPage_QueryRotation(page, &rotation))
        pageRotation = quarterTurns(rotation);
    pageBox = QRectF(0.0, 0.0, pageWidth, pageHeight);
    FS_RECTF bounds;
    if (FPDF_GetPageBoundingBox(page, &bounds))
        pageBox = QRectF(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top).normalized();
}

double ZoPDFPage::diagonal() const
{
    return std::sqrt(pageWidth * pageWidth + pageHeight * pageHeight);
}

void ZoPDFPage::dropDisplayLists() const
{
    if (pageStatus != StatusLoaded || !page)
        return;
    ZoPDFEngineLocker locker(ZoPDFLibrary::instance()->engineMutex());
    if (locker.isLocked())
        FPDF_ZoDropDisplayLists(page);
}

QSize ZoPDFPage::renderSize(double p_width, double p_height, double p_scale, int p_rotation)
{
    const int width = pixelsFor(p_width, p_scale);
    const int height = pixelsFor(p_height, p_scale);
    return quarterTurns(p_rotation) % 2 ? QSize(height, width) : QSize(width, height);
}

QImage ZoPDFPage::render(double p_scale, int p_rotation, const QRectF *p_clip, bool p_annotations, bool p_printing,
                         bool p_grayscale, FPDF_FORMHANDLE p_formHandle, bool p_ignoreSuspension) const
{
    ZoPDFLibrary *library = ZoPDFLibrary::instance();
    // Status and geometry are set once, by the constructor; only the engine page needs the
    // lock. A suspended render is known before any pixel memory is taken.
    if ((library->isRenderingSuspended() && !p_ignoreSuspension) || pageStatus != StatusLoaded || !page)
        return QImage();

    const int rotation = quarterTurns(p_rotation);
    const QSize pageSize = renderSize(pageWidth, pageHeight, p_scale, rotation);
    const bool clipped = p_clip && p_clip->isValid();
    const QSize outputSize = clipped ? p_clip->toAlignedRect().size() : pageSize;
    if (outputSize.width() <= 0 || outputSize.height() <= 0)
        return QImage();

    // The view draws Format_RGB32 (B, G, R, 255 in memory) without converting it; the
    // engine writes those bytes itself, white included, so the image needs no fill.
    QImage image(outputSize, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    FPDF_BITMAP bitmap =
        FPDFBitmap_CreateEx(image.width(), image.height(), FPDFBitmap_BGRx, image.bits(), image.bytesPerLine());
    if (!bitmap)
        return QImage();

    const int offsetX = clipped ? -static_cast<int>(std::floor(p_clip->x())) : 0;
    const int offsetY = clipped ? -static_cast<int>(std::floor(p_clip->y())) : 0;
    const int flags = (p_annotations ? FPDF_ANNOT : 0) | (p_grayscale ? FPDF_GRAYSCALE : 0) |
                      (p_printing ? FPDF_PRINTING : 0);
    FPDF_ZORENDER prepared = nullptr;
    {
        // Only taking the page's display lists (recording them on first use) needs the
        // engine; drawing them happens after the lock is released, so that a heavy page
        // keeps no other thread waiting.
        ZoPDFEngineLocker locker(library->engineMutex());
        if (!locker.isLocked() || (library->isRenderingSuspended() && !p_ignoreSuspension)) {
            FPDFBitmap_Destroy(bitmap);
            return QImage();
        }
        prepared = FPDF_ZoPrepareRender(bitmap, page, p_formHandle, offsetX, offsetY, pageSize.width(),
                                        pageSize.height(), rotation, flags, FPDF_ZORENDER_FILL_WHITE);
    }
    if (prepared) {
        FPDF_ZoDrawPreparedRender(prepared, 0);
        FPDF_ZoClosePreparedRender(prepared);
    } else {
        image.fill(0xFFFFFFFFu);
    }
    FPDFBitmap_Destroy(bitmap);
    return image;
}

QTransform ZoPDFPage::pageToViewTransform(const QPointF &p_offset, double p_scale, int p_viewRotation,
                                          bool p_flip) const
{
    const int viewRotation = quarterTurns(p_viewRotation);
    QTransform transform;
    transform.translate(p_offset.x(), p_offset.y());
    if (viewRotation % 2)
        transform.translate(p_scale * pageHeight / 2.0, p_scale * pageWidth / 2.0);
    else
        transform.translate(p_scale * pageWidth / 2.0, p_scale * pageHeight / 2.0);
    transform.rotate(viewRotation * 90.0);
    transform.scale(p_scale, -p_scale);
    transform.translate(-pageWidth / 2.0, -pageHeight / 2.0);
    if (pageRotation != 0) {
        if (pageRotation % 2)
            transform.translate(pageBox.height() / 2.0, pageBox.width() / 2.0);
        else
            transform.translate(pageBox.width() / 2.0, pageBox.height() / 2.0);
        transform.rotate(pageRotation * -90.0);
        transform.translate(-pageBox.width() / 2.0, -pageBox.height() / 2.0);
    }
    if (p_flip) {
        transform.scale(1.0, -1.0);
        transform.translate(0.0, -pageBox.height());
    }
    transform.translate(-pageBox.left(), -pageBox.top());
    return transform;
}

int ZoPDFPage::charCount() const
{
    if (pageStatus != StatusLoaded)
        return 0;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    if (!pageText && releasedCharCount >= 0)
        return releasedCharCount;
    return std::max(text()->charCount(), 0);
}

bool ZoPDFPage::hasText() const
{
    return charCount() > 0;
}

void ZoPDFPage::clearTextSelection()
{
    // A released text layer holds no selection.
    if (pageStatus == StatusLoaded && pageText)
        pageText->clearSelection();
}

void ZoPDFPage::selectAllText()
{
    if (ZoPDFPageText *layer = text())
        layer->selectAll();
}

void ZoPDFPage::paintTextLines(QPainter *p_painter, const QPointF &p_origin, double p_scale, int p_viewRotation,
                               const QRectF &p_clip, const QList<ZoPDFTextLine> &p_lines, const QColor &p_color) const
{
    if (!p_painter || pageStatus != StatusLoaded || p_lines.isEmpty())
        return;
    p_painter->save();
    // The page's own transform comes first, then whatever the painter already does.
    p_painter->setTransform(pageToViewTransform(p_origin - p_clip.topLeft(), p_scale, p_viewRotation, false), true);
    p_painter->setCompositionMode(QPainter::CompositionMode_Multiply);
    const QBrush brush(p_color, Qt::SolidPattern);
    for (const ZoPDFTextLine &line : p_lines) {
        QPainterPath path;
        path.addPolygon(line.lineQuad);
        path.closeSubpath();
        p_painter->fillPath(path, brush);
    }
    p_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_painter->restore();
}

void ZoPDFPage::paintSearchHit(QPainter *p_painter, const QPointF &p_origin, double p_scale, int p_viewRotation,
                               const QRectF &p_clip) const
{
    // A released text layer holds no hit, and painting does not read it back for nothing.
    const ZoPDFPageText *layer = heldText();
    if (pageStatus != StatusLoaded || !layer || !layer->hasSearchHit())
        return;
    paintTextLines(p_painter, p_origin, p_scale, p_viewRotation, p_clip, layer->searchHit(), SearchHitColor);
}

void ZoPDFPage::paintSelection(QPainter *p_painter, const QPointF &p_origin, double p_scale, int p_viewRotation,
                               const QRectF &p_clip) const
{
    ZoPDFPageText *layer = heldText();
    if (pageStatus != StatusLoaded || !layer)
        return;
    paintTextLines(p_painter, p_origin, p_scale, p_viewRotation, p_clip, layer->selectionLines(),
                   SelectionColor);
}

bool ZoPDFPage::deleteSelectedText(bool p_skipMarked, QString *p_keptText)
{
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    ZoPDFPageText *layer = text();
    FPDF_TEXTPAGE textPage = layer ? layer->engineTextPage() : nullptr;
    if (pageStatus != StatusLoaded || !textPage)
        return false;

    struct ItemRange
    {
        FPDF_PAGEOBJECTHOLDER holder;
        int first;
        int last;
        // The selected characters the object draws, for the kept text when it cannot be cut.
        QString text;
    };
    // Each object once, however many of its characters were selected.
    std::map<FPDF_PAGEOBJECT, ItemRange> objects;
    QString kept;
    const int count = FPDFText_CountChars(textPage);
    for (const ZoPDFTextLine &line : layer->selectionLines()) {
        for (int i = std::max(line.first, 0); i <= std::min(line.last, count - 1); ++i) {
            FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(textPage, i);
            FPDF_PAGEOBJECTHOLDER holder = object ? FPDFText_GetCharObjectHolder(textPage, i) : nullptr;
            const int item = holder ? FPDFText_GetCharItemIndex(textPage, i) : -1;
            bool marked = false;
            for (const char *mark : KeptTextMarks)
                marked = marked || (p_skipMarked && object && FPDFPageObj_GetMarkByName(object, mark));
            if (marked || item < 0) {
                // A generated space or line break stands for no glyph; anything else stays drawn.
                const unsigned int code = FPDFText_GetUnicode(textPage, i);
                if (FPDFText_GetCharType(textPage, i) != FPDF_TEXTCHAR_GENERATED && code != 0)
                    kept.append(QChar(static_cast<ushort>(code)));
                continue;
            }
            auto found = objects.find(object);
            if (found == objects.end())
                found = objects.emplace(object, ItemRange{holder, item, item, QString()}).first;
            found->second.first = std::min(found->second.first, item);
            found->second.last = std::max(found->second.last, item);
            found->second.text.append(QChar(static_cast<ushort>(FPDFText_GetUnicode(textPage, i))));
        }
    }

    for (auto &entry : objects) {
        FPDF_PAGEOBJECT object = entry.first;
        const FPDF_PAGEOBJECTHOLDER holder = entry.second.holder;
        int first = entry.second.first;
        int last = entry.second.last;
        // Widened over the adjustments beside the range, so that no stray kerning is left.
        const int widened = FPDFTextObj_RemoveItems(object, &first, &last, 1, 1, 1);
        const int items = FPDFTextObj_CountItems(object);
        if (widened == 0)
            continue;
        if (widened >= items) {
            if (FPDFPage_RemoveObjectFromHolder(page, holder, object))
                FPDFPageObj_Destroy(object);
        } else if (first == 0) {
            // The rest must keep its place once the glyphs before it are gone.
            FPDFTextObj_ShiftToItem(object, last + 1);
            FPDFTextObj_RemoveItems(object, &first, &last, 0, 0, 0);
        } else if (last == items - 1) {
            FPDFTextObj_RemoveItems(object, &first, &last, 0, 0, 0);
        } else {
            // The part after the range goes into a clone placed behind the object. Cutting
            // the object first would lose that part when the clone cannot be had or placed (a
            // failed insertion destroys it): then the selection stays, and is said to stay.
            FPDF_PAGEOBJECT clone = FPDFTextObj_Clone(object);
            if (!clone || !FPDFPage_InsertObjectAfter(page, holder, clone, object, 0)) {
                kept.append(entry.second.text);
                continue;
            }
            int end = items - 1;
            FPDFTextObj_RemoveItems(object, &first, &end, 0, 0, 0);
            FPDFTextObj_ShiftToItem(clone, last + 1);
            int start = 0;
            FPDFTextObj_RemoveItems(clone, &start, &last, 0, 0, 0);
        }
    }
    if (p_keptText)
        *p_keptText = kept;
    return true;
}

bool ZoPDFPage::blackenSelectedText(QString *p_keptText)
{
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    if (p_keptText)
        p_keptText->clear();
    if (pageStatus != StatusLoaded)
        return false;
    // A released text layer holds no selection.
    if (!pageText || !pageText->hasSelection())
        return true;
    if (pageText->status() != ZoPDFPageText::StatusLoaded)
        return false;
    const QList<ZoPDFTextLine> lines = pageText->selectionLines();
    if (!deleteSelectedText(true, p_keptText))
        return false;
    for (const ZoPDFTextLine &line : lines) {
        if (line.lineQuad.size() < 4)
            continue;
        const QPolygonF &quad = line.lineQuad;
        FPDF_PAGEOBJECT box = FPDFPageObj_CreateNewPath(static_cast<float>(quad.at(0).x()),
                                                        static_cast<float>(quad.at(0).y()));
        if (!box)
            continue;
        for (int i = 1; i < 4; ++i)
            FPDFPath_LineTo(box, static_cast<float>(quad.at(i).x()), static_cast<float>(quad.at(i).y()));
        FPDFPath_Close(box);
        FPDFPageObj_SetFillColor(box, 0, 0, 0, 255);
        FPDFPath_SetDrawMode(box, FPDF_FILLMODE_WINDING, 0);
        FPDFPage_InsertObject(page, box, 0);
    }
    // Content that could not be written still holds the text: that is no success.
    const bool written = FPDFPage_GenerateContent(page, 1) != 0;
    if (pageStatus == StatusLoaded) {
        pageText->clearSelection();
        // The old text page goes before a new one reads the changed page.
        pageText.reset();
        pageText = std::make_unique<ZoPDFPageText>(this);
    }
    return written && pageStatus == StatusLoaded;
}
