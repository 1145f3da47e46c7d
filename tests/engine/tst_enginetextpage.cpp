// Text pages through the engine layer: what part of a page is its text, the text page's
// independence from the page it was read from, reading the page as it is now, and the
// failure values of the getters.
#include "engine/fpdf_text.h"
#include "engine/testing/engine_testing.h"
#include "engine/testing/text_testing.h"
#include "tests/engine/enginetexthelpers.h"

#include <QtTest>

using namespace ZoEngineTest;

class TstEngineTextPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    // Text drawn by the page's content counts, wherever the content draws it from; text of
    // annotations and of hidden optional content does not.
    void pageContentOnly()
    {
        ZoTestPdfBuilder builder;
        const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        const QByteArray fonts = "<< /Font << /F1 " + ZoTestPdfBuilder::ref(font) + " >> >>";
        const int form = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources " + fonts,
                                           "BT /F1 12 Tf 72 600 Td (form) Tj ET");
        const int appearance = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 100 20] /Resources " + fonts,
                                                 "BT /F1 12 Tf 2 5 Td (note) Tj ET");
        const int annotation = builder.addObject(
            "<< /Type /Annot /Subtype /FreeText /Rect [72 400 172 420] /DA (/F1 12 Tf) /Contents (note) /AP << /N " +
            ZoTestPdfBuilder::ref(appearance) + " >> >>");
        const int layer = builder.addObject("<< /Type /OCG /Name (hidden) >>");
        builder.setCatalogEntries("/OCProperties << /OCGs [" + ZoTestPdfBuilder::ref(layer) + "] /D << /OFF [" +
                                  ZoTestPdfBuilder::ref(layer) + "] >> >>");
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(annotation) +
                            "] /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(font) + " >> /XObject << /X1 " +
                            ZoTestPdfBuilder::ref(form) + " >> /Properties << /L1 " + ZoTestPdfBuilder::ref(layer) +
                            " >> >>",
                        "BT /F1 12 Tf 72 700 Td (page) Tj ET /X1 Do "
                        "/OC /L1 BDC BT /F1 12 Tf 72 500 Td (secret) Tj ET EMC");

        LoadedText loaded = loadText(builder.build());
        QVERIFY(loaded.get());
        QCOMPARE(pageText(loaded.get()), QStringLiteral("page\r\nform"));
    }

    // The text page keeps its characters after the page and the document are closed.
    void outlivesItsPage()
    {
        LoadedText loaded = loadText(textDocument("BT /F1 12 Tf 72 720 Td (kept) Tj ET"));
        QVERIFY(loaded.get());
        loaded.page.reset();
        loaded.document.document.reset();
        QCOMPARE(pageText(loaded.get()), QStringLiteral("kept"));
        double x = 0;
        double y = 0;
        QVERIFY(FPDFText_GetCharOrigin(loaded.get(), 0, &x, &y));
        QCOMPARE(x, 72.0);
        QCOMPARE(y, 720.0);
    }

    // A text page reads the page as it is when it is loaded: content rewritten behind a
    // loaded page shows in the next text page, not in one loaded before; and a page moved by
    // an insertion before it is still read as itself.
    void readsTheCurrentPage()
    {
        ZoTestPdfBuilder builder;
        const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        builder.addPage("/MediaBox [0 0 612 792] /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(font) + " >> >>",
                        "BT /F1 12 Tf 72 720 Td (before) Tj ET");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        TextPagePtr first(FPDFText_LoadPage(page.get()));
        QCOMPARE(pageText(first.get()), QStringLiteral("before"));

        const QByteArray content("BT /F1 12 Tf 72 720 Td (after) Tj ET");
        QVERIFY(ZoEngineTesting_SetPageContent(document.get(), 0, content.constData(), content.size()));
        QVERIFY(ZoEngineTesting_InsertPage(document.get(), 0, 612, 792));
        TextPagePtr second(FPDFText_LoadPage(page.get()));
        QCOMPARE(pageText(second.get()), QStringLiteral("after"));
        QCOMPARE(pageText(first.get()), QStringLiteral("before"));
    }

    // Unreadable content gives a text page without characters rather than none.
    void damagedContent()
    {
        LoadedText loaded = loadText(textDocument("BT /F1 12 Tf 72 720 Td (ok) Tj ET BT /F9 12 Tf (x) Tj ] ] ET"));
        QVERIFY(loaded.get());
        QVERIFY(pageText(loaded.get()).startsWith(QStringLiteral("ok")));
    }

    void invalidArguments()
    {
        QVERIFY(!FPDFText_LoadPage(nullptr));
        FPDFText_ClosePage(nullptr);
        QCOMPARE(FPDFText_CountChars(nullptr), -1);

        LoadedText loaded = loadText(textDocument("BT /F1 12 Tf 72 720 Td (ab) Tj ET"));
        QVERIFY(loaded.get());
        QCOMPARE(FPDFText_CountChars(loaded.get()), 2);
        double x = 0;
        double y = 0;
        FS_RECTF box = {};
        for (int index : {-1, 2, 1000}) {
            QCOMPARE(FPDFText_GetUnicode(loaded.get(), index), 0u);
            QCOMPARE(FPDFText_GetCharAngle(loaded.get(), index), -1.0f);
            QCOMPARE(FPDFText_GetCharOrigin(loaded.get(), index, &x, &y), 0);
            QCOMPARE(FPDFText_GetLooseCharBox(loaded.get(), index, &box), 0);
        }
        QCOMPARE(FPDFText_GetUnicode(nullptr, 0), 0u);
        QCOMPARE(FPDFText_GetCharAngle(nullptr, 0), -1.0f);
        QCOMPARE(FPDFText_GetCharOrigin(loaded.get(), 0, nullptr, &y), 0);
        QCOMPARE(FPDFText_GetCharOrigin(loaded.get(), 0, &x, nullptr), 0);
        QCOMPARE(FPDFText_GetLooseCharBox(loaded.get(), 0, nullptr), 0);
        QCOMPARE(FPDFText_GetLooseCharBox(nullptr, 0, &box), 0);
    }
};

QTEST_GUILESS_MAIN(TstEngineTextPage)
#include "tst_enginetextpage.moc"
