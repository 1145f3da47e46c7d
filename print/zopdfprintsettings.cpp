// The print options record, its stored form and the page-range text.
#include "print/zopdfprintsettings.h"

#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfpage.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <QSharedPointer>
#include <QStringList>

#include <algorithm>
#include <climits>

namespace {

// load() and save() share these keys. A new option needs its key here, a line in both methods and
// a term in operator==. Renaming a key leaves the value stored under the old name unread.
const QString keyPageRangeType = QStringLiteral("print/page_range_type");
const QString keyCustomPageRanges = QStringLiteral("print/custom_page_ranges");
const QString keyPageRangeSubset = QStringLiteral("print/page_range_subset");
const QString keyPageOrderReversed = QStringLiteral("print/page_order_reversed");
const QString keyPageOrientationMode = QStringLiteral("print/page_orientation_mode");
const QString keyContents = QStringLiteral("print/contents");
const QString keyAutoCenter = QStringLiteral("print/auto_center");
const QString keyAutoRotate = QStringLiteral("print/auto_rotate");
const QString keyArea = QStringLiteral("print/area");
// "marging" is how the stored files spell it.
const QString keyMarginLeft = QStringLiteral("print/marging_left");
const QString keyMarginRight = QStringLiteral("print/marging_right");
const QString keyMarginTop = QStringLiteral("print/marging_top");
const QString keyMarginBottom = QStringLiteral("print/marging_bottom");
const QString keyScaleMode = QStringLiteral("print/scale_mode");
const QString keyUserScale = QStringLiteral("print/user_scale");
const QString keyCopies = QStringLiteral("print/count_copies");
const QString keyCopiesInterleaved = QStringLiteral("print/copies_interleaved");

// Null while no application object exists, which load() and save() take as nothing to read or
// write.
ZoSettings *settingsStore()
{
    ZoApplication *app = ZoApplication::instance();
    return app ? app->settings() : nullptr;
}

// Shared by the parser, where these end a number, and by isPageRangeCharacter(). Other Unicode
// spaces are not included: the parser skips a no-break space like a letter, so the digits on its
// two sides join into one number.
bool isRangeSpace(uint p_codePoint)
{
    return p_codePoint == ' ' || p_codePoint == '\t' || p_codePoint == '\n' || p_codePoint == '\r';
}

} // namespace

void ZoPDFPrintSettings::load(int p_pageCount)
{
    const ZoSettings *store = settingsStore();
    if (!store)
        return;
    // A key the store lacks leaves its field as it is; the store's own table seeds them all.
    const auto read = [store](const QString &p_key, auto p_apply) {
        const QVariant value = store->value(p_key);
        if (value.isValid())
            p_apply(value);
    };
    read(keyPageRangeType, [this](const QVariant &p_value) { rangeType = p_value.toInt(); });
    // The ranges are stored as text and go through the parser. They are the one option that
    // depends on p_pageCount: with 5 pages a stored '2-9' becomes 2-5.
    read(keyCustomPageRanges,
         [this, p_pageCount](const QVariant &p_value) { setCustomPageRangesText(p_value.toString(), p_pageCount); });
    read(keyPageRangeSubset, [this](const QVariant &p_value) { subset = p_value.toInt(); });
    read(keyPageOrderReversed, [this](const QVariant &p_value) { reversed = p_value.toBool(); });
    read(keyPageOrientationMode, [this](const QVariant &p_value) { orientationMode = p_value.toInt(); });
    read(keyContents, [this](const QVariant &p_value) { contentFlags = p_value.toInt(); });
    read(keyAutoCenter, [this](const QVariant &p_value) { centre = p_value.toBool(); });
    read(keyAutoRotate, [this](const QVariant &p_value) { rotate = p_value.toBool(); });
    read(keyArea, [this](const QVariant &p_value) { printArea = p_value.toInt(); });
    read(keyMarginLeft, [this](const QVariant &p_value) { margins.setLeft(p_value.toDouble()); });
    read(keyMarginRight, [this](const QVariant &p_value) { margins.setRight(p_value.toDouble()); });
    read(keyMarginTop, [this](const QVariant &p_value) { margins.setTop(p_value.toDouble()); });
    read(keyMarginBottom, [this](const QVariant &p_value) { margins.setBottom(p_value.toDouble()); });
    read(keyScaleMode, [this](const QVariant &p_value) { scale = p_value.toInt(); });
    read(keyUserScale, [this](const QVariant &p_value) { zoom = p_value.toDouble(); });
    read(keyCopies, [this](const QVariant &p_value) { copyCount = p_value.toInt(); });
    read(keyCopiesInterleaved, [this](const QVariant &p_value) { interleaved = p_value.toBool(); });
}

