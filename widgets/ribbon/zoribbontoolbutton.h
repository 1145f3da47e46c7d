// The standard ribbon item: a tool button whose style, icon size and frame follow the
// item size.
#pragma once

#include "widgets/ribbon/zoribbonitem.h"

#include <QToolButton>

class ZoRibbonToolButton : public QToolButton, public ZoRibbonItem
{
    Q_OBJECT

public:
    ZoRibbonToolButton(QWidget *p_parent, int p_allowedSizes);
    ~ZoRibbonToolButton() override;

    void sizeChanged(int p_oldSize, int p_newSize) override;
    QWidget *widget() override { return this; }

    void applySize();
};
