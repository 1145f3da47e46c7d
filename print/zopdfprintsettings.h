// The choices one print run is made with. The print dialog fills it; a form script may
// hand one to the print command.
#pragma once

#include <QString>

class ZoPDFPrintSettings
{
public:
    // Empty: the printer the system names as its default.
    QString printerName;
    int copies = 1;
    // Empty: every page; otherwise a page-range expression.
    QString pageRange;
    bool printComments = true;
    bool fitToPaper = true;
};
