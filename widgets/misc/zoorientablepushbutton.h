// A push button that can be drawn turned by a quarter, for a caption along a side.
#pragma once

#include <QPushButton>

class ZoOrientablePushButton : public QPushButton
{
    Q_OBJECT

public:
    enum Orientation
    {
        Normal = 0,
        Clockwise = 1,
        CounterClockwise = 2
    };

    ZoOrientablePushButton(int p_orientation, const QString &p_text, QWidget *p_parent = nullptr);
    ~ZoOrientablePushButton() override;

    int orientation() const { return turn; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *p_event) override;

private:
    int turn = Normal;
};
