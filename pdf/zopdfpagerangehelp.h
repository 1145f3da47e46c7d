// The two help texts that explain page-range expressions: the short one for a tooltip, the
// detailed one for the help on page ranges. Rich text; descriptions are translated.
#pragma once

#include <QCoreApplication>
#include <QString>

class ZoPDFPageRangeHelp
{
    Q_DECLARE_TR_FUNCTIONS(ZoPDFPageRangeHelp)

public:
    static QString shortHelpText();
    static QString detailedHelpText();
};
