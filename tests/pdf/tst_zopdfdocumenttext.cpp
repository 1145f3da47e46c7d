// Text operations of pages and of the whole document: copying selections across pages,
// pages with text, document information, comments made from a selection, the stored search
// states, the search hit, painting selections and hits, and blackening that removes the
// text from the saved file for good.
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "pdf/zopdfpagetext.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"
#include "tests/support/zotesttype3font.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using AnnotationOnPage = QPair<FPDF_ZOANNOTATION, int>;

// Turns text into a PDF literal string. Backslashes are doubled before the parentheses are
// escaped; the other way round, the backslashes added for the parentheses would be doubled too.
// "a(b" becomes (a\(b).
QByteArray literal(const QString &p_text)
{
    QByteArray bytes = p_text.toLatin1();
    bytes.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    return '(' + bytes + ')';
}

// Text drawn line below line in 12-point Helvetica from (72, 700).
QByteArray textContent(const QString &p_text)
{
    QByteArray content = "BT /F1 12 Tf 72 700 Td 14 TL";
    // Each piece is shown with Tj and followed by T*, which moves down by the leading of 14. For
    // "a\nb" the baselines are therefore 700 and 686. An empty piece draws nothing but still moves
    // down one line.
    for (const QString &line : p_text.split(QLatin1Char('\n')))
        content += ' ' + literal(line) + " Tj T*";
    return content + " ET";
}

QByteArray fontResources(int p_font)
{
    return "/Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(p_font) + " >> >>";
}

// One page per entry; an empty entry is a page with a drawing and no text.
QByteArray textPagesPdf(const QStringList &p_pages, const QByteArray &p_info = QByteArray())
{
    ZoTestPdfBuilder builder;
    const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // The font object has to exist before the pages, because each page's resources name it by its
    // number. All pages share that one font.
    for (const QString &page : p_pages)
        builder.addPage("/MediaBox [0 0 612 792] " + fontResources(font),
                        page.isEmpty() ? QByteArray("0 0 1 rg 10 10 50 50 re f") : textContent(page));
    if (!p_info.isEmpty())
        builder.setInfo(p_info);
    return builder.build();
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

// The page's text as pdftotext reads it from the file (pages counted from 1).
QString pdftotext(const QString &p_path, int p_page)
{
    QByteArray output;
    // Giving -f and -l the same number limits the output to one page, and "-" sends it to standard
    // output, where runProgram collects it. A failed run returns a marker text, so it can be told
    // from a page that is merely empty.
    if (ZoTest::runProgram(QStringLiteral("pdftotext"),
                           {QStringLiteral("-f"), QString::number(p_page), QStringLiteral("-l"),
                            QString::number(p_page), p_path, QStringLiteral("-")},
                           &output) != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(output);
}

// The file as qpdf writes it with every stream inflated and no object streams.
QByteArray inflated(const QString &p_path, const QString &p_target)
{
    // Returns an empty array when qpdf ends with anything but 0. A caller that checks for the
    // absence of text therefore also has to check that something expected is present.
    if (ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"),
                                                    p_path, p_target}) != 0)
        return QByteArray();
    return ZoTest::readFile(p_target);
}

// The limit is on brightness, not on hue: pure blue has a grey value of 39 and counts as dark.
// That suits black boxes on white paper, but not pages with blue text.
bool isDark(QRgb p_pixel)
{
    return qGray(p_pixel) < 60;
}

} // namespace

// A test calls open() first; it fills the document member, which page(), selectWord() and
// pageHasText() use without checking it. The document is dropped after every test, and the library
// is shut down only after the last one.
class TstZoPDFDocumentText : public QObject
{
    Q_OBJECT

private:
    // Declared before the document, so it is destroyed after it: the directory and its files are
    // removed only once the document is gone.
    QTemporaryDir dir;
    std::unique_ptr<ZoPDFDocument> document;
    // Counted up before use, so the files are f1.pdf, f2.pdf and so on, and no test writes over a
    // file opened earlier.
    int fileNumber = 0;
    QString path;

    // Writes the bytes to a new file and loads it. The returned pointer is still owned by the
    // document member and dies with the next open() or cleanup(). Null means that the file could
    // not be written or did not load, so tests wrap the call in QVERIFY.
    ZoPDFDocument *open(const QByteArray &p_pdf)
    {
        document.reset();
        path = dir.filePath(QStringLiteral("f%1.pdf").arg(++fileNumber));
        if (!ZoTest::writeFile(path, p_pdf))
            return nullptr;
        document.reset(new ZoPDFDocument(path, QString(), nullptr));
        return document->loadStatus() == ZoPDFDocument::LoadOk ? document.get() : nullptr;
    }

    // Turns the document's weak reference into a strong one, which keeps the page alive at least
    // until the end of the calling expression. The result is null if there is no such page.
    QSharedPointer<ZoPDFPage> page(int p_index) { return document->getPage(p_index, true).toStrongRef(); }

