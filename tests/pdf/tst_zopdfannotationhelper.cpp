// The comment layer of the document model: what each kind of comment is created with (read
// back by mutool from the saved file), review states and markings, the hit test, pop-up
// pairs and deletion with everything that belongs to a comment, on damaged files too.
#include "engine_ext/fpdf_zoannot.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "tests/pdf/pdftesthelpers.h"

#include <QMutexLocker>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ZoPDFAnnotationHelper;

namespace {

// Exercises the comment layer on real documents: PDFs are written by the test builder or filled
// through the creation calls, opened by the document model, changed, and read back through the
// engine or, once saved, through mutool and qpdf. Tables carry the creation call itself as a
// Creator, run later against a fresh document. Annotation handles are compared by identity, so an
// index in Annots names the expected object. Raw engine calls hold the engine mutex, which is
// released before the comment layer is called again. The author name comes from a callback reading
// userName, so a test switches authors by assigning that field.
typedef std::function<FPDF_ZOANNOTATION(FPDF_DOCUMENT)> Creator;

const QColor Red(255, 0, 0);
// Alpha 0 means that the stroke or fill is not painted; the creation calls refuse an annotation
// that would have nothing left to show.
const QColor NoColor(0, 0, 0, 0);

// The argument order is left, top, right, bottom in page space, where y grows upwards:
// engineRect(100, 120, 200, 100) is 100 wide and 20 high.
FS_RECTF engineRect(float p_left, float p_top, float p_right, float p_bottom)
{
    FS_RECTF rect;
    rect.left = p_left;
    rect.top = p_top;
    rect.right = p_right;
    rect.bottom = p_bottom;
    return rect;
}

// Takes bottom before top, unlike engineRect. quadOf(100, 100, 200, 120) gives the corners 100,120
// then 200,120 then 100,100 then 200,100.
FS_QUADPOINTSF quadOf(float p_left, float p_bottom, float p_right, float p_top)
{
    // Upper left, upper right, lower left, lower right: the order text markups use.
    return FS_QUADPOINTSF{p_left, p_top, p_right, p_top, p_left, p_bottom, p_right, p_bottom};
}

// Callers turn the result back into bytes with toLatin1 for the builder; Latin-1 in both
// directions keeps each byte as it was.
QString annotDict(const QByteArray &p_entries)
{
    return QString::fromLatin1("<< /Type /Annot " + p_entries + " >>");
}

} // namespace

// Lets a QVariant hold a Creator, which addColumn and QFETCH need. The macro has to stand at
// global scope, so it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Creator)

