// Finds the next or previous occurrence of a query in a document's page text, one hit per
// call, going round the document until it comes back to where the search began.
#pragma once

#include "pdf/zopdfdocumenttextsearchstate.h"

#include <QObject>

class QWidget;
class ZoPDFDocument;

class ZoPDFDocumentTextSearch : public QObject
{
    Q_OBJECT

public:
    explicit ZoPDFDocumentTextSearch(ZoPDFDocument *p_document);
    ~ZoPDFDocumentTextSearch() override;

    // True with the new hit in the state; false with the state's hit empty, either because
    // nothing can be searched (then the state is otherwise unchanged) or because the search
    // came back to its start (then the state is finished). With p_showProgress and a parent
    // a progress window appears when the call takes long.
    bool findNext(ZoPDFDocumentTextSearchState &p_state, bool p_wholeWords, bool p_matchCase, bool p_forward,
                  bool p_showProgress, QWidget *p_parent);

private:
    ZoPDFDocument *document = nullptr;
};
