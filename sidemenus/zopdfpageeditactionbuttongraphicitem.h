// The page edit actions a thumbnail can ask for. The panel offers no page editing, so no
// button of this kind is ever placed; the class only scopes the actions.
#pragma once

#include <QMetaType>

class ZoPDFPageEditActionButtonGraphicItem
{
public:
    enum EditActionType
    {
        Delete = 0,
        MoveUp = 1,
        MoveDown = 2,
        RotateLeft = 3,
        RotateRight = 4,
        Insert = 5
    };
};

Q_DECLARE_METATYPE(ZoPDFPageEditActionButtonGraphicItem::EditActionType)
