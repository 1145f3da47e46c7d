// A form field's widget named by a change report, with its page.
#pragma once

#include "engine/fpdf_view.h"
#include "pdf/zopageassociatedreportentity.h"

class ZoFPDFZoAcroFormFieldReportEntity : public ZoPageAssociatedReportEntity
{
public:
    ZoFPDFZoAcroFormFieldReportEntity(FPDF_ZOACROFORMFIELD p_formField, int p_pageIndex)
        : ZoPageAssociatedReportEntity(p_pageIndex), handle(p_formField)
    {
    }

    FPDF_ZOACROFORMFIELD formField() const { return handle; }

private:
    FPDF_ZOACROFORMFIELD handle;
};
