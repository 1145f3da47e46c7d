// The conventions every engine function follows: UTF-16LE text in becomes a PDF text string
// in the smallest fitting encoding, PDF text comes out as UTF-16LE through the caller's
// buffer, numbers are written without exponents or locale, and references are written only
// to indirect objects.
#include "engine/fpdf_view.h"
#include "engine/testing/engine_testing.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <locale>

using namespace ZoEngineTest;

namespace {

// Checks the engine's text, number and reference conversions through its ZoEngineTesting_ entry
// points. The helpers encode and decode call an entry point twice, first without a buffer to learn
// the length and then with one of that size, and return a marker text such as "<length changed>"
// if the calls disagree, which then fails the comparison. Text travels from QString to UTF-16LE,
// to the stored PDF bytes and back again. The library is started once before the first test and
// shut down after the last; only the reference tests load a document.
QByteArray encode(const QByteArray &p_utf16le, unsigned long p_byteLength)
{
    const auto *text = reinterpret_cast<FPDF_WIDESTRING>(p_utf16le.constData());
    // p_byteLength is passed on as given, separate from the array's own size, so that
    // textInLengths can hand over a shorter or odd length. It must not exceed the bytes in the
    // array.
    const unsigned long needed = ZoEngineTesting_EncodeText(text, p_byteLength, nullptr, 0);
    QByteArray out(static_cast<int>(needed), '\0');
    if (ZoEngineTesting_EncodeText(text, p_byteLength, out.data(), needed) != needed)
        return QByteArray("<length changed>");
    return out;
}

QString decode(const QByteArray &p_bytes)
{
    // The length includes the two zero bytes of the terminator, so even an empty text needs 2.
    const unsigned long needed = ZoEngineTesting_DecodeText(p_bytes.constData(), p_bytes.size(), nullptr, 0);
    QByteArray buffer(static_cast<int>(needed), '\0');
    if (ZoEngineTesting_DecodeText(p_bytes.constData(), p_bytes.size(), buffer.data(), needed) != needed)
        return QStringLiteral("<length changed>");
    // Tested before the last two bytes are cut off, since a missing terminator would otherwise
    // cost the text its last character.
    if (!buffer.endsWith(QByteArray(2, '\0')))
        return QStringLiteral("<no terminator>");
    return fromUtf16Le(buffer.left(buffer.size() - 2));
}

QByteArray formatNumber(double p_value)
{
    // Room for the longest number tested, the largest double with its 309 digits. The length
    // returned does not count the terminator, unlike the one in decode.
    char text[400];
    const unsigned long length = ZoEngineTesting_FormatNumber(p_value, text, sizeof(text));
    return QByteArray(text, static_cast<int>(length));
}

// A locale whose decimal separator is a comma, as a German user's would be.
struct CommaDecimals : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: with this facet a stream would print 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

class TstEngineConventions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void textIn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");

