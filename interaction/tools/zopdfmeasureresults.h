// What the measure tool measured last: lengths with their distance units, the area in the
// width's unit, and two angles in degrees. A negative value was not measured.
#pragma once

#include "app/zolengthunit.h"

#include <QMetaType>
#include <QString>

class ZoPDFMeasureResults
{
public:
    double distance = -1.0;
    ZoDistanceUnit distanceUnit = ZoDistanceUnitCentimetre;
    double width = -1.0;
    ZoDistanceUnit widthUnit = ZoDistanceUnitCentimetre;
    double height = -1.0;
    ZoDistanceUnit heightUnit = ZoDistanceUnitCentimetre;
    double area = -1.0;
    ZoDistanceUnit areaUnit = ZoDistanceUnitCentimetre;
    double angle1 = -1.0;
    double angle2 = -1.0;

    // "%1 %2": the number with 4 decimals (none when all are zero), a comma for the point,
    // and the unit's name; empty when not measured.
    QString distanceText() const;
    QString widthText() const;
    QString heightText() const;
    // As the lengths, with "²" after the unit.
    QString areaText() const;
    // "%1 °" with 3 decimals.
    QString angle1Text() const;
    QString angle2Text() const;

    bool operator==(const ZoPDFMeasureResults &p_other) const;
    bool operator!=(const ZoPDFMeasureResults &p_other) const { return !(*this == p_other); }
};

Q_DECLARE_METATYPE(ZoPDFMeasureResults)
