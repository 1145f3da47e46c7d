// The measure tools' results and scale conversion.
#include "interaction/tools/zopdfmeasuretool.h"

#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <cmath>

ZoPDFMeasureTool::ZoPDFMeasureTool(ZoPDFToolId p_id, ZoPDFDocumentView *p_documentView)
    : ZoPDFTool(p_id, p_documentView)
{
    qRegisterMetaType<ZoPDFMeasureResults>();
}

ZoPDFMeasureTool::~ZoPDFMeasureTool() = default;

void ZoPDFMeasureTool::repaint()
{
    if (ZoPDFDocumentSingleView *view = currentSingleView())
        view->requestRepaint();
}

void ZoPDFMeasureTool::setScaleConvertActive(bool p_active)
{
    convertActive = p_active;
    repaint();
}

void ZoPDFMeasureTool::setScaleConvertFromValue(double p_value)
{
    if (!std::isfinite(p_value) || p_value <= 0.0)
        return;
    fromValue = p_value;
    repaint();
}

void ZoPDFMeasureTool::setScaleConvertFromUnit(ZoLengthUnit p_unit)
{
    fromUnit = p_unit;
    repaint();
}

void ZoPDFMeasureTool::setScaleConvertToValue(double p_value)
{
    toValue = p_value;
    repaint();
}

void ZoPDFMeasureTool::setScaleConvertToUnit(ZoDistanceUnit p_unit)
{
    toUnit = p_unit;
    repaint();
}

void ZoPDFMeasureTool::storeResults(const ZoPDFMeasureResults &p_results)
{
    lastResults = p_results;
    emit sMeasureResultsChanged(p_results);
}
