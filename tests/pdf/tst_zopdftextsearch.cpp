// Searching a document's page text and its comments: the order of hits round the document,
// wrapping on one page, the end of a search with its hit count, hits at a page's edge, the
// options, the same hits whether workers read pages ahead or the text cache serves them,
// stopping a search, and comment texts read as rich text without their markup or resources.
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfannotationtextsearch.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfdocumenttextsearch.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "pdf/zopdfpagetext.h"
#include "pdf/zopdfrichtextdocument.h"
#include "pdf/zopdftextcache.h"
#include "pdf/zopdftextprefetch.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QTextDocument>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

// Calls beyond this mean the search does not end.
constexpr int MaxCalls = 60;

// A PDF string literal of Latin-1 text.
QByteArray literal(const QString &p_text)
{
    // Backslashes are doubled before the parentheses get theirs. The other way round, "a(b" would
    // first become "a\(b" and then "a\\(b", where the parenthesis is bare again and upsets the
    // string's nesting.
    QByteArray bytes = p_text.toLatin1();
    bytes.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    return '(' + bytes + ')';
}

// One page per entry; the entry's lines ('\n') are drawn one below the other in Helvetica.
QByteArray textPagesPdf(const QStringList &p_pages)
{
    ZoTestPdfBuilder builder;
    // One font object serves all pages; each page's resources refer to it by the same number under
    // the name F1.
    const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (const QString &page : p_pages) {
        QByteArray content = "BT /F1 12 Tf 72 700 Td 14 TL";
        for (const QString &line : page.split(QLatin1Char('\n')))
            content += ' ' + literal(line) + " Tj T*";
        content += " ET";
        builder.addPage("/MediaBox [0 0 612 792] /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(font) + " >> >>",
                        content);
    }
    return builder.build();
}

QStringList repeated(int p_count, const QString &p_text)
{
    QStringList list;
    for (int i = 0; i < p_count; ++i)
        list << p_text;
    return list;
}

// A note with a pop-up: the note's entries (Contents, RC) are given as PDF text.
struct Note
{
    // Zero-based, and used unchecked as an index into the page list in notesPdf, so it must be
    // below the page count given there.
    int page;
    // Pasted as it stands into the annotation's dictionary. It may hold one entry, several
    // separated by a space, or nothing, which makes a note without text.
    QByteArray entries;
};

// Builds p_pageCount pages without content whose annotations are the given notes. Notes for the
// same page keep their order in p_notes, and the tests count on that when they name a comment by
// its place on the page.
QByteArray notesPdf(int p_pageCount, const QList<Note> &p_notes)
{
    ZoTestPdfBuilder builder;
    QVector<QByteArray> annots(p_pageCount);
    for (const Note &note : p_notes) {
        // Both object numbers are reserved before either object is written because the two refer
        // to each other: the note names its pop-up in Popup, the pop-up names the note in Parent.
        const int text = builder.reserveObject();
        const int popup = builder.reserveObject();
        builder.setObject(text, "<< /Type /Annot /Subtype /Text /Rect [100 600 120 620] /Popup " +
                                    ZoTestPdfBuilder::ref(popup) + " " + note.entries + " >>");
        builder.setObject(popup, "<< /Type /Annot /Subtype /Popup /Rect [200 500 350 620] /Parent " +
                                     ZoTestPdfBuilder::ref(text) + " >>");
        annots[note.page] += ZoTestPdfBuilder::ref(text) + " " + ZoTestPdfBuilder::ref(popup) + " ";
    }
    for (int i = 0; i < p_pageCount; ++i)
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + annots.at(i) + "]");
    return builder.build();
}

// The plain text of a note. Join it to a richTextEntry with a space to give one note both kinds of
// text.
QByteArray contentsEntry(const QString &p_text)
{
    return "/Contents " + ZoTestPdfBuilder::textString(p_text);
}

QByteArray richTextEntry(const QString &p_html)
{
    return "/RC " + ZoTestPdfBuilder::textString(p_html);
}

} // namespace

// QList<Note> is a column type in commentOrder, and Qt can only carry it in test data when its
// element type is declared as a metatype. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace, after Note and before its first use in a column.
Q_DECLARE_METATYPE(Note)

class TstZoPDFTextSearch : public QObject
{
    Q_OBJECT

private:
    // Holds every file the tests write and removes them when the test object is destroyed.
    QTemporaryDir dir;
    std::unique_ptr<ZoPDFDocument> document;
    // Makes each file name new (f1.pdf, f2.pdf and so on), so no document is written over the file
    // of an earlier one.
    int fileNumber = 0;

