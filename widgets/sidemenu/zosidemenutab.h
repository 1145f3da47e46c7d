// One tab of a side menu: the page in the menu's tab stack that holds the tab's content
// widget, with the title the header shows while the tab is open. Tab and button carry the
// tab's name as object name. The content may be made late, by a factory: the first time the
// tab shows or anyone asks for it.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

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

    // Makes the content first when a factory is waiting.
    QWidget *contentWidget() const;
    // The content if it is made, else null: for those who only pass news to it.
    QWidget *builtContentWidget() const { return content; }
    // Takes the widget (null for none) into the tab. The old content is deleted later: it
    // may be the caller of this. A waiting factory is dropped.
    void setContentWidget(QWidget *p_widget);
    // The content is made by p_factory, with this tab as its parent (so it is styled once,
    // in place), when the tab first shows or when contentWidget is asked.
    using ContentFactory = std::function<QWidget *(ZoSideMenuTab *p_tab)>;
    void setContentFactory(const ContentFactory &p_factory);
    bool isContentPending() const { return bool(factory); }
    // While held, showing the tab does not make its content; releasing a shown tab makes it.
    void setContentHeld(bool p_held);
    bool isContentHeld() const { return held; }

    // Null until set; an empty title makes the header show the button's tool tip.
    QString title() const { return tabTitle; }
    void setTitle(const QString &p_title) { tabTitle = p_title; }

protected:
    void showEvent(QShowEvent *p_event) override;

private:
    void buildContent();

    ZoSideMenuTabButton *tabButton = nullptr;
    QPointer<QWidget> content;
    QVBoxLayout *box;
    QString tabTitle;
    ContentFactory factory;
    bool held = false;
};
