// A ruler beside a single view in the user's length unit: its zero at the top-left corner
// of the actual page's row, labelled steps that stay readable at every zoom, and a mark
// where the mouse is.
#pragma once

#include <QPointer>
#include <QWidget>

class QPainter;
class ZoPDFDocumentSingleView;

class ZoPDFDocumentRulerView : public QWidget
{
    Q_OBJECT

public:
    enum RulerType
    {
        HorizontalRuler = 0, // above the view
        VerticalRuler = 1,   // left of the view
        CornerRuler = 2      // the square where the two meet
    };
    // The thickness of a ruler, in pixels.
    static constexpr int Thickness = 20;

    // p_singleView may be null: the ruler then measures from 0 at zoom 1.
    ZoPDFDocumentRulerView(QWidget *p_parent, int p_type, ZoPDFDocumentSingleView *p_singleView);
    ~ZoPDFDocumentRulerView() override;

    int rulerType() const { return type; }
    bool isMouseInside() const { return mouseInside; }

    // The scale of a ruler in unit p_unit at p_pixelsPerPoint: the length between two
    // labels (in the unit), the pixels it spans, the ticks per label step, and whether
    // half-step labels are drawn between the labels.
    struct Scale
    {
        double step = 1.0;
        double stepPixels = 0.0;
        int subdivisions = 10;
        bool halfStepLabels = false;
    };
    static Scale scaleFor(int p_unit, double p_pixelsPerPoint);
    // The text of a label: no sign, a comma as the decimal separator.
    static QString labelText(double p_value);

    bool eventFilter(QObject *p_object, QEvent *p_event) override;

public slots:
    void onSingleViewViewChanged();

protected:
    void paintEvent(QPaintEvent *p_event) override;

private:
    // Labels and ticks along one axis, from the origin forwards and then backwards.
    void paintScale(QPainter *p_painter, const Scale &p_scale, double p_origin, double p_length);
    void paintStep(QPainter *p_painter, const Scale &p_scale, double p_position, double p_value, int p_direction);
    void paintLabel(QPainter *p_painter, double p_position, const QString &p_text);

    int type = HorizontalRuler;
    QPointer<ZoPDFDocumentSingleView> singleView;
    bool mouseInside = false;
};
