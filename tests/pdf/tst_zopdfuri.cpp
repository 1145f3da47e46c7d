// Addresses typed by the user on their way into URI actions: international hosts become
// punycode, other characters percent-encoded UTF-8, and what the engine stores reads back as
// the address that was typed.
#include "engine_ext/fpdf_zoaction.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "pdf/zopdfuri.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QUrl>
#include <QtTest>

using namespace ZoEngineTest;

// Tests uriToPdfBytes() alone against expected bytes, then in a round trip through the PDF engine.
// The round trip puts the encoded address into a bookmark's URI action in a document built in
// memory, reads it back and compares the two as QUrl. The engine library starts before the first
// test and shuts down after the last, so a test's document has to be gone when the test ends.
class TstZoPDFUri : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void encode_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("ASCII as typed") << "https://example.org/a b?c=%zz" << QByteArray("https://example.org/a b?c=%zz");
        // The literals are split because a hex escape swallows every hex digit after it: unsplit,
        // \xbc and the c of "cher" would be read as \xbcc.
        QTest::newRow("international host and path")
            << QString::fromUtf8("http://b\xc3\xbc" "cher.de/stra\xc3\x9f" "e?q=\xc3\xa4")
            << QByteArray("http://xn--bcher-kva.de/stra%C3%9Fe?q=%C3%A4");
        QTest::newRow("mail address") << QString::fromUtf8("mailto:j\xc3\xbcrgen@example.org")
                                      << QByteArray("mailto:j%C3%BCrgen@example.org");
        // Without a scheme QUrl sees a relative path and no host, so the result is
        // percent-encoded, not punycode.
        QTest::newRow("no scheme") << QString::fromUtf8("b\xc3\xbc" "cher.de") << QByteArray("b%C3%BCcher.de");
        QTest::newRow("rejected by QUrl: UTF-8") << QString::fromUtf8("http://exa mple.\xc3\xbc/")
                                                 << QByteArray("http://exa mple.\xc3\xbc/");
    }

    void encode()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, bytes);

        QCOMPARE(uriToPdfBytes(address), bytes);
    }

    void storedAddressIsTheTypedOne_data()
    {
        QTest::addColumn<QString>("address");

        QTest::newRow("ASCII") << "https://example.org/path?x=1";
        QTest::newRow("international host") << QString::fromUtf8("https://m\xc3\xbcnchen.de/\xc3\xbc" "ber");
        QTest::newRow("Cyrillic path") << QString::fromUtf8("https://example.org/\xd0\xbf\xd1\x83\xd1\x82\xd1\x8c");
    }

    // The action's address, read back through the engine, is the typed one (never one whose
    // bytes lost their top bit).
    void storedAddressIsTheTypedOne()
    {
        QFETCH(QString, address);

        ZoTestPdfBuilder builder;
        builder.addPage();
        MemoryDocument document = loadMemory(builder.build());
        const QByteArray title = toUtf16Le(QStringLiteral("Link"));
        FPDF_BOOKMARK item = FPDFBookmark_Insert(document.get(), reinterpret_cast<FPDF_WIDESTRING>(title.constData()),
                                                 static_cast<unsigned long>(title.size()), nullptr, nullptr, 1);
        QVERIFY(item);
        QVERIFY(FPDFBookmark_CreateAction(item));
        FPDF_ACTION action = FPDFBookmark_GetAction(item);
        const QByteArray bytes = uriToPdfBytes(address);
        QVERIFY(FPDFAction_SetURI(action, bytes.constData(), static_cast<unsigned long>(bytes.size())));
        // Without a buffer the call only returns the length needed, and the second call fills a
        // buffer of that size. The length counts the closing NUL, which is chopped off before the
        // comparison.
        const unsigned long needed = FPDFAction_GetURIPath(document.get(), action, nullptr, 0);
        QByteArray stored(static_cast<int>(needed), '\0');
        QCOMPARE(FPDFAction_GetURIPath(document.get(), action, stored.data(), needed), needed);
        stored.chop(1);
        for (const char byte : stored)
            QVERIFY(static_cast<unsigned char>(byte) < 0x80);
        // Compared as QUrl because the stored text holds punycode or percent escapes where the
        // typed one has the letters themselves.
        QCOMPARE(QUrl::fromEncoded(stored), QUrl(address));
    }
};

QTEST_GUILESS_MAIN(TstZoPDFUri)
#include "tst_zopdfuri.moc"
