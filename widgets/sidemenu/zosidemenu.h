// A folded, tabbed menu at the edge of a document view: a column of tab buttons and, while
// a tab is open, that tab's title and content beside it. The mirrored menu sits at the
// right edge with its buttons outermost. This is the frame only; the panels that fill the
// tabs come from their owner.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class ZoSideMenuTab;

class ZoSideMenu : public QWidget
{
    Q_OBJECT

public:
    // Width of the open content area, before the screen's scale.
    static constexpr int ContentWidth = 240;

    ZoSideMenu(QWidget *p_parent, bool p_mirrored);
    ~ZoSideMenu() override;

    bool isMirrored() const { return mirrored; }

    // False when a tab of that name exists. The button and the tab carry the name as
    // object name.
    bool addTab(const QString &p_name, const QIcon &p_icon, const QString &p_toolTip);
    ZoSideMenuTab *tab(const QString &p_name) const;
    QList<ZoSideMenuTab *> tabs() const { return tabList; }

    // Opens or closes a tab by clicking its button when its checked state differs.
    void setTabChecked(const QString &p_name, bool p_checked);
    bool isTabChecked(const QString &p_name) const;
    // Disabling the open tab opens the next enabled one, or folds the menu.
    void setTabEnabled(const QString &p_name, bool p_enabled);
    bool isTabEnabled(const QString &p_name) const;
    void setTabTitle(const QString &p_name, const QString &p_title);

    // The open tab; null while folded.
    ZoSideMenuTab *currentTab() const;
    bool isFolded() const { return currentTab() == nullptr; }

signals:
    void sCurrentTabChanged(ZoSideMenuTab *p_tab);

private slots:
    void onTabButtonClicked();

private:
    void open(ZoSideMenuTab *p_tab);
    void updateTitle();

    const bool mirrored;
    QVBoxLayout *buttonColumn;
    QWidget *contentArea;
    QLabel *titleLabel;
    QStackedWidget *stack;
    QList<ZoSideMenuTab *> tabList;
    ZoSideMenuTab *openTab = nullptr;
};
