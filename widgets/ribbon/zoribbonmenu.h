// The ribbon: a row of tab buttons led by the application-menu button, a close-document
// button at its right end, and below it the page of the checked tab, which adapts its
// groups to the width it gets.
#pragma once

#include <QList>
#include <QWidget>

class QToolButton;
class ZoRibbonMainButton;
class ZoRibbonTab;
class ZoRibbonTabButton;
class ZoToolbarScrollWidget;

class ZoRibbonMenu : public QWidget
{
    Q_OBJECT

public:
    explicit ZoRibbonMenu(QWidget *p_parent);
    ~ZoRibbonMenu() override;

    bool addMainButton(const QString &p_text);
    ZoRibbonMainButton *mainButton() const;
    bool addTab(const QString &p_name, const QString &p_label);
    bool insertTab(int p_index, const QString &p_name, const QString &p_label);
    ZoRibbonTab *tab(const QString &p_name) const;
    QList<ZoRibbonTab *> tabs() const;
    ZoRibbonTab *currentTab() const;
    void activateTab(const QString &p_name);

    QWidget *tabButtonRow() const { return tabButtonBar; }
    QWidget *pageArea() const;
    QToolButton *closeButton() const { return closeDocumentButton; }

signals:
    void sCloseDocumentButtonClicked();

public slots:
    void onTabButtonClicked(ZoRibbonTabButton *p_button, bool p_checked);
    void onMainButtonClicked();

private:
    void onPageScrollSizeChanged(QSize p_old, QSize p_new);

    ZoToolbarScrollWidget *tabButtonScroll = nullptr;
    ZoToolbarScrollWidget *pageScroll = nullptr;
    QWidget *tabButtonBar = nullptr;
    QWidget *pageContainer = nullptr;
    QToolButton *closeDocumentButton = nullptr;
};
