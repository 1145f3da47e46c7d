// The measure results' texts.
#include "interaction/tools/zopdfmeasureresults.h"

namespace {

QString lengthText(double p_value, ZoDistanceUnit p_unit, const QString &p_suffix = QString())
{
    if (p_value < 0.0)
        return QString();
    return QStringLiteral("%1 %2%3").arg(ZoPDFMeasureResults::numberText(p_value, 4), distanceUnitName(p_unit),
                                         p_suffix);
}

QString angleText(double p_value)
{
    return p_value < 0.0 ? QString() : QStringLiteral("%1 °").arg(ZoPDFMeasureResults::numberText(p_value, 3));
}

} // namespace

QString ZoPDFMeasureResults::numberText(double p_value, int p_decimals)
{
    QString text = QString::number(p_value, 'f', p_decimals);
    const int point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        bool allZero = true;
        for (int i = point + 1; i < text.size(); ++i)
            allZero = allZero && text.at(i) == QLatin1Char('0');
        if (allZero)
            text.truncate(point);
        else
            text[point] = QLatin1Char(',');
    }
    return text;
}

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
