// The content of the application menu's popup: a column of entries on the left and, on
// the right, the content of the entry the pointer rests on (or of a default menu).
// Sub-actions ask for headlines and text labels through dynamic properties.
#pragma once

#include <QWidget>

class QAction;
class QMenu;
class ZoRibbonMainMenuButton;

class ZoRibbonMainMenu : public QWidget
{
    Q_OBJECT

public:
    explicit ZoRibbonMainMenu(QWidget *p_parent);
    ~ZoRibbonMainMenu() override;

    void addMenuAction(QAction *p_action);
    void addMenuSeparator();
    void setDefaultMenu(QMenu *p_menu) { defaultMenu = p_menu; }
    void setInitialAction(QAction *p_action);
    void showInitialPaneLater();

    QWidget *leftPaneWidget() const { return leftPane; }
    QWidget *rightPaneWidget() const { return rightPane; }
    ZoRibbonMainMenuButton *entryButton(QAction *p_action) const;

signals:
    void sCloseRequest();

public slots:
    void onButtonHoveredAWhile(ZoRibbonMainMenuButton *p_button);
    void onButtonActionTriggered();

protected slots:
    virtual void onSubmenuCustomLabelLinkActivated(QString p_linkUrl);

private:
    void insertBeforeSpacer(QWidget *p_pane, QWidget *p_widget);

    QWidget *leftPane = nullptr;
    QWidget *rightPane = nullptr;
    QMenu *defaultMenu = nullptr;
    ZoRibbonMainMenuButton *initialButton = nullptr;
};
