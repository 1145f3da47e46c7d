// What a single view shows, as one value: the state the view history keeps per entry and
// hands back when it steps.
#pragma once

#include <QPointF>

struct ZoPDFViewHistoryEntry
{
    int rotation = 0;
    int viewMode = 0;
    double zoom = 1.0;
    QPointF scrollOffset;
    int actualPage = 0;
    int fitMode = 0;
};
