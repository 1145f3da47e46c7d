// A slider that jumps to the clicked place and reports every change (keys, wheel, clicks)
// as a move, so that listeners of sliderMoved see them all.
#pragma once

#include <QSlider>

class ZoSlider : public QSlider
{
    Q_OBJECT

public:
    explicit ZoSlider(QWidget *p_parent = nullptr);
    ZoSlider(Qt::Orientation p_orientation, QWidget *p_parent = nullptr);
    ~ZoSlider() override;

    void setJumpToClickPosition(bool p_on) { jumpToClickPosition = p_on; }

protected:
    void keyPressEvent(QKeyEvent *p_event) override;
    void mousePressEvent(QMouseEvent *p_event) override;
    void mouseMoveEvent(QMouseEvent *p_event) override;
    void mouseReleaseEvent(QMouseEvent *p_event) override;
    void wheelEvent(QWheelEvent *p_event) override;

private:
    void jumpTo(const QPoint &p_pos);

    bool jumpToClickPosition = true;
};