        QTest::newRow("ASCII") << QStringLiteral("Hello, world") << QByteArray("Hello, world");
        QTest::newRow("empty") << QString() << QByteArray();
        // The literal is split because "e" is a hexadecimal digit and would otherwise be read as
        // part of the escape before it.
        QTest::newRow("Latin-1 letters") << QString::fromUtf8("Grüße") << QByteArray("Gr\xFC\xDF" "e");
        QTest::newRow("tab and line ends") << QStringLiteral("a\tb\nc\r") << QByteArray("a\tb\nc\r");
        // These five characters have codes in PDFDocEncoding that differ from their Unicode
        // values, the euro sign for instance being 0xA0, so copying the low byte would not do.
        QTest::newRow("PDFDocEncoding beyond Latin-1") << QString::fromUtf8("•€—ﬁ˘")
                                                       << QByteArray("\x80\xA0\x84\x93\x18");
        QTest::newRow("no PDFDocEncoding code") << QString::fromUtf8("Ω") << QByteArray("\xFE\xFF\x03\xA9", 4);
        // The letter and the euro sign would fit one byte each, but the Greek letter has no such
        // code, so the whole text becomes UTF-16BE: 2 bytes of byte-order mark and 3 * 2 bytes of
        // text.
        QTest::newRow("one character decides for all")
            << QString::fromUtf8("a€Ω") << QByteArray("\xFE\xFF\x00\x61\x20\xAC\x03\xA9", 8);
        // U+1F600 lies beyond 16 bits and is stored as the two units D83D and DE00, high byte
        // first.
        QTest::newRow("surrogate pair") << QString::fromUtf8("😀") << QByteArray("\xFE\xFF\xD8\x3D\xDE\x00", 6);
        QTest::newRow("control character") << QString(QChar(0x01)) << QByteArray("\xFE\xFF\x00\x01", 4);
        // Stored as the single byte 0xA0 it would come back as a euro sign, so it needs UTF-16BE
        // although it is a Latin-1 character.
        QTest::newRow("no-break space (0xA0 is the euro sign)") << QString(QChar(0xA0))
                                                               << QByteArray("\xFE\xFF\x00\xA0", 4);
        QTest::newRow("soft hyphen (0xAD has no character)") << QString(QChar(0xAD))
                                                            << QByteArray("\xFE\xFF\x00\xAD", 4);
        // The text's end is given by its length, so a zero unit in the middle is kept along with
        // what follows it.
        QTest::newRow("embedded zero") << QString(QChar(0)) + QStringLiteral("x") << QByteArray("\xFE\xFF\x00\x00\x00x", 6);
    }

    void textIn()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        const QByteArray utf16le = toUtf16Le(text);
        QCOMPARE(encode(utf16le, utf16le.size()), stored);
        // Whatever the encoding chosen, the text comes back unchanged.
        QCOMPARE(decode(stored), text);
    }

    void textInLengths()
    {
        const QByteArray hello = toUtf16Le(QStringLiteral("Hello"));
        // The length counts bytes, not characters: 5 bytes hold two whole units, and the odd fifth
        // byte is ignored.
        QCOMPARE(encode(hello, 5), QByteArray("He"));
        QCOMPARE(encode(hello, 1), QByteArray());
        QCOMPARE(encode(hello, 0), QByteArray());
        // A null text yields nothing even when a length is claimed for it.
        QCOMPARE(ZoEngineTesting_EncodeText(nullptr, 10, nullptr, 0), 0ul);
    }

    void textInFromUtf8_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("ASCII") << QByteArray("file.pdf") << QByteArray("file.pdf");
        QTest::newRow("Latin-1") << QByteArray("caf\xC3\xA9") << QByteArray("caf\xE9");
        QTest::newRow("euro") << QByteArray("\xE2\x82\xAC") << QByteArray("\xA0");
        QTest::newRow("Greek") << QByteArray("\xCE\xA9") << QByteArray("\xFE\xFF\x03\xA9", 4);
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << QByteArray("\xFE\xFF\xD8\x3D\xDE\x00", 6);
        // The bad byte becomes U+FFFD, which has no PDFDocEncoding code, so the letter before it
        // is stored in two bytes as well.
        QTest::newRow("invalid byte") << QByteArray("a\xFF") << QByteArray("\xFE\xFF\x00\x61\xFF\xFD", 6);
        // Each byte of the unfinished sequence is replaced on its own, which gives two replacement
        // characters and not one.
        QTest::newRow("cut sequence") << QByteArray("\xE2\x82") << QByteArray("\xFE\xFF\xFF\xFD\xFF\xFD", 6);
        // C0 AF is a two-byte spelling of "/" that UTF-8 forbids. It must not turn into a slash,
        // so both bytes are replaced.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QByteArray("\xFE\xFF\xFF\xFD\xFF\xFD", 6);
    }

    void textInFromUtf8()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, stored);
        const unsigned long needed = ZoEngineTesting_EncodeUtf8Text(utf8.constData(), utf8.size(), nullptr, 0);
        QByteArray out(static_cast<int>(needed), '\0');
        ZoEngineTesting_EncodeUtf8Text(utf8.constData(), utf8.size(), out.data(), needed);
        QCOMPARE(out, stored);
    }

    void textOut_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("text");

        QTest::newRow("PDFDocEncoding") << QByteArray("A\x80\xA0\x9A\x18") << QString::fromUtf8("A•€ı˘");
        // Reading is more lenient than writing: a stored 0xAD comes out as U+00AD, while textIn
        // expects U+00AD to be written as UTF-16BE.
        QTest::newRow("bytes without a character keep their value")
            << QByteArray("\x7F\x9F\xAD") << (QString(QChar(0x7F)) + QChar(0x9F) + QChar(0xAD));
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\x00\x41\x03\xA9", 6) << QString::fromUtf8("AΩ");
        // The single byte 03 left at the end is half a unit and is dropped.
        QTest::newRow("UTF-16BE odd last byte") << QByteArray("\xFE\xFF\x00\x41\x03", 5) << QStringLiteral("A");
        QTest::newRow("UTF-16LE byte-order mark") << QByteArray("\xFF\xFE\x41\x00\xA9\x03", 6) << QString::fromUtf8("AΩ");
        // The four-byte sequence at the end comes out as a surrogate pair, two UTF-16 units.
        QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF\x41\xCE\xA9\xF0\x9F\x98\x80")
                                               << QString::fromUtf8("AΩ😀");
        QTest::newRow("byte-order mark alone") << QByteArray("\xFE\xFF") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void textOut()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, text);
        QCOMPARE(decode(stored), text);
    }

    // The getter rule: the bytes needed come back whatever the buffer; the buffer is written
    // only when all of them fit.
    void textOutBuffer_data()
    {
        QTest::addColumn<int>("bufferLength");
        QTest::addColumn<bool>("written");
        // "ab" needs two units and a terminator of 2 bytes each, 6 in all, so 5 is the largest
        // size that must be refused.
        QTest::newRow("too small by one") << 5 << false;
        QTest::newRow("exact") << 6 << true;
        QTest::newRow("larger") << 9 << true;
    }

    void textOutBuffer()
    {
        QFETCH(int, bufferLength);
        QFETCH(bool, written);
        // The filler 0xAB shows how far the engine wrote: nothing when the text does not fit, and
        // otherwise exactly 6 bytes, even when 9 are offered.
        QByteArray buffer(10, '\xAB');
        QCOMPARE(ZoEngineTesting_DecodeText("ab", 2, buffer.data(), bufferLength), 6ul);
        QByteArray expected(10, '\xAB');
        if (written)
            expected.replace(0, 6, QByteArray("a\0b\0\0\0", 6));
        QCOMPARE(buffer, expected);
        // A null buffer only asks for the length, whatever size is claimed for it.
        QCOMPARE(ZoEngineTesting_DecodeText("ab", 2, nullptr, 100), 6ul);
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");

        QTest::newRow("half") << 0.5 << QByteArray("0.5");
        QTest::newRow("integer") << 612.0 << QByteArray("612");
        QTest::newRow("negative") << -2.25 << QByteArray("-2.25");
        QTest::newRow("six significant digits") << 1.23456789 << QByteArray("1.23457");
        // The sum is 0.30000000000000004 as a double; six significant digits hide the rounding
        // error.
        QTest::newRow("binary fraction noise") << 0.1 + 0.2 << QByteArray("0.3");
        QTest::newRow("largest without exponent") << 123456.0 << QByteArray("123456");
        // Digits before the decimal point are all kept, even beyond six, because rounding them
        // would change the value by whole units.
        QTest::newRow("millions stay digits") << 1234567.0 << QByteArray("1234567");
        QTest::newRow("very large") << 1e20 << QByteArray("100000000000000000000");
        QTest::newRow("small") << 0.0001 << QByteArray("0.0001");
        // The zeros after the point do not count as significant, so six further digits follow
        // them.
        QTest::newRow("smaller") << 0.00001234567 << QByteArray("0.0000123457");
        QTest::newRow("negative small") << -0.00005 << QByteArray("-0.00005");
        QTest::newRow("below 1e-10") << 1e-12 << QByteArray("0");
        // The sign is dropped together with the value, so "-0" is not written.
        QTest::newRow("negative zero") << -0.0 << QByteArray("0");
        // PDF has no notation for a value that is not a number or is infinite, so both are written
        // as 0.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QByteArray("0");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("0");
        QTest::newRow("largest double") << std::numeric_limits<double>::max()
                                        << QByteArray("1797693134862315708145274237317043567980705675258449965989174768"
                                                      "0315726078002853876058955863276687817154045895351438246423432132"
                                                      "6889464182768467546703537516986049910576551282076245490090389328"
                                                      "9440758685084551339423045832369032229481658085593321233482747978"
                                                      "26204144723168738177180919299881250404026184124858368");
    }

    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        QCOMPARE(formatNumber(value), text);
    }

    void numbersIgnoreTheLocale()
    {
        // The new locale takes ownership of the facet, so nothing deletes it here. Setting the
        // global locale returns the one it replaces, which is kept for restoring.
        const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
        const QByteArray half = formatNumber(0.5);
        const QByteArray thousands = formatNumber(1234567.25);
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the comma locale in place for the tests that follow.
        std::locale::global(previous);
        QCOMPARE(half, QByteArray("0.5"));
        // Seven digits before the point already use up the six significant ones, so the .25 is
        // dropped.
        QCOMPARE(thousands, QByteArray("1234567"));
    }

    void numberBuffer()
    {
        char text[4] = {'x', 'x', 'x', 'x'};
        // "12.5" has 4 characters and needs a fifth byte for its terminator. With room for 4 the
        // buffer stays untouched, but the length still comes back.
        QCOMPARE(ZoEngineTesting_FormatNumber(12.5, text, 4), 4ul);
        QCOMPARE(QByteArray(text, 4), QByteArray("xxxx"));
        char room[5];
        QCOMPARE(ZoEngineTesting_FormatNumber(12.5, room, 5), 4ul);
        // Built without a length, so the array runs up to the first zero byte, which also proves
        // that the terminator was written.
        QCOMPARE(QByteArray(room), QByteArray("12.5"));
    }

    void references_data()
    {
        QTest::addColumn<QByteArray>("key");
        // 0 means that no reference may be given, because the object found under the key has no
        // number of its own.
        QTest::addColumn<int>("number");

        QTest::newRow("the catalog") << QByteArray() << 1;
        QTest::newRow("indirect dictionary") << QByteArray("Indirect") << 5;
        QTest::newRow("direct dictionary") << QByteArray("Direct") << 0;
        QTest::newRow("direct dictionary inside an indirect one") << QByteArray("Indirect/Inner") << 0;
        // Only the object at the end of the path counts: this array is indirect although its
        // parent is direct, and the row above has it the other way round.
        QTest::newRow("indirect array inside a direct dictionary") << QByteArray("Direct/Array") << 6;
        QTest::newRow("number") << QByteArray("Count") << 0;
        QTest::newRow("missing") << QByteArray("Missing") << 0;
    }

    void references()
    {
        QFETCH(QByteArray, key);
        QFETCH(int, number);

        ZoTestPdfBuilder builder;
        builder.addPage();
        // The numbers 5 and 6 also stand in the catalog entries below and in the rows of
        // references_data, so they have to be changed together.
        builder.setObject(5, "<< /Inner << /A 1 >> >>");
        builder.setObject(6, "[1 2 3]");
        builder.setCatalogEntries("/Indirect 5 0 R /Direct << /Array 6 0 R >> /Count 3");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        // Starts at -1, which is no object number, so a call that reports success without setting
        // the number is noticed.
        int referred = -1;
        QCOMPARE(ZoEngineTesting_ReferTo(document.get(), key.constData(), &referred), number ? 1 : 0);
        if (number)
            QCOMPARE(referred, number);
    }
};

QTEST_GUILESS_MAIN(TstEngineConventions)
#include "tst_engineconventions.moc"
