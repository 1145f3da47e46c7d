// Length units the user sees and types (PDF geometry itself is always in points), their
// fixed conversion, the parser of typed lengths such as "2,5 mm", and the names of the
// distance units of the measuring tool's drawing scale.
#pragma once

#include <QString>
#include <QStringList>

// An index into lengthUnitNames(); the setting "measure/unit" holds one.
using ZoLengthUnit = int;
enum : ZoLengthUnit
{
    ZoLengthUnitNone = -1,
    ZoLengthUnitMetre = 0,
    ZoLengthUnitCentimetre = 1,
    ZoLengthUnitMillimetre = 2,
    ZoLengthUnitInch = 3,
    ZoLengthUnitPoint = 4,
    ZoLengthUnitPica = 5,
    ZoLengthUnitCount = 6
};

// An index into distanceUnitNames(). Names only: the measuring tool scales them itself.
using ZoDistanceUnit = int;
enum : ZoDistanceUnit
{
    ZoDistanceUnitKilometre = 0,
    ZoDistanceUnitMetre = 1,
    ZoDistanceUnitCentimetre = 2,
    ZoDistanceUnitMillimetre = 3,
    ZoDistanceUnitMile = 4,
    ZoDistanceUnitYard = 5,
    ZoDistanceUnitFoot = 6,
    ZoDistanceUnitInch = 7,
    ZoDistanceUnitPoint = 8,
    ZoDistanceUnitPica = 9,
    ZoDistanceUnitCount = 10
};

struct ZoParsedLength
{
    double value = 0.0;
    ZoLengthUnit unit = ZoLengthUnitNone;
};

// The value times the fixed factor of the pair; both units 0..5. An out-of-range unit is
// a caller's error: the value comes back unconverted rather than read past the table.
double convertLength(double p_value, ZoLengthUnit p_from, ZoLengthUnit p_to);

// "number [blanks] unit", the unit name in any case (the longest matching name wins, so
// "10 mm" is millimetres), ',' read as the decimal point. Unit -1 and value 0 when there
// is no unit name or the rest is not a finite number; the value is not converted.
ZoParsedLength parseLength(const QString &p_text);

// "m", "cm", "mm", "in", "pt", "pica"; empty for an out-of-range unit.
QString lengthUnitName(ZoLengthUnit p_unit);
const QStringList &lengthUnitNames();

// "km", "m", "cm", "mm", "mi", "yd", "ft", "in", "pt", "pica"; empty out of range.
QString distanceUnitName(ZoDistanceUnit p_unit);
const QStringList &distanceUnitNames();

// The distance unit of the same name; -1 for an out-of-range unit.
ZoDistanceUnit lengthUnitToDistanceUnit(ZoLengthUnit p_unit);
