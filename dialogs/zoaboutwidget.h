// The content of the about window: the program's name and version.
#pragma once

#include <QWidget>

class ZoAboutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoAboutWidget(QWidget *p_parent);
    ~ZoAboutWidget() override;
};
