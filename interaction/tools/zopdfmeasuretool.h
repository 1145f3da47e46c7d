// The measure tools (distance, distance with legs and angles, rectangle with area) as far
// as the measure panel reads and sets them: the last results with their signal, and the
// scale conversion A:B by which lengths are shown as B units per A units. The measuring on
// the pages (clicks, drawing, computing) is not built yet; until it is, a tool publishes
// only what storeResults is given.
#pragma once

#include "app/zolengthunit.h"
#include "interaction/tools/zopdfmeasureresults.h"
#include "view/zopdftool.h"

#include <QSet>

class ZoPDFDocumentView;

class ZoPDFMeasureTool : public ZoPDFTool
{
    Q_OBJECT

public:
    static constexpr ZoPDFToolId DistanceTool = 4;
    static constexpr ZoPDFToolId AnglesTool = 5;
    static constexpr ZoPDFToolId AreaTool = 6;
    static QSet<ZoPDFToolId> toolIds() { return {DistanceTool, AnglesTool, AreaTool}; }

    ZoPDFMeasureTool(ZoPDFToolId p_id, ZoPDFDocumentView *p_documentView = nullptr);
    ~ZoPDFMeasureTool() override;

    ZoPDFMeasureResults results() const { return lastResults; }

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

signals:
    void sMeasureResultsChanged(ZoPDFMeasureResults p_results);

protected:
    // Keeps the results and announces them.
    void storeResults(const ZoPDFMeasureResults &p_results);

private:
    void repaint();

    bool convertActive = false;
    double fromValue = 1.0;
    ZoLengthUnit fromUnit = ZoLengthUnitCentimetre;
    double toValue = 1.0;
    ZoDistanceUnit toUnit = ZoDistanceUnitCentimetre;
    ZoPDFMeasureResults lastResults;
};
