// Change reports and their ownership of entities and extra information.
#include "pdf/zopdfchangereport.h"

// Holds one change and owns what it carries: the constructor sends entities through addEntity, and
// the destructor deletes them with the extra information.
ZoPDFChangeReport::ZoPDFChangeReport(ZoPDFChangeReportSource p_source, int p_changeKind, int p_flags,
                                     const QList<ZoReportEntity *> &p_entities, ZoReportExtraInfos *p_extraInfos)
    : reportSource(p_source), kind(p_changeKind), reportFlags(p_flags), extra(p_extraInfos)
{
    for (ZoReportEntity *entity : p_entities)
        addEntity(entity);
}

ZoPDFChangeReport::~ZoPDFChangeReport()
{
    delete extra;
    qDeleteAll(entityList);
}

bool ZoPDFChangeReport::testFlag(int p_mask) const
{
    // Zero needs its own case, as (reportFlags & 0) == 0 holds for any flags.
    return p_mask == 0 ? reportFlags == 0 : (reportFlags & p_mask) == p_mask;
}

void ZoPDFChangeReport::addEntity(ZoReportEntity *p_entity)
{
    // A pointer listed twice would be deleted twice.
    if (!p_entity || entityList.contains(p_entity))
        return;
    entityList.append(p_entity);
}

void ZoPDFChangeReport::setExtraInfos(ZoReportExtraInfos *p_extraInfos)
{
    // Without this, setting the same object again would delete it and keep the dangling pointer.
    if (p_extraInfos == extra)
        return;
    delete extra;
    extra = p_extraInfos;
}
