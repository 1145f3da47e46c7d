// One widget of a form field and the page it lies on.
#pragma once

#include "engine/fpdf_view.h"

struct ZoPDFFormWidgetInfo
{
    FPDF_ZOACROFORMFIELD widget = nullptr;
    int pageIndex = -1;
};
