// The standard ribbon item: a tool button whose style, icon size and frame follow the
// item size. At the large size it draws its caption itself under the icon, on two lines
// where a line break fits under the icon, and takes the width the caption needs, so that
// a caption is never cut.
#pragma once

#include "widgets/ribbon/zoribbonitem.h"

#include <QStringList>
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

    // The caption's lines as the large size draws them.
    QStringList captionLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *p_event) override;

private:
    // The part of the button that holds icon and caption (without the menu arrow's part).
    QRect labelRect() const;
    // Room the menu arrow of a split button takes at the right.
    int menuArrowWidth() const;
};
