// Gives the progress reporter of the application core its window: the program's window
// with the custom title bar, without buttons and not resizable.
#pragma once

#include "app/zoprogresswindowfactoryinterface.h"

class ZoProgressWindowFactory : public ZoProgressWindowFactoryInterface
{
public:
    ZoProgressWindowFactory() = default;
    ~ZoProgressWindowFactory() override;

    QWidget *createProgressWindow(QWidget *p_parent, QWidget *p_content, const QString &p_title) override;
};
