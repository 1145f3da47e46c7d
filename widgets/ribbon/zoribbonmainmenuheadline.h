// A headline in the application menu's side pane.
#pragma once

#include <QLabel>

class ZoRibbonMainMenuHeadline : public QLabel
{
    Q_OBJECT

public:
    ZoRibbonMainMenuHeadline(QWidget *p_parent, const QString &p_text);
    ~ZoRibbonMainMenuHeadline() override;
};
