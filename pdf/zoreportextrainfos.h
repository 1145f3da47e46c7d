// The base of the optional details a change report may carry about what changed.
#pragma once

class ZoReportExtraInfos
{
public:
    ZoReportExtraInfos() = default;
    ZoReportExtraInfos(const ZoReportExtraInfos &) = delete;
    ZoReportExtraInfos &operator=(const ZoReportExtraInfos &) = delete;
    virtual ~ZoReportExtraInfos();
};
