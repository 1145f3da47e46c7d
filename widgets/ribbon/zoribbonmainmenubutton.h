// An entry of the application menu. Resting the pointer on it for a quarter of a second
// announces it, so that moving across entries does not flip the side pane.
#pragma once

#include <QTimer>
#include <QToolButton>

class ZoRibbonMainMenuButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ZoRibbonMainMenuButton(QWidget *p_parent);
    ~ZoRibbonMainMenuButton() override;

    bool isHoverTimerActive() const { return hoverTimer.isActive(); }

signals:
    void sHoveredAWhile(ZoRibbonMainMenuButton *p_button);

public slots:
    void onHoveredAWhileTimerTimeout();

protected:
    void enterEvent(QEvent *p_event) override;
    void leaveEvent(QEvent *p_event) override;
    void mousePressEvent(QMouseEvent *p_event) override;
    void mouseReleaseEvent(QMouseEvent *p_event) override;
    void actionEvent(QActionEvent *p_event) override;

private:
    bool takesClicks() const;

    QTimer hoverTimer;
};
