// Where a search through the texts of a document's comments stands between two calls. A
// comment is addressed by its page and its (pop-up, annotation) pair; positions are those of
// the comment's text in a QTextDocument.
#pragma once

#include "engine_ext/fpdf_zoannot.h"

#include <QString>

struct ZoPDFAnnotationTextSearchHit
{
    FPDF_ZOANNOTATION popup = nullptr;
    FPDF_ZOANNOTATION annotation = nullptr;
    int page = -1;
    int first = -1;
    // The position after the hit's last character.
    int last = -1;

    bool isValid() const { return (popup || annotation) && page >= 0 && first >= 0 && last >= first; }
};

struct ZoPDFAnnotationTextSearchState
{
    ZoPDFAnnotationTextSearchState() = default;
    ZoPDFAnnotationTextSearchState(const QString &p_query, FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_startPopup,
                                   FPDF_ZOANNOTATION p_startAnnotation, int p_startPage, int p_startPosition)
        : query(p_query), document(p_document), startPage(p_startPage), startPopup(p_startPopup),
          startAnnotation(p_startAnnotation), startPosition(p_startPosition)
    {
    }

    bool isValid() const { return !query.isEmpty() && startPage >= 0; }
    bool isFinished() const { return finished; }
    int hitCount() const { return hits; }

    QString query;
    ZoPDFAnnotationTextSearchHit hit;
    FPDF_DOCUMENT document = nullptr;
    int startPage = -1;
    FPDF_ZOANNOTATION startPopup = nullptr;
    FPDF_ZOANNOTATION startAnnotation = nullptr;
    int startPosition = 0;
    int wrap = 0;
    bool finished = false;
    int hits = 0;
};
