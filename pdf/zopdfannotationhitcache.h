// What the hit test needs of each annotation of a page, read once and kept until the document
// changes: hover asks on every mouse move, and reading thousands of annotation dictionaries
// afresh each time costs more than a frame.
#pragma once

#include "engine_ext/fpdf_zoannot.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QVector>

class ZoPDFAnnotationHitCache
{
public:
    // One annotation's hit geometry, as read from its dictionary.
    struct Shape
    {
        FPDF_ZOANNOTATION annotation = nullptr;
        int subtype = 0;
        QRectF rect;
        double width = 0;
        bool stroked = false;
        bool filled = false;
        // A line's two ends (none when unreadable), a polygon's or polyline's vertices.
        QVector<QPointF> points;
        QVector<QVector<QPointF>> strokes;
        // How many quadrilaterals the dictionary claims, and those that could be read.
        int quadCount = 0;
        QVector<FS_QUADPOINTSF> quads;
    };

    // False for what the hit test never picks (replies, group members, state notes, pop-ups,
    // no rectangle, subtypes without a hit rule); p_shape is then left incomplete.
    static bool read(FPDF_ZOANNOTATION p_annotation, Shape &p_shape);
    static bool hits(const Shape &p_shape, const QPointF &p_point, float p_tolerance);

    // The topmost annotation of the page whose shape is hit. The caller holds the engine lock.
    FPDF_ZOANNOTATION annotationAt(FPDF_DOCUMENT p_document, int p_page, const QPointF &p_point, double p_tolerance);
    void clear();

private:
    const QVector<Shape> &shapes(FPDF_DOCUMENT p_document, int p_page);

    // Pages kept at once: hover moves over a few pages; more would only hold memory.
    static constexpr int MaximumPages = 16;

    FPDF_DOCUMENT m_document = nullptr;
    unsigned long long m_stamp = 0;
    QHash<int, QVector<Shape>> m_pages;
};
