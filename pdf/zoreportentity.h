// The base of the objects a change report names; receivers tell them apart by type.
#pragma once

class ZoReportEntity
{
public:
    ZoReportEntity() = default;
    ZoReportEntity(const ZoReportEntity &) = delete;
    ZoReportEntity &operator=(const ZoReportEntity &) = delete;
    virtual ~ZoReportEntity();
};
