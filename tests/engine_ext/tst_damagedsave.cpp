// Saving damaged documents: a page-tree entry or content stream that leads to no object, and
// objects that cannot be read (a damaged object stream), are saved as what they read as here,
// missing, so that poppler, MuPDF and qpdf read every page and word the document shows, with
// the pages numbered as it numbers them; the save succeeds with the user's edits, and the
// open document stays as it was.
#include "engine/fpdf_save.h"
#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zoannot.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "engine_ext/fpdf_zopages.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/engine/enginewriter.h"
#include "tests/engine_ext/outlinefixture.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ZoEngineTest;

namespace {

// What stands where the damaged document has a hole.
enum class Hole
{
    KidBeyondTheTable,
    KidWithFreeNumber,
    KidInDamagedObjectStream,
    OutlineInDamagedObjectStream,
};

const QByteArray AddedItemTitle("Kept edit");

// Pages "alpha", then a node holding "bravo" (two content streams with a missing one between
// them), the hole (for the page-tree rows) and "charlie", then "delta"; an outline item.
QByteArray damagedDocument(Hole p_hole)
{
    ZoTestPdfBuilder builder;
    const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const QByteArray entries =
        "/MediaBox [0 0 200 100] /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(font) + " >> >>";
    auto text = [](const QByteArray &p_word) { return "BT /F1 12 Tf 10 50 Td (" + p_word + ") Tj ET"; };
    const int free = builder.reserveObject();
    const int alpha = builder.addPage(entries, text("alpha"));
    const int node = builder.addPageTreeNode();
    const int bravo = builder.addStream(QByteArray(), text("bravo"));
    const int bravissimo = builder.addStream(QByteArray(), "BT /F1 12 Tf 10 20 Td (bravissimo) Tj ET");
    builder.addPage(entries + " /Contents [" + ZoTestPdfBuilder::ref(bravo) + " 9999 0 R " +
                        ZoTestPdfBuilder::ref(bravissimo) + "]",
                    QByteArray(), node);
    int damaged = 0;
    switch (p_hole) {
    case Hole::KidBeyondTheTable:
        builder.addKidReference(9999, node);
        break;
    case Hole::KidWithFreeNumber:
        builder.addKidReference(free, node);
        break;
    case Hole::KidInDamagedObjectStream:
        damaged = builder.addObjectStream({builder.addPage(entries, text("echo"), node)});
        break;
    case Hole::OutlineInDamagedObjectStream:
        break;
    }
    builder.addPage(entries, text("charlie"), node);
    builder.addPage(entries, text("delta"));

    const int outline = builder.reserveObject();
    const int item = builder.addObject("<< /Title (First item) /Parent " + ZoTestPdfBuilder::ref(outline) +
                                       " /Dest [" + ZoTestPdfBuilder::ref(alpha) + " /Fit] >>");
    builder.setObject(outline, "<< /Type /Outlines /First " + ZoTestPdfBuilder::ref(item) + " /Last " +
                                   ZoTestPdfBuilder::ref(item) + " /Count 1 >>");
    builder.setCatalogEntries("/Outlines " + ZoTestPdfBuilder::ref(outline));
    if (p_hole == Hole::OutlineInDamagedObjectStream)
        damaged = builder.addObjectStream({outline, item});
    return damaged ? ZoTestPdfBuilder::withObjectStreamDamaged(builder.build(), damaged) : builder.build();
}

// References to no object where the writer leaves a `null`: in a page's `Annots`, in the
// `Kids` of the named destinations' tree, and as an outline item's `Next`.
QByteArray danglingElsewhere()
{
    ZoTestPdfBuilder builder;
    const int first = builder.addObject("<< /Type /Annot /Subtype /Square /Rect [10 10 50 50] >>");
    const int second = builder.addObject("<< /Type /Annot /Subtype /Circle /Rect [60 10 90 50] >>");
    const int page = builder.addPage("/MediaBox [0 0 200 100] /Annots [" + ZoTestPdfBuilder::ref(first) +
                                     " 9999 0 R " + ZoTestPdfBuilder::ref(second) + "]");
    const QByteArray fit = "[" + ZoTestPdfBuilder::ref(page) + " /Fit]";
    const int leafA = builder.addObject("<< /Names [(a) " + fit + "] /Limits [(a) (a)] >>");
    const int leafC = builder.addObject("<< /Names [(c) " + fit + "] /Limits [(c) (c)] >>");
    const int dests = builder.addObject("<< /Kids [" + ZoTestPdfBuilder::ref(leafA) + " 9999 0 R " +
                                        ZoTestPdfBuilder::ref(leafC) + "] >>");
    const int outline = builder.reserveObject();
    const int item = builder.addObject("<< /Title (Only item) /Parent " + ZoTestPdfBuilder::ref(outline) +
                                       " /Next 9999 0 R /Dest " + fit + " >>");
    builder.setObject(outline, "<< /Type /Outlines /First " + ZoTestPdfBuilder::ref(item) + " /Last " +
                                   ZoTestPdfBuilder::ref(item) + " /Count 1 >>");
    builder.setCatalogEntries("/Outlines " + ZoTestPdfBuilder::ref(outline) + " /Names << /Dests " +
                              ZoTestPdfBuilder::ref(dests) + " >>");
    return builder.build();
}

QStringList wordsOf(const QByteArray &p_text)
{
    return QString::fromUtf8(p_text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

class TstDamagedSave : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    // The words a reader's text output holds, in order; empty when the reader failed.
    static QStringList readerWords(const QString &p_program, const QStringList &p_arguments)
    {
        QByteArray output;
        if (ZoTest::runProgram(p_program, p_arguments, &output) != 0)
            return QStringList();
        return wordsOf(output);
    }

    // The outline titles poppler reads (pdftohtml's XML output lists them).
    static QStringList popplerOutline(const QString &p_path)
    {
        QByteArray output;
        ZoTest::runProgram(QStringLiteral("pdftohtml"),
                           {QStringLiteral("-xml"), QStringLiteral("-stdout"), QStringLiteral("-i"),
                            QStringLiteral("-q"), p_path},
                           &output);
        QStringList titles;
        const QRegularExpression item(QStringLiteral("<item[^>]*>([^<]*)</item>"));
        for (auto match = item.globalMatch(QString::fromUtf8(output)); match.hasNext();)
            titles << match.next().captured(1);
        return titles;
    }

    // pdfinfo's list of named destinations.
    static QByteArray popplerDestinations(const QString &p_path)
    {
        QByteArray output;
        ZoTest::runProgram(QStringLiteral("pdfinfo"), {QStringLiteral("-dests"), p_path}, &output);
        return output.mid(output.indexOf("Name"));
    }

    static QStringList outlineTitles(FPDF_DOCUMENT p_document)
    {
        QStringList titles;
        for (FPDF_BOOKMARK item : ZoOutlineFixture::children(p_document, nullptr))
            titles << ZoOutlineFixture::title(item);
        return titles;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        FPDF_InitLibrary();
    }

    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void savedAsItReads_data()
    {
        QTest::addColumn<int>("hole");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("shownPages");
        QTest::addColumn<QStringList>("outline");

        const struct
        {
            const char *name;
            Hole hole;
            int shownPages;
            const char *outline;
        } rows[] = {
            {"kid beyond the table", Hole::KidBeyondTheTable, 5, "First item"},
            {"kid with a free number", Hole::KidWithFreeNumber, 5, "First item"},
            {"kid in a damaged object stream", Hole::KidInDamagedObjectStream, 5, "First item"},
            {"outline in a damaged object stream", Hole::OutlineInDamagedObjectStream, 4, ""},
        };
        for (const auto &row : rows) {
            const QStringList outline = QString::fromLatin1(row.outline).split(QLatin1Char(','), Qt::SkipEmptyParts);
            QTest::addRow("%s", row.name) << static_cast<int>(row.hole) << false << row.shownPages << outline;
            QTest::addRow("%s, edited", row.name)
                << static_cast<int>(row.hole) << true << row.shownPages + 1
                << outline + QStringList{QString::fromLatin1(AddedItemTitle)};
        }
    }

    // The save succeeds; poppler, MuPDF and qpdf read every page that loads here and all of
    // its words, nothing breaks off, and the edits read back in the engine and in poppler.
    void savedAsItReads()
    {
        QFETCH(int, hole);
        QFETCH(bool, edited);
        QFETCH(int, shownPages);
        QFETCH(QStringList, outline);

        MemoryDocument document = loadMemory(damagedDocument(static_cast<Hole>(hole)));
        QVERIFY(document.get());
        if (edited) {
            PagePtr added(FPDFPage_New(document.get(), FPDF_GetPageCount(document.get()), 300, 400));
            QVERIFY(added);
            const QByteArray title = toUtf16Le(QString::fromLatin1(AddedItemTitle));
            QVERIFY(FPDFBookmark_Insert(document.get(), reinterpret_cast<FPDF_WIDESTRING>(title.constData()),
                                        static_cast<unsigned long>(title.size()), nullptr, nullptr, 1));
        }
        QCOMPARE(FPDF_GetPageCount(document.get()), shownPages);
        const QList<double> shown = loadedPageWidths(document.get());

        MemoryWriter writer;
        QCOMPARE(FPDF_SaveAsCopy(document.get(), &writer, 0), 1);
        // The open document still shows what it showed.
        QCOMPARE(loadedPageWidths(document.get()), shown);

        const QString path = dir.filePath(QStringLiteral("saved.pdf"));
        QVERIFY(ZoTest::writeFile(path, writer.bytes));
        QStringList words{QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("bravissimo"),
                          QStringLiteral("charlie"), QStringLiteral("delta")};
        QCOMPARE(ZoTest::pdfinfoPageCount(path), shownPages);
        QCOMPARE(readerWords(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}), words);
        QCOMPARE(readerWords(QStringLiteral("mutool"),
                             {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("txt"), QStringLiteral("-o"),
                              QStringLiteral("-"), path}),
                 words);
        // Warnings (3) for a reference to no object, as for the document's own file; no errors.
        const int check = ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        QVERIFY2(check == 0 || check == 3, qPrintable(QString::number(check)));
        QCOMPARE(popplerOutline(path), outline);

        MemoryDocument reopened = loadMemory(writer.bytes);
        QVERIFY(reopened.get());
        QCOMPARE(loadedPageWidths(reopened.get()), shown);
        QCOMPARE(outlineTitles(reopened.get()), outline);
    }

    // Elsewhere the `null` the writer leaves for a reference to no object reads as that
    // reference does: a comment list, the named destinations and the outline read the same
    // here and in poppler, and qpdf finds no error.
    void elsewhereReadsTheSame()
    {
        const QByteArray fixture = danglingElsewhere();
        const QString original = dir.filePath(QStringLiteral("elsewhere.pdf"));
        QVERIFY(ZoTest::writeFile(original, fixture));
        MemoryDocument document = loadMemory(fixture);
        QVERIFY(document.get());
        const QByteArray saved = saveToBytes(document.get());
        QVERIFY(!saved.isEmpty());
        const QString path = dir.filePath(QStringLiteral("elsewhere-saved.pdf"));
        QVERIFY(ZoTest::writeFile(path, saved));

        QVERIFY(popplerDestinations(original).contains("\"c\""));
        QCOMPARE(popplerDestinations(path), popplerDestinations(original));
        QCOMPARE(popplerOutline(path), popplerOutline(original));
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}), 0);

        MemoryDocument reopened = loadMemory(saved);
        QVERIFY(reopened.get());
        QVERIFY(FPDFZoAnnot_Count(document.get(), 0) >= 2);
        QCOMPARE(FPDFZoAnnot_Count(reopened.get(), 0), FPDFZoAnnot_Count(document.get(), 0));
        for (const char *name : {"a", "c"})
            QVERIFY2(FPDF_GetNamedDestByName(reopened.get(), name), name);
        QCOMPARE(outlineTitles(reopened.get()), QStringList{QStringLiteral("Only item")});
    }
};

QTEST_GUILESS_MAIN(TstDamagedSave)
#include "tst_damagedsave.moc"
