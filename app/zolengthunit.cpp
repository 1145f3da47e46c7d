// Length units, their conversion and the parser of typed lengths.
#include "app/zolengthunit.h"

#include <cmath>

namespace {

// One source unit (row) in target units (column), from 1 in = 25.4 mm = 72 pt = 6 pica.
// Stored rather than computed so that 72 pt is exactly 1 in and a round trip through
// two units gives back the typed value wherever doubles allow.
const double lengthFactors[ZoLengthUnitCount][ZoLengthUnitCount] = {
    {1.0, 100.0, 1000.0, 39.37007874015748, 2834.645669291339, 236.2204724409449},
    {0.01, 1.0, 10.0, 0.39370078740157477, 28.346456692913385, 2.3622047244094486},
    {0.001, 0.1, 1.0, 0.03937007874015748, 2.834645669291339, 0.2362204724409449},
    {0.0254, 2.54, 25.4, 1.0, 72.0, 6.0},
    {0.00035277777777777776, 0.035277777777777776, 0.35277777777777775, 0.013888888888888888, 1.0,
     0.08333333333333333},
    {0.004233333333333333, 0.42333333333333334, 4.233333333333333, 0.16666666666666666, 12.0, 1.0},
};

const ZoDistanceUnit distanceOfLength[ZoLengthUnitCount] = {ZoDistanceUnitMetre, ZoDistanceUnitCentimetre,
                                                            ZoDistanceUnitMillimetre, ZoDistanceUnitInch,
                                                            ZoDistanceUnitPoint, ZoDistanceUnitPica};

bool isLengthUnit(ZoLengthUnit p_unit)
{
    return p_unit >= 0 && p_unit < ZoLengthUnitCount;
}

} // namespace

const QStringList &lengthUnitNames()
{
    static const QStringList names = {QStringLiteral("m"),  QStringLiteral("cm"), QStringLiteral("mm"),
                                      QStringLiteral("in"), QStringLiteral("pt"), QStringLiteral("pica")};
    return names;
}

const QStringList &distanceUnitNames()
{
    static const QStringList names = {QStringLiteral("km"), QStringLiteral("m"),  QStringLiteral("cm"),
                                      QStringLiteral("mm"), QStringLiteral("mi"), QStringLiteral("yd"),
                                      QStringLiteral("ft"), QStringLiteral("in"), QStringLiteral("pt"),
                                      QStringLiteral("pica")};
    return names;
}

double convertLength(double p_value, ZoLengthUnit p_from, ZoLengthUnit p_to)
{
    if (!isLengthUnit(p_from) || !isLengthUnit(p_to))
        return p_value;
    return p_value * lengthFactors[p_from][p_to];
}

QString lengthUnitName(ZoLengthUnit p_unit)
{
    return isLengthUnit(p_unit) ? lengthUnitNames().at(p_unit) : QString();
}

QString distanceUnitName(ZoDistanceUnit p_unit)
{
    return p_unit >= 0 && p_unit < ZoDistanceUnitCount ? distanceUnitNames().at(p_unit) : QString();
}

ZoDistanceUnit lengthUnitToDistanceUnit(ZoLengthUnit p_unit)
{
    return isLengthUnit(p_unit) ? distanceOfLength[p_unit] : -1;
}

ZoParsedLength parseLength(const QString &p_text)
{
    const QString text = p_text.trimmed();
    ZoLengthUnit unit = ZoLengthUnitNone;
    for (ZoLengthUnit candidate = 0; candidate < ZoLengthUnitCount; ++candidate) {
        const QString &name = lengthUnitNames().at(candidate);
        if (text.endsWith(name, Qt::CaseInsensitive)
            && (unit == ZoLengthUnitNone || name.size() > lengthUnitNames().at(unit).size()))
            unit = candidate;
    }
    if (unit == ZoLengthUnitNone)
        return {};

    QString number = text.left(text.size() - lengthUnitNames().at(unit).size()).trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    // "inf mm" and "nan mm" convert, but no page or margin can have such a size.
    if (!ok || !std::isfinite(value))
        return {};
    return {value, unit};
}
