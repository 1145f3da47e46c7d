// How a failed comparison prints the document model's value types: the fields, not just
// "Compared values are not the same".
#pragma once

#include "pdf/zocursor.h"
#include "pdf/zopdfdestination.h"

#include <QByteArray>
#include <QtTest>

namespace QTest {

// Turns a destination and a cursor into text for QCOMPARE, as specialisations of Qt Test's general
// template. The result comes from qstrdup because Qt Test releases it with delete[].
template <>
inline char *toString(const ZoPDFDestination &p_destination)
{
    if (!p_destination.isValid())
        return qstrdup("ZoPDFDestination(invalid)");
    static const char *const names[] = {"left", "top", "right", "bottom", "zoom"};
    QByteArray text = "ZoPDFDestination(page " + QByteArray::number(p_destination.pageIndex()) + ", view " +
                      QByteArray::number(p_destination.viewType());
    // The index is both the enum value and the position in names, so the two orders and lengths
    // must agree.
    for (int index = 0; index < ZoPDFDestination::ParameterCount; ++index) {
        const auto parameter = static_cast<ZoPDFDestination::Parameter>(index);
        // Unset parameters are left out: with only top set to 700 on page 2, the text ends in ",
        // top 700)".
        if (p_destination.has(parameter))
            text += QByteArray(", ") + names[index] + ' ' + QByteArray::number(p_destination.value(parameter));
    }
    return qstrdup(text + ')');
}

template <>
inline char *toString(const ZoCursor &p_cursor)
{
    switch (p_cursor.kind()) {
    case ZoCursor::KindShape:
        return qstrdup("ZoCursor(shape " + QByteArray::number(int(p_cursor.shape())) + ')');
    case ZoCursor::KindNamed:
        return qstrdup("ZoCursor(named \"" + p_cursor.name().toUtf8() + "\")");
    default:
        return qstrdup("ZoCursor(none)");
    }
}

} // namespace QTest
