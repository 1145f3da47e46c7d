// The review-state and marking history of one annotation, as its state notes tell it.
#pragma once

#include "engine_ext/fpdf_zoannot.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

struct ZoPDFAnnotationStateHistory
{
    // Every state note of the Marked or Review model, oldest modification first.
    QList<FPDF_ZOANNOTATION> states;
    // Author (`T`) to that author's latest review state 0..7, and the note holding it.
    QMap<QString, int> perAuthorState;
    QMap<QString, FPDF_ZOANNOTATION> perAuthorStateNote;
    // Review state 0..7 (every key present) to the authors whose state it is.
    QMap<int, QSet<QString>> authorsByState;
    // 1 marked, 0 not marked or no marking note.
    int marked = 0;
    QString markedBy;
    FPDF_ZOANNOTATION markingNote = nullptr;

    void reset();
};
