// Cursor values.
#include "pdf/zocursor.h"

#include "app/zoapplication.h"

// Resolves a cursor value to a QCursor and compares two values by kind first, then by the one
// field that kind uses, so two values of KindNone are equal.
QCursor ZoCursor::toQCursor() const
{
    if (cursorKind == KindNamed) {
        ZoApplication *application = ZoApplication::instance();
        return application ? application->cursor(cursorName) : QCursor();
    }
    return QCursor(cursorShape);
}

bool ZoCursor::operator==(const ZoCursor &p_other) const
{
    if (cursorKind != p_other.cursorKind)
        return false;
    if (cursorKind == KindShape)
        return cursorShape == p_other.cursorShape;
    if (cursorKind == KindNamed)
        return cursorName == p_other.cursorName;
    return true;
}
