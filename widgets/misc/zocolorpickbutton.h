// A push button that shows a colour as a filled rectangle and lets the user change it in
// the colour dialog (a bookmark's colour, for one).
#pragma once

#include <QColor>
#include <QPushButton>

class ZoColorPickButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ZoColorPickButton(QWidget *p_parent = nullptr);
    ~ZoColorPickButton() override;

    // Invalid until set or picked.
    QColor color() const { return current; }
    // A different colour is kept, drawn and announced; an equal one does nothing.
    void setColor(const QColor &p_color);

signals:
    void sPickedColorChanged(QColor p_oldColor, QColor p_newColor);

public slots:
    void onClicked();

protected:
    void paintEvent(QPaintEvent *p_event) override;

private:
    QColor current;
};
