// The form fields of a document as the engine lists them.
#include "forms/zopdfacroformfieldhelper.h"

#include "engine_ext/fpdf_zoform.h"
#include "pdf/zopdfenginestrings.h"
#include "pdf/zopdflibrary.h"

#include <QHash>
#include <QMutexLocker>
#include <QRectF>
#include <QVector>

#include <algorithm>

namespace ZoPDFAcroFormFieldHelper {

namespace {

// Asks the engine twice: once without a buffer to learn the count, then again to fill a vector of
// that size. Both callers hold the engine lock around this, so the count can't go stale between
// the two calls.
QVector<FPDF_ZOACROFORMFIELD> pageWidgets(FPDF_DOCUMENT p_document, int p_pageIndex)
{
    const int count = FPDFZoAcroFormField_GetPageWidgets(p_document, p_pageIndex, nullptr, 0);
    if (count <= 0)
        return {};
    QVector<FPDF_ZOACROFORMFIELD> handles(count);
    const int again = FPDFZoAcroFormField_GetPageWidgets(p_document, p_pageIndex, handles.data(), count);
    // Keeps only entries the second call can have written. With room for 5, an answer of 3 leaves
    // 3 handles, 7 still leaves 5, and -1 leaves none.
    handles.resize(std::max(0, std::min(count, again)));
    return handles;
}

} // namespace

QList<ZoPDFFormWidgetInfo> widgets(FPDF_DOCUMENT p_document, int p_pageCount)
{
    QList<ZoPDFFormWidgetInfo> result;
    if (!p_document)
        return result;
    // Held for the whole walk, so that the list describes one state of the document and not a mix
    // of states from page to page.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    for (int page = 0; page < p_pageCount; ++page) {
        for (FPDF_ZOACROFORMFIELD widget : pageWidgets(p_document, page))
            result.append(ZoPDFFormWidgetInfo{widget, page});
    }
    return result;
}

// Groups in one pass: the hash maps a full name to the field's index in the result. It stores an
// index because appending to the list may move its elements. A null document gives an empty list,
// since widgets() then returns none.
QList<ZoPDFFormFieldInfo> fieldsByFullName(FPDF_DOCUMENT p_document, int p_pageCount)
{
    QList<ZoPDFFormFieldInfo> result;
    QHash<QString, int> positions;
    // widgets() and fullName() lock the same mutex again on this thread, so this relies on a
    // recursive mutex; a plain one would deadlock here.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    for (const ZoPDFFormWidgetInfo &info : widgets(p_document, p_pageCount)) {
        const QString full = fullName(info.widget);
        if (full.isEmpty())
            continue;
        const auto known = positions.constFind(full);
        if (known != positions.constEnd()) {
            // The field's page stays that of its first widget, even when later widgets sit on
            // other pages.
            result[*known].widgets.append(info);
            continue;
        }
        ZoPDFFormFieldInfo field;
        field.fullName = full;
        // The part after the last dot: "a.b.c" gives "c". Without a dot lastIndexOf returns -1, so
        // mid starts at 0 and takes the whole name.
        field.name = full.mid(full.lastIndexOf(QLatin1Char('.')) + 1);
        field.widgets.append(info);
        field.pageIndex = info.pageIndex;
        // Must come before the append: the size at this moment is the index the new field is about
        // to get.
        positions.insert(full, result.size());
        result.append(field);
    }
    // Groups are made in page order already; the sort only states the rule.
    std::stable_sort(result.begin(), result.end(), [](const ZoPDFFormFieldInfo &p_a, const ZoPDFFormFieldInfo &p_b) {
        return p_a.pageIndex < p_b.pageIndex;
    });
    return result;
}

FPDF_ZOACROFORMFIELD widgetAt(FPDF_DOCUMENT p_document, int p_pageIndex, const QPointF &p_point)
{
    if (!p_document || p_pageIndex < 0)
        return nullptr;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    for (FPDF_ZOACROFORMFIELD widget : pageWidgets(p_document, p_pageIndex)) {
        FS_RECTF rect;
        // A widget whose rectangle can't be read is passed over, and the search goes on with the
        // next one.
        if (!FPDFZoAcroFormField_GetRect(widget, &rect))
            continue;
        // In PDF coordinates y grows upwards, so top is usually the larger number. For top 700 and
        // bottom 680 the normalized rectangle has top() 680 and bottom() 700, which the
        // comparisons below need.
        const QRectF area = QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)).normalized();
        // QRectF::contains leaves out the right and bottom edges of a rectangle without area.
        if (p_point.x() >= area.left() && p_point.x() <= area.right() && p_point.y() >= area.top() &&
            p_point.y() <= area.bottom())
            return widget;
    }
    return nullptr;
}

// The flag picks which engine call fills the buffer that readBytes supplies. Only the export value
// needs the document, yet a null document gives an empty string in both cases.
QString stateName(FPDF_DOCUMENT p_document, FPDF_ZOACROFORMFIELD p_widget, bool p_exportValue)
{
    if (!p_document || !p_widget)
        return QString();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return ZoPDFEngineStrings::fromUtf16Le(ZoPDFEngineStrings::readBytes([&](void *p_buffer, unsigned long p_length) {
        return p_exportValue ? FPDFZoAcroFormField_GetExportValue(p_document, p_widget, p_buffer, p_length)
                             : FPDFZoAcroFormField_GetOnStateName(p_widget, p_buffer, p_length);
    }));
}

QString partialName(FPDF_ZOACROFORMFIELD p_widget)
{
    if (!p_widget)
        return QString();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return ZoPDFEngineStrings::fromUtf16Le(ZoPDFEngineStrings::readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFZoAcroFormField_GetPartialName(p_widget, p_buffer, p_length);
    }));
}

QString fullName(FPDF_ZOACROFORMFIELD p_widget)
{
    if (!p_widget)
        return QString();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return ZoPDFEngineStrings::fromUtf16Le(ZoPDFEngineStrings::readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFZoAcroFormField_GetFullName(p_widget, p_buffer, p_length);
    }));
}

int fieldType(FPDF_ZOACROFORMFIELD p_widget)
{
    // Null is answered here, before the lock is taken and without calling the engine.
    if (!p_widget)
        return FPDF_FORMFIELD_UNKNOWN;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return FPDFZoAcroFormField_GetType(p_widget);
}

bool hasExportValues(FPDF_ZOACROFORMFIELD p_widget)
{
    if (!p_widget)
        return false;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return FPDFZoAcroFormField_HasExportValues(p_widget) != 0;
}

} // namespace ZoPDFAcroFormFieldHelper
