// A colour button that reports the pick through its own signal instead of running a
// command; its icon shows the picked colour like the ribbon's colour buttons.
#pragma once

#include "widgets/ribbon/zocoloricontint.h"
#include "widgets/ribbon/zocolorpickmenu.h"
#include "widgets/ribbon/zoribbontoolbutton.h"

#include <QColor>
#include <QString>

class ZoColorPickMenuWOCCustomRibbonToolButton : public ZoRibbonToolButton
{
    Q_OBJECT

public:
    // The menu starts at p_color with "Automatic" and "None" shown as p_possibleTypes
    // allows (ZoPDFColorType bits).
    ZoColorPickMenuWOCCustomRibbonToolButton(QWidget *p_parent, int p_allowedSizes, const QString &p_iconPath,
                                             const QString &p_noneIconPath, const QString &p_text, int p_iconMode,
                                             const QColor &p_referenceColor, int p_tolerance, int p_alphaMode,
                                             const QColor &p_color, int p_possibleTypes);
    ~ZoColorPickMenuWOCCustomRibbonToolButton() override;

    ZoColorPickMenu *colorMenu() const { return pickMenu; }
    const ZoColorIconTint &tint() const { return iconTint; }

    void updateColorIcon();

signals:
    // p_type is a ZoPDFColorType value.
    void sPickedColorChanged(int p_type, QColor p_color);

public slots:
    void onColorPicked(ZoColorPickMenuPickType p_pickType, QColor p_color);

private:
    void refreshIcon();

    ZoColorPickMenu *pickMenu = nullptr;
    ZoColorIconTint iconTint;
};
