// The area beside a side menu's button column. It asks its layout for the width the
// resize handle last gave it, or the open tab's minimum when that is wider; the menu never
// resizes it directly.
#pragma once

#include <QWidget>

class ZoSideMenuTabPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ZoSideMenuTabPanel(QWidget *p_parent);
    ~ZoSideMenuTabPanel() override;

    int preferredWidth() const { return widthWanted; }
    void setPreferredWidth(int p_width);

    QSize sizeHint() const override;
    // Only the height is a minimum: in a narrow window the panel gives way, so that the
    // pages between the two menus keep their room.
    QSize minimumSizeHint() const override;

private:
    int widthWanted;
};
