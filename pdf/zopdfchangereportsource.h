// Who sent a change report: a kind of sender and, where the kind has several, which one.
#pragma once

class ZoPDFChangeReportSource
{
public:
    enum Kind
    {
        FormLayer = 0,
        Tool = 1,
        SideMenuPanel = 2,
        InteractionManager = 3,
        CommentPopupManager = 4
    };

    ZoPDFChangeReportSource(int p_kind, int p_id) : sourceKind(p_kind), sourceId(p_id) {}

    int kind() const { return sourceKind; }
    // -1 where the kind has no sub-identifier.
    int id() const { return sourceId; }

private:
    int sourceKind;
    int sourceId;
};