    // Selects the first occurrence of p_word on the page; false when it is not there.
    bool selectWord(int p_page, const QString &p_word)
    {
        // The search starts at the first character of the page. A hit carries its own page number,
        // so one found on a different page is treated as not found.
        ZoPDFDocumentTextSearchState state(p_word, p_page, 0);
        if (!document->findDocumentText(state, false, true, true, false, nullptr) || state.hit.page != p_page)
            return false;
        // Both ends of the hit belong to the selection: a four-letter word at character 6 is
        // selected as 6 to 9.
        page(p_page)->text()->setSelection(state.hit.first, state.hit.last, false);
        return true;
    }

    // Runs the same search as selectWord() but sets no selection, so it can be used for checks
    // before and after blackening. The text may contain spaces and span several words.
    bool pageHasText(int p_page, const QString &p_word)
    {
        ZoPDFDocumentTextSearchState state(p_word, p_page, 0);
        return document->findDocumentText(state, false, true, true, false, nullptr) && state.hit.page == p_page;
    }

    // Where a page point lands in a page rendered at scale 1.
    QPoint pixelOf(const QSharedPointer<ZoPDFPage> &p_page, const QPointF &p_point)
    {
        // Origin, scale and rotation must match those of the rendering that is probed, here (0,
        // 0), 1 and 0. A test that renders at another scale has to build its own transform. The
        // result is rounded to the nearest pixel.
        return p_page->pageToViewTransform(QPointF(0, 0), 1.0, 0, false).map(p_point).toPoint();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(ZoPDFLibrary::instance()->initialize());
        // A fixed author name keeps comments made by the tests independent of the account that
        // runs them.
        ZoPDFAnnotationHelper::setAuthorNameSource([] { return QStringLiteral("Tester"); });
    }

    // Qt Test calls this after every test function and data row, also after a failed one, so no
    // document is left open when cleanupTestCase() shuts the library down.
    void cleanup() { document.reset(); }

    void cleanupTestCase() { ZoPDFLibrary::instance()->shutdown(); }

    void copySelectedText_data()
    {
        // Page numbers counted from 0. The first row expects the two lines of page 1, one line
        // feed, then page 3; page 2 in between leaves no trace.
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("text");

        // Line feeds stand between pages, never after the last page copied.
        QTest::newRow("pages 1 and 3 of 5") << QList<int>{1, 3} << "page one\nsecond line\npage three";
        QTest::newRow("the last page alone") << QList<int>{4} << "page four";
        QTest::newRow("nothing selected") << QList<int>{} << "";
    }

