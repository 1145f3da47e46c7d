// The keys of a command's custom data, through which commands and the ribbon items and
// command actions that show them exchange values. The value types are fixed: a reader
// takes a value only when it has the type named here.
#pragma once

#include <QLatin1String>

namespace ZoCommandDataKeys {

// QColor.
constexpr QLatin1String Color("color");
// int: 1 none, 2 automatic, 4 a colour given by the user.
constexpr QLatin1String ColorType("color_type");
// int: the colour types the user may choose, OR-ed.
constexpr QLatin1String ColorPossibleTypes("color_possible_types");
// double, 0 .. 1.
constexpr QLatin1String Opacity("opacity");
// double, points.
constexpr QLatin1String StrokeWidth("stroke_width");
// QString, the dash-pattern text ("|5|3"); empty for a solid line.
constexpr QLatin1String Pattern("pattern");
// int 0 .. 9, a line-ending code.
constexpr QLatin1String Style("style");
// int 0 .. 15, a note icon.
constexpr QLatin1String Icon("icon");
// QString, a font family.
constexpr QLatin1String Font("font");
// double, a font size in points.
constexpr QLatin1String Size("size");
// int, a 0-based page index.
constexpr QLatin1String PageNr("page_nr");
// int.
constexpr QLatin1String PageCount("page_count");
// double, the zoom factor.
constexpr QLatin1String Scale("scale");

} // namespace ZoCommandDataKeys

// The values of ColorType, and the bits of ColorPossibleTypes: how a comment colour is
// given. The widget kit, which cannot see the tools' formatting, exchanges them as ints.
enum ZoPDFColorType : int
{
    ZoPDFColorTypeNone = 1,
    // The default colour of the comment's kind.
    ZoPDFColorTypeAutomatic = 2,
    ZoPDFColorTypeGiven = 4
};
