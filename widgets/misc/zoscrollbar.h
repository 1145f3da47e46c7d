// A scroll bar that reports where on its handle the pointer is while the handle is
// dragged, as fractions of the handle's width and height.
#pragma once

#include <QPointF>
#include <QScrollBar>

class ZoScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    ZoScrollBar(Qt::Orientation p_orientation, QWidget *p_parent = nullptr);
    ~ZoScrollBar() override;

    void setReportMousePosition(bool p_on) { reportMousePosition = p_on; }
    QPointF mousePosRelToSlider() const { return relativePosition; }

signals:
    void sMousePosRelToSliderChanged();

protected:
    void mouseMoveEvent(QMouseEvent *p_event) override;

private:
    bool reportMousePosition = false;
    QPointF relativePosition;
};
