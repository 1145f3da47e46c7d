// The application-menu button at the left end of the ribbon's tab row; a click opens a
// large popup that holds the program's main menu page.
#pragma once

#include "widgets/ribbon/zoribbontabbaritem.h"

#include <QPushButton>

class ZoMenu;

class ZoRibbonMainButton : public QPushButton, public ZoRibbonTabBarItem
{
    Q_OBJECT

public:
    ZoRibbonMainButton(QWidget *p_parent, const QString &p_text);
    ~ZoRibbonMainButton() override;

    QString name() const override { return objectName(); }

    // The old page widgets are deleted later; a ZoRibbonMainMenu's close requests close
    // the popup.
    void setMenuWidget(QWidget *p_widget);
    QWidget *menuWidget() const;
    ZoMenu *popup() const { return popupMenu; }

public slots:
    void onMenuCloseRequest();
    void onMenuAboutToShow();

private:
    QWidget *menuPage = nullptr;
    ZoMenu *popupMenu = nullptr;
};