    void copySelectedText()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, text);

        QVERIFY(open(textPagesPdf({"page zero", "page one\nsecond line", "page two", "page three", "page four"})));
        // A loaded page without a selection adds nothing, not even a line feed.
        QVERIFY(page(0));
        for (int index : selected)
            page(index)->selectAllText();
        // Known content in the clipboard makes the empty row meaningful: copying without a
        // selection must replace "before" with empty text, not leave it there.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        document->copySelectedText();
        QCOMPARE(clipboardText(), text);

        // Clearing has to reach every page selected above; a selection left on one of them would
        // show up in the second copy.
        document->clearTextSelection();
        document->copySelectedText();
        QCOMPARE(clipboardText(), QString());
    }

    void selectAllLoadsEveryPage()
    {
        QVERIFY(open(textPagesPdf({"a", "", "c"})));
        // Opening alone must not load all pages, or the same check after selectAllText() would
        // prove nothing.
        QVERIFY(!document->allPagesLoaded());
        document->selectAllText();
        QVERIFY(document->allPagesLoaded());
        document->copySelectedText();
        // A page without text has no selected lines and adds nothing.
        QCOMPARE(clipboardText(), QStringLiteral("a\nc"));
    }

    void pagesWithText_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");

        // Only pages 0 and 3 of the six have text, and -1 stands for "none". The starting page
        // itself does not count: from 3 the next is -1 although page 3 has text. A start outside 0
        // to 5 finds nothing in either direction, so -1 does not lead to page 0, nor 6 back to
        // page 3.
        QTest::newRow("first page") << 0 << 3 << -1;
        QTest::newRow("between") << 2 << 3 << 0;
        QTest::newRow("images only after it") << 3 << -1 << 0;
        QTest::newRow("last page") << 5 << -1 << 3;
        QTest::newRow("before the first") << -1 << -1 << -1;
        QTest::newRow("after the last") << 6 << -1 << -1;
    }

    void pagesWithText()
    {
        QFETCH(int, from);
        QFETCH(int, next);
        QFETCH(int, previous);

        QVERIFY(open(textPagesPdf({"text", "", "", "more text", "", ""})));
        QCOMPARE(document->nextPageWithText(from), next);
        QCOMPARE(document->previousPageWithText(from), previous);
    }

    void pageCharCount()
    {
        QVERIFY(open(textPagesPdf({"four", ""})));
        QCOMPARE(document->pageCharCount(0), 4);
        // A page without text and page numbers outside the document all give 0, so a caller cannot
        // tell these cases apart by the count.
        QCOMPARE(document->pageCharCount(1), 0);
        QCOMPARE(document->pageCharCount(2), 0);
        QCOMPARE(document->pageCharCount(-1), 0);
        // Scanning pages with text after the last text page loads all of them.
        QCOMPARE(document->nextPageWithText(0), -1);
        QVERIFY(document->allPagesLoaded());
    }

    void metaText_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");

        // The index picks the key, 0 for the title and 5 for the producer. A key the file lacks
        // and an index outside the keys both give empty text.
        QTest::newRow("title") << 0 << "A title";
        QTest::newRow("producer") << 5 << "Producer 2.0";
        QTest::newRow("missing key") << 1 << "";
        QTest::newRow("outside the keys") << 8 << "";
        QTest::newRow("negative") << -1 << "";
    }

    void metaText()
    {
        QFETCH(int, index);
        QFETCH(QString, text);

        QVERIFY(open(textPagesPdf({"x"}, "/Title (A title) /Producer " +
                                             ZoTestPdfBuilder::textString(QStringLiteral("Producer 2.0")))));
        QCOMPARE(document->metaText(index), text);
    }

    void annotationsFromSelection()
    {
        QVERIFY(open(textPagesPdf({"first line\nsecond line\nthird line", "", "other page"})));
        document->selectAllText();
        // Taken before the call with an unknown kind, to show that it leaves the page's
        // annotations alone as well as the list.
        const int before = FPDFZoAnnot_Count(document->engineDocument(), 0);

        QList<AnnotationOnPage> made;
        // 6 is not a kind this function accepts: it must return without creating anything, even
        // though text is selected on two pages.
        document->createAnnotationsFromSelection(6, made, Qt::yellow);
        QVERIFY(made.isEmpty());
        QCOMPARE(FPDFZoAnnot_Count(document->engineDocument(), 0), before);

        document->createAnnotationsFromSelection(ZoPDFPageText::SelectionLink, made, QColor());
        // One per page with selected lines; page 1 has none.
        QCOMPARE(made.size(), 2);
        // The second part of each pair is the page number. The entries come in page order, and
        // page 1 is skipped without leaving a gap in the list.
        QCOMPARE(made.at(0).second, 0);
        QCOMPARE(made.at(1).second, 2);
        FPDF_ZOANNOTATION link = made.at(0).first;
        QCOMPARE(FPDFZoAnnot_GetSubtype(link), int(FPDF_ANNOT_LINK));
        // One quadrilateral per selected line, so three for page 0, all in a single annotation.
        QCOMPARE(FPDFZoAnnot_CountQuadPoints(link), 3);
        FS_RECTF rect;
        QVERIFY(FPDFZoAnnot_GetRect(link, &rect));
        // Higher than anything on a page 792 points tall, so the first line passes the comparison
        // and each later one must lie below the line before it.
        float previousTop = 1000.0f;
        for (int i = 0; i < 3; ++i) {
            FS_QUADPOINTSF quad;
            QVERIFY(FPDFZoAnnot_GetQuadPoints(link, i, &quad));
            // Upper left, upper right, lower left, lower right; lines go down the page.
            QVERIFY(quad.x1 < quad.x2 && quad.x3 < quad.x4);
            // The upper edge has the larger y because page coordinates grow upwards. Equal y
            // values along each edge mean that the quadrilateral is level.
            QVERIFY(quad.y1 > quad.y3 && qFuzzyCompare(quad.y1, quad.y2) && qFuzzyCompare(quad.y3, quad.y4));
            QVERIFY(quad.y1 < previousTop);
            previousTop = quad.y1;
            // The annotation's rectangle must enclose every line's quadrilateral; 0.01 allows for
            // rounding of the stored coordinates.
            QVERIFY(rect.left <= quad.x1 + 0.01f && rect.right >= quad.x2 - 0.01f);
            QVERIFY(rect.bottom <= quad.y3 + 0.01f && rect.top >= quad.y1 - 0.01f);
        }

        // Emptied so that the size checked below counts only what the second call made. The
        // selection is not made again: creating comments leaves it in place.
        made.clear();
        document->createAnnotationsFromSelection(ZoPDFPageText::SelectionStrikeOut, made, QColor(255, 0, 0));
        QCOMPARE(made.size(), 2);
        QCOMPARE(FPDFZoAnnot_GetSubtype(made.at(0).first), int(FPDF_ANNOT_STRIKEOUT));
        QCOMPARE(FPDFZoAnnot_CountQuadPoints(made.at(0).first), 3);
    }

    void searchStates()
    {
        QVERIFY(open(textPagesPdf({"x"})));
        const ZoPDFDocumentTextSearchState text(QStringLiteral("query"), 0, 3);
        document->setDocumentTextSearchState(text);
        QCOMPARE(document->documentTextSearchState().query, QStringLiteral("query"));
        QCOMPARE(document->documentTextSearchState().startChar, 3);

        // While locked, a new state is ignored without any error, so the earlier query stays.
        document->lockDocumentTextSearchState();
        document->setDocumentTextSearchState(ZoPDFDocumentTextSearchState(QStringLiteral("other"), 0, 0));
        QCOMPARE(document->documentTextSearchState().query, QStringLiteral("query"));
        // The lock holds off setting but not resetting: the state is emptied while still locked. A
        // start page of -1 marks a state without a search.
        document->resetDocumentTextSearch();
        QVERIFY(document->documentTextSearchState().query.isEmpty());
        QCOMPARE(document->documentTextSearchState().startPage, -1);
        document->unlockDocumentTextSearchState();
        // Setting the same state again shows that unlocking restores normal behaviour, and that
        // the reset did not release or damage anything needed for it.
        document->setDocumentTextSearchState(text);
        QCOMPARE(document->documentTextSearchState().query, QStringLiteral("query"));

        const ZoPDFAnnotationTextSearchState comments(QStringLiteral("note"), document->engineDocument(), nullptr,
                                                      nullptr, 0, 2);
        // The comment search has a lock of its own with the same rule. Here it is taken while the
        // state is still empty, so the refused state must leave the query empty.
        document->lockAnnotationTextSearchState();
        document->setAnnotationTextSearchState(comments);
        QVERIFY(document->annotationTextSearchState().query.isEmpty());
        document->unlockAnnotationTextSearchState();
        document->setAnnotationTextSearchState(comments);
        QCOMPARE(document->annotationTextSearchState().startPosition, 2);
        document->resetAnnotationTextSearch();
        QVERIFY(!document->annotationTextSearchState().document);
        QCOMPARE(document->annotationTextSearchState().startPage, -1);
    }

    void searchHit()
    {
        QVERIFY(open(textPagesPdf({"alpha beta", "gamma beta", "delta"})));
        // Any value but -1 would do: it shows that the call writes -1 when there is no hit,
        // instead of leaving the variable untouched.
        int hitPage = 7;
        QVERIFY(document->searchHitRect(-1, &hitPage).isNull());
        QCOMPARE(hitPage, -1);

        // Characters 6 to 9 of "gamma beta" are "beta", both ends included.
        document->showSearchHit(1, 6, 9);
        // Asked with page 0, the call still finds the hit on page 1, and later the reverse, so the
        // argument does not restrict the result to that page. The rectangle is in page
        // coordinates: top() is the smaller y and lies below the baseline at 700, bottom() above
        // it.
        QRectF bounds = document->searchHitRect(0, &hitPage);
        QCOMPARE(hitPage, 1);
        QVERIFY(bounds.isValid());
        // "beta" on the line that starts at x = 72 lies right of its start.
        QVERIFY(bounds.left() > 100.0 && bounds.top() < 700.0 && bounds.bottom() > 700.0);

        // Showing another hit takes the earlier one away.
        document->showSearchHit(0, 0, 4);
        document->searchHitRect(1, &hitPage);
        QCOMPARE(hitPage, 0);
        QVERIFY(!page(1)->text()->hasSearchHit());

        QRectF rect;
        // The second form reports through its return value whether there is a hit and fills both
        // arguments. On failure it sets the page to -1.
        QVERIFY(document->searchHitRect(rect, hitPage));
        QCOMPARE(hitPage, 0);
        QVERIFY(rect.isValid());

        document->clearSearchHits();
        QVERIFY(!document->searchHitRect(rect, hitPage));
        QCOMPARE(hitPage, -1);
        QVERIFY(document->searchHitRect(-1, &hitPage).isNull());
        QCOMPARE(hitPage, -1);
        // A page number beyond the document is ignored: no hit is stored.
        document->showSearchHit(9, 0, 1);
        QVERIFY(document->searchHitRect(-1, &hitPage).isNull());
    }

    void painting_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::addColumn<int>("viewRotation");

        QTest::newRow("selection") << true << 0;
        QTest::newRow("search hit") << false << 0;
        QTest::newRow("selection, view turned") << true << 1;
    }

    // Selections and hits are laid over the page where its text is, multiplied, so that
    // the text stays readable under them.
    void painting()
    {
        QFETCH(bool, selection);
        QFETCH(int, viewRotation);

        QVERIFY(open(textPagesPdf({"Hello painted world"})));
        const QSharedPointer<ZoPDFPage> first = page(0);
        if (selection)
            first->text()->setSelection(6, 12, false);
        else
            document->showSearchHit(0, 6, 12);
        // Selection and hit deliver the same kind of line, so the checks below work for both.
        // Characters 6 to 12 are "painted".
        const ZoPDFTextLine line = selection ? first->text()->selectionLines().first()
                                             : first->text()->searchHit().first();

        // The page at scale 2, drawn at (30, 40) of the image; the clip is the whole page.
        const double scale = 2.0;
        // The size is asked for with the rotation, because a quarter turn swaps width and height.
        // The image is then larger by twice the origin, which leaves a margin of 30 at the sides
        // and 40 above and below.
        const QSize pageSize = ZoPDFPage::renderSize(first->width(), first->height(), scale, viewRotation);
        const QPointF origin(30, 40);
        QImage image(pageSize + QSize(60, 80), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        image.setPixel(0, 0, qRgb(0, 0, 0));
        {
            // The block ends the painter before any pixel is read from the image.
            QPainter painter(&image);
            if (selection)
                first->paintSelection(&painter, origin, scale, viewRotation, QRectF(QPointF(0, 0), pageSize));
            else
                first->paintSearchHit(&painter, origin, scale, viewRotation, QRectF(QPointF(0, 0), pageSize));
        }
        // Built from the same origin, scale and rotation as the painting, so a point on the page
        // maps to the pixel where the overlay must have put it.
        const QTransform toImage = first->pageToViewTransform(origin, scale, viewRotation, false);
        // The page itself is not drawn here, so the paper under the line is plain white, and
        // multiplying with white gives the overlay's own colour: bluish for a selection, with
        // little blue for a hit.
        const QColor inside = image.pixelColor(toImage.map(line.bounds.center()).toPoint());
        if (selection)
            QVERIFY2(inside.blue() > 240 && inside.red() < 200, qPrintable(inside.name()));
        else
            QVERIFY2(inside.red() > 240 && inside.blue() < 150, qPrintable(inside.name()));
        // Nowhere else: left of the line, and far below it.
        QCOMPARE(image.pixelColor(toImage.map(QPointF(line.bounds.left() - 20, line.bounds.center().y())).toPoint()),
                 QColor(Qt::white));
        QCOMPARE(image.pixelColor(toImage.map(QPointF(300, 100)).toPoint()), QColor(Qt::white));
        // Multiplying keeps black black.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
    }

    // The whole way: a word on one page is blackened, the box is drawn, the saved file
    // holds the word nowhere (not in any stream, once inflated), and the content the page
    // shares with another page stays on that page.
    void blackenEndToEnd()
    {
        ZoTestPdfBuilder builder;
        const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        // Page 0 is made of two streams, its own and the shared one; page 1 has the shared one
        // alone. Blackening page 0 must not be paid for by page 1.
        const int own = builder.addStream(QByteArray(), textContent(QStringLiteral("Secret Zyxwvu here")));
        const int shared = builder.addStream(QByteArray(), "BT /F1 12 Tf 72 600 Td (Shared Qmbrtk text) Tj ET");
        builder.addPage("/MediaBox [0 0 612 792] " + fontResources(font) + " /Contents [" + ZoTestPdfBuilder::ref(own) +
                        " " + ZoTestPdfBuilder::ref(shared) + "]");
        builder.addPage("/MediaBox [0 0 612 792] " + fontResources(font) + " /Contents " + ZoTestPdfBuilder::ref(shared));
        QVERIFY(open(builder.build()));
        int modified = 0;
        // Connected only after open(), which replaces the document object. The counter shows that
        // the whole operation reports one change, not one per step.
        connect(document.get(), &ZoDocument::sModifiedChanged, this, [&modified] { ++modified; });

        QVERIFY(selectWord(0, QStringLiteral("Zyxwvu")));
        // Has to be read before blackening, which clears the selection; the box is needed
        // afterwards to find the pixels.
        const QRectF box = page(0)->text()->selectionLines().first().bounds;

        QString kept;
        QCOMPARE(document->blackenSelectedText(&kept), int(ZoPDFDocument::BlackenDone));
        QVERIFY(kept.isEmpty());
        QVERIFY(document->isModified());
        QCOMPARE(modified, 1);
        QVERIFY(!page(0)->text()->hasSelection());
        QVERIFY(!pageHasText(0, QStringLiteral("Zyxwvu")));
        QVERIFY(pageHasText(0, QStringLiteral("Secret")));
        QVERIFY(pageHasText(0, QStringLiteral("here")));
        QVERIFY(pageHasText(0, QStringLiteral("Shared Qmbrtk text")));

        // The box covers the word's place.
        const QImage rendered = page(0)->render(1.0, 0, nullptr, false, false, false, nullptr, false);
        QVERIFY(isDark(rendered.pixel(pixelOf(page(0), box.center()))));
        // Close to the left edge as well as in the centre, so that a dark glyph stroke alone does
        // not pass for a filled box. The third point, left of the box and above the line, is blank
        // paper.
        QVERIFY(isDark(rendered.pixel(pixelOf(page(0), QPointF(box.left() + 2, box.center().y())))));
        QVERIFY(!isDark(rendered.pixel(pixelOf(page(0), QPointF(box.left() - 30, box.bottom() + 30)))));

        const QString saved = dir.filePath(QStringLiteral("blackened.pdf"));
        QCOMPARE(document->saveAs(saved, 0, nullptr, true), int(ZoPDFDocument::SaveOk));
        // qpdf ends with 0 only if it has neither errors nor warnings, so this also covers the
        // structure of the rewritten file.
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), saved}), 0);
        const QString first = pdftotext(saved, 1);
        QVERIFY2(!first.contains(QStringLiteral("Zyxwvu")), qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("Secret")) && first.contains(QStringLiteral("here")) &&
                     first.contains(QStringLiteral("Shared Qmbrtk text")),
                 qPrintable(first));
        QVERIFY2(pdftotext(saved, 2).contains(QStringLiteral("Shared Qmbrtk text")), qPrintable(pdftotext(saved, 2)));
        const QByteArray bytes = inflated(saved, dir.filePath(QStringLiteral("blackened-qdf.pdf")));
        // Comes before the search for the pieces: an empty array from a failed qpdf run would
        // contain none of them either.
        QVERIFY(bytes.contains("Secret"));
        // These are the word and all its runs of three letters. They catch a remainder that was
        // split up inside a text array, where the whole word would no longer be found in one
        // piece.
        for (const char *piece : {"Zyxwvu", "Zyx", "yxw", "xwv", "wvu"})
            QVERIFY2(!bytes.contains(piece), piece);
    }

    // A word of content that two pages share, blackened on one of them: the other keeps it.
    void blackenSharedContent()
    {
        ZoTestPdfBuilder builder;
        const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        // Both pages name the same stream object, so cutting the word in place would remove it
        // from both.
        const int shared = builder.addStream(QByteArray(), textContent(QStringLiteral("Shared Qmbrtk text")));
        for (int i = 0; i < 2; ++i)
            builder.addPage("/MediaBox [0 0 612 792] " + fontResources(font) + " /Contents " +
                            ZoTestPdfBuilder::ref(shared));
        QVERIFY(open(builder.build()));
        QVERIFY(selectWord(0, QStringLiteral("Qmbrtk")));
        QCOMPARE(document->blackenSelectedText(), int(ZoPDFDocument::BlackenDone));
        QVERIFY(!pageHasText(0, QStringLiteral("Qmbrtk")));
        QVERIFY(pageHasText(1, QStringLiteral("Qmbrtk")));

        const QString saved = dir.filePath(QStringLiteral("shared.pdf"));
        QCOMPARE(document->saveAs(saved, 0, nullptr, true), int(ZoPDFDocument::SaveOk));
        QVERIFY(!pdftotext(saved, 1).contains(QStringLiteral("Qmbrtk")));
        QVERIFY(pdftotext(saved, 2).contains(QStringLiteral("Shared Qmbrtk text")));
        // Exactly one is left, in the content of page 1. None would mean that the shared stream
        // was cut, two that a copy with the word went into the file.
        QCOMPARE(inflated(saved, dir.filePath(QStringLiteral("shared-qdf.pdf"))).count("Qmbrtk"), 1);
    }

    // A Type 3 bitmap font whose FontBBox is a placeholder twelve font sizes tall: the black
    // box of a blackened word stays within what the word's glyphs drew, and the lines above
    // and below it keep their text and stay in sight.
    void blackenType3Word()
    {
        ZoTestPdfBuilder builder;
        const int font = ZoTestType3Font::addFont(builder);
        const QStringList lines = {QStringLiteral("abba pap"), QStringLiteral("baba qapp"),
                                   QStringLiteral("papa abab")};
        // Blue glyphs, so that black shows where the box is. 10 points, 12 apart.
        QByteArray content = "BT /T3 10 Tf 0 0 1 rg 12 TL 72 700 Td";
        for (const QString &line : lines)
            content += " (" + line.toLatin1() + ") Tj T*";
        builder.addPage("/MediaBox [0 0 612 792] /Resources << /Font << /T3 " + ZoTestPdfBuilder::ref(font) + " >> >>",
                        content + " ET");
        QVERIFY(open(builder.build()));

        // Where each glyph draws on the page, line by line, as the font describes it.
        const double unit = ZoTestType3Font::Unit * 10;
        QVector<QVector<QRectF>> drawn;
        for (int i = 0; i < lines.size(); ++i) {
            QVector<QRectF> glyphs;
            double x = 72;
            const double baseline = 700 - 12 * i;
            for (const QChar character : lines.at(i)) {
                // The rectangle starts at the glyph's lower edge, measured from the baseline, and
                // grows upwards as page coordinates do. Its width is the advance, and the same
                // advance moves x to the next character.
                const ZoTestType3Font::Glyph glyph = ZoTestType3Font::glyph(character.toLatin1());
                glyphs.append(QRectF(x, baseline + glyph.bottom * unit, glyph.advance * unit,
                                     (glyph.top - glyph.bottom) * unit));
                x += glyph.advance * unit;
            }
            drawn.append(glyphs);
        }
        // "qapp": characters 5 to 8 of the middle line.
        QRectF word;
        // The rectangle starts out null, and united() with a null rectangle returns the other one,
        // so the first glyph needs no special case.
        for (int i = 5; i <= 8; ++i)
            word = word.united(drawn[1][i]);

        QVERIFY(selectWord(0, QStringLiteral("qapp")));
        const QRectF box = page(0)->text()->selectionLines().first().bounds;
        // Also used for a QRect further down, which converts to QRectF by itself.
        const auto text = [](const QRectF &p_rect) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(p_rect.x())
                .arg(p_rect.y())
                .arg(p_rect.width())
                .arg(p_rect.height());
        };
        // Containment is checked both ways with 0.1 of slack, which means that the edges agree:
        // the box is neither taller than the glyphs nor short of them.
        QVERIFY2(word.adjusted(-0.1, -0.1, 0.1, 0.1).contains(box) && box.contains(word.adjusted(0.1, 0.1, -0.1, -0.1)),
                 qPrintable(text(box) + " for the word drawn at " + text(word)));

        QCOMPARE(document->blackenSelectedText(), int(ZoPDFDocument::BlackenDone));
        QVERIFY(!pageHasText(0, QStringLiteral("qapp")));
        for (const char *kept : {"abba pap", "baba", "papa abab"})
            QVERIFY2(pageHasText(0, QString::fromLatin1(kept)), kept);

        const double scale = 2;
        const QImage rendered = page(0)->render(scale, 0, nullptr, false, false, false, nullptr, false);
        const QTransform toImage = page(0)->pageToViewTransform(QPointF(0, 0), scale, 0, false);
        // Looks at each channel, because isDark() would take the blue glyphs for black.
        const auto isBlack = [](QRgb p_pixel) {
            return qRed(p_pixel) < 80 && qGreen(p_pixel) < 80 && qBlue(p_pixel) < 80;
        };
        const auto isBlue = [](QRgb p_pixel) { return qBlue(p_pixel) > 200 && qRed(p_pixel) < 80; };
        // Black where the word was and nowhere else (a pixel of slack for the edges).
        QVERIFY(isBlack(rendered.pixel(toImage.map(word.center()).toPoint())));
        // toAlignedRect() widens to whole pixels, and one more is added on each side for smoothed
        // edges.
        const QRect allowed = toImage.mapRect(word).toAlignedRect().adjusted(-1, -1, 1, 1);
        // Goes over the whole rendering, not just the neighbouring lines, so a box drawn in the
        // wrong place is found wherever it lands.
        for (int y = 0; y < rendered.height(); ++y) {
            for (int x = 0; x < rendered.width(); ++x)
                QVERIFY2(!isBlack(rendered.pixel(x, y)) || allowed.contains(x, y),
                         qPrintable(QStringLiteral("black at %1, %2; the word is at %3")
                                        .arg(x)
                                        .arg(y)
                                        .arg(text(allowed))));
        }
        // Every other drawn glyph still shows in its colour.
        for (int i = 0; i < lines.size(); ++i) {
            for (int j = 0; j < lines.at(i).size(); ++j) {
                // Skips the blackened word and characters without height, which leave no mark to
                // look for.
                if ((i == 1 && j >= 5) || drawn[i][j].height() <= 0)
                    continue;
                QVERIFY2(isBlue(rendered.pixel(toImage.map(drawn[i][j].center()).toPoint())),
                         qPrintable(QStringLiteral("line %1, character %2").arg(i).arg(j)));
            }
        }

        const QString saved = dir.filePath(QStringLiteral("type3.pdf"));
        QCOMPARE(document->saveAs(saved, 0, nullptr, true), int(ZoPDFDocument::SaveOk));
        const QString read = pdftotext(saved, 1);
        QVERIFY2(read.contains(QStringLiteral("abba pap")) && read.contains(QStringLiteral("papa abab")) &&
                     read.contains(QStringLiteral("baba")) && !read.contains(QStringLiteral("qapp")),
                 qPrintable(read));
    }

    // A page the viewer shows although its dictionary does not say it is a page: its content
    // cannot be rewritten, so blackening fails, and a word inside a text object neither costs
    // the text after it nor leaves the engine a clone it already destroyed.
    void blackenOnPageOfDamagedType()
    {
        ZoTestPdfBuilder builder;
        const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        // In a PDF name #FF stands for the byte 0xFF, so the type reads as "Page" plus one more
        // byte and is not equal to Page.
        builder.addPage("/MediaBox [0 0 612 792] /Type /Page#FF " + fontResources(font),
                        textContent(QStringLiteral("Secret Zyxwvu here")));
        QVERIFY(open(builder.build()));
        QVERIFY(selectWord(0, QStringLiteral("Zyxwvu")));
        QCOMPARE(document->blackenSelectedText(), int(ZoPDFDocument::BlackenFailed));
        QVERIFY(pageHasText(0, QStringLiteral("Secret Zyxwvu here")));
        // Trying again meets the text as it stands, not the cut left by the first attempt.
        QVERIFY(selectWord(0, QStringLiteral("here")));
        // "here" is in the same text object as the word tried first. The second attempt has to
        // fail in the same way and again leave the complete line behind.
        QCOMPARE(document->blackenSelectedText(), int(ZoPDFDocument::BlackenFailed));
        QVERIFY(pageHasText(0, QStringLiteral("Secret Zyxwvu here")));
    }

    void blackenMarkedText_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::newRow("text fragment") << QByteArray("XXZOPDF_TextFrag");
        QTest::newRow("signature") << QByteArray("XXZOPDF_Sign");
    }

    // Marked text stays on purpose: the boxes are drawn, the rest goes, and the caller
    // learns what stayed instead of a plain success.
    void blackenMarkedText()
    {
        QFETCH(QByteArray, tag);

        ZoTestPdfBuilder builder;
        const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        // Two text objects: a plain one at 700 and one at 650 that the BMC and EMC operators
        // enclose under the tag of the data row.
        builder.addPage("/MediaBox [0 0 612 792] " + fontResources(font),
                        "BT /F1 12 Tf 72 700 Td (Plain Wqlrnd) Tj ET /" + tag +
                            " BMC BT /F1 12 Tf 72 650 Td (Signed Pvxkqz) Tj ET EMC");
        QVERIFY(open(builder.build()));
        page(0)->selectAllText();
        // Kept from before the call, since the positions of both boxes are checked after the
        // selection has been used up.
        const QList<ZoPDFTextLine> lines = page(0)->text()->selectionLines();
        QCOMPARE(lines.size(), 2);

        QString kept;
        // BlackenTextKept is neither success nor failure: the document has changed, and the result
        // has a message for the user, while for BlackenDone that message is empty.
        const int result = document->blackenSelectedText(&kept);
        QCOMPARE(result, int(ZoPDFDocument::BlackenTextKept));
        QVERIFY(!ZoPDFDocument::blackenResultText(result).isEmpty());
        // Lists just the text that stayed, not the plain line that was removed.
        QCOMPARE(kept, QStringLiteral("Signed Pvxkqz"));
        QVERIFY(document->isModified());
        QVERIFY(!pageHasText(0, QStringLiteral("Wqlrnd")));
        QVERIFY(pageHasText(0, QStringLiteral("Pvxkqz")));
        const QImage rendered = page(0)->render(1.0, 0, nullptr, false, false, false, nullptr, false);
        // Both places are dark, including the one whose text is still in the page: there the box
        // only covers the text.
        for (const ZoPDFTextLine &line : lines)
            QVERIFY(isDark(rendered.pixel(pixelOf(page(0), line.bounds.center()))));
    }

    void blackenNothingSelected()
    {
        QVERIFY(open(textPagesPdf({"some text", "more"})));
        // Loads both pages, so the call has pages to go through and still finds no selection on
        // them.
        QVERIFY(page(0) && page(1));
        int modified = 0;
        connect(document.get(), &ZoDocument::sModifiedChanged, this, [&modified] { ++modified; });
        // The call must empty the text even when it has nothing to do, or the caller would report
        // text kept by an earlier run.
        QString kept = QStringLiteral("stale");
        // Nothing to blacken counts as done, but it must not mark the document as modified or send
        // the signal.
        QCOMPARE(document->blackenSelectedText(&kept), int(ZoPDFDocument::BlackenDone));
        QVERIFY(kept.isEmpty());
        QVERIFY(!document->isModified());
        QCOMPARE(modified, 0);
        QVERIFY(pageHasText(0, QStringLiteral("some text")));
        QVERIFY(ZoPDFDocument::blackenResultText(ZoPDFDocument::BlackenDone).isEmpty());
    }

    void pageTextOperationsWithoutText()
    {
        // A page without a document and with negative sizes. Each operation has to cope with that:
        // counts are 0, changes report false, and selecting or painting does nothing.
        ZoPDFPage missing(nullptr, 0, -1.0, -1.0, false);
        QCOMPARE(missing.status(), int(ZoPDFPage::StatusBadArguments));
        QCOMPARE(missing.charCount(), 0);
        QVERIFY(!missing.hasText());
        QVERIFY(!missing.blackenSelectedText());
        QVERIFY(!missing.deleteSelectedText(true));
        missing.selectAllText();
        missing.clearTextSelection();
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        missing.paintSelection(&painter, QPointF(), 1.0, 0, QRectF(0, 0, 10, 10));
        // Ends painting before the pixel is read; the image must still be white.
        painter.end();
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
    }
};

// Provides main() with a Qt application object, which the clipboard needs. The moc file is
// included after it because a class with Q_OBJECT inside a source file has its generated code
// compiled along with that file.
QTEST_MAIN(TstZoPDFDocumentText)
#include "tst_zopdfdocumenttext.moc"
