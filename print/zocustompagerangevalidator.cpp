// Validation and canonical form of typed page ranges.
#include "print/zocustompagerangevalidator.h"

#include "print/zopdfprintsettings.h"

ZoCustomPageRangeValidator::ZoCustomPageRangeValidator(QObject *p_parent, int p_pageCount)
    : QValidator(p_parent), pages(p_pageCount)
{
}

QValidator::State ZoCustomPageRangeValidator::validate(QString &p_text, int &) const
{
    // Whole code points are tested instead of UTF-16 units, so a character stored as a surrogate
    // pair is judged once, as itself. An empty text skips the loop and is acceptable.
    for (const uint c : p_text.toUcs4()) {
        if (!ZoPDFPrintSettings::isPageRangeCharacter(c))
            return Invalid;
    }
    return Acceptable;
}

void ZoCustomPageRangeValidator::fixup(QString &p_text) const
{
    p_text = ZoPDFPrintSettings::pageRangesText(ZoPDFPrintSettings::parsePageRanges(p_text, pages));
}
