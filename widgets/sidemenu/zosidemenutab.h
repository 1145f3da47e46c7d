// One tab of a side menu: the page in the menu's tab stack that holds the tab's content
// widget, with the title the header shows while the tab is open. Tab and button carry the
// tab's name as object name.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;
class ZoSideMenuTabButton;

class ZoSideMenuTab : public QWidget
{
    Q_OBJECT

public:
    ZoSideMenuTab(QWidget *p_parent, const QString &p_name);
    ~ZoSideMenuTab() override;

    // The button of this tab in the menu's button column; set by the menu, which owns both.
    ZoSideMenuTabButton *button() const { return tabButton; }
    void setButton(ZoSideMenuTabButton *p_button) { tabButton = p_button; }

    QWidget *contentWidget() const { return content; }
    // Takes the widget (null for none) into the tab. The old content is deleted later: it
    // may be the caller of this.
    void setContentWidget(QWidget *p_widget);

    // Null until set; an empty title makes the header show the button's tool tip.
    QString title() const { return tabTitle; }
    void setTitle(const QString &p_title) { tabTitle = p_title; }

private:
    ZoSideMenuTabButton *tabButton = nullptr;
    QPointer<QWidget> content;
    QVBoxLayout *box;
    QString tabTitle;
};
