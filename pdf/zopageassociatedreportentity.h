// A reported object that lies on a page, for receivers that only need the page.
#pragma once

#include "pdf/zoreportentity.h"

class ZoPageAssociatedReportEntity : public ZoReportEntity
{
public:
    // Zero-based; -1 for none.
    int pageIndex() const { return page; }

protected:
    explicit ZoPageAssociatedReportEntity(int p_pageIndex) : page(p_pageIndex) {}

private:
    int page;
};
