// An annotation named by a change report, with its page.
#pragma once

#include "engine_ext/fpdf_zoannot.h"
#include "pdf/zopageassociatedreportentity.h"

class ZoFPDFZoAnnotationReportEntity : public ZoPageAssociatedReportEntity
{
public:
    // The handle may be null (a selection without a current object).
    ZoFPDFZoAnnotationReportEntity(FPDF_ZOANNOTATION p_annotation, int p_pageIndex)
        : ZoPageAssociatedReportEntity(p_pageIndex), handle(p_annotation)
    {
    }

    FPDF_ZOANNOTATION annotation() const { return handle; }

private:
    FPDF_ZOANNOTATION handle;
};
