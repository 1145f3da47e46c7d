// One loaded page of a document: its size, rotation and box, rendering into an image at any
// scale, rotation and clip, and the transform from page space to view pixels. Pages live
// in their document's page table; everyone else holds them through weak pointers.
#pragma once

#include "engine/fpdf_view.h"
#include "pdf/zopdftextline.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <memory>

class QPainter;
class ZoPDFDocument;
class ZoPDFPageText;

class ZoPDFPage : public QObject
{
    Q_OBJECT

public:
    enum Status
    {
        StatusDestroyed = -1,
        StatusNotLoaded = -2,
        StatusLoaded = 0,
        // The engine reported a page error.
        StatusPageError = 1,
        StatusBadArguments = 2,
        StatusFailed = 3
    };

    // Loads the page at p_index (p_create false; width and height are then ignored) or
    // creates a blank page of p_width x p_height points at p_index (p_create true).
    ZoPDFPage(ZoPDFDocument *p_document, int p_index, double p_width, double p_height, bool p_create);
    ~ZoPDFPage() override;

    int status() const { return pageStatus; }
    int index() const { return pageIndex; }
    // Only the document renumbers its pages, after an insertion.
    void setIndex(int p_index) { pageIndex = p_index; }
    ZoPDFDocument *document() const { return ownerDocument; }
    FPDF_PAGE enginePage() const { return page; }
    // The page's text layer, read from the page on the first call (and again on the first
    // call after releaseText gave it up): pages loaded only to be drawn, thumbnails among
    // them, never read their text. Null when the page is not loaded. Only the document's
    // thread releases text, so the pointer stays good there until it does.
    ZoPDFPageText *text() const;
    // Gives the text layer's memory back unless it is in use (ZoPDFPageText::isInUse); true
    // when nothing is held now. A search releases the text of pages it loaded only to read
    // them, so that a search through a long document does not keep every page's text.
    bool releaseText();
    // The text layer when it is held now, null when not read yet, released or not loaded: for
    // looking at a selection or a hit, which such a page does not have, without reading it.
    ZoPDFPageText *heldText() const;
    bool hasTextLoaded() const { return heldText() != nullptr; }
    // Set on a page that a search loaded; a page someone else loaded keeps its text.
    void setLoadedBySearch(bool p_bySearch) { bySearch = p_bySearch; }
    bool loadedBySearch() const { return bySearch; }

    // 0 unless loaded with a text layer.
    int charCount() const;
    bool hasText() const;
    void clearTextSelection();
    void selectAllText();

    // Fill the lines over the rendered page in multiply composition, so the text stays
    // readable under them. p_origin is where, in view pixels, the top-left corner of p_clip
    // (a part of the page at this scale and view rotation, as render takes it) is drawn.
    void paintTextLines(QPainter *p_painter, const QPointF &p_origin, double p_scale, int p_viewRotation,
                        const QRectF &p_clip, const QList<ZoPDFTextLine> &p_lines, const QColor &p_color) const;
    void paintSearchHit(QPainter *p_painter, const QPointF &p_origin, double p_scale, int p_viewRotation,
                        const QRectF &p_clip) const;
    void paintSelection(QPainter *p_painter, const QPointF &p_origin, double p_scale, int p_viewRotation,
                        const QRectF &p_clip) const;

    // Removes the selected text from the page's content for good and draws black boxes over
    // the selected lines; the text layer is then read again from the changed page. Text in
    // objects marked as text fragments or signatures stays, and so does text the page draws
    // in a way the page objects cannot reach (through a pattern, a Type 3 glyph, an
    // annotation's appearance): p_keptText receives the characters that stay in the file
    // under the boxes. False when the page or its text cannot be read or the content cannot
    // be written; true, changing nothing, without a selection.
    bool blackenSelectedText(QString *p_keptText = nullptr);
    // Removes the selected characters' glyphs from their text objects, keeping every other
    // glyph where it was; p_skipMarked leaves marked text fragments and signatures alone.
    // The content is not written yet (FPDFPage_GenerateContent does that).
    bool deleteSelectedText(bool p_skipMarked, QString *p_keptText = nullptr);

    // Points, with the page's own rotation applied.
    double width() const { return pageWidth; }
    double height() const { return pageHeight; }
    // The page's own rotation in quarter turns, 0..3.
    int rotation() const { return pageRotation; }
    // The page's visible box in page space, normalised.
    QRectF box() const { return pageBox; }
    double diagonal() const;

    // The page (or the part of it inside p_clip, in pixels of the page at this scale and
    // rotation) on white; pixel (0, 0) is the clip's top-left corner. A null image while
    // rendering is suspended (unless p_ignoreSuspension, which printing uses), for a page
    // that is not loaded, for an empty size, or when the engine cannot take the pixels.
    // p_formHandle draws the form fields over the page. Format_RGB32, which the view draws
    // without a conversion. The engine lock is held only while the page's display lists
    // are taken; drawing runs without it, in bands over several threads for large images.
    QImage render(double p_scale, int p_rotation, const QRectF *p_clip, bool p_annotations, bool p_printing,
                  bool p_grayscale, FPDF_FORMHANDLE p_formHandle, bool p_ignoreSuspension) const;

    // Gives the page's display lists back (the next render records them again): for a page
    // drawn once, as a print run draws its pages.
    void dropDisplayLists() const;

    // Page space (points, y up) to view pixels for a page drawn at p_offset with the
    // scale and view rotation; p_flip mirrors the page vertically inside its box.
    QTransform pageToViewTransform(const QPointF &p_offset, double p_scale, int p_viewRotation, bool p_flip) const;

    // The image size render gives without a clip, before any engine work.
    static QSize renderSize(double p_width, double p_height, double p_scale, int p_rotation);

private:
    void readGeometry();

    ZoPDFDocument *ownerDocument = nullptr;
    FPDF_PAGE page = nullptr;
    mutable std::unique_ptr<ZoPDFPageText> pageText;
    bool bySearch = false;
    // The character count of a released text layer, so that counting needs no reading back.
    int releasedCharCount = -1;
    int pageIndex = -1;
    int pageStatus = StatusNotLoaded;
    double pageWidth = 0.0;
    double pageHeight = 0.0;
    QRectF pageBox;
    int pageRotation = 0;
};
