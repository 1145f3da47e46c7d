// What a loaded document says about itself: information entries through the buffer
// convention, the form type, and the unsupported features reported while documents and
// pages load.
#include "engine/fpdf_doc.h"
#include "engine/fpdf_ext.h"
#include "engine/fpdf_formfill.h"
#include "engine/fpdf_view.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QtTest>

using namespace ZoEngineTest;

namespace {

// Feature codes in the order the engine reported them, repeats included. It sits at file level
// because the callback is a plain function and cannot reach the test object.
QVector<int> g_reported;

// Appends instead of keeping the last code, so that tests can compare the order and number of
// reports as well as their kind.
void recordFeature(UNSUPPORT_INFO *, int p_type)
{
    g_reported.append(p_type);
}

// The 1 is the structure's version; handlerInstallation() shows that 2 is refused. Static storage
// keeps the address handed to the engine valid for the whole run.
UNSUPPORT_INFO g_handler = {1, recordFeature};

} // namespace

// Most tests build a small PDF in memory with ZoTestPdfBuilder, load it through loadMemory() and
// compare the engine's answers, or the codes collected in g_reported, with the expected ones. Qt
// Test calls a test's _data() function once, then init() and the test for each row, so rows do not
// see each other's reports.
class TstEngineDocInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    // Installs the handler anew each time because handlerInstallation() ends with it removed;
    // without this, tests that run later would collect nothing.
    void init()
    {
        QCOMPARE(FSDK_SetUnSpObjProcessHandler(&g_handler), 1);
        g_reported.clear();
    }

    void metaText_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QString>("text");

        // In PDFDocEncoding 0x80 is the bullet, 0xA0 the euro sign and 0x84 the em dash. Reading
        // the bytes as Latin-1 would give control characters and a no-break space instead.
        QTest::newRow("PDFDocEncoding") << QByteArray("/Title (Paperlynx \x80 \xA0 \x84)") << QByteArray("Title")
                                        << QString::fromUtf8("Paperlynx • € —");
        // The emoji lies outside the basic plane and takes two UTF-16 units, so this text counts
        // 10 units and needs (10 + 1) * 2 = 22 bytes.
        QTest::newRow("UTF-16BE") << "/Title " + ZoTestPdfBuilder::textString(QString::fromUtf8("Grüße 😀 Ω"))
                                  << QByteArray("Title") << QString::fromUtf8("Grüße 😀 Ω");
        // A hexadecimal string: EF BB BF marks the text as UTF-8, C3 A9 is é and F0 9F 98 80 is
        // the emoji.
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("/Subject <EFBBBFC3A9F09F9880>") << QByteArray("Subject") << QString::fromUtf8("é😀");
        // After C++ has removed its own escapes the PDF holds (a\(b\)c\\d\101): escaped
        // parentheses, an escaped backslash and the octal code 101, which is A.
        QTest::newRow("escapes") << QByteArray("/Author (a\\(b\\)c\\\\d\\101)") << QByteArray("Author")
                                 << QStringLiteral("a(b)c\\dA");
        // The date comes back as the string that stands in the file, with its D: prefix and time
        // zone, not parsed or reformatted.
        QTest::newRow("date") << QByteArray("/ModDate (D:20240102030405+01'00')") << QByteArray("ModDate")
                              << QStringLiteral("D:20240102030405+01'00'");
        // A name counts as text too and is returned without its leading slash.
        QTest::newRow("name value") << QByteArray("/Trapped /True") << QByteArray("Trapped") << QStringLiteral("True");
        // A value that is neither string nor name gives an empty text. The needed size is then 2,
        // the terminator alone, and not 0; the same holds for the two rows below.
        QTest::newRow("number is no text") << QByteArray("/Pages 12") << QByteArray("Pages") << QString();
        QTest::newRow("missing key") << QByteArray("/Title (x)") << QByteArray("Keywords") << QString();
        QTest::newRow("empty tag") << QByteArray("/Title (x)") << QByteArray("") << QString();
    }

    void metaText()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, tag);
        QFETCH(QString, text);

        ZoTestPdfBuilder builder;
        builder.addPage();
        builder.setInfo(entry);
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());

        // A null buffer of length 0 only asks for the size, which is how a caller learns how much
        // to allocate.
        const unsigned long needed = FPDF_GetMetaText(document.get(), tag.constData(), nullptr, 0);
        // The size is in bytes: UTF-16 units plus one for the terminator, times two. "True" gives
        // (4 + 1) * 2 = 10.
        QCOMPARE(needed, static_cast<unsigned long>((text.size() + 1) * 2));
        // The qualifier is needed because inside the class the plain name finds this test method,
        // which hides the helper from the namespace.
        QCOMPARE(ZoEngineTest::metaText(document.get(), tag.constData()), text);
    }

    // Without an information dictionary the result is 0, unlike the 2 for a key missing from an
    // existing dictionary. A null document and a null tag also give 0.
    void metaTextWithoutInfoDictionary()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        QCOMPARE(FPDF_GetMetaText(document.get(), "Title", nullptr, 0), 0ul);
        QCOMPARE(FPDF_GetMetaText(nullptr, "Title", nullptr, 0), 0ul);
        QCOMPARE(FPDF_GetMetaText(document.get(), nullptr, nullptr, 0), 0ul);
    }

    // The buffer is written only when the whole text with its terminator fits; bytes after
    // the terminator are never touched.
    void metaTextBufferSizes_data()
    {
        QTest::addColumn<int>("bufferLength");
        QTest::addColumn<bool>("written");
        // "Text" needs (4 + 1) * 2 = 10 bytes, so 9 is the largest length that must leave the
        // buffer alone and 10 the smallest that fills it.
        QTest::newRow("too small by one") << 9 << false;
        QTest::newRow("half") << 5 << false;
        QTest::newRow("exact") << 10 << true;
        QTest::newRow("larger") << 16 << true;
    }

    void metaTextBufferSizes()
    {
        QFETCH(int, bufferLength);
        QFETCH(bool, written);

        ZoTestPdfBuilder builder;
        builder.addPage();
        builder.setInfo("/Title (Text)");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());

        // The filler byte makes any write visible. The buffer has 20 bytes while the largest
        // length passed is 16, so a write beyond the given length would show as well.
        QByteArray buffer(20, '\xAB');
        // The needed size is returned whether or not the text was written, so the caller detects a
        // short buffer by comparing it with the length passed.
        QCOMPARE(FPDF_GetMetaText(document.get(), "Title", buffer.data(), bufferLength), 10ul);
        QByteArray expected(20, '\xAB');
        // The expected bytes are UTF-16 little-endian. The explicit length 10 is required because
        // the literal contains zero bytes, at the first of which a plain conversion would stop.
        if (written)
            expected.replace(0, 10, QByteArray("T\0e\0x\0t\0\0\0", 10));
        QCOMPARE(buffer, expected);
    }

    void formType_data()
    {
        QTest::addColumn<QByteArray>("catalogEntries");
        QTest::addColumn<int>("formType");
        QTest::addColumn<bool>("xfaReported");

        QTest::newRow("no form") << QByteArray() << FORMTYPE_NONE << false;
        QTest::newRow("AcroForm") << QByteArray("/AcroForm << /Fields [] >>") << FORMTYPE_ACRO_FORM << false;
        // The key alone does not make a form; its value has to be a dictionary.
        QTest::newRow("AcroForm not a dictionary") << QByteArray("/AcroForm 5") << FORMTYPE_NONE << false;
        // The full XFA type takes both an /XFA entry and /NeedsRendering true. With
        // /NeedsRendering absent or false, as in the next two rows, the type is XFA foreground.
        QTest::newRow("XFA with NeedsRendering")
            << QByteArray("/AcroForm << /Fields [] /XFA [(template) 5 0 R] >> /NeedsRendering true")
            << FORMTYPE_XFA_FULL << true;
        QTest::newRow("XFA foreground") << QByteArray("/AcroForm << /Fields [] /XFA 5 0 R >>")
                                        << FORMTYPE_XFA_FOREGROUND << true;
        QTest::newRow("XFA foreground, NeedsRendering false")
            << QByteArray("/AcroForm << /XFA 5 0 R >> /NeedsRendering false") << FORMTYPE_XFA_FOREGROUND << true;
        // In PDF a null value equals a missing key, so this stays an ordinary AcroForm and nothing
        // is reported.
        QTest::newRow("XFA null") << QByteArray("/AcroForm << /Fields [] /XFA null >>") << FORMTYPE_ACRO_FORM << false;
    }

    void formType()
    {
        QFETCH(QByteArray, catalogEntries);
        QFETCH(int, formType);
        QFETCH(bool, xfaReported);

        ZoTestPdfBuilder builder;
        builder.addPage();
        builder.setCatalogEntries(catalogEntries);
        // The rows refer to this stream as 5 0 R, so its number must stay 5. It is empty, since
        // the tests only need the /XFA entry to lead to a stream.
        builder.setObject(5, "<< /Length 0 >>\nstream\n\nendstream");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        QCOMPARE(FPDF_GetFormType(document.get()), formType);
        // Looks for the one code instead of comparing the whole list, because this test is about
        // the form only; documentFeatures() checks complete lists.
        QCOMPARE(g_reported.contains(FPDF_UNSP_DOC_XFAFORM), xfaReported);
    }

    void documentFeatures_data()
    {
        QTest::addColumn<QByteArray>("catalogEntries");
        QTest::addColumn<QVector<int>>("reported");

        QTest::newRow("plain") << QByteArray() << QVector<int>();
        QTest::newRow("portable collection") << QByteArray("/Collection << /Type /Collection >>")
                                             << QVector<int>{FPDF_UNSP_DOC_PORTABLECOLLECTION};
        QTest::newRow("embedded files") << QByteArray("/Names << /EmbeddedFiles << /Names [] >> >>")
                                        << QVector<int>{FPDF_UNSP_DOC_ATTACHMENT};
        // A /Names dictionary is no sign of attachments by itself; only its /EmbeddedFiles entry
        // is reported.
        QTest::newRow("other names only") << QByteArray("/Names << /Dests << /Names [] >> >>") << QVector<int>();
        // The values are empty, so it is the presence of the keys that counts. The expected order
        // is part of the test: XFA form, collection, attachments.
        QTest::newRow("all three") << QByteArray("/AcroForm << /XFA [] >> /Collection << >> "
                                                 "/Names << /EmbeddedFiles << >> >>")
                                   << QVector<int>{FPDF_UNSP_DOC_XFAFORM, FPDF_UNSP_DOC_PORTABLECOLLECTION,
                                                   FPDF_UNSP_DOC_ATTACHMENT};
    }

    void documentFeatures()
    {
        QFETCH(QByteArray, catalogEntries);
        QFETCH(QVector<int>, reported);

        ZoTestPdfBuilder builder;
        builder.addPage();
        builder.setCatalogEntries(catalogEntries);
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        // Nothing but the load has happened since init(), so this list is exactly what opening the
        // document reports.
        QCOMPARE(g_reported, reported);
    }

    // A document encrypted by an unknown handler fails to open, yet the feature is still reported,
    // which lets an application explain the failure.
    void otherSecurityHandlerReported()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        const int encrypt = builder.addObject("<< /Filter /AcmeRights /V 1 /R 2 /O <00> /U <00> /P -4 >>");
        builder.setTrailerEntries("/Encrypt " + ZoTestPdfBuilder::ref(encrypt));
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(!document.get());
        QCOMPARE(document.error, ulong(FPDF_ERR_SECURITY));
        QCOMPARE(g_reported, QVector<int>{FPDF_UNSP_DOC_SECURITY});
    }

    void annotationFeatures_data()
    {
        QTest::addColumn<QByteArrayList>("annotations");
        QTest::addColumn<QVector<int>>("reported");

        QTest::newRow("comments only") << QByteArrayList{"/Subtype /Text", "/Subtype /Square"} << QVector<int>();
        QTest::newRow("3D") << QByteArrayList{"/Subtype /3D"} << QVector<int>{FPDF_UNSP_ANNOT_3DANNOT};
        QTest::newRow("movie") << QByteArrayList{"/Subtype /Movie"} << QVector<int>{FPDF_UNSP_ANNOT_MOVIE};
        QTest::newRow("sound") << QByteArrayList{"/Subtype /Sound"} << QVector<int>{FPDF_UNSP_ANNOT_SOUND};
        // A screen annotation counts as media unless its /IT entry is /Img, as the next row shows.
        QTest::newRow("screen with media") << QByteArrayList{"/Subtype /Screen"}
                                           << QVector<int>{FPDF_UNSP_ANNOT_SCREEN_MEDIA};
        QTest::newRow("screen showing an image") << QByteArrayList{"/Subtype /Screen /IT /Img"} << QVector<int>();
        QTest::newRow("rich media") << QByteArrayList{"/Subtype /RichMedia"}
                                    << QVector<int>{FPDF_UNSP_ANNOT_SCREEN_RICHMEDIA};
        QTest::newRow("file attachment") << QByteArrayList{"/Subtype /FileAttachment"}
                                         << QVector<int>{FPDF_UNSP_ANNOT_ATTACHMENT};
        QTest::newRow("signature widget") << QByteArrayList{"/Subtype /Widget /FT /Sig"}
                                          << QVector<int>{FPDF_UNSP_ANNOT_SIG};
        // The field type stands in the parent here and is inherited by the widget, so looking at
        // the widget's own entries would miss the signature.
        QTest::newRow("signature field's widget") << QByteArrayList{"/Subtype /Widget /Parent << /FT /Sig /T (s) >>"}
                                                  << QVector<int>{FPDF_UNSP_ANNOT_SIG};
        QTest::newRow("text field widget") << QByteArrayList{"/Subtype /Widget /FT /Tx"} << QVector<int>();
        // Four annotations of two kinds give two reports, ordered by first appearance: sound, then
        // 3D.
        QTest::newRow("each kind once, in page order")
            << QByteArrayList{"/Subtype /Sound", "/Subtype /3D", "/Subtype /Sound", "/Subtype /3D"}
            << QVector<int>{FPDF_UNSP_ANNOT_SOUND, FPDF_UNSP_ANNOT_3DANNOT};
    }

    void annotationFeatures()
    {
        QFETCH(QByteArrayList, annotations);
        QFETCH(QVector<int>, reported);

        ZoTestPdfBuilder builder;
        QByteArray annots;
        for (const QByteArray &entries : annotations)
            annots += ZoTestPdfBuilder::ref(builder.addObject("<< /Type /Annot /Rect [0 0 10 10] " + entries + " >>")) + " ";
        // The first page carries no annotations. Loading it must report nothing, which ties the
        // reports to the page that holds the annotations and not to the document.
        builder.addPage();
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + annots + "]");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        QVERIFY(g_reported.isEmpty());

        PagePtr first(FPDF_LoadPage(document.get(), 0));
        QVERIFY(first);
        QVERIFY(g_reported.isEmpty());

        PagePtr second(FPDF_LoadPage(document.get(), 1));
        QVERIFY(second);
        QCOMPARE(g_reported, reported);

        // Every load of the page reports again, as every view of it meets the features anew.
        g_reported.clear();
        // The page is still open through the second handle, and its features are reported again
        // all the same.
        PagePtr again(FPDF_LoadPage(document.get(), 1));
        QCOMPARE(g_reported, reported);
    }

    void handlerInstallation()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        builder.setCatalogEntries("/Collection << >>");
        const QByteArray bytes = builder.build();

        // A refused handler returns 0 and leaves the one from init() in place, which the report
        // after the next load proves.
        UNSUPPORT_INFO wrongVersion = {2, recordFeature};
        QCOMPARE(FSDK_SetUnSpObjProcessHandler(&wrongVersion), 0);
        QVERIFY(loadMemory(bytes).get());
        QCOMPARE(g_reported, QVector<int>{FPDF_UNSP_DOC_PORTABLECOLLECTION});

        // Null is accepted and removes the handler, so the same bytes now load without a report.
        QCOMPARE(FSDK_SetUnSpObjProcessHandler(nullptr), 1);
        g_reported.clear();
        QVERIFY(loadMemory(bytes).get());
        QVERIFY(g_reported.isEmpty());
    }
};

// The guiless variant creates a QCoreApplication, so the tests run without a display. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstEngineDocInfo)
#include "tst_enginedocinfo.moc"
