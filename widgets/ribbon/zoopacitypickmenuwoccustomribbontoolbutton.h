// An opacity button that reports a change through its own signal instead of running a
// command.
#pragma once

#include "widgets/ribbon/zoribbontoolbutton.h"

#include <QString>

class ZoOpacityPickMenu;

class ZoOpacityPickMenuWOCCustomRibbonToolButton : public ZoRibbonToolButton
{
    Q_OBJECT

public:
    ZoOpacityPickMenuWOCCustomRibbonToolButton(QWidget *p_parent, int p_allowedSizes, const QString &p_iconPath,
                                               const QString &p_text, double p_opacity);
    ~ZoOpacityPickMenuWOCCustomRibbonToolButton() override;

    ZoOpacityPickMenu *opacityMenu() const { return pickMenu; }

signals:
    void sPickedOpacityChanged(double p_opacity);

public slots:
    void onOpacityPicked(double p_opacity);

private:
    ZoOpacityPickMenu *pickMenu = nullptr;
};
