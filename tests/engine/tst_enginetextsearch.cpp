// Search in a text page: case (for every letter of the alphabet), whole words (also at the
// page's first character), the start index, stepping forwards and back (also from the page's
// first and last characters), overlapping hits, queries across line breaks and hyphenated
// words, and queries longer than the page's text.
#include "engine/fpdf_text.h"
#include "tests/engine/enginetexthelpers.h"

#include <QtTest>

using namespace ZoEngineTest;

namespace {

// The page's text, by index:
//   0 Find, 4 space, 5 find, 9 comma, 10 space, 11 finding, 18 CR, 19 LF,
//   20 aaaa, 24 space, 25 exam- (29 is a line-end hyphen), 30 CR, 31 LF,
//   32 ple, 35 space, 36 last, 40 CR, 41 LF, 42 Ä, 43 σ (count 44).
const QByteArray SearchContent = "BT /F1 12 Tf 72 720 Td (Find find, finding) Tj 0 -14 Td (aaaa exam-) Tj "
                                 "0 -14 Td (ple last) Tj /T3 12 Tf 0 -14 Td (AB) Tj ET";
// Gives the codes A and B of the string shown in /T3 the characters U+00C4 and U+03C3, which is
// how Ä and σ get to indexes 42 and 43.
const QByteArray SearchToUnicode = "<41> <00C4>\n<42> <03C3>";

// Decodes as UTF-8 because the literals hold Ä and σ as two bytes each; read as Latin-1, each
// would become two characters and shift the expected counts.
QString text(const char *p_utf8)
{
    return QString::fromUtf8(p_utf8);
}

} // namespace

class TstEngineTextSearch : public QObject
{
    Q_OBJECT

private:
    // Loaded once and shared by search() and invalidArguments(), which only read it;
    // foldsEveryLetter() loads a page of its own.
    LoadedText page;

private slots:
    void initTestCase()
    {
        FPDF_InitLibrary();
        page = loadText(textDocument(SearchContent, "/MediaBox [0 0 612 792]", SearchToUnicode));
        QVERIFY(page.get());
        // The indexes in the search table hold only for exactly this text. A mismatch fails
        // initTestCase, and QtTest then skips the test functions instead of reporting misleading
        // hits.
        QCOMPARE(pageText(page.get()), text("Find find, finding\r\naaaa exam-\r\nple last\r\nÄσ"));
    }

    void cleanupTestCase()
    {
        // Assigning an empty value releases the page while the library still exists; as a member
        // it would otherwise live until after FPDF_DestroyLibrary.
        page = LoadedText();
        FPDF_DestroyLibrary();
    }

    // Each step is 'n' (FindNext) or 'p' (FindPrev); each result "first:count", or "-" when
    // the step finds nothing (the current hit must then stay what it was).
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("results");

        // QtTest checks a streamed value against its column's type, so the flags stay int here and
        // become unsigned long only in the call to FPDFText_FindStart.
        const int matchCase = FPDF_MATCHCASE;
        const int wholeWord = FPDF_MATCHWHOLEWORD;
        const int consecutive = FPDF_CONSECUTIVE;

        QTest::newRow("without case") << text("find") << 0 << 0 << "nnnn" << "0:4 5:4 11:4 -";
        QTest::newRow("match case") << text("find") << matchCase << 0 << "nnn" << "5:4 11:4 -";
        // The hit at 11 drops out because "ing" follows it, while the one at 5 stays: the comma at
        // 9 ends a word.
        QTest::newRow("whole word") << text("find") << wholeWord << 0 << "nnn" << "0:4 5:4 -";
        QTest::newRow("whole word and case") << text("Find") << (wholeWord | matchCase) << 0 << "nn" << "0:4 -";
        // "ind" occurs at 1, 6 and 12, each time after an f. At 1 the letter before it is the
        // page's very first character, so the check must look at index 0 too.
        QTest::newRow("whole word after the page's first letter") << text("ind") << wholeWord << 0 << "n" << "-";
        QTest::newRow("whole word ending in punctuation") << text("find,") << wholeWord << 0 << "nn" << "5:5 -";
        // The query's ä is lower case where the page has Ä, and its Σ is upper case where the page
        // has σ, so folding only one side would not match.
        QTest::newRow("letters beyond ASCII without case") << text("äΣ") << 0 << 0 << "n" << "42:2";
        QTest::newRow("letters beyond ASCII with case") << text("äΣ") << matchCase << 0 << "n" << "-";

