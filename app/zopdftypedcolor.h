// A comment colour as the formatting hands it around: how it is given (a ZoPDFColorType:
// none, the comment kind's default, or an explicit colour) and the colour itself. Kept this
// low because the view's formatting interface, the comment tools and the comments' own
// objects all exchange it.
#pragma once

#include "app/commands/zocommanddatakeys.h"

#include <QColor>

class ZoPDFTypedColor
{
public:
    ZoPDFTypedColor() = default;
    ZoPDFTypedColor(int p_type, const QColor &p_color) : type(p_type), color(p_color) {}

    bool operator==(const ZoPDFTypedColor &p_other) const { return type == p_other.type && color == p_other.color; }
    bool operator!=(const ZoPDFTypedColor &p_other) const { return !(*this == p_other); }

    // A ZoPDFColorType value.
    int type = ZoPDFColorTypeNone;
    QColor color = QColor(Qt::transparent);
};
