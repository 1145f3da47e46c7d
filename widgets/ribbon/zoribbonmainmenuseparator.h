// A horizontal line between application-menu entries; the variant picks its sheet.
#pragma once

#include <QLabel>

class ZoRibbonMainMenuSeparator : public QLabel
{
    Q_OBJECT

public:
    ZoRibbonMainMenuSeparator(QWidget *p_parent, const QString &p_variant);
    ~ZoRibbonMainMenuSeparator() override;
};
