// Page-range expressions: tokens parsed into ranges, whole expressions with their empty and
// invalid tokens, and the two help texts.
#include "pdf/zopdfpagerange.h"
#include "pdf/zopdfpagerangehelp.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// "start[r] end[r] step count" of a valid range, "invalid" otherwise.
QString describe(const ZoPDFPageRange &p_range)
{
    // An invalid range is reduced to one word, so the rows below say nothing about the fields a
    // failed parse leaves behind.
    if (!p_range.valid)
        return QStringLiteral("invalid");
    // The r flags are printed apart from the numbers, which keeps two notations distinct: "1-e"
    // prints as "1 -1 1 1", whereas "2-r2" prints as "2 2r 1 1".
    return QStringLiteral("%1%2 %3%4 %5 %6")
        .arg(p_range.start)
        .arg(p_range.startFromEnd ? "r" : "")
        .arg(p_range.end)
        .arg(p_range.endFromEnd ? "r" : "")
        .arg(p_range.step)
        .arg(p_range.count);
}

} // namespace

// Qt Test calls token() and expression() once for each row of the matching _data() slot, so a new
// case needs just a new row there.
class TstZoPDFPageRange : public QObject
{
    Q_OBJECT

private slots:
    // A default range already holds the numbers of "page 1, once" yet is not valid, so the numbers
    // alone do not tell whether a parse succeeded.
    void defaults()
    {
        const ZoPDFPageRange range;
        QCOMPARE(QVector<int>({range.start, range.end, range.step, range.count}), QVector<int>({1, 1, 1, 1}));
        QVERIFY(!range.startFromEnd && !range.endFromEnd && !range.valid);
    }

    void token_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("range");

