// Destinations as values, read from and written to the engine's destination arrays.
#include "pdf/zopdfdestination.h"

#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zodest.h"

// Holds a page, a view type and parameter slots, each a value with a presence flag. parametersOf()
// is the one table that ties array positions to slots: the constructor and fromEngine() fill slots
// through set() in its order, and engineParameters() lays them out again by it. set() does not
// look at the view type, so a slot the view does not take can be filled; it then counts in
// comparisons but is left out of engineParameters().
ZoPDFDestination::ZoPDFDestination(int p_pageIndex, int p_viewType, const QList<float> &p_parameters)
{
    page = p_pageIndex;
    if (p_pageIndex < 0)
        return;
    view = p_viewType;
    if (p_viewType == ViewNone)
        return;
    valid = true;
    const QList<Parameter> order = parametersOf(p_viewType);
    // A short list leaves the remaining parameters absent, and surplus values are ignored: XYZ
    // with {10, 700, 0} gives left 10, top 700 and no zoom.
    for (int i = 0; i < order.size() && i < p_parameters.size(); ++i)
        set(order.at(i), p_parameters.at(i));
}

QList<ZoPDFDestination::Parameter> ZoPDFDestination::parametersOf(int p_viewType)
{
    switch (p_viewType) {
    case ViewXYZ:
        return {Left, Top, Zoom};
    case ViewFitH:
    case ViewFitBH:
        return {Top};
    case ViewFitV:
    case ViewFitBV:
        return {Left};
    case ViewFitR:
        return {Left, Bottom, Right, Top};
    default:
        return {};
    }
}

ZoPDFDestination ZoPDFDestination::fromEngine(FPDF_DOCUMENT p_document, FPDF_DEST p_destination)
{
    ZoPDFDestination result;
    if (!p_document || !p_destination)
        return result;
    result.page = FPDFDest_GetDestPageIndex(p_document, p_destination);
    if (result.page < 0)
        return result;
    unsigned long count = 0;
    float params[4] = {0, 0, 0, 0};
    int hasValue[4] = {0, 0, 0, 0};
    result.view = static_cast<int>(FPDFDest_GetView(p_destination, &count, params, hasValue));
    if (result.view == ViewNone)
        return result;
    result.valid = true;
    const QList<Parameter> order = parametersOf(result.view);
    // count limits the loop to what the engine reported, 4 to the local arrays; an entry without a
    // value stays absent rather than becoming a present 0.
    for (int i = 0; i < order.size() && i < 4 && static_cast<unsigned long>(i) < count; ++i) {
        if (hasValue[i])
            result.set(order.at(i), params[i]);
    }
    return result;
}

bool ZoPDFDestination::has(Parameter p_parameter) const
{
    return p_parameter >= 0 && p_parameter < ParameterCount && present[p_parameter];
}

double ZoPDFDestination::value(Parameter p_parameter) const
{
    return has(p_parameter) ? values[p_parameter] : 0.0;
}

void ZoPDFDestination::set(Parameter p_parameter, double p_value)
{
    if (p_parameter < 0 || p_parameter >= ParameterCount)
        return;
    // A zoom of 0 means "keep the current zoom": the same as no zoom at all.
    if (p_parameter == Zoom && p_value == 0.0) {
        clear(Zoom);
        return;
    }
    values[p_parameter] = p_value;
    present[p_parameter] = true;
}

void ZoPDFDestination::clear(Parameter p_parameter)
{
    if (p_parameter < 0 || p_parameter >= ParameterCount)
        return;
    values[p_parameter] = 0.0;
    present[p_parameter] = false;
}

int ZoPDFDestination::engineParameters(int p_hasValue[4], float p_values[4]) const
{
    const QList<Parameter> order = parametersOf(view);
    // The next loop writes only the positions the view takes, so the rest are zeroed here. XYZ
    // with left 10, no top and zoom 2 gives flags 1, 0, 1, 0 and values 10, 0, 2, 0, and returns
    // 3.
    for (int i = 0; i < 4; ++i) {
        p_hasValue[i] = 0;
        p_values[i] = 0.0f;
    }
    for (int i = 0; i < order.size(); ++i) {
        p_hasValue[i] = has(order.at(i)) ? 1 : 0;
        p_values[i] = static_cast<float>(value(order.at(i)));
    }
    return order.size();
}

bool ZoPDFDestination::operator==(const ZoPDFDestination &p_other) const
{
    if (valid != p_other.valid || page != p_other.page || view != p_other.view)
        return false;
    for (int i = 0; i < ParameterCount; ++i) {
        if (present[i] != p_other.present[i])
            return false;
        // The comparison is exact, and a NaN makes a destination unequal even to itself.
        if (present[i] && !(values[i] == p_other.values[i]))
            return false;
    }
    return true;
}
