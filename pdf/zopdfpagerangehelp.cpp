// Help texts of page-range expressions.
#include "pdf/zopdfpagerangehelp.h"

namespace {

// Builds the two help texts as HTML tables, one row per example expression. Both methods join
// fixed markup with translated descriptions and pass each example through this helper, which puts
// the expression in the left cell and its meaning in the right. The two-argument arg fills both
// places in one pass, so a percent sign followed by a digit in a description is not taken for
// another place. Nothing is escaped here, so a description must be valid rich text as it stands.
QString exampleRow(const QString &p_example, const QString &p_description)
{
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(p_example, p_description);
}

} // namespace

QString ZoPDFPageRangeHelp::shortHelpText()
{
    // The headings and the format line stay untranslated in both texts.
    return QStringLiteral("<strong>") + tr("Range of pages to select.") + QStringLiteral("</strong>") +
           QStringLiteral("<br/>") + QStringLiteral("<br/>") + QStringLiteral("Examples:") + QStringLiteral("<table>") +
           exampleRow(QStringLiteral("1,3,7"), tr("Select page 1,3 and 7.")) +
           exampleRow(QStringLiteral("3-10"), tr("Select pages between 3 and 10.")) +
           exampleRow(QStringLiteral("1-e"), tr("All pages.")) + QStringLiteral("</table>");
}

QString ZoPDFPageRangeHelp::detailedHelpText()
{
    // The square brackets mark optional parts, in the order the parser expects: the step comes
    // before the count. The examples have to agree with parsePageRange and with how its callers
    // expand a range: 1-7:2 starts at 1 and takes 1, 3, 5 and 7, and 15-10 runs downwards. The
    // tr() source strings are also the translation keys, so rewording one here detaches its
    // existing translations. The row for 1,3,7 shares its key with the short text.
    return QStringLiteral("<strong>") + QStringLiteral("Format of page ranges:") + QStringLiteral("</strong>") +
           QStringLiteral("<br/>") + QStringLiteral("start_page[-end_page][:step][*count][,...]") +
           QStringLiteral("<br/>") + QStringLiteral("<br/>") + QStringLiteral("Examples:") + QStringLiteral("<table>") +
           exampleRow(QStringLiteral("2"), tr("Only select page 2 of the PDF.")) +
           exampleRow(QStringLiteral("1,3,7"), tr("Select page 1,3 and 7.")) +
           exampleRow(QStringLiteral("2,2,2"), tr("Select page 2 and add it three times.")) +
           exampleRow(QStringLiteral("4*10"), tr("Select page 4 and add it 10 times.")) +
           exampleRow(QStringLiteral("3-10"), tr("Select all starting at page 3 up to page 10.")) +
           exampleRow(QStringLiteral("15-10"),
                      tr("Select all starting at page 15 down to page 10. Note the reversed order.")) +
           exampleRow(QStringLiteral("1-e"), tr("All pages from 1 to the end of the PDF.")) +
           exampleRow(QStringLiteral("e-1"), tr("All pages from the end to the beginning of the PDF in reverse order.")) +
           exampleRow(QStringLiteral("2-6*3"),
                      tr("Select pages between 2 and 6 and add them 3 times. Same as 2-6,2-6,2-6.")) +
           exampleRow(QStringLiteral("r1"), tr("The last page of the PDF.")) +
           exampleRow(QStringLiteral("r1-r5"), tr("The last 5 pages of the PDF.")) +
           exampleRow(QStringLiteral("2-r2"), tr("All pages except page 1 and the last page of the PDF.")) +
           exampleRow(QStringLiteral("1-7:2"),
                      tr("Pages between 1 and 7, but only take every second page. Same as 1,3,5,7.")) +
           exampleRow(QStringLiteral("1-100:20"),
                      tr("Pages between 1 and 100, but only take every twentieth page. Same as 1,21,41,61,81.")) +
           QStringLiteral("</table>");
}
