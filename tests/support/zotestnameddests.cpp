// Documents with many named destinations.
#include "tests/support/zotestnameddests.h"

#include "tests/support/zotestpdfbuilder.h"

namespace ZoTestNamedDests {

// Writes a PDF whose name tree has one root over equally filled leaves, with names padded to six
// digits because a name tree must be sorted; the order holds up to index 999999.
QString nameOf(int p_index)
{
    return QStringLiteral("dest%1").arg(p_index, 6, 10, QLatin1Char('0'));
}

QByteArray namedDestinationsPdf(int p_count, int p_perLeaf)
{
    ZoTestPdfBuilder builder;
    const QByteArray pages[2] = {ZoTestPdfBuilder::ref(builder.addPage()), ZoTestPdfBuilder::ref(builder.addPage())};
    QByteArray kids;
    // With 250 names and 100 per leaf, the leaves hold 0-99, 100-199 and 200-249. The leaf size
    // must be positive for the loop to advance.
    for (int first = 0; first < p_count; first += p_perLeaf) {
        const int last = qMin(p_count, first + p_perLeaf) - 1;
        QByteArray names;
        names.reserve((last - first + 1) * 40);
        for (int index = first; index <= last; ++index)
            names += '(' + nameOf(index).toLatin1() + ") [" + pages[index % 2] + " /FitH " + QByteArray::number(index) +
                     "] ";
        // Limits gives the leaf's first and last name, by which readers choose the leaf to search.
        const int leaf = builder.addObject("<< /Limits [(" + nameOf(first).toLatin1() + ") (" +
                                           nameOf(last).toLatin1() + ")] /Names [" + names + "] >>");
        kids += ZoTestPdfBuilder::ref(leaf) + ' ';
    }
    const int root = builder.addObject("<< /Kids [" + kids + "] >>");
    builder.setCatalogEntries("/Names << /Dests " + ZoTestPdfBuilder::ref(root) + " >>");
    return builder.build();
}

} // namespace ZoTestNamedDests