    // Writes the PDF to a new file and loads it as the current document, closing the one before
    // first. The pointer returned stays owned by the member and is valid until the next open() or
    // cleanup(). It is null when the file can't be written or the document doesn't load, so
    // callers wrap the call in QVERIFY.
    ZoPDFDocument *open(const QByteArray &p_pdf)
    {
        document.reset();
        const QString path = dir.filePath(QStringLiteral("f%1.pdf").arg(++fileNumber));
        if (!ZoTest::writeFile(path, p_pdf))
            return nullptr;
        document.reset(new ZoPDFDocument(path, QString(), nullptr));
        return document->loadStatus() == ZoPDFDocument::LoadOk ? document.get() : nullptr;
    }

    // Every hit as "page:first" until the search ends, or "..." when it does not.
    QString pageTextHits(ZoPDFDocumentTextSearchState &p_state, bool p_wholeWords, bool p_matchCase, bool p_forward)
    {
        // The state carries the search from call to call, so the loop only asks for the next hit
        // and notes it before the following call replaces it. A search that still finds something
        // after MaxCalls gets " ..." appended, which no expected string contains, so an endless
        // search shows up as a failed comparison and not as a hanging test.
        QStringList hits;
        for (int call = 0; call < MaxCalls; ++call) {
            if (!document->findDocumentText(p_state, p_wholeWords, p_matchCase, p_forward, false, nullptr))
                return hits.join(QLatin1Char(' '));
            hits << QStringLiteral("%1:%2").arg(p_state.hit.page).arg(p_state.hit.first);
        }
        return hits.join(QLatin1Char(' ')) + QStringLiteral(" ...");
    }

    // Every comment hit as "page/comment:first-last" (the comment's place in its page's
    // list) until the search ends.
    QString commentHits(ZoPDFAnnotationTextSearchState &p_state, bool p_wholeWords, bool p_matchCase, bool p_forward)
    {
        QStringList hits;
        for (int call = 0; call < MaxCalls; ++call) {
            if (!document->findAnnotationText(p_state, p_wholeWords, p_matchCase, p_forward, false, nullptr))
                return hits.join(QLatin1Char(' '));
            // A hit names its comment by annotation handles, which would mean nothing in an
            // expected string. The page's pairs are listed again and the hit's pair is looked up,
            // pop-up first and note second as in popupPairs. A hit on a pair that isn't in the
            // list shows as -1 and fails the comparison.
            QList<ZoPDFAnnotationHelper::PopupPair> pairs;
            ZoPDFAnnotationHelper::popupPairs(document->engineDocument(), p_state.hit.page, pairs);
            const int index = pairs.indexOf(qMakePair(p_state.hit.popup, p_state.hit.annotation));
            hits << QStringLiteral("%1/%2:%3-%4")
                        .arg(p_state.hit.page)
                        .arg(index)
                        .arg(p_state.hit.first)
                        .arg(p_state.hit.last);
        }
        return hits.join(QLatin1Char(' ')) + QStringLiteral(" ...");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(ZoPDFLibrary::instance()->initialize());
    }

    // Qt Test runs this after every test function and every data row, failed ones included. The
    // document is closed here so that none is left open when cleanupTestCase shuts the library
    // down. The worker count is set through a static call and would otherwise carry over into the
    // next test.
    void cleanup()
    {
        document.reset();
        ZoPDFTextPrefetch::setWorkerCount(-1);
    }

    void cleanupTestCase() { ZoPDFLibrary::instance()->shutdown(); }

    // Expected hits are written as pageTextHits writes them, page and first character, both from
    // zero: in "a needle here" the word starts at character 2, hence "3:2". The order in the
    // string is the order in which the hits must come.
    void pageTextOrder_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<int>("startChar");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("hits");

