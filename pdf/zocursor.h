// Which mouse cursor a view should show: none, a standard Qt shape or one of the
// application's named cursors.
#pragma once

#include <QCursor>
#include <QString>

class ZoCursor
{
public:
    enum Kind
    {
        KindNone = 0,
        KindShape = 1,
        KindNamed = 2
    };

    ZoCursor() = default;
    explicit ZoCursor(Qt::CursorShape p_shape) : cursorKind(KindShape), cursorShape(p_shape) {}
    explicit ZoCursor(const QString &p_name)
        : cursorKind(KindNamed), cursorShape(static_cast<Qt::CursorShape>(0)), cursorName(p_name)
    {
    }

    int kind() const { return cursorKind; }
    Qt::CursorShape shape() const { return cursorShape; }
    QString name() const { return cursorName; }

    // A named cursor comes from the application's registry (the default cursor when the
    // name is not registered or there is no application object of ours).
    QCursor toQCursor() const;

    bool operator==(const ZoCursor &p_other) const;
    bool operator!=(const ZoCursor &p_other) const { return !(*this == p_other); }

private:
    int cursorKind = KindNone;
    Qt::CursorShape cursorShape = Qt::BlankCursor;
    QString cursorName;
};
