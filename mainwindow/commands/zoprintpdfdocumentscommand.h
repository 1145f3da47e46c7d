// Prints a PDF document: the active document, or the document of the view it is given. The print dialog always asks
// first, even when a form script asked to print at once, so that a document cannot print itself.
#pragma once

#include "app/commands/zocommand.h"
#include "print/zopdfprintcommandarguments.h"

class ZoPDFDocumentView;

class ZoPrintPDFDocumentsCommand : public ZoCommand
{
    Q_OBJECT

public:
    // The view layer asks for a given view's print with the plain view record, which it cannot extend
    // (printing lives above it); the command takes that record too.
    using Arguments = ZoPDFPrintCommandArguments;

    // What is printed, the variant of the id (print base plus kind).
    enum Kind
    {
        ActiveDocument = 0,
        GivenView = 1
    };

    ZoPrintPDFDocumentsCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoPrintPDFDocumentsCommand() override;

    int variant() const { return kind; }

protected:
    int execute() override;

private:
    int print(ZoPDFDocumentView *p_view, const Arguments *p_arguments);

    const int kind;
};
