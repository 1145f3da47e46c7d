// The record of a print run asked for with ready-made options: the document view to print
// and, when given, the options the print dialog opens with. It lives with printing rather
// than with the print command so that the panels, which sit below the main window, can
// build it too.
#pragma once

#include "print/zopdfprintsettings.h"
#include "view/commands/zopdfdocumentviewarguments.h"

class ZoPDFPrintCommandArguments : public ZoPDFDocumentViewArguments
{
public:
    bool hasPrintSettings = false;
    ZoPDFPrintSettings printSettings;
    // Honoured only as far as it is safe: the dialog still waits for the user.
    bool printImmediately = false;
};