class TstZoPDFAnnotationHelper : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    // Read by the callback at the moment a name is needed, so an assignment affects the next
    // creation and leaves existing annotations alone.
    QString userName = QStringLiteral("Ann Author");
    // Makes each input file name unique, so a second document opened within one test does not
    // overwrite the first one's file.
    int fileCount = 0;

    // A document opened from the builder's bytes, through the document model.
    std::unique_ptr<ZoPDFDocument> open(const ZoTestPdfBuilder &p_builder)
    {
        const QString path = dir.filePath(QStringLiteral("in%1.pdf").arg(++fileCount));
        if (!ZoTest::writeFile(path, p_builder.build()))
            return nullptr;
        // A document that does not load with status 0 is dropped here, and the caller receives a
        // null pointer.
        auto document = std::make_unique<ZoPDFDocument>(path, QString(), nullptr);
        if (document->loadStatus() != 0)
            return nullptr;
        return document;
    }

    // Two pages of the same size, the first upright and the second turned by 90 degrees. Tests use
    // page 1 where rotation matters, and the saved page count of 2 comes from here.
    std::unique_ptr<ZoPDFDocument> blankDocument()
    {
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 612 792]");
        builder.addPage("/MediaBox [0 0 612 792] /Rotate 90");
        return open(builder);
    }

    // This helper and the two after it take the engine mutex for a single call and release it on
    // return. The tests call them without holding the lock themselves.
    static int count(FPDF_DOCUMENT p_document, int p_page)
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        return FPDFZoAnnot_Count(p_document, p_page);
    }

    // Asking again for the same index gives the same handle, which is what lets tests compare it
    // with the handle a creation call or a hit test returned.
    static FPDF_ZOANNOTATION at(FPDF_DOCUMENT p_document, int p_page, int p_index)
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        return FPDFZoAnnot_Get(p_document, p_page, p_index);
    }

    static FS_RECTF rectOf(FPDF_ZOANNOTATION p_annotation)
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        // Starts as all zeros, so a read that fails without touching the rectangle returns an
        // empty one instead of uninitialised numbers.
        FS_RECTF rect = engineRect(0, 0, 0, 0);
        FPDFZoAnnot_GetRect(p_annotation, &rect);
        return rect;
    }

    // The object mutool prints for an annotation of the saved file (its paths count from 1).
    QByteArray mutoolShow(const QString &p_path, int p_page, int p_index)
    {
        // Page and index are shifted by one: page 0, index 2 becomes Kids/1/Annots/3. The path
        // expects the pages directly below the root Pages node. The exit code is not looked at; a
        // failed run leaves text in which the expected entries are missing.
        QByteArray output;
        ZoTest::runProgram(QStringLiteral("mutool"),
                           {QStringLiteral("show"), p_path,
                            QStringLiteral("trailer/Root/Pages/Kids/%1/Annots/%2").arg(p_page + 1).arg(p_index + 1)},
                           &output);
        return output;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(ZoPDFLibrary::instance()->initialize());
        // The lambda captures this and returns a copy of userName, so it must not outlive the test
        // object.
        setAuthorNameSource([this]() { return userName; });
    }

    void cleanupTestCase()
    {
        // Removes the callback that refers to this object before the engine is shut down and the
        // object goes away.
        setAuthorNameSource(nullptr);
        ZoPDFLibrary::instance()->shutdown();
    }

    // Qt Test runs this before each test function and each data row, which undoes the names that
    // tests assign or clear.
    void init() { userName = QStringLiteral("Ann Author"); }

    void creationTable_data()
    {
        QTest::addColumn<Creator>("create");
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QByteArray>("subtypeName");

        // The quadrilateral and the rectangle describe the same area, x 100..200 and y 100..120.
        // The markup lambdas capture both by value, because this function has returned by the time
        // a row runs.
        const QVector<FS_QUADPOINTSF> quads{quadOf(100, 100, 200, 120)};
        const FS_RECTF markupRect = engineRect(100, 120, 200, 100);
        QTest::newRow("note") << Creator([](FPDF_DOCUMENT d) { return createNote(d, 0, {100, 700}, Red, 7); })
                              << int(FPDF_ANNOT_TEXT) << "Note" << QByteArray("/Text");
        QTest::newRow("ink") << Creator([](FPDF_DOCUMENT d) { return createInk(d, 0, Red, 2); })
                             << int(FPDF_ANNOT_INK) << "Ink pen" << QByteArray("/Ink");
        QTest::newRow("line") << Creator([](FPDF_DOCUMENT d) {
            return createLine(d, 0, {10, 10}, {100, 100}, Red, 2, NoColor, {}, 0, 5);
        }) << int(FPDF_ANNOT_LINE) << "Line" << QByteArray("/Line");
        QTest::newRow("polygon") << Creator([](FPDF_DOCUMENT d) {
            return createPolygon(d, 0, true, Red, 2, NoColor, {3, 2}, 0, 0);
        }) << int(FPDF_ANNOT_POLYGON) << "Polygon" << QByteArray("/Polygon");
        // The same call as for the polygon, with false for the closed shape, has to give the
        // PolyLine subtype.
        QTest::newRow("polyline") << Creator([](FPDF_DOCUMENT d) {
            return createPolygon(d, 0, false, Red, 2, NoColor, {}, 1, 2);
        }) << int(FPDF_ANNOT_POLYLINE) << "Polyline" << QByteArray("/PolyLine");
        QTest::newRow("square") << Creator([](FPDF_DOCUMENT d) {
            return createSquareOrCircle(d, 0, true, QRectF(10, 10, 50, 50), Red, 2, NoColor, {});
        }) << int(FPDF_ANNOT_SQUARE) << "Square" << QByteArray("/Square");
        QTest::newRow("circle") << Creator([](FPDF_DOCUMENT d) {
            return createSquareOrCircle(d, 0, false, QRectF(10, 10, 50, 50), Red, 2, Qt::white, {});
        }) << int(FPDF_ANNOT_CIRCLE) << "Ellipse" << QByteArray("/Circle");
        const char *const markupSubjects[] = {"Highlight", "Underline", "Zig-zag underline", "Strike out"};
        const char *const markupNames[] = {"/Highlight", "/Underline", "/Squiggly", "/StrikeOut"};
        // The subtype constants for the four markups are consecutive, so kind 2 expects
        // FPDF_ANNOT_HIGHLIGHT + 2, the squiggly one. The "+ 1" on the name skips its slash, since
        // the row's tag later becomes part of a file name.
        for (int kind = 0; kind < 4; ++kind) {
            QTest::newRow(markupNames[kind] + 1) << Creator([=](FPDF_DOCUMENT d) {
                return createTextMarkup(d, 0, kind, &markupRect, quads, Red);
            }) << FPDF_ANNOT_HIGHLIGHT + kind << markupSubjects[kind] << QByteArray(markupNames[kind]);
        }
    }

    // Creates one annotation, checks it in memory, tries again without an author, then saves and
    // checks the written dictionary. Both stages are needed: the first shows what the readers
    // return, the second what other programs will find in the file.
    void creationTable()
    {
        QFETCH(Creator, create);
        QFETCH(int, subtype);
        QFETCH(QString, subject);
        QFETCH(QByteArray, subtypeName);
        // A new document for each row puts the created annotation at index 0 of page 0, the place
        // mutoolShow reads below.
        auto document = blankDocument();
        QVERIFY(document);
        FPDF_DOCUMENT engine = document->engineDocument();
        FPDF_ZOANNOTATION annotation = create(engine);
        QVERIFY(annotation);
        {
            // The block ends the lock before the comment layer's own readers are called.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            QCOMPARE(FPDFZoAnnot_GetSubtype(annotation), subtype);
        }
        // Accepts fourteen digits followed by an offset such as +01'00' or by Z00'00', and the
        // anchors refuse anything before or after.
        const QRegularExpression date(QStringLiteral("^D:\\d{14}([+-]\\d\\d'\\d\\d'|Z00'00')$"));
        QVERIFY2(date.match(creationDate(annotation)).hasMatch(), qPrintable(creationDate(annotation)));
        QVERIFY2(date.match(modificationDate(annotation)).hasMatch(), qPrintable(modificationDate(annotation)));
        QCOMPARE(author(annotation), userName);
        // The qualifier is required: the fetched variable subject hides the function of the same
        // name that the using directive brings in.
        QCOMPARE(ZoPDFAnnotationHelper::subject(annotation), subject);

        // Author was cleared: nothing created, nothing written.
        userName.clear();
        QVERIFY(!create(engine));
        QCOMPARE(count(engine, 0), 1);

        const QString saved = dir.filePath(QStringLiteral("created-%1.pdf").arg(QTest::currentDataTag()));
        QCOMPARE(document->saveAs(saved, 0, nullptr, true), 0);
        const QByteArray shown = mutoolShow(saved, 0, 0);
        QVERIFY2(shown.contains("/Subtype " + subtypeName), shown.constData());
        // The name has to be a UUID in braces with lower-case hexadecimal digits. The outer
        // escaped parentheses are the PDF string's own delimiters.
        QVERIFY2(QRegularExpression(QStringLiteral("/NM \\(\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                                   "[0-9a-f]{12}\\}\\)"))
                     .match(QString::fromLatin1(shown))
                     .hasMatch(),
                 shown.constData());
        // The name is spelled out because userName has been cleared by now; the annotation keeps
        // the author it was created with.
        QVERIFY2(shown.contains("/T (Ann Author)"), shown.constData());
        QVERIFY2(shown.contains("/Subj (" + subject.toLatin1() + ")"), shown.constData());
        QVERIFY2(shown.contains("/CreationDate (D:"), shown.constData());
        QVERIFY2(shown.contains("/M (D:"), shown.constData());
        // The space after the key limits the search to the flags entry and lets longer keys
        // beginning with F pass. A reply differs here: noteReplyAndLink expects it to carry flags
        // of 0.
        QVERIFY2(!shown.contains("/F "), shown.constData());
        QVERIFY(ZoPdfTest::pdfinfoPageCount(saved) == 2);
    }

    void noteReplyAndLink()
    {
        auto document = blankDocument();
        FPDF_DOCUMENT engine = document->engineDocument();
        FPDF_ZOANNOTATION note = createNote(engine, 0, {100, 700}, Red, 7);
        QVERIFY(note);
        // The point given to createNote is the icon's upper left corner. From 100,700 a 20 by 20
        // icon reaches down to y 680.
        const FS_RECTF rect = rectOf(note);
        QCOMPARE(QRectF(rect.left, rect.bottom, rect.right - rect.left, rect.top - rect.bottom),
                 QRectF(100, 680, 20, 20));
        QCOMPARE(noteIconIndex(note), 7);
        // The angle brackets show that the text is kept as typed: the plain reader and the rich
        // text reader must both return "<b>" as characters and not treat it as markup.
        FPDF_ZOANNOTATION reply = createReply(engine, note, 0, QStringLiteral("Agreed <b>"));
        QVERIFY(reply);
        QCOMPARE(contents(reply), QStringLiteral("Agreed <b>"));
        QCOMPARE(richText(reply), QStringLiteral("Agreed <b>"));
        QCOMPARE(ZoPDFAnnotationHelper::subject(reply), QStringLiteral("Response"));
        // Besides returning null, the refused reply must add nothing, because the links are looked
        // up at indexes 2 and 3 after the save.
        QVERIFY(!createReply(engine, nullptr, 0, QStringLiteral("x")));
        const QVector<FS_QUADPOINTSF> quads{quadOf(10, 10, 50, 20)};
        const FS_RECTF linkRect = engineRect(10, 20, 50, 10);
        QVERIFY(createLink(engine, 0, &linkRect, quads));
        // A link may be made from its rectangle alone, unlike a text markup, which preconditions
        // expects to be refused without quadrilaterals.
        QVERIFY(createLink(engine, 0, &linkRect, {}));

        const QString saved = dir.filePath(QStringLiteral("reply.pdf"));
        QCOMPARE(document->saveAs(saved, 0, nullptr, true), 0);
        // Annots follows the order of creation: note 0, reply 1, link with quadrilaterals 2, link
        // without 3.
        const QByteArray shownReply = mutoolShow(saved, 0, 1);
        QVERIFY2(shownReply.contains("/F 0"), shownReply.constData());
        QVERIFY2(shownReply.contains("/RT /R"), shownReply.constData());
        // A reply has no place of its own on the page, so its rectangle is all zeros. The pattern
        // allows for whatever spacing mutool prints.
        QVERIFY2(QRegularExpression(QStringLiteral("/Rect \\[\\s*0\\s+0\\s+0\\s+0\\s*\\]"))
                     .match(QString::fromLatin1(shownReply))
                     .hasMatch(),
                 shownReply.constData());
        QVERIFY2(shownReply.contains("/IRT "), shownReply.constData());
        const QByteArray shownNote = mutoolShow(saved, 0, 0);
        // Key is the name behind icon index 7, which the note was created with.
        QVERIFY2(shownNote.contains("/Name /Key"), shownNote.constData());
        const QByteArray shownLink = mutoolShow(saved, 0, 2);
        QVERIFY2(shownLink.contains("/QuadPoints"), shownLink.constData());
        QVERIFY2(shownLink.contains("/NM ("), shownLink.constData());
        QVERIFY2(!mutoolShow(saved, 0, 3).contains("/QuadPoints"), "a link without quadrilaterals has none");
    }

    // Each row gives a call one reason to be refused and keeps its other arguments usable, so that
    // a null result can be traced to that reason.
    void preconditions_data()
    {
        QTest::addColumn<Creator>("create");
        // A proper rectangle with a matching quadrilateral, so the markup rows fail for the kind
        // or for the empty list and not for their geometry.
        const FS_RECTF rect = engineRect(0, 20, 20, 0);
        const QVector<FS_QUADPOINTSF> quads{quadOf(0, 0, 20, 20)};
        QTest::newRow("invisible note") << Creator([](FPDF_DOCUMENT d) { return createNote(d, 0, {1, 1}, NoColor, 0); });
        QTest::newRow("ink of width 0") << Creator([](FPDF_DOCUMENT d) { return createInk(d, 0, Red, 0); });
        QTest::newRow("line without stroke") << Creator([](FPDF_DOCUMENT d) {
            return createLine(d, 0, {0, 0}, {1, 1}, NoColor, 2, Red, {}, 0, 0);
        });
        // An open line has no interior to paint, so a fill cannot stand in for the missing stroke.
        // A closed polygon with the same colours is accepted in fillOnlyPolygonHasNoBorder.
        QTest::newRow("polyline with fill only") << Creator([](FPDF_DOCUMENT d) {
            return createPolygon(d, 0, false, NoColor, 2, Red, {}, 0, 0);
        });
        // The stroke colour is opaque, but at width 0 it draws nothing, and the fill is
        // transparent.
        QTest::newRow("square with nothing drawn") << Creator([](FPDF_DOCUMENT d) {
            return createSquareOrCircle(d, 0, true, QRectF(0, 0, 5, 5), Red, 0, NoColor, {});
        });
        // The valid kinds run from 0 to 3, as in the creation table, so 4 is the first one
        // outside.
        QTest::newRow("markup kind 4") << Creator([=](FPDF_DOCUMENT d) {
            return createTextMarkup(d, 0, 4, &rect, quads, Red);
        });
        QTest::newRow("markup without quadrilaterals") << Creator([=](FPDF_DOCUMENT d) {
            return createTextMarkup(d, 0, 0, &rect, {}, Red);
        });
        // The blank document has pages 0 and 1 only.
        QTest::newRow("page out of range") << Creator([](FPDF_DOCUMENT d) { return createInk(d, 9, Red, 1); });
        // Creating the link succeeds and its handle is passed straight on; it is createPopup that
        // has to return null.
        QTest::newRow("pop-up of a link") << Creator([=](FPDF_DOCUMENT d) {
            return createPopup(d, 0, createLink(d, 0, &rect, {}), true, nullptr);
        });
    }

    void preconditions()
    {
        QFETCH(Creator, create);
        auto document = blankDocument();
        // Compared with the count afterwards, so a call that returns null but leaves a half-made
        // annotation on the page is noticed. The pop-up row may rise by one, for its link.
        const int before = count(document->engineDocument(), 0);
        FPDF_ZOANNOTATION created = create(document->engineDocument());
        QVERIFY(!created);
        // The pop-up row creates its link first; nothing else is written.
        QVERIFY(count(document->engineDocument(), 0) - before <= (QByteArray(QTest::currentDataTag()).contains("pop-up") ? 1 : 0));
    }

    void fillOnlyPolygonHasNoBorder()
    {
        auto document = blankDocument();
        // A width of 3 is passed with a transparent stroke. The stored width has to be 0, or a
        // reader would draw a border that was not asked for.
        FPDF_ZOANNOTATION polygon = createPolygon(document->engineDocument(), 0, true, NoColor, 3, Red, {}, 0, 0);
        QVERIFY(polygon);
        // Declared after the document, so it is destroyed first and the mutex is free again when
        // the document closes.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        QCOMPARE(FPDFZoAnnot_GetBorderWidth(polygon), 0.0f);
    }

    // The interior colour's setter writes `CA` from the fill's alpha as well; the border
    // keeps the stroke's opacity.
    void translucentFillKeepsStrokeOpacity_data()
    {
        QTest::addColumn<Creator>("create");
        // The alpha of 64 is far from the stroke's 255, so an opacity taken from the wrong colour
        // cannot pass by accident.
        const QColor fill(0, 0, 255, 64);
        const QColor stroke(255, 0, 0, 255);
        QTest::newRow("line") << Creator([=](FPDF_DOCUMENT d) {
            return createLine(d, 0, {10, 10}, {100, 100}, stroke, 2, fill, {}, 5, 5);
        });
        QTest::newRow("polygon") << Creator([=](FPDF_DOCUMENT d) {
            return createPolygon(d, 0, true, stroke, 2, fill, {}, 0, 0);
        });
        QTest::newRow("square") << Creator([=](FPDF_DOCUMENT d) {
            return createSquareOrCircle(d, 0, true, QRectF(10, 10, 50, 50), stroke, 2, fill, {});
        });
    }

    void translucentFillKeepsStrokeOpacity()
    {
        QFETCH(Creator, create);
        auto document = blankDocument();
        FPDF_ZOANNOTATION annotation = create(document->engineDocument());
        QVERIFY(annotation);
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        unsigned alpha = 0;
        // Would read 64 if the fill's alpha were the last one written.
        QVERIFY(FPDFZoAnnot_GetOpacity(annotation, &alpha));
        QCOMPARE(alpha, 255u);
        unsigned r = 0, g = 0, b = 0;
        int a = 0;
        // Reading the blue back shows that the fill was stored, so the opacity did not survive
        // merely because the fill had been skipped.
        QVERIFY(FPDFZoAnnot_GetColor(annotation, FPDFZOANNOT_COLORTYPE_INTERIOR, &r, &g, &b, &a));
        QCOMPARE(b, 255u);
    }

    void defaultPopupRectangle_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QRectF>("annotation"); // left, bottom, width, height in page space
        QTest::addColumn<QRectF>("expected");   // left, bottom, width, height
        // The pop-up is 150 by 120. Its left edge, 190, lies 100 beyond the annotation's right
        // edge at 90, and its top, 480 + 120, is the annotation's bottom edge at 600.
        QTest::newRow("unrotated") << 0 << QRectF(50, 600, 40, 40) << QRectF(190, 480, 150, 120);
        // On the turned page the offset runs along the other axis: the left edge is the
        // annotation's right edge, 90, and the pop-up spans y 580 to 700.
        QTest::newRow("rotated") << 1 << QRectF(50, 600, 40, 40) << QRectF(90, 580, 150, 120);
        // 540 + 100 would be 640, and the pop-up would leave the 612 wide page, so its left edge
        // is held at 612 - 150 = 462.
        QTest::newRow("at the right edge") << 0 << QRectF(500, 300, 40, 40) << QRectF(462, 180, 150, 120);
        // Shifted like the other rotated row it would reach y 840, so the top is held at the page
        // height: 792 - 120 = 672.
        QTest::newRow("rotated, at the top") << 1 << QRectF(50, 740, 40, 40) << QRectF(90, 672, 150, 120);
        // 20 - 120 would be -100, and the bottom edge is held at 0.
        QTest::newRow("at the bottom") << 0 << QRectF(50, 20, 40, 40) << QRectF(190, 0, 150, 120);
    }

    void defaultPopupRectangle()
    {
        QFETCH(int, page);
        QFETCH(QRectF, annotation);
        QFETCH(QRectF, expected);
        auto document = blankDocument();
        FPDF_DOCUMENT engine = document->engineDocument();
        FPDF_ZOANNOTATION square = createSquareOrCircle(engine, page, true, annotation, Red, 1, NoColor, {});
        QVERIFY(square);
        // The null rectangle asks for the default position; true makes the pop-up open, which is
        // read back below.
        FPDF_ZOANNOTATION popup = createPopup(engine, page, square, true, nullptr);
        QVERIFY(popup);
        const FS_RECTF rect = rectOf(popup);
        // Stored the right way up: the second number below the fourth.
        QVERIFY2(rect.top > rect.bottom, qPrintable(QStringLiteral("%1 %2").arg(rect.bottom).arg(rect.top)));
        QCOMPARE(QRectF(rect.left, rect.bottom, rect.right - rect.left, rect.top - rect.bottom), expected);
        // The link between the two has to work in both directions, since either one may be the
        // starting point.
        QCOMPARE(annotationOfPopup(engine, page, popup), square);
        QCOMPARE(popupOfAnnotation(engine, page, square), popup);
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            QCOMPARE(FPDFZoAnnot_GetOpen(popup), 1);
        }
        // A given rectangle replaces the default one. Its second number is below its fourth, so
        // the test compares only left and right, which do not depend on which of the two counts as
        // top.
        const FS_RECTF given = engineRect(1, 2, 3, 4);
        FPDF_ZOANNOTATION second = createPopup(engine, page, square, false, &given);
        const FS_RECTF secondRect = rectOf(second);
        QCOMPARE(secondRect.left, 1.0f);
        QCOMPARE(secondRect.right, 3.0f);
    }

    // An author's new state refers to that author's previous state, and the first one refers to
    // the comment itself. The history then shows the latest state for each author and still lists
    // the older notes.
    void reviewStateChains()
    {
        auto document = blankDocument();
        FPDF_DOCUMENT engine = document->engineDocument();
        FPDF_ZOANNOTATION comment = createNote(engine, 0, {100, 700}, Red, 0);
        userName = QStringLiteral("A");
        FPDF_ZOANNOTATION accepted = setReviewState(engine, comment, 0, 1);
        FPDF_ZOANNOTATION rejected = setReviewState(engine, comment, 0, 2);
        userName = QStringLiteral("B");
        FPDF_ZOANNOTATION completed = setReviewState(engine, comment, 0, 3);
        QVERIFY(accepted && rejected && completed);
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            QCOMPARE(FPDFZoAnnot_GetStateTarget(accepted), comment);
            // A already had a state, so the second note hangs on the first. B has none yet and
            // starts again at the comment.
            QCOMPARE(FPDFZoAnnot_GetStateTarget(rejected), accepted);
            QCOMPARE(FPDFZoAnnot_GetStateTarget(completed), comment);
            // A state note also refers to another annotation but must not be shown as an answer in
            // the conversation.
            QVERIFY(!FPDFZoAnnot_IsReply(accepted));
            QCOMPARE(FPDFZoAnnot_GetState(rejected), int(FPDFZOANNOT_STATE_REJECTED));
        }
        QCOMPARE(contents(accepted), QStringLiteral("Set to \"accepted\" by A"));

        ZoPDFAnnotationStateHistory history;
        collectStateHistory(history, engine, comment, 0);
        // A set 1 and then 2, so only 2 remains for A; B stands at 3.
        QCOMPARE(history.perAuthorState, (QMap<QString, int>{{QStringLiteral("A"), 2}, {QStringLiteral("B"), 3}}));
        QCOMPARE(history.perAuthorStateNote.value(QStringLiteral("A")), rejected);
        // Each state from 0 to 7 has an entry even when nobody holds it, so a caller can walk the
        // keys without testing for gaps.
        QCOMPARE(history.authorsByState.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(history.authorsByState.value(2), QSet<QString>{QStringLiteral("A")});
        QCOMPARE(history.authorsByState.value(3), QSet<QString>{QStringLiteral("B")});
        // A left state 1 by setting 2, so nobody is listed there, although the accepted note is
        // still in the list of states.
        QVERIFY(history.authorsByState.value(1).isEmpty());
        QCOMPARE(history.states, (QList<FPDF_ZOANNOTATION>{accepted, rejected, completed}));

        // A state note has no history of its own.
        collectStateHistory(history, engine, accepted, 0);
        // The same history object is passed again, so this also shows that the earlier results are
        // cleared while the eight state entries are put back.
        QVERIFY(history.states.isEmpty());
        QCOMPARE(history.authorsByState.size(), 8);

        // userName is still B, whose latest note is the completed one, so the new note hangs on
        // that. For state 7 the contents are just the author's name, with no "Set to" sentence.
        FPDF_ZOANNOTATION other = setReviewState(engine, comment, 0, 7);
        QCOMPARE(contents(other), QStringLiteral("B"));
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        QCOMPARE(FPDFZoAnnot_GetState(other), int(FPDFZOANNOT_STATE_NONE));
        QCOMPARE(FPDFZoAnnot_GetStateTarget(other), completed);
    }

    // The page-wide pass gives every comment the history the one-comment walk gives it:
    // chains of one author's states, several authors, a marking, and a comment without notes.
    void pageHistoriesMatchTheOneCommentWalk()
    {
        auto document = blankDocument();
        FPDF_DOCUMENT engine = document->engineDocument();
        // The first two notes receive states in alternation, so the notes of one comment do not
        // lie together on the page. The third stays without any.
        FPDF_ZOANNOTATION first = createNote(engine, 0, {100, 700}, Red, 0);
        FPDF_ZOANNOTATION second = createNote(engine, 0, {200, 700}, Red, 0);
        FPDF_ZOANNOTATION third = createNote(engine, 0, {300, 700}, Red, 0);
        userName = QStringLiteral("A");
        QVERIFY(setReviewState(engine, first, 0, 1));
        QVERIFY(setReviewState(engine, second, 0, 4));
        QVERIFY(setReviewState(engine, first, 0, 2));
        setMarked(engine, second, 0, true);
        userName = QStringLiteral("B");
        QVERIFY(setReviewState(engine, first, 0, 3));
        QVERIFY(setReviewState(engine, first, 0, 5));
        QHash<FPDF_ZOANNOTATION, ZoPDFAnnotationStateHistory> histories;
        collectPageStateHistories(histories, engine, 0);
        // A comment without notes is absent from the result instead of having an empty history, so
        // a lookup must allow for a missing key.
        QCOMPARE(histories.size(), 2);
        QVERIFY(!histories.contains(third));
        for (FPDF_ZOANNOTATION comment : {first, second}) {
            ZoPDFAnnotationStateHistory expected;
            collectStateHistory(expected, engine, comment, 0);
            const ZoPDFAnnotationStateHistory &got = histories[comment];
            QCOMPARE(got.states, expected.states);
            QCOMPARE(got.perAuthorState, expected.perAuthorState);
            QCOMPARE(got.perAuthorStateNote, expected.perAuthorStateNote);
            QCOMPARE(got.authorsByState, expected.authorsByState);
            QCOMPARE(got.marked, expected.marked);
            QCOMPARE(got.markedBy, expected.markedBy);
            QCOMPARE(got.markingNote, expected.markingNote);
        }
        // Fixed values as well, because the comparison above would pass if both walks made the
        // same mistake. B set 3 and then 5, so 5 counts.
        QCOMPARE(histories[first].perAuthorState,
                 (QMap<QString, int>{{QStringLiteral("A"), 2}, {QStringLiteral("B"), 5}}));
        QCOMPARE(histories[second].marked, 1);
    }

    void historySortedByDate()
    {
        ZoTestPdfBuilder builder;
        const int comment = builder.addObject(annotDict("/Subtype /Text /Rect [0 0 20 20]").toLatin1());
        const QByteArray target = ZoTestPdfBuilder::ref(comment);
        // The first state note on the page has the later date, 2 January against 1 January. A
        // history in page order would therefore come out the wrong way round.
        const int later = builder.addObject(annotDict("/Subtype /Text /T (A) /IRT " + target +
                                                      " /State (Accepted) /StateModel (Review) /M (D:20240102000000Z)")
                                                .toLatin1());
        const int earlier = builder.addObject(annotDict("/Subtype /Text /T (B) /IRT " + target +
                                                        " /State (Rejected) /StateModel (Review) /M (D:20240101000000Z)")
                                                  .toLatin1());
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + target + " " + ZoTestPdfBuilder::ref(later) + " " +
                        ZoTestPdfBuilder::ref(earlier) + "]");
        auto document = open(builder);
        FPDF_DOCUMENT engine = document->engineDocument();
        ZoPDFAnnotationStateHistory history;
        collectStateHistory(history, engine, at(engine, 0, 0), 0);
        // Index 2 comes first because its modification date is the earlier one.
        QCOMPARE(history.states, (QList<FPDF_ZOANNOTATION>{at(engine, 0, 2), at(engine, 0, 1)}));
    }

    void markingReused()
    {
        auto document = blankDocument();
        FPDF_DOCUMENT engine = document->engineDocument();
        FPDF_ZOANNOTATION comment = createNote(engine, 0, {100, 700}, Red, 0);
        userName = QStringLiteral("A");
        // The first marking adds a note of its own, which raises the count to 2. Later changes
        // have to reuse that note.
        setMarked(engine, comment, 0, true);
        QCOMPARE(count(engine, 0), 2);
        FPDF_ZOANNOTATION marking = at(engine, 0, 1);
        // Called on the spot, so the lock covers only this read. The length is in bytes and
        // includes the UTF-16 terminator: a name of 38 characters takes 78 bytes, and 78 / 2 - 1
        // gives 38.
        const QString name = [&] {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            QByteArray bytes(200, '\0');
            const unsigned long length =
                FPDFZoAnnot_GetStringValue(marking, "NM", bytes.data(), static_cast<unsigned long>(bytes.size()));
            return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), int(length / 2) - 1);
        }();
        userName = QStringLiteral("B");
        setMarked(engine, comment, 0, false);
        QCOMPARE(count(engine, 0), 2);
        // The reused note takes the name of whoever changed it last, while its text still names
        // the one who made it.
        QCOMPARE(author(marking), QStringLiteral("B"));
        QCOMPARE(contents(marking), QStringLiteral("Marking set by A"));
        ZoPDFAnnotationStateHistory history;
        collectStateHistory(history, engine, comment, 0);
        QCOMPARE(history.marked, 0);
        QCOMPARE(history.markedBy, QStringLiteral("B"));
        // Removing the mark keeps the note, so it is still reported although marked is 0.
        QCOMPARE(history.markingNote, marking);
        QCOMPARE(history.states, QList<FPDF_ZOANNOTATION>{marking});
        QVERIFY(!name.isEmpty());
        setMarked(engine, comment, 0, true);
        collectStateHistory(history, engine, comment, 0);
        QCOMPARE(history.marked, 1);
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        // After two changes by another author the unique name is the same, so anything that refers
        // to the note by name still finds it.
        QVERIFY(FPDFZoAnnot_StringValueEquals(marking, "NM", reinterpret_cast<FPDF_WIDESTRING>(name.utf16())));
    }

    // Expected values are positions in the annots list of hitTest; inserting an entry there shifts
    // the numbers after it.
    void hitTest_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("expected"); // index in Annots, -1 for none

        // The point lies in notes 0 and 1, and the later one is on top. The reply at index 2
        // covers it as well but is passed over.
        QTest::newRow("overlap: the later note") << QPointF(130, 130) << 2.0 << 1;
        // The reply and its parent share one rectangle. Since the row above expects 1 and not 0,
        // the parent is found by skipping the reply, not by following its reference.
        QTest::newRow("reply on top: its parent") << QPointF(105, 105) << 2.0 << 0;
        // Half a point from the edge at y 100, within the tolerance of 2.
        QTest::newRow("triangle, first edge") << QPointF(350, 100.5) << 2.0 << 3;
        // The midpoint of the edge from 350,200 back to 300,100. Vertices does not repeat the
        // first corner, so the polygon has to be closed by the hit test.
        QTest::newRow("triangle, closing edge") << QPointF(325, 150) << 2.0 << 3;
        QTest::newRow("triangle, inside unfilled") << QPointF(350, 130) << 2.0 << -1;
        // The centre is 5 from each side of the 10 wide square, less than the tolerance of 8, so
        // the empty middle counts as a hit.
        QTest::newRow("small ring, centre") << QPointF(505, 505) << 8.0 << 4;
        // 520 is 10 beyond the right side; even with half the border width of 2 taken off, 9 is
        // more than 8.
        QTest::newRow("small ring, beyond") << QPointF(520, 505) << 8.0 << -1;
        QTest::newRow("small ellipse, centre") << QPointF(505, 305) << 8.0 << 5;
        // The ink stroke ends at x 250, and 3 beyond it is still a hit. The line in the next row
        // ends at the same x and is not extended in this way.
        QTest::newRow("ink, beyond its end") << QPointF(253, 400) << 8.0 << 6;
        QTest::newRow("line, beyond its end") << QPointF(253, 450) << 8.0 << -1;
        QTest::newRow("line, on it") << QPointF(230, 451) << 8.0 << 7;
        QTest::newRow("link inside its quadrilateral") << QPointF(120, 620) << 0.0 << 8;
        // Inside the link's Rect, but its only quadrilateral ends at x 150 and y 650. Where
        // quadrilaterals exist they decide.
        QTest::newRow("link outside its quadrilateral") << QPointF(250, 680) << 0.0 << -1;
        // The point is in the middle of the Rect; a text markup without quadrilaterals has no area
        // to hit.
        QTest::newRow("markup without quadrilaterals") << QPointF(450, 650) << 2.0 << -1;
        // Unfilled, and the nearest border is 50 away. The filled square at index 11 is hit in its
        // centre.
        QTest::newRow("ring, centre") << QPointF(350, 350) << 2.0 << -1;
        QTest::newRow("ring, on the border") << QPointF(301, 350) << 2.0 << 10;
        QTest::newRow("filled square, centre") << QPointF(350, 550) << 2.0 << 11;
        QTest::newRow("pop-up") << QPointF(580, 720) << 2.0 << -1;
        QTest::newRow("state note") << QPointF(570, 60) << 2.0 << -1;
        QTest::newRow("nothing there") << QPointF(5, 5) << 2.0 << -1;
        // Flags do not decide a hit: hidden and NoView annotations are picked as any other.
        QTest::newRow("hidden note") << QPointF(40, 720) << 2.0 << 14;
        QTest::newRow("NoView link, second quadrilateral") << QPointF(45, 545) << 0.0 << 15;
        // The quadrilaterals cover y 480..500 and 540..560, and 525 falls into the gap although
        // the Rect spans both.
        QTest::newRow("NoView link, between its quadrilaterals") << QPointF(45, 525) << 0.0 << -1;
        QTest::newRow("the later note alone") << QPointF(130, 150) << 2.0 << 1;
    }

    void hitTest()
    {
        QFETCH(QPointF, point);
        QFETCH(double, tolerance);
        QFETCH(int, expected);
        // Static, so the list is built once for all rows of the table.
        static const QList<QByteArray> annots = {
            "/Subtype /Text /Rect [100 100 140 140]",
            "/Subtype /Text /Rect [120 120 160 160]",
            "/Subtype /Text /Rect [100 100 140 140] /IRT FIRST /RT /R",
            "/Subtype /Polygon /Rect [290 90 410 210] /C [1 0 0] /BS << /W 2 >> /Vertices [300 100 400 100 350 200]",
            "/Subtype /Square /Rect [500 500 510 510] /C [1 0 0] /BS << /W 2 >>",
            "/Subtype /Circle /Rect [500 300 510 310] /C [1 0 0] /BS << /W 2 >>",
            "/Subtype /Ink /Rect [199 399 251 401] /C [1 0 0] /BS << /W 2 >> /InkList [[200 400 250 400]]",
            "/Subtype /Line /Rect [199 449 251 451] /C [1 0 0] /BS << /W 2 >> /L [200 450 250 450]",
            "/Subtype /Link /Rect [100 600 300 700] /QuadPoints [100 650 150 650 100 600 150 600]",
            "/Subtype /Highlight /Rect [400 600 500 700] /C [1 1 0]",
            "/Subtype /Square /Rect [300 300 400 400] /C [1 0 0] /BS << /W 2 >>",
            "/Subtype /Square /Rect [300 500 400 600] /IC [0 1 0]",
            "/Subtype /Popup /Rect [560 700 600 740]",
            "/Subtype /Text /Rect [560 50 580 70] /IRT FIRST /State (Accepted) /StateModel (Review)",
            "/Subtype /Text /Rect [20 700 60 740] /F 2",
            "/Subtype /Link /Rect [20 480 80 560] /F 32 /QuadPoints [20 500 70 500 20 480 70 480 20 560 70 560 20 540 "
            "70 540]",
        };
        ZoTestPdfBuilder builder;
        QList<int> numbers;
        // Object numbers are reserved with null first, because the text of a later object needs
        // the number of the first note.
        for (int i = 0; i < annots.size(); ++i)
            numbers << builder.addObject("null");
        QByteArray refs;
        // The entry is copied before FIRST is replaced, since replace changes the byte array
        // itself and the list is shared by the rows.
        for (int i = 0; i < annots.size(); ++i) {
            // The reply and the state note refer to the first note.
            builder.setObject(numbers.at(i), "<< /Type /Annot " +
                                                 QByteArray(annots.at(i)).replace("FIRST", ZoTestPdfBuilder::ref(numbers.first())) +
                                                 " >>");
            refs += ZoTestPdfBuilder::ref(numbers.at(i)) + " ";
        }
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + refs + "]");
        auto document = open(builder);
        QVERIFY(document);
        FPDF_DOCUMENT engine = document->engineDocument();
        FPDF_ZOANNOTATION hit = annotationAt(engine, 0, point, tolerance);
        QCOMPARE(hit, expected < 0 ? nullptr : at(engine, 0, expected));
        // Asked again, the answer comes from what the first question kept: it must match
        // reading the dictionaries afresh.
        QCOMPARE(annotationAt(engine, 0, point, tolerance), hit);
        QCOMPARE(scanAnnotationAt(engine, 0, point, tolerance), hit);
    }

    // Hover asks after every edit: what was moved, reshaped, added or deleted is hit where it
    // is now, on the very next question, and a page reopened at the same address is read anew.
    void hitTestFollowsChanges()
    {
        ZoTestPdfBuilder builder;
        const int note = builder.addObject("<< /Type /Annot /Subtype /Text /Rect [100 100 140 140] >>");
        const int line = builder.addObject(
            "<< /Type /Annot /Subtype /Line /Rect [199 449 251 451] /C [1 0 0] /BS << /W 2 >> /L [200 450 250 450] >>");
        const int link = builder.addObject(
            "<< /Type /Annot /Subtype /Link /Rect [300 300 400 400] /QuadPoints [300 320 350 320 300 300 350 300] >>");
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(note) + " " +
                        ZoTestPdfBuilder::ref(line) + " " + ZoTestPdfBuilder::ref(link) + "]");
        builder.addPage("/MediaBox [0 0 612 792]");
        auto document = open(builder);
        QVERIFY(document);
        FPDF_DOCUMENT engine = document->engineDocument();
        FPDF_ZOANNOTATION noteHandle = at(engine, 0, 0);
        FPDF_ZOANNOTATION lineHandle = at(engine, 0, 1);
        FPDF_ZOANNOTATION linkHandle = at(engine, 0, 2);
        // True only if the kept answer matches the expectation and a fresh scan agrees with it.
        // The lambda holds engine by reference, so it follows the variable when another document
        // is opened further down.
        const auto check = [&](const QPointF &p_point, FPDF_ZOANNOTATION p_expected, int p_page = 0) {
            const FPDF_ZOANNOTATION hit = annotationAt(engine, p_page, p_point, 2.0);
            return hit == p_expected && scanAnnotationAt(engine, p_page, p_point, 2.0) == hit;
        };
        // These first questions also give the hit test something to remember, without which the
        // changes below could not reveal an outdated answer.
        QVERIFY(check(QPointF(120, 120), noteHandle));
        QVERIFY(check(QPointF(230, 450), lineHandle));
        QVERIFY(check(QPointF(320, 310), linkHandle));

        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            const FS_RECTF moved = engineRect(500, 500, 540, 540);
            QVERIFY(FPDFZoAnnot_SetRect(noteHandle, &moved));
            // The line keeps its Rect; only its ends move, so the hit leaves the Rect.
            QVERIFY(FPDFZoAnnot_SetLine(lineHandle, FS_POINTF{200, 600}, FS_POINTF{250, 600}));
            // Moves the clickable area from y 300..320 up to 380..400 and leaves the link's Rect
            // alone.
            const FS_QUADPOINTSF quad{300, 400, 350, 400, 300, 380, 350, 380};
            QVERIFY(FPDFZoAnnot_SetQuadPoints(linkHandle, 1, &quad));
        }
        // For each moved annotation the old place must answer nothing and the new place the same
        // handle as before.
        QVERIFY(check(QPointF(120, 120), nullptr));
        QVERIFY(check(QPointF(520, 520), noteHandle));
        QVERIFY(check(QPointF(230, 450), nullptr));
        // The Rect still says y 449..451, so a hit test that first sorted out annotations by Rect
        // would miss the line here.
        QVERIFY(check(QPointF(230, 600), lineHandle));
        QVERIFY(check(QPointF(320, 310), nullptr));
        QVERIFY(check(QPointF(320, 390), linkHandle));

        deleteAnnotation(engine, noteHandle, 0, false);
        QVERIFY(check(QPointF(520, 520), nullptr));

        const FS_RECTF square = engineRect(10, 10, 60, 60);
        // Without quadrilaterals the link is hit by its rectangle, 10..60 in both directions,
        // which contains 30,30.
        const FPDF_ZOANNOTATION added = createLink(engine, 0, &square, {});
        QVERIFY(added);
        QVERIFY(check(QPointF(30, 30), added));
        // Another page is read on its own, and sees the changes made to it.
        QVERIFY(check(QPointF(30, 30), nullptr, 1));
        const FPDF_ZOANNOTATION onSecond = createLink(engine, 1, &square, {});
        QVERIFY(onSecond);
        QVERIFY(check(QPointF(30, 30), onSecond, 1));
        // A change on page 1 must not disturb the answer for the same point on page 0.
        QVERIFY(check(QPointF(30, 30), added));

        // A document reopened after the first closed may sit at the same address: nothing of
        // the old one may be answered.
        document.reset();
        ZoTestPdfBuilder empty;
        empty.addPage("/MediaBox [0 0 612 792]");
        document = open(empty);
        QVERIFY(document);
        // Reassigning engine points check at the new document. The handles taken from the old one
        // are no longer valid and are not used from here on.
        engine = document->engineDocument();
        QVERIFY(check(QPointF(30, 30), nullptr));
        QVERIFY(check(QPointF(320, 390), nullptr));
    }

    void popupPairsOfAPage()
    {
        ZoTestPdfBuilder builder;
        // Highlight and pop-up refer to each other, so both numbers have to exist before either
        // dictionary can be written.
        const int highlight = builder.addObject("null");
        const int popup = builder.addObject("null");
        const int orphanHighlight = builder.addObject("null");
        // Has no Parent, so its owner can be found only through the highlight's Popup entry.
        const int orphanPopup = builder.addObject("<< /Type /Annot /Subtype /Popup /Rect [0 0 10 10] >>");
        builder.setObject(highlight, "<< /Type /Annot /Subtype /Highlight /Rect [0 0 10 10] /Popup " +
                                         ZoTestPdfBuilder::ref(popup) + " >>");
        builder.setObject(popup, "<< /Type /Annot /Subtype /Popup /Rect [0 0 10 10] /Parent " +
                                     ZoTestPdfBuilder::ref(highlight) + " >>");
        builder.setObject(orphanHighlight, "<< /Type /Annot /Subtype /Highlight /Rect [0 0 10 10] /Popup " +
                                               ZoTestPdfBuilder::ref(orphanPopup) + " >>");
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(highlight) + " " +
                        ZoTestPdfBuilder::ref(popup) + " " + ZoTestPdfBuilder::ref(orphanHighlight) + " " +
                        ZoTestPdfBuilder::ref(orphanPopup) + "]");
        auto document = open(builder);
        FPDF_DOCUMENT engine = document->engineDocument();
        // Starts with a dummy pair to show that popupPairs empties the list before filling it.
        QList<PopupPair> pairs{PopupPair(nullptr, nullptr)};
        popupPairs(engine, 0, pairs);
        // A pair is the pop-up first, then its annotation. The mutual reference of 0 and 1 gives
        // one pair. Pop-up 3 appears twice: with highlight 2, which names it, and with null,
        // because it names no parent itself.
        QCOMPARE(pairs, (QList<PopupPair>{PopupPair(at(engine, 0, 1), at(engine, 0, 0)),
                                          PopupPair(at(engine, 0, 3), at(engine, 0, 2)),
                                          PopupPair(at(engine, 0, 3), nullptr)}));
        // The single lookup gets past the missing Parent and finds the highlight that names this
        // pop-up.
        QCOMPARE(annotationOfPopup(engine, 0, at(engine, 0, 3)), at(engine, 0, 2));
        QCOMPARE(popupOfAnnotation(engine, 0, at(engine, 0, 2)), at(engine, 0, 3));
        QVERIFY(!popupOfAnnotation(engine, 0, nullptr));
    }

    // Everything that belongs to a comment goes with it, on whatever page it lies.
    void deletionAcrossPages()
    {
        ZoTestPdfBuilder builder;
        const int comment = builder.addObject("null");
        const int popup = builder.addObject("null");
        const int reply = builder.addObject("null");
        const int replyPopup = builder.addObject("null");
        const int replyToReply = builder.addObject("null");
        const int state = builder.addObject("null");
        const int replyState = builder.addObject("null");
        const int unrelated = builder.addObject("<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] >>");
        auto r = [](int p_number) { return ZoTestPdfBuilder::ref(p_number); };
        builder.setObject(comment, "<< /Type /Annot /Subtype /Square /Rect [0 0 20 20] /Popup " + r(popup) + " >>");
        builder.setObject(popup, "<< /Type /Annot /Subtype /Popup /Rect [0 0 20 20] /Parent " + r(comment) + " >>");
        builder.setObject(reply, "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /IRT " + r(comment) + " /RT /R /Popup " +
                                     r(replyPopup) + " >>");
        // Without a Parent entry this pop-up is reachable only through the reply that names it.
        builder.setObject(replyPopup, "<< /Type /Annot /Subtype /Popup /Rect [0 0 20 20] >>");
        builder.setObject(replyToReply, "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /IRT " + r(reply) + " /RT /R >>");
        builder.setObject(state, "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /IRT " + r(comment) +
                                     " /State (Accepted) /StateModel (Review) >>");
        builder.setObject(replyState, "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /IRT " + r(reply) +
                                          " /State (Marked) /StateModel (Marked) >>");
        // The replies and state notes lie on pages 1 and 2, so a search limited to the comment's
        // own page would leave them behind. The unrelated note shares page 0 and has to survive.
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + r(comment) + " " + r(popup) + " " + r(unrelated) + "]");
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + r(reply) + " " + r(replyPopup) + " " + r(state) + "]");
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + r(replyToReply) + " " + r(replyState) + "]");
        auto document = open(builder);
        FPDF_DOCUMENT engine = document->engineDocument();
        FPDF_ZOANNOTATION square = at(engine, 0, 0);

        QSet<FPDF_ZOANNOTATION> related;
        // With false the set holds only the annotation asked about.
        collectRelatedAnnotations(engine, 0, square, false, related);
        QCOMPARE(related, QSet<FPDF_ZOANNOTATION>{square});
        collectRelatedAnnotations(engine, 0, square, true, related);
        // The comment, its pop-up and state, the reply, the reply's pop-up and state, and the
        // reply to the reply.
        QCOMPARE(related.size(), 7);

        deleteAnnotation(engine, square, 0, true);
        QCOMPARE(count(engine, 0), 1);
        QCOMPARE(count(engine, 1), 0);
        QCOMPARE(count(engine, 2), 0);

        const QString saved = dir.filePath(QStringLiteral("deleted.pdf"));
        QCOMPARE(document->saveAs(saved, 0, nullptr, true), 0);
        // Annotations have gone from three pages, and the saved file still has to pass qpdf's
        // structural check.
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), saved}), 0);
    }

    void deletionWithoutRelated()
    {
        auto document = blankDocument();
        FPDF_DOCUMENT engine = document->engineDocument();
        FPDF_ZOANNOTATION note = createNote(engine, 0, {100, 700}, Red, 0);
        createReply(engine, note, 0, QStringLiteral("r"));
        createPopup(engine, 0, note, false, nullptr);
        deleteAnnotation(engine, note, 0, false);
        // Of the note, its reply and its pop-up only the note goes, so two remain even though they
        // still belong to it.
        QCOMPARE(count(engine, 0), 2);
        // A null handle is ignored, even when related annotations are asked for.
        deleteAnnotation(engine, nullptr, 0, true);
        QCOMPARE(count(engine, 0), 2);
    }

    // Damaged files: replies and state notes that refer to each other in a loop, and the
    // same note listed twice, end every walk and are each taken once.
    void loopsInReplyAndStateChains()
    {
        ZoTestPdfBuilder builder;
        const int replyA = builder.addObject("null");
        const int replyB = builder.addObject("null");
        const int stateA = builder.addObject("null");
        const int stateB = builder.addObject("null");
        auto r = [](int p_number) { return ZoTestPdfBuilder::ref(p_number); };
        builder.setObject(replyA, "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /IRT " + r(replyB) + " /RT /R >>");
        builder.setObject(replyB, "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /IRT " + r(replyA) + " /RT /R >>");
        builder.setObject(stateA, "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /T (A) /IRT " + r(stateB) +
                                      " /State (Accepted) /StateModel (Review) >>");
        builder.setObject(stateB, "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /T (B) /IRT " + r(stateA) +
                                      " /State (Rejected) /StateModel (Review) >>");
        // The first state note is listed at indexes 2 and 4, so the page has five entries for four
        // objects.
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + r(replyA) + " " + r(replyB) + " " + r(stateA) + " " +
                        r(stateB) + " " + r(stateA) + "]");
        auto document = open(builder);
        FPDF_DOCUMENT engine = document->engineDocument();

        ZoPDFAnnotationStateHistory history;
        QList<FPDF_ZOANNOTATION> notes;
        // From state note A the walk reaches B, which refers back to A. It stops there and does
        // not report its own starting point.
        collectStateNotes(history, engine, 0, at(engine, 0, 2), notes);
        QCOMPARE(notes, QList<FPDF_ZOANNOTATION>{at(engine, 0, 3)});
        QHash<FPDF_ZOANNOTATION, ZoPDFAnnotationStateHistory> histories;
        collectPageStateHistories(histories, engine, 0);
        // Following the two state notes leads only from one to the other and never to a comment,
        // so there is nothing to file a history under.
        QVERIFY(histories.isEmpty());

        QSet<FPDF_ZOANNOTATION> related;
        collectRelatedAnnotations(engine, 0, at(engine, 0, 0), true, related);
        QCOMPARE(related.size(), 2);
        collectRelatedAnnotations(engine, 0, at(engine, 0, 2), true, related);
        // Still 2 with the same set passed in, so the replies collected before were cleared; now
        // it holds the two state notes.
        QCOMPARE(related.size(), 2);

        userName = QStringLiteral("B");
        // B already has a note inside the loop, so looking for B's previous state has to end
        // despite it. The new note raises the count from 5 to 6.
        QVERIFY(setReviewState(engine, at(engine, 0, 2), 0, 1));
        deleteAnnotation(engine, at(engine, 0, 0), 0, true);
        // Deleting one reply takes the other with it, 6 - 2 = 4; the state notes, including the
        // one listed twice, stay.
        QCOMPARE(count(engine, 0), 4);
    }

    void readersAndSetters()
    {
        auto document = blankDocument();
        FPDF_DOCUMENT engine = document->engineDocument();
        // Index 99 is out of range and falls back to 9, the plain Note icon.
        FPDF_ZOANNOTATION note = createNote(engine, 0, {10, 700}, Red, 99);
        QCOMPARE(noteIconIndex(note), 9);
        QVERIFY(setNoteIcon(note, 13));
        QCOMPARE(noteIconIndex(note), 13);
        // Names are matched without regard to case.
        QCOMPARE(noteIconIndex(QStringLiteral("note")), 9);
        QCOMPARE(noteIconIndex(QStringLiteral("Key")), 7);
        // Both sides of the valid range give the default name, so a stored index never leads to an
        // empty one.
        QCOMPARE(noteIconName(16), QStringLiteral("Note"));
        QCOMPARE(noteIconName(-1), QStringLiteral("Note"));
        // The last character lies outside the basic plane and takes two UTF-16 units, so a
        // conversion that goes through Latin-1 or cuts a pair would show.
        const QString text = QStringLiteral("Gr\u00fc\u00dfe \U0001F600");
        QVERIFY(setContents(note, text));
        QCOMPARE(contents(note), text);
        QVERIFY(setAuthor(note, text));
        QCOMPARE(author(note), text);
        // An offset of 3600 seconds is written as +01'00', and the local time 07:08:09 is stored
        // without conversion to UTC.
        const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::OffsetFromUTC, 3600);
        QVERIFY(setModificationDate(note, when));
        QCOMPARE(modificationDate(note), QStringLiteral("D:20240506070809+01'00'"));
        // A null handle is tolerated: the setter reports false, and the readers give an empty text
        // or the default icon.
        QVERIFY(!setContents(nullptr, text));
        QVERIFY(contents(nullptr).isEmpty());
        // The cast selects the overload for annotations, since noteIconIndex also accepts a name.
        QCOMPARE(noteIconIndex(static_cast<FPDF_ZOANNOTATION>(nullptr)), 9);
        QVERIFY(isComment(note));
        QCOMPARE(defaultColor(FPDF_ANNOT_UNDERLINE), QColor(255, 128, 64));
        QCOMPARE(defaultColor(FPDF_ANNOT_LINK), QColor(Qt::black));
        QCOMPARE(defaultFillColor(FPDF_ANNOT_SQUARE), QColor(Qt::white));

        FPDF_ZOANNOTATION square = createSquareOrCircle(engine, 0, true, QRectF(100, 100, 50, 50), Red, 2, NoColor, {});
        updateAppearance(engine, square, false);
        QVERIFY(!appearanceStream(square, 0).isEmpty());
        // Puts in a stream that the generator would not produce, so the next update can be seen to
        // replace it.
        QVERIFY(setAppearanceStream(engine, square, 0, true, QStringLiteral("0 0 1 rg 0 0 5 5 re f")));
        QCOMPARE(appearanceStream(square, 0), QStringLiteral("0 0 1 rg 0 0 5 5 re f"));
        // With true an appearance that already exists is drawn again, which discards the stream
        // set by hand.
        updateAppearance(engine, square, true);
        QVERIFY(appearanceStream(square, 0) != QStringLiteral("0 0 1 rg 0 0 5 5 re f"));
    }
};

QTEST_MAIN(TstZoPDFAnnotationHelper)
#include "tst_zopdfannotationhelper.moc"
