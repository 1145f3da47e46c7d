// A strip that scrolls a row (or column) of tool buttons too long for its space, with
// arrow buttons at the ends that show only where there is more to see.
#pragma once

#include <QWidget>

class QAbstractSlider;
class QScrollArea;
class QToolButton;

class ZoToolbarScrollWidget : public QWidget
{
    Q_OBJECT

public:
    // p_styleSuffix picks the style sheet ":style/toolbarscrollarea<suffix>.qss".
    ZoToolbarScrollWidget(QWidget *p_parent, Qt::Orientation p_orientation, QWidget *p_widget,
                          bool p_widgetResizable, const QString &p_styleSuffix);
    ~ZoToolbarScrollWidget() override;

    QToolButton *backArrow() const { return backButton; }
    QToolButton *forwardArrow() const { return forwardButton; }
    QAbstractSlider *scrollSlider() const { return scrollBar; }
    QScrollArea *area() const { return scrollArea; }

signals:
    void sSizeChanged(QSize p_old, QSize p_new);

protected:
    void resizeEvent(QResizeEvent *p_event) override;

private:
    void updateArrows();
    void step(int p_delta);

    Qt::Orientation orientation;
    QToolButton *backButton = nullptr;
    QToolButton *forwardButton = nullptr;
    QScrollArea *scrollArea = nullptr;
    QAbstractSlider *scrollBar = nullptr;
};
