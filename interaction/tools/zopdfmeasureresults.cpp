// The measure results' texts.
#include "interaction/tools/zopdfmeasureresults.h"

#include "app/zotextutils.h"

namespace {

// Formats stored measurements for display, with a negative value giving an empty text while zero
// is still printed. Lengths and the area share one helper that appends the unit and an optional
// suffix, so 12.5 becomes "12,5000" and the unit's name; angles have their own.
QString lengthText(double p_value, ZoDistanceUnit p_unit, const QString &p_suffix = QString())
{
    if (p_value < 0.0)
        return QString();
    return QStringLiteral("%1 %2%3").arg(commaNumberText(p_value, 4), distanceUnitName(p_unit), p_suffix);
}

QString angleText(double p_value)
{
    return p_value < 0.0 ? QString() : QStringLiteral("%1 °").arg(commaNumberText(p_value, 3));
}

} // namespace

QString ZoPDFMeasureResults::distanceText() const
{
    return lengthText(distance, distanceUnit);
}

QString ZoPDFMeasureResults::widthText() const
{
    return lengthText(width, widthUnit);
}

QString ZoPDFMeasureResults::heightText() const
{
    return lengthText(height, heightUnit);
}

QString ZoPDFMeasureResults::areaText() const
{
    return lengthText(area, areaUnit, QStringLiteral("²"));
}

QString ZoPDFMeasureResults::angle1Text() const
{
    return angleText(angle1);
}

QString ZoPDFMeasureResults::angle2Text() const
{
    return angleText(angle2);
}

// Values are compared exactly. Two results that were not measured both hold -1.0 and are equal, so
// the measure tool, which compares before it signals, does not announce an empty result twice.
bool ZoPDFMeasureResults::operator==(const ZoPDFMeasureResults &p_other) const
{
    return distance == p_other.distance && distanceUnit == p_other.distanceUnit && width == p_other.width
           && widthUnit == p_other.widthUnit && height == p_other.height && heightUnit == p_other.heightUnit
           && area == p_other.area && areaUnit == p_other.areaUnit && angle1 == p_other.angle1
           && angle2 == p_other.angle2;
}
