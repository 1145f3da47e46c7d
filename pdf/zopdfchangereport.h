// One change of a document's comments, links or form fields, or of what is selected, as
// it is handed to every component that shows them. The report owns its entities and its
// extra information; it lives on its sender's stack for one dispatch.
#pragma once

#include "pdf/zopdfchangereportsource.h"
#include "pdf/zoreportentity.h"
#include "pdf/zoreportextrainfos.h"

#include <QList>

class ZoPDFChangeReport
{
public:
    enum ChangeKind
    {
        Created = 1,
        Modified = 2,
        SelectionChanged = 3,
        Deleted = 4,
        ReloadAll = 5
    };
    enum Flag
    {
        Annotations = 0x01,
        // Travel only in the interaction manager's selection report.
        SelectionAnnotations = 0x02,
        SelectionObjects = 0x04,
        // Accepted by the comments and links panels like Annotations.
        AnnotationsAlternative = 0x10,
        FormFields = 0x20
    };

    // Null and repeated entities are left out; every entity taken, and the extra
    // information, belong to the report from here on.
    ZoPDFChangeReport(ZoPDFChangeReportSource p_source, int p_changeKind, int p_flags,
                      const QList<ZoReportEntity *> &p_entities, ZoReportExtraInfos *p_extraInfos);
    ~ZoPDFChangeReport();
    ZoPDFChangeReport(const ZoPDFChangeReport &) = delete;
    ZoPDFChangeReport &operator=(const ZoPDFChangeReport &) = delete;

    ZoPDFChangeReportSource source() const { return reportSource; }
    int changeKind() const { return kind; }
    void setChangeKind(int p_changeKind) { kind = p_changeKind; }

    int flags() const { return reportFlags; }
    void addFlags(int p_mask) { reportFlags |= p_mask; }
    // Every bit of the mask set; a zero mask only matches zero flags (as QFlags tests).
    bool testFlag(int p_mask) const;

    const QList<ZoReportEntity *> &entities() const { return entityList; }
    // Takes ownership; a null or already listed entity is ignored (and not deleted).
    void addEntity(ZoReportEntity *p_entity);

    ZoReportExtraInfos *extraInfos() const { return extra; }
    bool hasExtraInfos() const { return extra != nullptr; }
    // Deletes the information held before.
    void setExtraInfos(ZoReportExtraInfos *p_extraInfos);

private:
    ZoPDFChangeReportSource reportSource;
    int kind;
    int reportFlags;
    QList<ZoReportEntity *> entityList;
    ZoReportExtraInfos *extra;
};
