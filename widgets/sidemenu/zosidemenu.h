// The foldable, resizable, tabbed strip at each edge of a document view: a column of tab
// buttons stays at the outer edge; beside it, while unfolded, the open tab's content under
// a header with its title. The right menu is built mirrored and carries a strip at its top.
// The menu knows nothing of documents: its tabs are names with an icon, a tool tip, a title
// and one content widget, which their owner fills.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class QToolButton;
class QVBoxLayout;
class ZoAutoTextShorteningLabel;
class ZoSideMenuStrip;
class ZoSideMenuTab;
class ZoSideMenuTabBarWidget;
class ZoSideMenuTabButton;
class ZoSideMenuTabPanel;
class ZoToolbarScrollWidget;

class ZoSideMenu : public QWidget
{
    Q_OBJECT

public:
    ZoSideMenu(QWidget *p_parent, bool p_mirrored);
    ~ZoSideMenu() override;

    bool isMirrored() const { return mirrored; }
    bool isFolded() const { return folded; }

    bool addTab(const QString &p_name, const QIcon &p_icon, const QString &p_toolTip);
    // False, and nothing made, when the name is taken. A negative index or one beyond the
    // last button appends.
    bool insertTab(int p_index, const QString &p_name, const QIcon &p_icon, const QString &p_toolTip);
    ZoSideMenuTab *tab(const QString &p_name) const;
    // In the order of creation.
    QList<ZoSideMenuTab *> tabs() const;

    // Opens or closes a tab as a click on its button would: a disabled tab does neither.
    void setTabChecked(const QString &p_name, bool p_checked);
    bool isTabChecked(const QString &p_name) const;
    // Disabling the open tab opens the first other enabled tab, or folds the menu.
    void setTabEnabled(const QString &p_name, bool p_enabled);
    bool isTabEnabled(const QString &p_name) const;
    void setTabTitle(const QString &p_name, const QString &p_title);

    // The open tab; null while folded.
    ZoSideMenuTab *currentTab() const;
    // The tab the unfold button opens.
    QString currentTabName() const { return currentName; }

    // The parts a caller (and a test) may need to reach.
    ZoSideMenuTabPanel *panel() const { return tabPanel; }
    QWidget *resizeHandle() const { return handle; }
    QWidget *tabButtonColumn() const { return buttonColumn; }
    QToolButton *foldButton() const { return foldMenuButton; }
    QToolButton *unfoldButton() const { return unfoldMenuButton; }
    ZoAutoTextShorteningLabel *titleLabel() const { return title; }
    // Null unless a strip creator was installed when the mirrored menu was made.
    ZoSideMenuStrip *strip() const { return topStrip; }

    bool eventFilter(QObject *p_watched, QEvent *p_event) override;

signals:
    void sCurrentTabChanged(ZoSideMenuTab *p_tab);

public slots:
    void onFoldMenuButtonClicked();
    void onUnfoldMenuButtonClicked();
    void onTabButtonClicked(ZoSideMenuTabButton *p_button, bool p_checked);

private:
    ZoSideMenuTabButton *tabButton(const QString &p_name) const;
    QList<ZoSideMenuTabButton *> tabButtons() const;
    ZoSideMenuTabButton *checkedTabButton() const;
    void updateTitle();
    void setFolded(bool p_fold);
    void tellStrip();
    // The width a handle drag at p_globalX asks of the panel.
    int requestedPanelWidth(int p_globalX) const;
    int foldButtonWidth() const;

    const bool mirrored;
    bool folded = true;
    QString currentName;
    bool dragging = false;
    int savedPanelWidth = 0;
    QWidget *buttonColumn = nullptr;
    QVBoxLayout *buttonColumnLayout = nullptr;
    ZoToolbarScrollWidget *buttonScroller = nullptr;
    ZoSideMenuTabPanel *tabPanel = nullptr;
    ZoSideMenuTabBarWidget *tabStack = nullptr;
    QToolButton *unfoldMenuButton = nullptr;
    QToolButton *foldMenuButton = nullptr;
    ZoAutoTextShorteningLabel *title = nullptr;
    QWidget *handle = nullptr;
    ZoSideMenuStrip *topStrip = nullptr;
};