        const QStringList five = repeated(5, QStringLiteral("a needle here"));
        QTest::newRow("forward from page 3 of 5") << five << "needle" << 3 << 0 << true << false << false
                                                   << "3:2 4:2 0:2 1:2 2:2";
        // Nothing lies before character 0 of page 0, so the search leaves that page at once for
        // page 4. The hit on page 0 itself comes last, when the round is complete.
        QTest::newRow("backward from page 0 goes on at the last page")
            << five << "needle" << 0 << 0 << false << false << false << "4:2 3:2 2:2 1:2 0:2";
        QTest::newRow("forward from the middle of a page ends before the start on it")
            << QStringList{"x ab y ab", "ab", "z ab ab"} << "ab" << 0 << 4 << true << false << false
            << "0:7 1:0 2:2 2:5 0:2";
        // From character 5 backwards the "ab" at 2 comes first and the one at 7 last, since it
        // lies behind the start and is only reached after the whole round.
        QTest::newRow("backward from the middle of a page")
            << QStringList{"x ab y ab", "ab", "z ab ab"} << "ab" << 0 << 5 << false << false << false
            << "0:2 2:5 2:2 1:0 0:7";
        // The start at 5 lies inside the first "two", which covers characters 4 to 6. That hit
        // begins before the start, so it counts as behind it: 12 comes first, then 4 after the
        // wrap.
        QTest::newRow("single page wraps onto itself")
            << QStringList{"one two one two one"} << "two" << 0 << 5 << true << false << false << "0:12 0:4";
        QTest::newRow("single page backwards")
            << QStringList{"one two one two one"} << "two" << 0 << 10 << false << false << false << "0:4 0:12";
        // A one-character hit on a page's last (first) character: going on from it must leave
        // the page instead of finding it again.
        QTest::newRow("one character at a page's end")
            << QStringList{"abc x", "abc x", "abc x"} << "x" << 0 << 0 << true << false << false << "0:4 1:4 2:4";
        // INT_MAX stands for the end of the page whatever its length, the natural start for a
        // backward search over a whole page.
        QTest::newRow("one character at a page's start, backwards")
            << QStringList{"x abc", "x abc"} << "x" << 1 << INT_MAX << false << false << false << "1:0 0:0";
        // The round ends on the very character where it began. The hit must be given once, neither
        // dropped nor repeated, in this direction and backwards in the next row.
        QTest::newRow("one page of one character") << QStringList{"x"} << "x" << 0 << 0 << true << false << false
                                                   << "0:0";
        QTest::newRow("one page of one character, backwards")
            << QStringList{"x"} << "x" << 0 << 0 << false << false << false << "0:0";
        QTest::newRow("not found") << five << "haystack" << 2 << 0 << true << false << false << "";
        // The walk starts on an empty page and crosses three of them (2, 3 and 0) before it meets
        // the word on page 1.
        QTest::newRow("pages without text are passed over")
            << QStringList{"", "needle", "", ""} << "needle" << 2 << 0 << true << false << false << "1:0";
        QTest::newRow("case ignored") << QStringList{"Needle needle NEEDLE"} << "needle" << 0 << 0 << true << false
                                      << false << "0:0 0:7 0:14";
        QTest::newRow("case matched") << QStringList{"Needle needle NEEDLE"} << "needle" << 0 << 0 << true << false
                                      << true << "0:7";
        QTest::newRow("parts of words") << QStringList{"needles needle"} << "needle" << 0 << 0 << true << false
                                        << false << "0:0 0:8";
        // "needles" at 0 is refused because a letter follows the match; the word at 8 ends with
        // the text.
        QTest::newRow("whole words") << QStringList{"needles needle"} << "needle" << 0 << 0 << true << true << false
                                     << "0:8";
    }

    void pageTextOrder()
    {
        QFETCH(QStringList, pages);
        QFETCH(QString, query);
        QFETCH(int, startPage);
        QFETCH(int, startChar);
        QFETCH(bool, forward);
        QFETCH(bool, wholeWords);
        QFETCH(bool, matchCase);
        QFETCH(QString, hits);

        // The same hits whether the walk reads every page itself, workers read ahead of it,
        // or the pages' text comes from the cache of the search before.
        const QByteArray pdf = textPagesPdf(pages);
        // Each worker count gets a newly opened document, so its first search can't profit from
        // text cached in the run before. The second pass uses the same document with a fresh
        // state.
        for (const int workers : {3, 0}) {
            ZoPDFTextPrefetch::setWorkerCount(workers);
            QVERIFY(open(pdf));
            for (const char *pass : {"first search", "second search"}) {
                ZoPDFDocumentTextSearchState state(query, startPage, startChar);
                // The strings are compared inside QVERIFY2 because its message can name the worker
                // count and the pass that differ. The search after the loop uses QCOMPARE, which
                // prints both strings.
                QVERIFY2(pageTextHits(state, wholeWords, matchCase, forward) == hits,
                         qPrintable(QStringLiteral("%1 workers, %2").arg(workers).arg(QLatin1String(pass))));
            }
        }
        ZoPDFDocumentTextSearchState state(query, startPage, startChar);
        QVERIFY(state.isValid());
        QCOMPARE(pageTextHits(state, wholeWords, matchCase, forward), hits);
        QVERIFY(state.isFinished());
        // Hits are separated by single spaces, so "0:7 1:0" has one space and two hits. The empty
        // string needs its own case, as the formula would make one hit of it.
        QCOMPARE(state.hitCount(), hits.isEmpty() ? 0 : hits.count(QLatin1Char(' ')) + 1);
        // The hit is cleared when the search ends, so a caller that still wants the last one must
        // copy it before the call that returns false.
        QVERIFY(!state.hit.isValid());
        // Once finished, every further call gives nothing at once and changes nothing.
        const int wrap = state.wrap;
        QVERIFY(!document->findDocumentText(state, wholeWords, matchCase, forward, false, nullptr));
        QCOMPARE(state.wrap, wrap);
        QCOMPARE(state.hitCount(), hits.isEmpty() ? 0 : hits.count(QLatin1Char(' ')) + 1);
    }

    // The wrap member is signed: it goes up by one when the search passes from the last page to
    // the first and down by one when it passes from the first to the last.
    void pageTextWrapCount()
    {
        QVERIFY(open(textPagesPdf(repeated(3, QStringLiteral("a needle")))));
        // Page 2 is the last of three. The first hit lies on it, with no wrap yet; the second
        // needs the step to page 0.
        ZoPDFDocumentTextSearchState forward(QStringLiteral("needle"), 2, 0);
        QVERIFY(document->findDocumentText(forward, false, false, true, false, nullptr));
        QCOMPARE(forward.wrap, 0);
        QVERIFY(document->findDocumentText(forward, false, false, true, false, nullptr));
        QCOMPARE(forward.hit.page, 0);
        QCOMPARE(forward.wrap, 1);

        // With nothing before character 0 of page 0, the first hit already needs the step back to
        // page 2, so the count is -1 after a single call.
        ZoPDFDocumentTextSearchState backward(QStringLiteral("needle"), 0, 0);
        QVERIFY(document->findDocumentText(backward, false, false, false, false, nullptr));
        QCOMPARE(backward.hit.page, 2);
        QCOMPARE(backward.wrap, -1);
    }

    // A search gives back the text of the pages it loaded once it has passed them; what it
    // reads again later finds the same hits in the same places, and pages someone else
    // loaded keep their text.
    void pageTextReleasedBehindTheSearch()
    {
        // Pages the walk loads itself; workers would leave them unloaded.
        ZoPDFTextPrefetch::setWorkerCount(0);
        // One line per page, so a page's character count equals the length of its string, which
        // the check after the search relies on. Page 2 has no hit and page 4 has two, at 2 and 15.
        const QStringList pages{"needle one", "two needle", "three", "four needle", "a needle and a needle"};
        const QString expected = QStringLiteral("0:0 1:4 3:5 4:2 4:15");
        const QByteArray pdf = textPagesPdf(pages);

        // Reference: the hit's place on a page loaded the usual way.
        QVERIFY(open(pdf));
        // Characters 15 to 20 are the second "needle" on page 4, with the last character included.
        // Comment hits are counted differently: there the last position is one past the match.
        document->showSearchHit(4, 15, 20);
        int hitPage = -1;
        const QRectF reference = document->searchHitRect(4, &hitPage);
        QCOMPARE(hitPage, 4);
        QVERIFY(reference.isValid());

        // Opened afresh because taking the reference loaded page 4. In the new document pages 0, 3
        // and 4 can only have been loaded by the search.
        QVERIFY(open(pdf));
        // As a view holds them: page 1 with its lines built (the pointer met its text), page 2
        // only loaded.
        const QSharedPointer<ZoPDFPage> viewed = document->getPage(1, true).toStrongRef();
        const QSharedPointer<ZoPDFPage> shown = document->getPage(2, true).toStrongRef();
        QVERIFY(viewed && shown);
        ZoPDFPageText *viewedText = viewed->text();
        QVERIFY(!viewedText->lines().isEmpty());
        // The text pointers are kept to be compared after the search: the pages must still hold
        // the very same objects, not texts that were released and read again.
        ZoPDFPageText *shownText = shown->text();

        ZoPDFDocumentTextSearchState state(QStringLiteral("needle"), 0, 0);
        QCOMPARE(pageTextHits(state, false, false, true), expected);
        // These are the pages no one but the search asked for. Passing false to getPage returns a
        // page only if it is already there, so the check doesn't load what it looks for. The page
        // object remains, its text is gone, and its character count is still right.
        for (const int index : {0, 3, 4}) {
            const QSharedPointer<ZoPDFPage> page = document->getPage(index, false).toStrongRef();
            QVERIFY2(page && !page->hasTextLoaded(), qPrintable(QString::number(index)));
            QCOMPARE(page->charCount(), pages.at(index).size());
        }
        QCOMPARE(viewed->heldText(), viewedText);
        QCOMPARE(shown->heldText(), shownText);

        // Read again: the same hits, and a hit shown where it was on the page loaded the usual way.
        ZoPDFDocumentTextSearchState again(QStringLiteral("needle"), 0, 0);
        QCOMPARE(pageTextHits(again, false, false, true), expected);
        document->showSearchHit(4, 15, 20);
        QCOMPARE(document->searchHitRect(4, &hitPage), reference);
        QCOMPARE(hitPage, 4);
        // A page holding a hit keeps its text when the next search passes it.
        ZoPDFDocumentTextSearchState third(QStringLiteral("needle"), 0, 0);
        QCOMPARE(pageTextHits(third, false, false, true), expected);
        QCOMPARE(document->searchHitRect(4, &hitPage), reference);
    }

    // Every query but "absent" must have hits, which the test checks at its end. The rows vary
    // start, direction and options, so that pages read ahead are met from the first page, from the
    // middle and from the last page backwards.
    void parallelWalkMatchesSerial_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<int>("startChar");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("matchCase");

        QTest::newRow("word, forward from the first page") << "needle" << 0 << 0 << true << false << false;
        QTest::newRow("word, backward from the middle") << "needle" << 23 << 5 << false << false << false;
        QTest::newRow("whole words, case matched") << "Needle" << 40 << 0 << true << true << true;
        // The pages hold "hay" and "stack" on two lines, so the query's space has to match a line
        // break.
        QTest::newRow("across a line break and a hyphen") << "hay stack" << 7 << 0 << true << false << false;
        QTest::newRow("hyphenated at a line end") << "needlework" << 59 << 0 << false << true << false;
        QTest::newRow("nowhere") << "absent" << 31 << 0 << true << false << false;
    }

    // A longer book: pages with and without the query, words hyphenated over line ends, some
    // pages loaded by a view before the search. Workers or not, the same hits in the same
    // order.
    void parallelWalkMatchesSerial()
    {
        QFETCH(QString, query);
        QFETCH(int, startPage);
        QFETCH(int, startChar);
        QFETCH(bool, forward);
        QFETCH(bool, wholeWords);
        QFETCH(bool, matchCase);

        QStringList pages;
        // Later conditions add to or override earlier ones. Page 38 meets the first two (38 =
        // 5*7+3 = 3*11+5) and has both additions, while page 52 meets the first and the last (52 =
        // 7*7+3 = 4*13) and ends up empty. Pages 0, 13, 26, 39 and 52 have no text.
        for (int i = 0; i < 60; ++i) {
            QString page = QStringLiteral("page %1 hay\nstack").arg(i);
            if (i % 7 == 3)
                page += QStringLiteral(" a needle and a Needle\nneedles");
            if (i % 11 == 5)
                page += QStringLiteral(" fine needle-\nwork here");
            if (i % 13 == 0)
                page = QString();
            pages << page;
        }
        const QByteArray pdf = textPagesPdf(pages);
        QStringList results;
        for (const int workers : {0, 4, 1}) {
            ZoPDFTextPrefetch::setWorkerCount(workers);
            QVERIFY(open(pdf));
            // The strong references keep both pages loaded during the search, so the walk meets
            // pages already in memory among those the workers read. The remainder keeps the second
            // page in range: a start on page 59 gives page 1.
            const QSharedPointer<ZoPDFPage> viewed = document->getPage(startPage, true).toStrongRef();
            const QSharedPointer<ZoPDFPage> nearby = document->getPage((startPage + 2) % 60, true).toStrongRef();
            QVERIFY(viewed && nearby);
            ZoPDFDocumentTextSearchState state(query, startPage, startChar);
            QStringList found;
            // The limit keeps an endless search from hanging the test; the check for a finished
            // state then fails. It leaves ample room, as "hay stack" occurs once on each of the 55
            // pages with text.
            for (int call = 0; call < 200 && document->findDocumentText(state, wholeWords, matchCase, forward, false,
                                                                         nullptr);
                 ++call)
                found << QStringLiteral("%1:%2-%3").arg(state.hit.page).arg(state.hit.first).arg(state.hit.last);
            QVERIFY(state.isFinished());
            results << found.join(QLatin1Char(' '));
        }
        // The first run, without workers, is the reference for the other two.
        QCOMPARE(results.at(1), results.at(0));
        QCOMPARE(results.at(2), results.at(0));
        // Three empty results would be equal as well, so a query that is in the book must have
        // found something.
        if (query != QLatin1String("absent"))
            QVERIFY(!results.at(0).isEmpty());
    }

    // Once a search went through the book, every page's text is in the cache and the next
    // search reads no page.
    void secondSearchReadsTheCache()
    {
        ZoPDFTextPrefetch::setWorkerCount(2);
        QVERIFY(open(textPagesPdf(repeated(30, QStringLiteral("nothing to find")))));
        ZoPDFDocumentTextSearchState state(QStringLiteral("needle"), 4, 0);
        // A query that isn't in the document forces the search through all 30 pages; a hit would
        // have stopped it early and left pages out of the cache.
        QVERIFY(!document->findDocumentText(state, false, false, true, false, nullptr));
        QVERIFY(state.isFinished());
        QCOMPARE(document->textCache()->pageCount(), 30);
        // With workers reading ahead, the search leaves no page loaded in the document. This also
        // prepares the next step: a page found loaded later must have been loaded by the second
        // search.
        for (int i = 0; i < 30; ++i)
            QVERIFY(!document->getPage(i, false));
        // Without workers, the second search has only the cache or the document itself to read
        // from.
        ZoPDFTextPrefetch::setWorkerCount(0);
        ZoPDFDocumentTextSearchState again(QStringLiteral("nothing"), 4, 0);
        QVERIFY(document->findDocumentText(again, false, false, true, false, nullptr));
        QCOMPARE(again.hit.page, 4);
        // Found from the cache: the page was not loaded.
        QVERIFY(!document->getPage(5, false));
    }

    // A document changed in memory is not what its bytes say: a page added in front moves
    // every hit one page on, and the cache of the text before the change is gone.
    void changedDocumentIsSearchedItself()
    {
        ZoPDFTextPrefetch::setWorkerCount(3);
        QVERIFY(open(textPagesPdf({QStringLiteral("needle"), QStringLiteral("hay"), QStringLiteral("a needle")})));
        ZoPDFDocumentTextSearchState before(QStringLiteral("needle"), 0, 0);
        QCOMPARE(pageTextHits(before, false, false, true), QStringLiteral("0:0 2:2"));
        // Shows that the cache was filled, without which the count of 0 at the end would prove
        // nothing.
        QVERIFY(document->textCache()->pageCount() > 0);

        // The new blank page becomes page 0, so "0:0 2:2" turns into "1:0 3:2". The cache is still
        // empty after the second search, although workers are enabled: text of a changed document
        // isn't put into it.
        QVERIFY(document->insertNewPage(0, 612, 792));
        ZoPDFDocumentTextSearchState after(QStringLiteral("needle"), 0, 0);
        QCOMPARE(pageTextHits(after, false, false, true), QStringLiteral("1:0 3:2"));
        QCOMPARE(document->textCache()->pageCount(), 0);
    }

    // Escape during a long interactive search stops it at once: nothing found, not finished,
    // and the workers read no further.
    void escapeStopsTheSearch()
    {
        ZoPDFTextPrefetch::setWorkerCount(2);
        // Enough pages that the search is still under way when it handles the key press.
        QVERIFY(open(textPagesPdf(repeated(3000, QStringLiteral("nothing to find here at all")))));
        QWidget parent;
        // Pressed once the search handles events.
        QTimer::singleShot(0, &parent, [&parent] {
            QCoreApplication::postEvent(&parent, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        // The test runs no event loop of its own, so the timer and the key event it posts are
        // delivered only while the search processes events. That is what the last two arguments
        // ask for: an interactive search with this widget as its parent.
        ZoPDFDocumentTextSearchState state(QStringLiteral("needle"), 0, 0);
        QVERIFY(!document->findDocumentText(state, false, false, true, true, &parent));
        // The call returns false both at the end of a search and when it is stopped; only the
        // finished state tells the two apart.
        QVERIFY(!state.isFinished());
        QVERIFY(!state.hit.isValid());
        // Fewer cached pages than the document has means that the reading stopped before the last
        // one.
        QVERIFY(document->textCache()->pageCount() < 3000);
    }

    void cacheBudget()
    {
        // The budget is 1092 bytes. Three pages of 300 fit, but four take 1200 for their text
        // alone, so the fourth insert has to push one out.
        ZoPDFTextCache cache(3 * (300 + 64));
        const QByteArray page(300, 'x');
        for (int i = 0; i < 3; ++i)
            cache.insert(i, page);
        // Looking a page up counts as using it. The order of last use becomes 1, 2, 0, which makes
        // page 1 the one to go and not page 0, the oldest insert.
        QVERIFY(cache.find(0));
        cache.insert(3, page);
        // Page 1 was used least recently.
        QVERIFY(cache.contains(0) && !cache.contains(1) && cache.contains(2) && cache.contains(3));
        QVERIFY(cache.bytes() <= 3 * (300 + 64));
        // 4000 bytes exceed the whole budget, so no eviction could make room and the page isn't
        // kept.
        cache.insert(9, QByteArray(4000, 'x'));
        QVERIFY(!cache.contains(9));
    }

    void pageTextNothingToSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("startPage");

        QTest::newRow("empty query") << QString() << 0;
        // The test document has two pages, 0 and 1, so 2 is the first index out of range.
        QTest::newRow("start page after the last") << QStringLiteral("needle") << 2;
        QTest::newRow("negative start page") << QStringLiteral("needle") << -1;
    }

    void pageTextNothingToSearch()
    {
        QFETCH(QString, query);
        QFETCH(int, startPage);

        QVERIFY(open(textPagesPdf({QStringLiteral("needle"), QStringLiteral("needle")})));
        ZoPDFDocumentTextSearchState state(query, startPage, 0);
        QVERIFY(!document->findDocumentText(state, false, false, true, false, nullptr));
        // A search that can't start returns false like one that has ended, but it isn't marked
        // finished, and its wrap and hit counts stay at zero.
        QVERIFY(!state.isFinished());
        QCOMPARE(state.wrap, 0);
        QCOMPARE(state.hitCount(), 0);

        // The search object can be built without a document; even a valid state then finds nothing
        // and is left unfinished.
        ZoPDFDocumentTextSearch search(nullptr);
        ZoPDFDocumentTextSearchState valid(QStringLiteral("needle"), 0, 0);
        QVERIFY(!search.findNext(valid, false, false, true, false, nullptr));
        QVERIFY(!valid.isFinished());
    }

    void commentOrder_data()
    {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QList<Note>>("notes");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("hits");

        // Page 1 has no comment and the second one on page 2 has no hit, so the walk has to pass
        // over both. Positions run from the first character to one past the last: "note" in "first
        // note" is 6-10.
        const QList<Note> spread{{0, contentsEntry("first note")},
                                 {2, contentsEntry("a note, another note")},
                                 {2, contentsEntry("nothing")},
                                 {3, contentsEntry("last note")}};
        QTest::newRow("forward from page 2") << 4 << spread << "note" << 2 << true
                                             << "2/0:2-6 2/0:16-20 3/0:5-9 0/0:6-10";
        // Backwards, the start is the beginning of page 2, so its own comments come last: past
        // page 1 to page 0, round to page 3, then page 2 with its later hit first.
        QTest::newRow("backward from page 2") << 4 << spread << "note" << 2 << false
                                              << "0/0:6-10 3/0:5-9 2/0:16-20 2/0:2-6";
        QTest::newRow("one page") << 1 << QList<Note>{{0, contentsEntry("note")}, {0, contentsEntry("note note")}}
                                  << "note" << 0 << true << "0/0:0-4 0/1:0-4 0/1:5-9";
        // Hits that directly follow each other are each found.
        QTest::newRow("adjacent hits") << 1 << QList<Note>{{0, contentsEntry("ababab")}} << "ab" << 0 << true
                                       << "0/0:0-2 0/0:2-4 0/0:4-6";
        // Going on from the hit at 4-6, the next match may end exactly where that one began, which
        // gives 2-4 and then 0-2.
        QTest::newRow("adjacent hits backwards") << 1 << QList<Note>{{0, contentsEntry("ababab")}} << "ab" << 0
                                                 << false << "0/0:4-6 0/0:2-4 0/0:0-2";
        QTest::newRow("one-character hits backwards") << 1 << QList<Note>{{0, contentsEntry("aa")}} << "a" << 0
                                                      << false << "0/0:1-2 0/0:0-1";
        // An entity is the character it stands for, and tags are no text.
        QTest::newRow("rich text entity") << 1
                                          << QList<Note>{{0, richTextEntry("<body><p>Tom &amp; Jerry</p></body>")}}
                                          << "Tom & Jerry" << 0 << true << "0/0:0-11";
        QTest::newRow("rich text: the entity's name is not text")
            << 1 << QList<Note>{{0, richTextEntry("<body><p>Tom &amp; Jerry</p></body>")}} << "amp" << 0 << true
            << "";
        QTest::newRow("rich text: tags are not text")
            << 1 << QList<Note>{{0, richTextEntry("<body><p><b>bold</b></p></body>")}} << "<b>" << 0 << true << "";
        // The position shows which text was read: "words" is at 5 in the rich text but would be at
        // 6 in the plain one.
        QTest::newRow("rich text before plain contents")
            << 1 << QList<Note>{{0, contentsEntry("plain words") + " " + richTextEntry("<p>rich words</p>")}}
            << "words" << 0 << true << "0/0:5-10";
        // In Contents, "<" and "&amp;" are ordinary characters. The match takes in all 14 of them,
        // from 3 to 17; read as markup, the entity would shrink to one character.
        QTest::newRow("plain contents are not markup")
            << 1 << QList<Note>{{0, contentsEntry("if a<b then &amp;")}} << "a<b then &amp;" << 0 << true
            << "0/0:3-17";
        QTest::newRow("no text") << 2 << QList<Note>{{1, QByteArray()}} << "note" << 0 << true << "";
    }

    // Every row starts from a valid state, also when nothing is to be found, and must end finished
    // with a hit count that agrees with the string.
    void commentOrder()
    {
        QFETCH(int, pageCount);
        QFETCH(QList<Note>, notes);
        QFETCH(QString, query);
        QFETCH(int, startPage);
        QFETCH(bool, forward);
        QFETCH(QString, hits);

        QVERIFY(open(notesPdf(pageCount, notes)));
        ZoPDFAnnotationTextSearchState state =
            ZoPDFAnnotationTextSearch::initialState(query, document->engineDocument(), startPage);
        QVERIFY(state.isValid());
        QCOMPARE(commentHits(state, false, false, forward), hits);
        QVERIFY(state.isFinished());
        QCOMPARE(state.hitCount(), hits.isEmpty() ? 0 : hits.count(QLatin1Char(' ')) + 1);
    }

    // The text is "Note, notes note", with matches at 0, 6 and 12. Whole words drops the one
    // inside "notes", matching case drops the capital "Note", and each option leaves the other's
    // match in place.
    void commentOptions_data()
    {
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("hits");

        QTest::newRow("neither") << false << false << "0/0:0-4 0/0:6-10 0/0:12-16";
        QTest::newRow("whole words") << true << false << "0/0:0-4 0/0:12-16";
        QTest::newRow("case") << false << true << "0/0:6-10 0/0:12-16";
    }

    void commentOptions()
    {
        QFETCH(bool, wholeWords);
        QFETCH(bool, matchCase);
        QFETCH(QString, hits);

        QVERIFY(open(notesPdf(1, {{0, contentsEntry("Note, notes note")}})));
        ZoPDFAnnotationTextSearchState state =
            ZoPDFAnnotationTextSearch::initialState(QStringLiteral("note"), document->engineDocument(), 0);
        QCOMPARE(commentHits(state, wholeWords, matchCase, true), hits);
    }

    // A comment's markup may name files and addresses: the search reads the text without
    // loading any of them.
    void richTextLoadsNoResources()
    {
        const QString image = dir.filePath(QStringLiteral("picture.png"));
        QImage pixels(4, 4, QImage::Format_RGB32);
        pixels.fill(Qt::red);
        // The picture must really exist: for a missing file a null resource would say nothing
        // about whether loading is refused.
        QVERIFY(pixels.save(image));
        const QUrl url = QUrl::fromLocalFile(image);

        QTextDocument plain;
        QVERIFY2(!plain.resource(QTextDocument::ImageResource, url).isNull(),
                 "a plain text document loads local files; the check below would prove nothing");
        ZoPDFRichTextDocument rich;
        QVERIFY(rich.resource(QTextDocument::ImageResource, url).isNull());
        QVERIFY(rich.resource(QTextDocument::StyleSheetResource, url).isNull());
        // Both places marked %1 are filled by the one arg() call, so the style sheet and the image
        // name the same existing file.
        rich.setHtml(QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"></head>"
                                    "<body><img src=\"%1\">Tom</body></html>")
                         .arg(url.toString()));
        // Asking for the size makes the document lay itself out, the moment at which an image's
        // data would be requested.
        rich.size();
        QVERIFY(rich.resource(QTextDocument::ImageResource, url).isNull());

        // The same through a search: the image stands before the text, and "Tom" must still be
        // found.
        QVERIFY(open(notesPdf(1, {{0, richTextEntry(QStringLiteral("<body><img src=\"%1\"><p>Tom</p></body>")
                                                         .arg(url.toString()))}})));
        ZoPDFAnnotationTextSearchState state =
            ZoPDFAnnotationTextSearch::initialState(QStringLiteral("Tom"), document->engineDocument(), 0);
        QVERIFY(document->findAnnotationText(state, false, false, true, false, nullptr));
    }

    void findInAnnotation()
    {
        QVERIFY(open(notesPdf(1, {{0, contentsEntry("one two")}})));
        QList<ZoPDFAnnotationHelper::PopupPair> pairs;
        ZoPDFAnnotationHelper::popupPairs(document->engineDocument(), 0, pairs);
        QCOMPARE(pairs.size(), 1);
        // The pair holds the pop-up first and the note it belongs to second. The calls below pass
        // them in that order.
        FPDF_ZOANNOTATION popup = pairs.first().first;
        FPDF_ZOANNOTATION note = pairs.first().second;

        // A negative position counts as the start of the text. In "one two" the match is 4-7, the
        // end being one past the last character.
        ZoPDFAnnotationTextSearchHit hit =
            ZoPDFAnnotationTextSearch::findInAnnotation(QStringLiteral("two"), -5, popup, note, 0, false, false, true);
        QVERIFY(hit.isValid());
        QCOMPARE(hit.first, 4);
        QCOMPARE(hit.last, 7);
        // A position far beyond the text is its end: backwards from there finds the last hit.
        hit = ZoPDFAnnotationTextSearch::findInAnnotation(QStringLiteral("o"), INT_MAX, popup, note, 0, false, false,
                                                          false);
        // "o" occurs at 0 and 6; coming from the end, 6 is met first.
        QCOMPARE(hit.first, 6);
        // The pop-up alone reads its own entries, which it does not have here.
        QVERIFY(!ZoPDFAnnotationTextSearch::findInAnnotation(QStringLiteral("two"), 0, popup, nullptr, 0, false,
                                                             false, true)
                     .isValid());
        // The remaining calls give unusable input one at a time: no annotation, an empty query, a
        // negative page. Each must return an invalid hit.
        QVERIFY(!ZoPDFAnnotationTextSearch::findInAnnotation(QStringLiteral("two"), 0, nullptr, nullptr, 0, false,
                                                             false, true)
                     .isValid());
        QVERIFY(!ZoPDFAnnotationTextSearch::findInAnnotation(QString(), 0, popup, note, 0, false, false, true)
                     .isValid());
        QVERIFY(!ZoPDFAnnotationTextSearch::findInAnnotation(QStringLiteral("two"), 0, popup, note, -1, false, false,
                                                             true)
                     .isValid());
    }
};

// Supplies main() with an application object, which the widget and the events in
// escapeStopsTheSearch need. The moc file is included below because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_MAIN(TstZoPDFTextSearch)
#include "tst_zopdftextsearch.moc"
