// A comment colour as the formatting keeps it: how it is given (a ZoPDFColorType: none, the
// comment kind's default, or chosen) and the colour itself.
#pragma once

#include "app/commands/zocommanddatakeys.h"

#include <QColor>

struct ZoPDFTypedColor
{
    int type = ZoPDFColorTypeGiven;
    QColor color = Qt::black;

    bool operator==(const ZoPDFTypedColor &p_other) const
    {
        return type == p_other.type && color == p_other.color;
    }
    bool operator!=(const ZoPDFTypedColor &p_other) const { return !(*this == p_other); }
};
