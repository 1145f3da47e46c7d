// One document tab: the file name elided to the tab's fixed width, "*" while the document
// is modified, and a close button on the active tab. It only asks its bar (activate,
// close, swap while dragged, transfer when dropped on another bar, context menu); the bar
// decides.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;
class ZoAutoTextShorteningLabel;
class ZoDocument;
class ZoDocumentTabBar;
class ZoDocumentView;

class ZoDocumentTabButton : public QWidget
{
    Q_OBJECT
    // Read by the style sheet's [active="true"] rule.
    Q_PROPERTY(bool active READ isActive)

public:
    ZoDocumentTabButton(QWidget *p_parent, ZoDocumentTabBar *p_tabBar, ZoDocumentView *p_docView);
    ~ZoDocumentTabButton() override;

    void setActive(bool p_active);
    bool isActive() const { return active; }

    // The label's text, with the modified mark when p_withSuffix; null without a label.
    QString text(bool p_withSuffix) const;
    void updateText();

    ZoDocumentTabBar *tabBar() const;
    ZoDocumentView *documentView() const;
    QPushButton *closeButton() const { return closeBtn; }
    ZoAutoTextShorteningLabel *titleLabel() const { return label; }

signals:
    void sTabActivateRequest(ZoDocumentTabButton *p_sender);
    void sTabCloseRequest(ZoDocumentTabButton *p_sender);
    void sTabSwitchRequest(ZoDocumentTabButton *p_button1, ZoDocumentTabButton *p_button2);
    void sTabTransferRequest(ZoDocumentTabButton *p_srcButton, ZoDocumentTabButton *p_dstButton,
                             ZoDocumentTabBar *p_srcBar, ZoDocumentTabBar *p_dstBar);
    void sTabOpenContextMenuRequest(ZoDocumentTabButton *p_sender, QPoint p_globalPos);

public slots:
    void onCloseButtonClicked();
    void onDocumentModifiedChanged(const ZoDocument &p_document, bool p_modified);

protected:
    void mousePressEvent(QMouseEvent *p_event) override;
    void mouseMoveEvent(QMouseEvent *p_event) override;
    void mouseReleaseEvent(QMouseEvent *p_event) override;

private:
    // The tab button at a global position: the widget there when it is one, else its
    // parent when that is one (the label and the close button sit inside a tab).
    static ZoDocumentTabButton *tabAt(const QPoint &p_globalPos, QWidget **p_widget = nullptr);
    void endDrag();
    void setToolTipText(const QString &p_path);

    bool active = false;
    bool pressed = false;
    bool dragging = false;
    QPushButton *closeBtn = nullptr;
    ZoAutoTextShorteningLabel *label = nullptr;
    QString styleSheetText;
    QPointer<ZoDocumentTabBar> bar;
    // Guarded: a view deleted behind the bar's back must not leave the tab pointing at it.
    QPointer<ZoDocumentView> view;
};