        // Without a dash the start is copied to the end, and step and count stay 1.
        QTest::newRow("single page") << "2" << "2 2 1 1";
        // The letter e is stored as -1 with no r flag, while r keeps the positive number and sets
        // its flag. Code that resolves a range has to handle both forms.
        QTest::newRow("to the end") << "1-e" << "1 -1 1 1";
        QTest::newRow("from the end backwards") << "e-1" << "-1 1 1 1";
        QTest::newRow("descending") << "15-10" << "15 10 1 1";
        QTest::newRow("last page") << "r1" << "1r 1r 1 1";
        QTest::newRow("last five") << "r1-r5" << "1r 5r 1 1";
        QTest::newRow("all but first and last") << "2-r2" << "2 2r 1 1";
        // Here both notations meet: the value is -1 and the flag is set, on the start and on the
        // copied end alike.
        QTest::newRow("r before e") << "re" << "-1r -1r 1 1";
        QTest::newRow("count") << "4*10" << "4 4 1 10";
        QTest::newRow("step") << "1-7:2" << "1 7 2 1";
        // The order of the suffixes is fixed: a step may be followed by a count, but the same
        // parts swapped are rejected by the next row.
        QTest::newRow("step then count") << "2-6:2*3" << "2 6 2 3";
        QTest::newRow("count then step") << "2-6*3:2" << "invalid";
        // Blanks, tabs and line feeds are dropped even between the parts, so this token reads as
        // "1-3:2*4".
        QTest::newRow("white space anywhere") << " 1 -\t3 : 2 *\n4 " << "1 3 2 4";
        QTest::newRow("plus sign") << "+5" << "5 5 1 1";
        // Page numbers start at 1, so 0 is refused here just as it is for a step or a count.
        QTest::newRow("zero") << "0" << "invalid";
        QTest::newRow("leading dash") << "-3" << "invalid";
        QTest::newRow("trailing dash") << "3-" << "invalid";
        QTest::newRow("count without range") << "*2" << "invalid";
        QTest::newRow("count 0") << "1*0" << "invalid";
        QTest::newRow("empty count") << "1*" << "invalid";
        QTest::newRow("step 0") << "1:0" << "invalid";
        QTest::newRow("negative step") << "1-5:-1" << "invalid";
        QTest::newRow("lone r") << "r" << "invalid";
        QTest::newRow("lone r as start") << "r-5" << "invalid";
        QTest::newRow("r twice") << "rr1" << "invalid";
        QTest::newRow("letter") << "x" << "invalid";
        QTest::newRow("capital E") << "1-E" << "invalid";
        QTest::newRow("fraction") << "1.5" << "invalid";
        QTest::newRow("two dashes") << "1-2-3" << "invalid";
        QTest::newRow("empty") << "" << "invalid";
        QTest::newRow("only white space") << " \t" << "invalid";
        // The number exceeds the largest 32-bit int, 2147483647, and must fail instead of wrapping
        // round to some other page.
        QTest::newRow("beyond int") << "99999999999" << "invalid";
    }

    void token()
    {
        QFETCH(QString, token);
        QFETCH(QString, range);

        QCOMPARE(describe(parsePageRange(token)), range);
    }

    // The ranges column is checked for failing expressions too: it lists what the output vector
    // holds when parsing stops.
    void expression_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("ranges");

        QTest::newRow("list") << "1,3,7" << true << QStringList{"1 1 1 1", "3 3 1 1", "7 7 1 1"};
        QTest::newRow("mixed") << "2-6*3, r1" << true << QStringList{"2 6 1 3", "1r 1r 1 1"};
        QTest::newRow("empty token skipped") << "1,,3" << true << QStringList{"1 1 1 1", "3 3 1 1"};
        QTest::newRow("trailing comma") << "1," << true << QStringList{"1 1 1 1"};
        // A token of white space is not an empty token. Between two commas with nothing in between
        // it is skipped, but a blank there is parsed and fails, leaving the range read before it.
        QTest::newRow("blank token") << "1, ,3" << false << QStringList{"1 1 1 1"};
        QTest::newRow("invalid second token") << "1,x" << false << QStringList{"1 1 1 1"};
        // Parsing stops at the first bad token, so the valid "1" after it is not added.
        QTest::newRow("invalid first token") << "x,1" << false << QStringList();
        QTest::newRow("empty text") << "" << false << QStringList();
        // Skipping empty tokens must not turn into success: an expression that yields no range at
        // all is invalid.
        QTest::newRow("only commas") << ",,," << false << QStringList();
    }

    void expression()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QStringList, ranges);

        // Three default ranges are put in beforehand to prove that the vector is emptied first. If
        // the parser only appended, "1,3,7" would give six entries, the first three "invalid".
        QVector<ZoPDFPageRange> parsed(3);
        QCOMPARE(parsePageRanges(text, parsed), valid);
        QStringList described;
        for (const ZoPDFPageRange &range : parsed)
            described.append(describe(range));
        QCOMPARE(described, ranges);
    }

    void shortHelp()
    {
        QCOMPARE(ZoPDFPageRangeHelp::shortHelpText(),
                 QStringLiteral("<strong>Range of pages to select.</strong><br/><br/>Examples:<table>"
                                "<tr><td>1,3,7</td><td>Select page 1,3 and 7.</td></tr>"
                                "<tr><td>3-10</td><td>Select pages between 3 and 10.</td></tr>"
                                "<tr><td>1-e</td><td>All pages.</td></tr></table>"));
    }

    // Every example the detailed help shows is a valid expression, in the promised order.
    void detailedHelp()
    {
        const QString help = ZoPDFPageRangeHelp::detailedHelpText();
        QVERIFY(help.startsWith(QStringLiteral("<strong>Format of page ranges:</strong><br/>"
                                               "start_page[-end_page][:step][*count][,...]<br/><br/>Examples:<table>")));
        QVERIFY(help.endsWith(QStringLiteral("</table>")));
        QVERIFY(help.contains(QStringLiteral("<tr><td>15-10</td><td>Select all starting at page 15 down to page 10. "
                                             "Note the reversed order.</td></tr>")));
        QStringList examples;
        // Neither cell may contain a tag, and the second may not be empty. A help row that breaks
        // this is not matched, so its example is absent from the list compared below.
        const QRegularExpression row(QStringLiteral("<tr><td>([^<]*)</td><td>[^<]+</td></tr>"));
        for (auto match = row.globalMatch(help); match.hasNext();)
            examples.append(match.next().captured(1));
        QCOMPARE(examples, QStringList({"2", "1,3,7", "2,2,2", "4*10", "3-10", "15-10", "1-e", "e-1", "2-6*3", "r1",
                                        "r1-r5", "2-r2", "1-7:2", "1-100:20"}));
        // The parser is run on the text taken from the help itself, so the help cannot show a form
        // the parser refuses. The message names the failing example.
        for (const QString &example : examples) {
            QVector<ZoPDFPageRange> ranges;
            QVERIFY2(parsePageRanges(example, ranges), qPrintable(example));
        }
    }
};

QTEST_GUILESS_MAIN(TstZoPDFPageRange)
#include "tst_zopdfpagerange.moc"
