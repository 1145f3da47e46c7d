// One tab of a side menu: the page that holds its content widget and the title shown above
// it while the tab is open.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

class ZoSideMenuTab : public QWidget
{
    Q_OBJECT

public:
    ZoSideMenuTab(QWidget *p_parent, QAbstractButton *p_button);
    ~ZoSideMenuTab() override;

    QAbstractButton *button() const { return tabButton; }
    QWidget *contentWidget() const { return content; }
    // The old content is deleted later: it may be the caller of this.
    void setContentWidget(QWidget *p_widget);

    QString title() const { return tabTitle; }
    void setTitle(const QString &p_title) { tabTitle = p_title; }

private:
    QAbstractButton *tabButton;
    QPointer<QWidget> content;
    QVBoxLayout *box;
    QString tabTitle;
};
