// Saves a PDF document: the active document (200 in place, 201 to the given path, 202
// through the save dialog) or the document of the view it is given (204, 205, 206 the
// same ways). A new document without a file always goes through the dialog; a path that
// another tab shows is never written, nor a link's target without a question.
#pragma once

#include "app/commands/zocommand.h"
#include "view/commands/zosavepdfdocumentarguments.h"

class ZoMainWidget;
class ZoPDFDocument;
class ZoPDFGeneralProgressReporter;

class ZoSavePDFDocumentCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Declared with the view layer, whose save action and whose closing question build it.
    using Arguments = ZoSavePDFDocumentArguments;

    ZoSavePDFDocumentCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoSavePDFDocumentCommand() override;

    int variant() const { return way; }

    // The name the save dialog suggests for the document: its file, without the ending of
    // a working copy, or its title with ".pdf" when it has no file yet.
    static QString suggestedFileName(const ZoPDFDocument *p_document);

protected:
    int execute() override;

private:
    int save(ZoMainWidget *p_mainWidget, ZoPDFDocument *p_document, const QString &p_givenPath);
    void showError(ZoMainWidget *p_mainWidget, const QString &p_text);
    // Whether the target may be written: a link, which saving follows, is asked about with
    // the file it leads to named; an existing file chosen in the dialog is asked about as
    // the dialog would. Given paths that are no link are written without a question.
    bool mayWrite(ZoMainWidget *p_mainWidget, const QString &p_path, bool p_chosen);

    const int way;
};
