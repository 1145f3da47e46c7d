// Saves a PDF document: the active document (in place, to the given path or through the
// save dialog) or the document of the view it is given (the same ways). A new document
// without a file always goes through the dialog; a path that another tab shows is never
// written, nor a link's target without a question.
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

    // The way of saving, the variant of the id (save base plus way): the active document or
    // the given view's, each in place, to the given path or through the dialog. The view's
    // ways are the active's plus ViewWays.
    enum Way
    {
        ActiveInPlace = 0,
        ActiveToPath = 1,
        ActiveThroughDialog = 2,
        ViewWays = 4,
        ViewInPlace = ViewWays + ActiveInPlace,
        ViewToPath = ViewWays + ActiveToPath,
        ViewThroughDialog = ViewWays + ActiveThroughDialog
    };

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
