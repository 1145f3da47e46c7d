// What the page-text search and the comment-text search share: their progress bar and their
// walk from page to page, which wraps round the document and ends once it is back at its start.
#pragma once

#include <QString>

#include <memory>

class QWidget;
class ZoPDFGeneralProgressReporter;

class ZoPDFSearchPageWalk
{
public:
    // A progress bar over p_parent for a walk over p_pageCount pages; null without a parent or
    // when p_show is false.
    static std::unique_ptr<ZoPDFGeneralProgressReporter> progress(bool p_show, QWidget *p_parent,
                                                                  const QString &p_title, int p_pageCount);

    // Moves p_page one page in the search's direction, wrapping round the document and counting
    // the wraps in p_wrap (+1 for each pass from the last page to the first, -1 the other way).
    // False once the walk has gone past its start page, after a whole round.
    static bool step(int &p_page, int &p_wrap, int p_pageCount, int p_startPage, bool p_forward);
};
