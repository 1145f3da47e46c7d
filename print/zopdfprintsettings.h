// The options of one print run that are not the printer's own: which pages in which order,
// what of them, how each is turned, scaled and placed on the paper, and how many copies.
// A plain value type; it persists in the settings store's print/ keys.
#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPair>
#include <QString>

class ZoPDFDocument;
class ZoPDFDocumentView;
class ZoPDFPage;

class ZoPDFPrintSettings
{
public:
    // 0-based page indexes, both ends inclusive.
    using PageRange = QPair<int, int>;
    using PageRanges = QList<PageRange>;

    enum PageRangeType
    {
        PageRangeAll = 0,
        PageRangeCurrent = 1,
        PageRangeCustom = 2
    };
    // By page number, never by position in the page list: "odd" over the range 2-7 is
    // 3, 5, 7, and over a whole document the pages the dialog calls odd.
    enum PageRangeSubset
    {
        SubsetAll = 0,
        SubsetOddPages = 1,
        SubsetEvenPages = 2
    };
    enum PageOrientationMode
    {
        OrientationAutomatic = 0,
        OrientationPortrait = 1,
        OrientationLandscape = 2
    };
    enum Content
    {
        ContentPage = 1,
        ContentAnnotations = 2
    };
    enum Area
    {
        AreaEntirePaper = 0,
        AreaPrinterMargins = 1,
        AreaCustomMargins = 2
    };
    enum ScaleMode
    {
        ScaleNone = 0,
        ScaleToArea = 1,
        ScaleDownToArea = 2,
        ScaleUser = 3
    };

    // Reads the print/ keys of the application's settings store; without a store the record
    // keeps its values. A page count of 0 or more clamps the page ranges to it.
    void load(int p_pageCount = -1);
    // Writes the print/ keys; nothing without a settings store.
    void save() const;

    // The 0-based pages of one copy in printing order; empty without a view or a PDF
    // document.
    QList<int> pageList(const ZoPDFDocumentView *p_view) const;

    // The ranges as the user reads them: '1,3-5,7'.
    QString customPageRangesText() const;
    // Any text is read, never refused: characters other than digits, ',', '-' and white
    // space are skipped. A page count of 0 or more clamps the ranges to it.
    void setCustomPageRangesText(const QString &p_text, int p_pageCount = -1);
    static PageRanges parsePageRanges(const QString &p_text, int p_pageCount = -1);
    static QString pageRangesText(const PageRanges &p_ranges);
    // A decimal digit (of any script), ',', '-', space, tab, line feed or carriage return:
    // the code points that mean something in a range text.
    static bool isPageRangeCharacter(uint p_codePoint);

    // The paper orientation for a page; the document's page is loaded when needed.
    QPageLayout::Orientation bestPaperOrientation(ZoPDFDocument *p_document, int p_pageIndex) const;
    QPageLayout::Orientation bestPaperOrientation(const ZoPDFPage *p_page) const;

    int pageRangeType() const { return rangeType; }
    void setPageRangeType(int p_type) { rangeType = p_type; }
    const PageRanges &customPageRanges() const { return ranges; }
    void setCustomPageRanges(const PageRanges &p_ranges) { ranges = p_ranges; }
    int pageRangeSubset() const { return subset; }
    void setPageRangeSubset(int p_subset) { subset = p_subset; }
    bool pageOrderReversed() const { return reversed; }
    void setPageOrderReversed(bool p_reversed) { reversed = p_reversed; }
    int pageOrientationMode() const { return orientationMode; }
    void setPageOrientationMode(int p_mode) { orientationMode = p_mode; }
    // The page itself is always printed, so its flag is always set.
    int contents() const { return contentFlags; }
    void setContents(int p_contents) { contentFlags = p_contents | ContentPage; }
    bool autoCenter() const { return centre; }
    void setAutoCenter(bool p_centre) { centre = p_centre; }
    bool autoRotate() const { return rotate; }
    void setAutoRotate(bool p_rotate) { rotate = p_rotate; }
    int area() const { return printArea; }
    void setArea(int p_area) { printArea = p_area; }
    // Points, on the paper held upright.
    QMarginsF customMargins() const { return margins; }
    void setCustomMargins(const QMarginsF &p_margins) { margins = p_margins; }
    int scaleMode() const { return scale; }
    void setScaleMode(int p_mode) { scale = p_mode; }
    double userScale() const { return zoom; }
    void setUserScale(double p_scale) { zoom = p_scale; }
    int copies() const { return copyCount; }
    void setCopies(int p_copies) { copyCount = p_copies < 1 ? 1 : p_copies; }
    bool copiesInterleaved() const { return interleaved; }
    void setCopiesInterleaved(bool p_interleaved) { interleaved = p_interleaved; }

    bool operator==(const ZoPDFPrintSettings &p_other) const;
    bool operator!=(const ZoPDFPrintSettings &p_other) const { return !(*this == p_other); }

private:
    int rangeType = PageRangeAll;
    PageRanges ranges{PageRange(0, 0)};
    int subset = SubsetAll;
    bool reversed = false;
    int orientationMode = OrientationAutomatic;
    int contentFlags = ContentPage | ContentAnnotations;
    bool centre = true;
    bool rotate = true;
    int printArea = AreaPrinterMargins;
    QMarginsF margins;
    int scale = ScaleDownToArea;
    double zoom = 1.0;
    int copyCount = 1;
    bool interleaved = false;
};
