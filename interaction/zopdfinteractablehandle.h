// One grip drawn over an interactable that the user drags: where it is on the page, how it
// looks, where the mouse hits it and whether a drag keeps it on the page.
#pragma once

#include "pdf/zocursor.h"

#include <QPointF>

class ZoPDFInteractableHandle
{
public:
    enum Shape
    {
        SquareShape = 0,
        CircleShape = 1
    };

    // Bits of links: the line to the neighbouring handle is drawn only when both ends ask.
    enum Link
    {
        LinkToPrevious = 1,
        LinkToNext = 2
    };

    // Page space.
    QPointF pos;
    // View pixels; written each time the handle is painted or hit-tested.
    QPointF viewPos;
    ZoCursor cursor;
    // The handle's own number; -1 when not set.
    int index = -1;
    int shape = SquareShape;
    int links = 0;
    // Side or diameter, view pixels.
    double size = 8.0;
    // Side of the square around viewPos in which the mouse hits the handle, view pixels.
    double hitSize = 10.0;
    bool visible = true;
    bool hittable = true;
    // A drag keeps the handle on the page.
    bool clamp = false;
};
