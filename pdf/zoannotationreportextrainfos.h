// Which aspects of the reported annotations changed.
#pragma once

#include "pdf/zoreportextrainfos.h"

class ZoAnnotationReportExtraInfos : public ZoReportExtraInfos
{
public:
    enum Aspect
    {
        // Contents, rich text or the texts a row shows.
        TextChanged = 0x1,
        // Only ever set together with the other two, when a pop-up's text is committed.
        PopupTextCommitted = 0x2,
        // Geometry, formatting or the pop-up link.
        AppearanceChanged = 0x4,
        // What a committed pop-up text reports.
        PopupCommit = TextChanged | PopupTextCommitted | AppearanceChanged
    };

    explicit ZoAnnotationReportExtraInfos(int p_changedAspects) : aspects(p_changedAspects) {}

    int changedAspects() const { return aspects; }

private:
    int aspects;
};