void ZoPDFPrintSettings::save() const
{
    ZoSettings *store = settingsStore();
    if (!store)
        return;
    store->setValue(keyPageRangeType, rangeType);
    store->setValue(keyCustomPageRanges, customPageRangesText());
    store->setValue(keyPageRangeSubset, subset);
    store->setValue(keyPageOrderReversed, reversed);
    store->setValue(keyPageOrientationMode, orientationMode);
    store->setValue(keyContents, contentFlags);
    store->setValue(keyAutoCenter, centre);
    store->setValue(keyAutoRotate, rotate);
    store->setValue(keyArea, printArea);
    store->setValue(keyMarginLeft, margins.left());
    store->setValue(keyMarginRight, margins.right());
    store->setValue(keyMarginTop, margins.top());
    store->setValue(keyMarginBottom, margins.bottom());
    store->setValue(keyScaleMode, scale);
    store->setValue(keyUserScale, zoom);
    store->setValue(keyCopies, copyCount);
    store->setValue(keyCopiesInterleaved, interleaved);
}

// Collects the pages by range type, then filters by odd or even, then reverses. Custom ranges are
// walked in the order given and overlaps are kept, so '3,1-3' yields pages 3, 1, 2, 3.
QList<int> ZoPDFPrintSettings::pageList(const ZoPDFDocumentView *p_view) const
{
    QList<int> pages;
    ZoPDFDocument *document = p_view ? p_view->pdfDocument() : nullptr;
    if (!document)
        return pages;
    const int count = document->pageCount();
    switch (rangeType) {
    case PageRangeAll:
        pages.reserve(count);
        for (int page = 0; page < count; ++page)
            pages.append(page);
        break;
    case PageRangeCurrent:
        // Without an active single view, or with its page number outside the document, the list
        // stays empty.
        if (const ZoPDFDocumentSingleView *single = p_view->activeSingleView()) {
            const int page = single->actualPageNr();
            if (page >= 0 && page < count)
                pages.append(page);
        }
        break;
    case PageRangeCustom:
        // Only the part of a range inside the document is walked: an unclamped range may
        // reach two thousand million.
        for (const PageRange &range : ranges) {
            const int last = std::min(range.second, count - 1);
            // A range wholly past the end adds nothing: with 10 pages, the indexes 14 to 19 give
            // last = 9, which is below the start.
            for (int page = std::max(range.first, 0); page <= last; ++page)
                pages.append(page);
        }
        break;
    // A type outside the enum selects no pages.
    default:
        break;
    }

    if (subset == SubsetOddPages || subset == SubsetEvenPages) {
        // Page number = index + 1: odd page numbers have even indexes.
        const int keptRemainder = subset == SubsetOddPages ? 0 : 1;
        // Pages 2-7 are the indexes 1 to 6. SubsetOddPages keeps remainder 0, so 2, 4 and 6 stay,
        // which are pages 3, 5 and 7. remove_if() keeps the order of what remains.
        pages.erase(std::remove_if(pages.begin(), pages.end(),
                                   [keptRemainder](int p_page) { return p_page % 2 != keptRemainder; }),
                    pages.end());
    }
    // Comes last, so that it turns the filtered list as a whole: '1-3,7' comes out as 7, 3, 2, 1.
    if (reversed)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

QString ZoPDFPrintSettings::customPageRangesText() const
{
    return pageRangesText(ranges);
}

void ZoPDFPrintSettings::setCustomPageRangesText(const QString &p_text, int p_pageCount)
{
    ranges = parsePageRanges(p_text, p_pageCount);
}

// Turns the 0-based ends into page numbers and writes a range of one page without a dash. The
// pairs (0,0) and (2,4) give '1,3-5', which parsePageRanges() reads back to the same pairs.
QString ZoPDFPrintSettings::pageRangesText(const PageRanges &p_ranges)
{
    QStringList parts;
    parts.reserve(p_ranges.size());
    for (const PageRange &range : p_ranges) {
        // 64 bits: a range set from outside may hold INT_MAX.
        const qint64 first = qint64(range.first) + 1;
        const qint64 last = qint64(range.second) + 1;
        parts.append(first == last ? QString::number(first)
                                   : QStringLiteral("%1-%2").arg(first).arg(last));
    }
    return parts.join(QLatin1Char(','));
}

// Digits build up value, endNumber() hands it to takeNumber(), which fills first and last, and a
// comma or the end of the text appends the range. Ranges keep their order and are neither sorted
// nor merged. Empty places, as in '1,,2', add nothing.
ZoPDFPrintSettings::PageRanges ZoPDFPrintSettings::parsePageRanges(const QString &p_text, int p_pageCount)
{
    PageRanges result;
    // open: a first number was taken. dashSeen: a dash followed it. endSet: the second number was
    // taken, so further ones up to the comma are dropped. '3-5-7' is read as 3-5 and '3 5' as 3.
    bool open = false;
    bool dashSeen = false;
    bool endSet = false;
    int first = 0;
    int last = 0;
    const bool clamp = p_pageCount >= 0;
    const auto takeNumber = [&](int p_value) {
        if (!open) {
            // Page numbers start at 1, indexes at 0; a typed 0 becomes the first page too.
            first = std::max(p_value - 1, 0);
            if (clamp)
                first = std::min(first, p_pageCount - 1);
            last = first;
            open = true;
            dashSeen = false;
            endSet = false;
        } else if (dashSeen && !endSet) {
            // An end before the start gives a single page: '5-3' becomes page 5. Clamped to 10
            // pages, '8-20' becomes 8-10.
            last = std::max(first, p_value - 1);
            if (clamp)
                last = std::min(last, p_pageCount - 1);
            endSet = true;
        }
    };

    // A number stays open across skipped characters ('1x2' is 12) and ends at a comma, a
    // dash or white space. Too long for an int, it saturates, so that it clamps to the last
    // page like any other number past the end instead of reading as page 1.
    bool inNumber = false;
    int value = 0;
    const auto endNumber = [&]() {
        if (inNumber)
            takeNumber(value);
        inNumber = false;
    };
    // By code point: digits of some scripts lie beyond the 16-bit range.
    for (const uint c : p_text.toUcs4()) {
        if (QChar::isDigit(c)) {
            const int digit = QChar::digitValue(c);
            if (!inNumber) {
                inNumber = true;
                value = 0;
            }
            // The test runs before the multiplication because signed overflow is undefined.
            // 214748364 followed by 7 still fits INT_MAX; followed by 8 it saturates, and further
            // digits leave it there.
            value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
        } else if (c == ',') {
            endNumber();
            if (open) {
                result.append(PageRange(first, last));
                open = false;
            }
        } else if (c == '-') {
            // The number before the dash has to be handed over first, since only then is a range
            // open. A dash with nothing before it is ignored, so '-5' is page 5; '5-' is page 5 as
            // well.
            endNumber();
            if (open)
                dashSeen = true;
        } else if (isRangeSpace(c)) {
            endNumber();
        }
    }
    endNumber();
    if (open)
        result.append(PageRange(first, last));
    return result;
}

bool ZoPDFPrintSettings::isPageRangeCharacter(uint p_codePoint)
{
    return QChar::isDigit(p_codePoint) || p_codePoint == ',' || p_codePoint == '-' || isRangeSpace(p_codePoint);
}

// The page is loaded only in automatic mode, where its size decides. The strong reference keeps it
// alive while the other overload reads it.
QPageLayout::Orientation ZoPDFPrintSettings::bestPaperOrientation(ZoPDFDocument *p_document,
                                                                  int p_pageIndex) const
{
    if (orientationMode != OrientationAutomatic || !p_document)
        return bestPaperOrientation(nullptr);
    const QSharedPointer<ZoPDFPage> page = p_document->getPage(p_pageIndex, true).toStrongRef();
    return bestPaperOrientation(page.data());
}

// The fixed modes never look at p_page. In automatic mode a page wider than high asks for
// landscape; a square page or a null one gives portrait.
QPageLayout::Orientation ZoPDFPrintSettings::bestPaperOrientation(const ZoPDFPage *p_page) const
{
    if (orientationMode == OrientationPortrait)
        return QPageLayout::Portrait;
    if (orientationMode != OrientationAutomatic)
        return QPageLayout::Landscape;
    return p_page && p_page->width() > p_page->height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Compares the options, not the pages they select: '1,2' and '1-2' differ here although they print
// the same pages.
bool ZoPDFPrintSettings::operator==(const ZoPDFPrintSettings &p_other) const
{
    return rangeType == p_other.rangeType && ranges == p_other.ranges && subset == p_other.subset
           && reversed == p_other.reversed && orientationMode == p_other.orientationMode
           && contentFlags == p_other.contentFlags && centre == p_other.centre && rotate == p_other.rotate
           && printArea == p_other.printArea && margins == p_other.margins && scale == p_other.scale
           && zoom == p_other.zoom && copyCount == p_other.copyCount && interleaved == p_other.interleaved;
}
