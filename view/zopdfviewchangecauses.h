// What changed in a single view's state: the bits that views gather and deliver once per
// turn of the event loop, and that renderers, scroll views and tools test.
#pragma once

#include <QFlags>
#include <QMetaType>

struct ZoPDFViewChange
{
    enum Cause : unsigned
    {
        SizeChanged = 1,
        ScrollChanged = 2,
        ZoomChanged = 4,
        ViewModeChanged = 8,
        RotationChanged = 16,
        ActualPageChanged = 64,
        HistoryStepped = 1024
    };
};

Q_DECLARE_FLAGS(ZoPDFViewChangeCauses, ZoPDFViewChange::Cause)
Q_DECLARE_OPERATORS_FOR_FLAGS(ZoPDFViewChangeCauses)
Q_DECLARE_METATYPE(ZoPDFViewChangeCauses)