        // The hit at 0 covers 0 to 3, so a search from 1 has already passed its beginning and goes
        // on to 5.
        QTest::newRow("start inside a hit") << text("find") << 0 << 1 << "nn" << "5:4 11:4";
        QTest::newRow("start on a hit's first character") << text("find") << 0 << 5 << "n" << "5:4";
        QTest::newRow("back from the start") << text("find") << 0 << 10 << "ppp" << "5:4 0:4 -";
        // The hit at 5 covers 5 to 8 and so reaches past the start index 7; the next one back, 0
        // to 3, fits.
        QTest::newRow("back needs the whole hit before the start") << text("find") << 0 << 7 << "p" << "0:4";
        QTest::newRow("forth and back") << text("find") << 0 << 0 << "nnpn" << "0:4 5:4 0:4 5:4";
        // The step back is measured from the hit at 5, which the failed third step left in place,
        // so it gives 0 and not 5 again.
        QTest::newRow("a failed step keeps the hit") << text("find") << wholeWord << 0 << "nnnp" << "0:4 5:4 - 0:4";

        QTest::newRow("next from the last character") << text("σ") << 0 << 43 << "n" << "43:1";
        QTest::newRow("next from the last character, longer query") << text("Äσ") << 0 << 43 << "n" << "-";
        // The start index itself counts when stepping back: a one-character hit may lie on it, but
        // "fi" in the next row would need index 1 as well.
        QTest::newRow("previous from the first character") << text("f") << 0 << 0 << "p" << "0:1";
        QTest::newRow("previous from the first character, longer query") << text("fi") << 0 << 0 << "p" << "-";
        // The last a is at 37, in "last". Stepping back from the end finds it, and no other
        // follows it.
        QTest::newRow("negative start is the page's end") << text("a") << 0 << -1 << "pn" << "37:1 -";
        QTest::newRow("start beyond the page") << text("a") << 0 << 1000 << "np" << "- 37:1";

        // Without the consecutive flag the next search begins behind the hit: "aaaa" at 20 to 23
        // gives 20 and 22, and from 24 on there is no further pair.
        QTest::newRow("overlapping hits step over each other") << text("aa") << 0 << 0 << "nnn" << "20:2 22:2 -";
        // With the flag a step moves on by one character only, so the pair at 21, which shares a
        // character with both neighbours, is found too.
        QTest::newRow("overlapping hits one by one") << text("aa") << consecutive << 0 << "nnnn"
                                                     << "20:2 21:2 22:2 -";
        QTest::newRow("overlapping hits one by one, backwards") << text("aa") << consecutive << 43 << "pppp"
                                                                << "22:2 21:2 20:2 -";

        // Counts are in characters of the page, not of the query: the one space of the query
        // covers CR and LF at 18 and 19, so 12 characters match 7 + 2 + 4 = 13.
        QTest::newRow("across a line break") << text("finding aaaa") << 0 << 0 << "n" << "11:13";
        // The query has two spaces and the page only one, at index 4, so the lengths of the two
        // runs need not agree.
        QTest::newRow("spaces match a run of whitespace") << text("find  find") << 0 << 0 << "n" << "0:9";
        QTest::newRow("a space needs whitespace") << text("findfind") << 0 << 0 << "n" << "-";
        // The hit spans "exam" (25 to 28), the hyphen, CR, LF and "ple" (32 to 34): 10 characters
        // of the page for a query of 7.
        QTest::newRow("a hyphenated word") << text("example") << 0 << 0 << "n" << "25:10";
        QTest::newRow("a hyphenated word written with its hyphen") << text("exam-ple") << 0 << 0 << "n" << "25:10";
        QTest::newRow("a hyphenated word is one whole word") << text("example") << wholeWord << 0 << "n" << "25:10";
        // The word boundary is looked for beyond the hyphen and the line break, so "exam" counts
        // as continued by "ple", and in the next row "ple" as preceded by "exam".
        QTest::newRow("its first half is no whole word") << text("exam") << wholeWord << 0 << "n" << "-";
        QTest::newRow("its second half is no whole word") << text("ple") << wholeWord << 0 << "n" << "-";
        // The start index lies on the hyphen, yet the hit is reported from the p at 32, without
        // the hyphen and line break before it.
        QTest::newRow("a hit never begins at the hyphen") << text("ple") << 0 << 29 << "n" << "32:3";

        // 45 characters against a text of 44.
        QTest::newRow("a query longer than the page's text")
            << QString(45, QLatin1Char('a')) << 0 << 0 << "np" << "- -";
        QTest::newRow("the page's whole text") << text("Find find, finding aaaa exam-ple last Äσ") << 0 << 0 << "n"
                                               << "0:44";
        // An empty query still gets a search handle, as search() verifies; both directions then
        // find nothing and the result stays 0:0.
        QTest::newRow("an empty query") << QString() << 0 << 0 << "np" << "- -";
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(int, flags);
        QFETCH(int, start);
        QFETCH(QString, steps);
        QFETCH(QString, results);

