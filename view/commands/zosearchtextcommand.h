// Searches the document for the text of the ribbon search field: focus the field, next,
// previous, reset.
#pragma once

#include "app/commands/zocommand.h"

struct ZoPDFAnnotationTextSearchState;
struct ZoPDFDocumentTextSearchState;
class ZoPDFDocument;
class ZoPDFDocumentSingleView;
class ZoPDFDocumentView;

class ZoSearchTextCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Carries nothing; declared so that a record of another command is refused.
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    ZoSearchTextCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoSearchTextCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    int reset(ZoPDFDocumentView *p_view);
    int search(ZoPDFDocumentView *p_view, bool p_forward);
    void showPageTextHit(ZoPDFDocument *p_document, ZoPDFDocumentSingleView *p_single,
                         const ZoPDFDocumentTextSearchState &p_state);
    void showCommentHit(ZoPDFDocumentView *p_view, ZoPDFDocument *p_document, ZoPDFDocumentSingleView *p_single,
                        const ZoPDFAnnotationTextSearchState &p_state);

    const int variantValue;
};
