// Where the parts of one comment row lie, computed anew from the row's data for every paint,
// size query and mouse event.
#pragma once

#include <QRect>

struct ZoPDFCommentRowLayout
{
    // The six review states a row counts: Accepted, Rejected, Completed, Cancelled,
    // Deferred, Future.
    static constexpr int StateCount = 6;

    QRect markBox;
    QRect date;
    QRect author;
    QRect subject;
    QRect type;
    QRect contents;
    QRect stateIcon[StateCount];
    QRect stateCount[StateCount];
    QRect overflow;
    QRect history;
    QRect whole;
};