        const QVector<ushort> units = searchText(query);
        SearchPtr search(FPDFText_FindStart(page.get(), units.constData(), static_cast<unsigned long>(flags), start));
        QVERIFY(search);
        QCOMPARE(FPDFText_GetSchResultIndex(search.get()), 0);
        QCOMPARE(FPDFText_GetSchCount(search.get()), 0);

        const QStringList expected = results.split(QLatin1Char(' '));
        // One result per step; without this check a row with too few results would read past the
        // end of the list below.
        QCOMPARE(expected.size(), steps.size());
        // A search that has not found anything yet reports index 0 and count 0, so a row that
        // begins with "-" is compared with this value.
        QString current = QStringLiteral("0:0");
        for (int i = 0; i < steps.size(); ++i) {
            const bool forward = steps.at(i) == QLatin1Char('n');
            const bool found = forward ? FPDFText_FindNext(search.get()) : FPDFText_FindPrev(search.get());
            if (expected.at(i) != QLatin1String("-")) {
                QVERIFY2(found, qPrintable(QStringLiteral("step %1").arg(i)));
                current = expected.at(i);
            } else {
                QVERIFY2(!found, qPrintable(QStringLiteral("step %1").arg(i)));
            }
            const QString got = QStringLiteral("%1:%2")
                                    .arg(FPDFText_GetSchResultIndex(search.get()))
                                    .arg(FPDFText_GetSchCount(search.get()));
            // Compared after failed steps as well, which is what shows that they leave the
            // previous hit untouched.
            QCOMPARE(got, current);
        }
    }

    void foldsEveryLetter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("results");

        // The sentence has 43 characters and the page holds it twice, upper case first. CR and LF
        // lie between the lines, so the second begins at 43 + 2 = 45.
        const QString lower = QStringLiteral("the quick brown fox jumps over the lazy dog");
        QTest::newRow("lower case finds both") << lower << 0 << "0:43 45:43 -";
        QTest::newRow("upper case finds both") << lower.toUpper() << 0 << "0:43 45:43 -";
        QTest::newRow("lower case, matching case") << lower << int(FPDF_MATCHCASE) << "45:43 -";
        QTest::newRow("upper case, matching case") << lower.toUpper() << int(FPDF_MATCHCASE) << "0:43 -";
    }

    // Every letter of the alphabet compares without case, in the query and in the text.
    void foldsEveryLetter()
    {
        QFETCH(QString, query);
        QFETCH(int, flags);
        QFETCH(QString, results);

        LoadedText pangrams = loadText(textDocument("BT /F1 12 Tf 72 720 Td (THE QUICK BROWN FOX JUMPS OVER THE "
                                                    "LAZY DOG) Tj 0 -14 Td (the quick brown fox jumps over the "
                                                    "lazy dog) Tj ET"));
        QVERIFY(pangrams.get());
        const QVector<ushort> units = searchText(query);
        SearchPtr search(FPDFText_FindStart(pangrams.get(), units.constData(), static_cast<unsigned long>(flags), 0));
        QVERIFY(search);
        QStringList found;
        while (FPDFText_FindNext(search.get()))
            found << QStringLiteral("%1:%2")
                         .arg(FPDFText_GetSchResultIndex(search.get()))
                         .arg(FPDFText_GetSchCount(search.get()));
        // Ends the list the way the search table does, so a query without hits reads "-" and a
        // surplus hit shows up as an extra entry.
        found << QStringLiteral("-");
        QCOMPARE(found.join(QLatin1Char(' ')), results);
    }

    void invalidArguments()
    {
        const QVector<ushort> units = searchText(QStringLiteral("a"));
        QVERIFY(!FPDFText_FindStart(nullptr, units.constData(), 0, 0));
        QVERIFY(!FPDFText_FindStart(page.get(), nullptr, 0, 0));
        QCOMPARE(FPDFText_FindNext(nullptr), 0);
        QCOMPARE(FPDFText_FindPrev(nullptr), 0);
        QCOMPARE(FPDFText_GetSchResultIndex(nullptr), 0);
        QCOMPARE(FPDFText_GetSchCount(nullptr), 0);
        FPDFText_FindClose(nullptr);

        // A page with only a filled rectangle has a valid text page of 0 characters. Searching it
        // must give a handle that finds nothing, with the start index before, at or beyond the
        // end.
        LoadedText empty = loadText(textDocument("0 0 10 10 re f"));
        QVERIFY(empty.get());
        QCOMPARE(FPDFText_CountChars(empty.get()), 0);
        for (int start : {-1, 0, 5}) {
            SearchPtr search(FPDFText_FindStart(empty.get(), units.constData(), 0, start));
            QVERIFY(search);
            QCOMPARE(FPDFText_FindNext(search.get()), 0);
            QCOMPARE(FPDFText_FindPrev(search.get()), 0);
        }
    }
};

QTEST_GUILESS_MAIN(TstEngineTextSearch)
#include "tst_enginetextsearch.moc"
