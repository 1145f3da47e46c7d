// A form field as the widgets that share its full name, in the order they were met.
#pragma once

#include "forms/zopdfformwidgetinfo.h"

#include <QList>
#include <QString>

struct ZoPDFFormFieldInfo
{
    // The names of the field and its ancestors joined by ".".
    QString fullName;
    // The part of the full name after its last ".", the whole full name when it has none.
    QString name;
    QList<ZoPDFFormWidgetInfo> widgets;
    // The page of the first widget.
    qint64 pageIndex = -1;
};
