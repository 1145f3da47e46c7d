// Finds the next or previous occurrence of a query in the texts of a document's comments
// (their rich text, else their plain contents), one hit per call, page by page and comment
// by comment, going round the document until it comes back to where the search began.
#pragma once

#include "pdf/zopdfannotationtextsearchstate.h"

#include <QObject>

class QWidget;
class ZoPDFDocument;

class ZoPDFAnnotationTextSearch : public QObject
{
    Q_OBJECT

public:
    explicit ZoPDFAnnotationTextSearch(ZoPDFDocument *p_document);
    ~ZoPDFAnnotationTextSearch() override;

    // A fresh state that starts at the first comment of the page (none when it has none).
    static ZoPDFAnnotationTextSearchState initialState(const QString &p_query, FPDF_DOCUMENT p_document, int p_page);

    // As ZoPDFDocumentTextSearch::findNext, over the comments' texts.
    bool findNext(ZoPDFAnnotationTextSearchState &p_state, bool p_wholeWords, bool p_matchCase, bool p_forward,
                  bool p_showProgress, QWidget *p_parent);

    // The first hit in one comment's text from p_position in the direction (backwards: a
    // hit that starts before the position); the empty hit when there is none.
    static ZoPDFAnnotationTextSearchHit findInAnnotation(const QString &p_query, int p_position,
                                                         FPDF_ZOANNOTATION p_popup, FPDF_ZOANNOTATION p_annotation,
                                                         int p_page, bool p_wholeWords, bool p_matchCase,
                                                         bool p_forward);

private:
    ZoPDFDocument *document = nullptr;
};
