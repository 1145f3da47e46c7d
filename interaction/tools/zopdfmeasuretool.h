// The measure tools: two clicks on the pages give a distance (with a dimension line), the
// distance with its right-angled legs and the two acute angles, or the width, height and
// area of the rectangle the two points span. Lengths are in the unit of "measure/unit",
// or, with the scale conversion A:B on, the B units that the measured A units stand for.
// The results go to the measure panel through sMeasureResultsChanged.
#pragma once

#include "app/zolengthunit.h"
#include "interaction/tools/zopdfmeasureresults.h"
#include "view/zopdftool.h"

#include <QPointF>
#include <QSet>

class ZoPDFDocumentView;

class ZoPDFMeasureTool : public ZoPDFTool
{
    Q_OBJECT

public:
    enum Type
    {
        Distance = 0,
        DistanceWithAngles = 1,
        Area = 2
    };

    static constexpr ZoPDFToolId DistanceTool = 4;
    static constexpr ZoPDFToolId AnglesTool = 5;
    static constexpr ZoPDFToolId AreaTool = 6;
    static QSet<ZoPDFToolId> toolIds() { return {DistanceTool, AnglesTool, AreaTool}; }
    static ZoPDFToolId toolIdOf(Type p_type) { return DistanceTool + p_type; }

    ZoPDFMeasureTool(Type p_type, ZoPDFDocumentView *p_documentView = nullptr);
    ~ZoPDFMeasureTool() override;

    Type type() const { return measureType; }
    ZoPDFMeasureResults results() const { return lastResults; }
    bool isStarted() const { return started; }
    bool isFinished() const { return finished; }
    // Page points, y down (space 9), each of its page; -1 for none.
    int startPageIndex() const { return startPage; }
    QPointF startPoint() const { return start; }
    int endPageIndex() const { return endPage; }
    QPointF endPoint() const { return end; }

    // Each setter repaints the tool's single view, whose measurement shows the new scale.
    bool isScaleConvertActive() const { return convertActive; }
    void setScaleConvertActive(bool p_active);
    double scaleConvertFromValue() const { return fromValue; }
    // A lengths are divided by A: a value that is not a positive finite number is refused
    // and the old one stays.
    void setScaleConvertFromValue(double p_value);
    ZoLengthUnit scaleConvertFromUnit() const { return fromUnit; }
    void setScaleConvertFromUnit(ZoLengthUnit p_unit);
    double scaleConvertToValue() const { return toValue; }
    // B multiplies, so any value will do.
    void setScaleConvertToValue(double p_value);
    ZoDistanceUnit scaleConvertToUnit() const { return toUnit; }
    void setScaleConvertToUnit(ZoDistanceUnit p_unit);

    // The results of two points of layout units (space 3, zoom undone, so one unit is a
    // point), p_upper the one higher on the screen, in "measure/unit" and the scale.
    ZoPDFMeasureResults computeResults(const QPointF &p_upper, const QPointF &p_lower) const;

    void onActivated() override;
    void onDeactivated() override;
    void onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView) override;
    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter) override;
    void enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event) override;
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;

signals:
    // Only when the results differ from the ones announced last.
    void sMeasureResultsChanged(ZoPDFMeasureResults p_results);

protected:
    // Keeps the results and announces them when they changed.
    void storeResults(const ZoPDFMeasureResults &p_results);

private:
    void repaint();
    void reset();
    void showCross(ZoPDFDocumentSingleView *p_view);
    // A length of points as the results carry it.
    double convertedLength(double p_points, ZoLengthUnit p_unit, ZoDistanceUnit *p_resultUnit) const;

    const Type measureType;
    bool started = false;
    bool finished = false;
    int startPage = -1;
    QPointF start;
    int endPage = -1;
    QPointF end;
    bool convertActive = false;
    double fromValue = 1.0;
    ZoLengthUnit fromUnit = ZoLengthUnitCentimetre;
    double toValue = 1.0;
    ZoDistanceUnit toUnit = ZoDistanceUnitCentimetre;
    ZoPDFMeasureResults lastResults;
};
