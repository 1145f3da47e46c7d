// Where a link, bookmark or action leads: a page and a view with the parameters the view
// type takes, each present or absent.
#pragma once

#include "engine/fpdf_view.h"

#include <QList>

class ZoPDFDestination
{
public:
    // The engine's zoom modes.
    enum ViewType
    {
        ViewNone = 0,
        ViewXYZ = 1,
        ViewFit = 2,
        ViewFitH = 3,
        ViewFitV = 4,
        ViewFitR = 5,
        ViewFitB = 6,
        ViewFitBH = 7,
        ViewFitBV = 8
    };
    // The parameters in the order of the destination array.
    enum Parameter
    {
        Left = 0,
        Top = 1,
        Right = 2,
        Bottom = 3,
        Zoom = 4,
        ParameterCount = 5
    };

    ZoPDFDestination() = default;
    // The i-th value becomes the i-th parameter the view type takes, in the array's order
    // (XYZ: left, top, zoom; FitH/FitBH: top; FitV/FitBV: left; FitR: left, bottom, right,
    // top). A page below 0 or view type 0 leaves the destination invalid.
    ZoPDFDestination(int p_pageIndex, int p_viewType, const QList<float> &p_parameters);

    // Under the engine lock. Null arguments give the fresh value.
    static ZoPDFDestination fromEngine(FPDF_DOCUMENT p_document, FPDF_DEST p_destination);

    // The parameters of a view type in the array's order.
    static QList<Parameter> parametersOf(int p_viewType);

    bool isValid() const { return valid; }
    int pageIndex() const { return page; }
    int viewType() const { return view; }
    bool has(Parameter p_parameter) const;
    // 0 when absent.
    double value(Parameter p_parameter) const;
    void set(Parameter p_parameter, double p_value);
    void clear(Parameter p_parameter);

    bool hasLeft() const { return has(Left); }
    bool hasTop() const { return has(Top); }
    bool hasRight() const { return has(Right); }
    bool hasBottom() const { return has(Bottom); }
    bool hasZoom() const { return has(Zoom); }
    double left() const { return value(Left); }
    double top() const { return value(Top); }
    double right() const { return value(Right); }
    double bottom() const { return value(Bottom); }
    double zoom() const { return value(Zoom); }

    // The parameters present, in the array's order, as the engine's destination setters take
    // them: count 3, 1, 4 or 0 by view type, presence flags and values.
    int engineParameters(int p_hasValue[4], float p_values[4]) const;

    bool operator==(const ZoPDFDestination &p_other) const;
    bool operator!=(const ZoPDFDestination &p_other) const { return !(*this == p_other); }

private:
    void place(int p_index, double p_value);

    bool valid = false;
    int page = -1;
    int view = ViewNone;
    double values[ParameterCount] = {0, 0, 0, 0, 0};
    bool present[ParameterCount] = {false, false, false, false, false};
};
