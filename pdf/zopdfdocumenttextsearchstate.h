// Where a search through a document's page text stands between two calls: the query, where
// it began, the last hit, how often it went round the document, whether it came back to its
// start, and how many hits it found. The caller keeps it; the search only reads and updates it.
#pragma once

#include <QString>

struct ZoPDFDocumentTextSearchHit
{
    int page = -1;
    int first = -1;
    // Inclusive.
    int last = -2;
    int count = 0;

    bool isValid() const { return page >= 0 && first >= 0 && count > 0 && last >= first; }
};

struct ZoPDFDocumentTextSearchState
{
    ZoPDFDocumentTextSearchState() = default;
    ZoPDFDocumentTextSearchState(const QString &p_query, int p_startPage, int p_startChar)
        : query(p_query), startPage(p_startPage), startChar(p_startChar)
    {
    }

    bool isValid() const { return !query.isEmpty() && startPage >= 0; }
    bool isFinished() const { return finished; }
    int hitCount() const { return hits; }

    QString query;
    ZoPDFDocumentTextSearchHit hit;
    int startPage = -1;
    int startChar = 0;
    // +1 for every pass from the last page to the first, -1 for every pass the other way.
    int wrap = 0;
    bool finished = false;
    int hits = 0;
};
