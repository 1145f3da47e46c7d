// Text entries of annotations (which subtypes each applies to, missing entries, encodings,
// rich text in streams, the buffer rule) and the generic key functions.
#include "engine/fpdf_view.h"
#include "engine/testing/engine_testing.h"
#include "engine_ext/fpdf_zoannot.h"
#include "tests/engine_ext/annottesthelpers.h"

#include <QtTest>

using namespace ZoEngineTest;
using namespace ZoAnnotTest;

namespace {

// Ties one annotation entry to its accessors and to the subtypes it applies to. entries_data
// passes on only the index of a row, and entries() fetches the row again by that index.
struct TextEntry
{
    // Used for the row label alone; the lookups in entries() go through key.
    const char *name;
    const char *key;
    // May be null, as in the NM row, so entries() tests it before each use. The setter has no such
    // test and must be set in every row.
    TextGetter getter;
    TextSetter setter;
    // Subtypes of the set, among those the table below tries.
    const char *subtypes;
};

// The subtypes each entry is tried on: markup (Text, Square), Popup, and outside every set
// (Link, Widget, Movie).
const char *const TriedSubtypes[] = {"Text", "Square", "Popup", "Link", "Widget", "Movie"};

// CreationDate leaves out Popup although T, Subj and RC accept it, so Popup cannot be treated as
// one more markup subtype. Seven rows on six tried subtypes give 42 runs of entries(); a new row
// adds six.
const TextEntry TextEntries[] = {
    {"Contents", "Contents", FPDFZoAnnot_GetContents, FPDFZoAnnot_SetContents, "Text Square Popup Link Widget Movie"},
    {"NM", "NM", nullptr, FPDFZoAnnot_SetUniqueName, "Text Square Popup Link Widget Movie"},
    {"M", "M", FPDFZoAnnot_GetModifiedDate, FPDFZoAnnot_SetModifiedDate, "Text Square Popup Link Widget Movie"},
    {"T", "T", FPDFZoAnnot_GetTitle, FPDFZoAnnot_SetTitle, "Text Square Popup"},
    {"Subj", "Subj", FPDFZoAnnot_GetSubject, FPDFZoAnnot_SetSubject, "Text Square Popup"},
    {"RC", "RC", FPDFZoAnnot_GetRichText, FPDFZoAnnot_SetRichText, "Text Square Popup"},
    {"CreationDate", "CreationDate", FPDFZoAnnot_GetCreationDate, FPDFZoAnnot_SetCreationDate, "Text Square"},
};

// The fixtures put the annotation under test first on page 0. The handle is not checked here, so a
// failed lookup only shows in the comparisons of the caller.
FPDF_ZOANNOTATION firstAnnot(const MemoryDocument &p_document)
{
    return FPDFZoAnnot_Get(p_document.get(), 0, 0);
}

// FPDFZoAnnot_StringValueEquals takes no length and needs a terminator, which in UTF-16 is two
// zero bytes. "Accept" becomes 12 + 2 = 14 bytes, and the empty text just the 2.
QByteArray utf16z(const QString &p_text)
{
    return toUtf16Le(p_text) + QByteArray(2, '\0');
}

} // namespace

class TstAnnotText : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test and cleanupTestCase once after the last. The
    // documents are locals of the test functions, so they go out of scope before the library is
    // destroyed.
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void entries_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QByteArray>("subtype");
        QTest::addColumn<bool>("applies");

        for (int entry = 0; entry < int(sizeof(TextEntries) / sizeof(TextEntries[0])); ++entry) {
            // Comparing whole list elements keeps a subtype from matching as part of a longer
            // name, which a search in the unsplit string would allow.
            const QList<QByteArray> set = QByteArray(TextEntries[entry].subtypes).split(' ');
            for (const char *subtype : TriedSubtypes)
                QTest::addRow("%s on %s", TextEntries[entry].name, subtype) << entry << QByteArray(subtype)
                                                                          << set.contains(subtype);
        }
    }

    // Inside its set a getter reads a missing entry as the empty text and a setter replaces
    // the value; outside it the getter returns 0 and the setter changes nothing.
    void entries()
    {
        QFETCH(int, entry);
        QFETCH(QByteArray, subtype);
        QFETCH(bool, applies);
        const TextEntry &text = TextEntries[entry];

        // The annotation starts with no entry but Type and Subtype, so the first reads below meet
        // a missing value and the later HasKey result can only come from the setter.
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /" + subtype + " >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        if (text.getter) {
            // 2 is the terminator alone, the size of an empty text; 0 means that the entry does
            // not apply to this subtype.
            QCOMPARE(text.getter(annot, nullptr, 0), applies ? 2ul : 0ul);
            // QString treats a null and an empty string as equal, so the length compared above is
            // what separates a missing entry from one that does not apply.
            QCOMPARE(readText(text.getter, annot), applies ? QString("") : QString());
        }
        QCOMPARE(bool(writeText(text.setter, annot, QStringLiteral("first"))), applies);
        // The second text differs in content and length, so a setter that kept or appended to the
        // first value would fail the comparison with "(second value)" below.
        QCOMPARE(bool(writeText(text.setter, annot, QStringLiteral("second value"))), applies);
        QCOMPARE(bool(FPDFZoAnnot_HasKey(annot, text.key)), applies);
        if (!applies) {
            // Both refused writes must leave the document unmodified; a key that was added and
            // taken out again could still mark it as changed.
            QCOMPARE(ZoEngineTesting_HasUnsavedChanges(document.get()), 0);
            return;
        }
        QCOMPARE(FPDFZoAnnot_GetValueType(annot, text.key), FPDF_OBJECT_STRING);
        // The value is compared in PDF syntax, hence the parentheses of a literal string.
        QCOMPARE(value(annot, text.key), QByteArray("(second value)"));
        if (text.getter)
            QCOMPARE(readText(text.getter, annot), QStringLiteral("second value"));
    }

    void encodings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");

        // ASCII text is stored as a literal string, with no byte order mark and no hex digits.
        QTest::newRow("ASCII") << QStringLiteral("Note") << QByteArray("(Note)");
        // PDFDocEncoding has ü at FC and ß at DF, so the five characters G r ü ß e take the five
        // bytes 47 72 fc df 65.
        QTest::newRow("Latin-1 stays one byte a character") << QStringLiteral("Gr\u00fc\u00dfe")
                                                           << QByteArray("<4772fcdf65>");
        // Characters without a PDFDocEncoding code switch the whole string to UTF-16 with the mark
        // feff. The setter receives little-endian units, while the file holds them big-endian:
        // U+65E5 is stored as 65e5.
        QTest::newRow("outside PDFDocEncoding") << QStringLiteral("\u65e5\u672c")
                                                << QByteArray("<feff65e5672c>");
        // An empty text is stored as an empty string; the key is not removed.
        QTest::newRow("empty") << QString() << QByteArray("()");
    }

    void encodings()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Text >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        QVERIFY(writeText(FPDFZoAnnot_SetContents, annot, text));
        // Lower case on both sides, because the case of the hex digits does not matter in PDF.
        QCOMPARE(value(annot, "Contents").toLower(), stored.toLower());
        QCOMPARE(readText(FPDFZoAnnot_GetContents, annot), text.isNull() ? QString("") : text);
    }

    // Covers values that come from the file and not from a setter, so the decoding is tested
    // without the matching encoder.
    void readsFileEncodings()
    {
        // The check mark U+2713 has no PDFDocEncoding code, so Contents needs a Unicode string,
        // while T beside it is a plain literal.
        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /Text /Contents " + ZoTestPdfBuilder::textString(QStringLiteral("\u00e9t\u00e9 \u2713"))
             + " /T (Ann) /M /D:2024 >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        QCOMPARE(readText(FPDFZoAnnot_GetContents, annot), QStringLiteral("\u00e9t\u00e9 \u2713"));
        QCOMPARE(readText(FPDFZoAnnot_GetTitle, annot), QStringLiteral("Ann"));
        // A name where a string belongs still reads as its characters.
        QCOMPARE(readText(FPDFZoAnnot_GetModifiedDate, annot), QStringLiteral("D:2024"));
    }

    // Text is copied only into a buffer that holds all of it, terminator included.
    void bufferRule()
    {
        // Three characters of two bytes plus a two-byte terminator make the 8 bytes expected
        // below.
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Text /Contents (abc) >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        // The filler is a byte that the expected text does not contain, so a partial copy would be
        // visible.
        QByteArray buffer(8, 'x');
        // One byte short: the call still reports the full size of 8, which lets a caller allocate
        // and ask again, but it copies nothing.
        QCOMPARE(FPDFZoAnnot_GetContents(annot, buffer.data(), 7), 8ul);
        QCOMPARE(buffer, QByteArray(8, 'x'));
        QCOMPARE(FPDFZoAnnot_GetContents(annot, buffer.data(), 8), 8ul);
        // The explicit length is needed because the expected bytes contain zeros, at which the
        // constructor would otherwise stop.
        QCOMPARE(buffer, QByteArray("a\0b\0c\0\0\0", 8));
    }

    void setterArguments()
    {
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Text /Contents (old) >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        // Four bytes for "ab" and a fifth that is only half a UTF-16 unit. The length given to the
        // setter is in bytes, and the incomplete unit is dropped.
        const QByteArray odd = toUtf16Le(QStringLiteral("ab")) + "c";
        QVERIFY(FPDFZoAnnot_SetContents(annot, reinterpret_cast<FPDF_WIDESTRING>(odd.constData()), 5));
        QCOMPARE(readText(FPDFZoAnnot_GetContents, annot), QStringLiteral("ab"));
        // A null text counts as empty whatever length comes with it, so the old value is replaced
        // by "()" and the call succeeds.
        QVERIFY(FPDFZoAnnot_SetContents(annot, nullptr, 10));
        QCOMPARE(value(annot, "Contents"), QByteArray("()"));
        // Without an annotation the setter reports failure and the getter 0, the same size as for
        // an entry that does not apply.
        QVERIFY(!FPDFZoAnnot_SetContents(nullptr, nullptr, 0));
        QCOMPARE(FPDFZoAnnot_GetContents(nullptr, nullptr, 0), 0ul);
    }

    void richText_data()
    {
        QTest::addColumn<QByteArray>("subtype");
        QTest::addColumn<bool>("streamValue");
        QTest::addColumn<bool>("hasRichText");
        QTest::addColumn<QString>("text");

        QTest::newRow("string on Text") << QByteArray("Text") << false << true << QStringLiteral("<p>hi</p>");
        QTest::newRow("stream on Square") << QByteArray("Square") << true << true << QStringLiteral("<p>hi</p>");
        QTest::newRow("stream on Popup") << QByteArray("Popup") << true << true << QStringLiteral("<p>hi</p>");
        // The fixture does write an RC entry into the Link annotation. It is still not reported,
        // because the subtype decides and not the presence of the key.
        QTest::newRow("on Link") << QByteArray("Link") << false << false << QString();
    }

    void richText()
    {
        QFETCH(QByteArray, subtype);
        QFETCH(bool, streamValue);
        QFETCH(bool, hasRichText);
        QFETCH(QString, text);

        ZoTestPdfBuilder builder;
        QByteArray richText = "(<p>hi</p>)";
        // A PDF stream has to be an indirect object, so in this case RC holds a reference to it
        // and not the text.
        if (streamValue)
            richText = ZoTestPdfBuilder::ref(builder.addStream(QByteArray(), "<p>hi</p>"));
        const int annot = builder.addObject("<< /Type /Annot /Subtype /" + subtype + " /RC " + richText + " >>");
        builder.addPage("/Annots [" + ZoTestPdfBuilder::ref(annot) + "]");
        MemoryDocument document = loadMemory(builder.build());
        FPDF_ZOANNOTATION handle = firstAnnot(document);

        QCOMPARE(bool(FPDFZoAnnot_HasRichText(handle)), hasRichText);
        QCOMPARE(readText(FPDFZoAnnot_GetRichText, handle), text);
        if (hasRichText) {
            // Runs for string and stream values alike: afterwards RC must be a direct string, so
            // the setter replaces the reference and does not write into the stream.
            QVERIFY(writeText(FPDFZoAnnot_SetRichText, handle, QStringLiteral("<b>x</b>")));
            QCOMPARE(FPDFZoAnnot_GetValueType(handle, "RC"), FPDF_OBJECT_STRING);
            QCOMPARE(readText(FPDFZoAnnot_GetRichText, handle), QStringLiteral("<b>x</b>"));
        }
    }

    void valueTypes_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<int>("type");

        // An empty entry makes valueTypes leave out the key altogether.
        QTest::newRow("missing") << QByteArray() << int(FPDF_OBJECT_UNKNOWN);
        QTest::newRow("boolean") << QByteArray("true") << int(FPDF_OBJECT_BOOLEAN);
        // Integers and reals share one type; a caller cannot tell them apart by it.
        QTest::newRow("integer") << QByteArray("3") << int(FPDF_OBJECT_NUMBER);
        QTest::newRow("real") << QByteArray("2.5") << int(FPDF_OBJECT_NUMBER);
        QTest::newRow("string") << QByteArray("(s)") << int(FPDF_OBJECT_STRING);
        QTest::newRow("name") << QByteArray("/N") << int(FPDF_OBJECT_NAME);
        QTest::newRow("array") << QByteArray("[1]") << int(FPDF_OBJECT_ARRAY);
        QTest::newRow("dictionary") << QByteArray("<< /A 1 >>") << int(FPDF_OBJECT_DICTIONARY);
        // A null value is the same as no entry (ISO 32000-1, 7.3.7).
        QTest::newRow("null") << QByteArray("null") << int(FPDF_OBJECT_UNKNOWN);
        // The reference itself is reported, not the type of its target. The numbers 4 and 5 are
        // those that valueTypes checks while it builds the file.
        QTest::newRow("reference to a dictionary") << QByteArray("4 0 R") << int(FPDF_OBJECT_REFERENCE);
        QTest::newRow("reference to a stream") << QByteArray("5 0 R") << int(FPDF_OBJECT_REFERENCE);
    }

    void valueTypes()
    {
        QFETCH(QByteArray, entry);
        QFETCH(int, type);
        ZoTestPdfBuilder builder;
        const int annot = builder.addObject("<< /Type /Annot /Subtype /Text " + (entry.isEmpty() ? "" : "/Key " + entry)
                                            + " >>");
        // The rows name their targets by number, so the order of these calls matters: an object
        // added earlier would shift the numbers, and this check would fail before a wrong target
        // is read.
        QCOMPARE(builder.addObject("<< /A 1 >>"), 4);
        QCOMPARE(builder.addStream(QByteArray(), "data"), 5);
        builder.addPage("/Annots [" + ZoTestPdfBuilder::ref(annot) + "]");
        MemoryDocument document = loadMemory(builder.build());
        FPDF_ZOANNOTATION handle = firstAnnot(document);
        QCOMPARE(FPDFZoAnnot_GetValueType(handle, "Key"), type);
        // A null value and a missing key must agree in both functions: type unknown and no key.
        QCOMPARE(bool(FPDFZoAnnot_HasKey(handle, "Key")), type != FPDF_OBJECT_UNKNOWN);
    }

    void stringValues_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("compared");
        QTest::addColumn<bool>("equal");

        QTest::newRow("string") << QByteArray("(Accepted)") << QStringLiteral("Accepted") << QStringLiteral("Accepted")
                                << true;
        QTest::newRow("name compares by its characters") << QByteArray("/Comment") << QStringLiteral("Comment")
                                                         << QStringLiteral("Comment") << true;
        QTest::newRow("UTF-16 string") << ZoTestPdfBuilder::textString(QStringLiteral("Review"))
                                       << QStringLiteral("Review") << QStringLiteral("Review") << true;
        // Equality is exact. This row covers case, and the next two a text that is a prefix of the
        // other, once on each side.
        QTest::newRow("case differs") << QByteArray("(Accepted)") << QStringLiteral("Accepted")
                                      << QStringLiteral("accepted") << false;
        QTest::newRow("prefix") << QByteArray("(Accepted)") << QStringLiteral("Accepted") << QStringLiteral("Accept")
                                << false;
        QTest::newRow("longer") << QByteArray("(Accept)") << QStringLiteral("Accept") << QStringLiteral("Accepted")
                                << false;
        QTest::newRow("empty string") << QByteArray("()") << QStringLiteral("") << QStringLiteral("") << true;
        // A number is not converted: it reads as no text and does not equal "12" although the
        // digits match.
        QTest::newRow("number") << QByteArray("12") << QString() << QStringLiteral("12") << false;
        // A missing entry differs from the empty string of the row "empty string": it does not
        // equal even the empty text.
        QTest::newRow("missing") << QByteArray() << QString() << QStringLiteral("") << false;
    }

    void stringValues()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, text);
        QFETCH(QString, compared);
        QFETCH(bool, equal);

        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /Text " + (entry.isEmpty() ? QByteArray() : "/Key " + entry) + " >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        // Fixes the key so that the call has the same three parameters as the other text getters,
        // which is the form readText works with.
        auto getter = [](FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length) {
            return FPDFZoAnnot_GetStringValue(p_annot, "Key", p_buffer, p_length);
        };
        QCOMPARE(readText(getter, annot), text);
        // Kept in a variable because the call below uses a pointer into its bytes.
        const QByteArray wide = utf16z(compared);
        QCOMPARE(bool(FPDFZoAnnot_StringValueEquals(annot, "Key", reinterpret_cast<FPDF_WIDESTRING>(wide.constData()))),
                 equal);
    }

    void booleans()
    {
        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /Popup /Open true /Closed false /Number 1 >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        // 7 is neither of the two results, so it shows whether a call wrote to the flag.
        int flag = 7;
        QVERIFY(FPDFZoAnnot_GetBooleanValue(annot, "Open", &flag));
        QCOMPARE(flag, 1);
        QVERIFY(FPDFZoAnnot_GetBooleanValue(annot, "Closed", &flag));
        QCOMPARE(flag, 0);
        flag = 7;
        // The number 1 is not taken for true. Both failed calls must leave the flag as it was,
        // which the 7 below proves.
        QVERIFY(!FPDFZoAnnot_GetBooleanValue(annot, "Number", &flag));
        QVERIFY(!FPDFZoAnnot_GetBooleanValue(annot, "Missing", &flag));
        QCOMPARE(flag, 7);
        QVERIFY(!FPDFZoAnnot_GetBooleanValue(annot, "Open", nullptr));

        // A value of 5 is stored as true, so non-zero input is reduced to a boolean. The setter
        // also replaces a value of another type, here the number 1.
        QVERIFY(FPDFZoAnnot_SetBooleanValue(annot, "Number", 5));
        QCOMPARE(value(annot, "Number"), QByteArray("true"));
        QVERIFY(FPDFZoAnnot_SetBooleanValue(annot, "Open", 0));
        QVERIFY(FPDFZoAnnot_GetBooleanValue(annot, "Open", &flag));
        QCOMPARE(flag, 0);
        QVERIFY(!FPDFZoAnnot_SetBooleanValue(annot, nullptr, 1));
    }

    void linkedAnnots_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("linked");

        QTest::newRow("reference to an annotation") << QByteArray("4 0 R") << true;
        // This target has a Subtype but no Type; it is rejected, so the Subtype alone does not
        // make a dictionary an annotation.
        QTest::newRow("reference to a dictionary without Type") << QByteArray("5 0 R") << false;
        QTest::newRow("reference to another Type") << QByteArray("6 0 R") << false;
        // No object 40 is ever added, so the reference leads nowhere.
        QTest::newRow("reference to a missing object") << QByteArray("40 0 R") << false;
        QTest::newRow("reference to an array") << QByteArray("7 0 R") << false;
        // The link need not be a reference: a dictionary held directly in the entry is accepted
        // too.
        QTest::newRow("direct annotation dictionary") << QByteArray("<< /Type /Annot >>") << true;
        QTest::newRow("name") << QByteArray("/Annot") << false;
        QTest::newRow("missing") << QByteArray() << false;
    }

    void linkedAnnots()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, linked);

        ZoTestPdfBuilder builder;
        const int annot = builder.addObject("<< /Type /Annot /Subtype /Text " + (entry.isEmpty() ? "" : "/Link " + entry)
                                            + " >>");
        // Fixes the numbers that the rows refer to. The annotation is added before these four
        // objects and the page after them.
        QCOMPARE(builder.addObject("<< /Type /Annot /Subtype /Square >>"), 4);
        QCOMPARE(builder.addObject("<< /Subtype /Square >>"), 5);
        QCOMPARE(builder.addObject("<< /Type /Page >>"), 6);
        QCOMPARE(builder.addObject("[1 2]"), 7);
        builder.addPage("/Annots [" + ZoTestPdfBuilder::ref(annot) + "]");
        MemoryDocument document = loadMemory(builder.build());
        FPDF_ZOANNOTATION handle = firstAnnot(document);

        QCOMPARE(bool(FPDFZoAnnot_HasLinkedAnnot(handle, "Link")), linked);
        // Called in the failing cases too, so the query and the getter must agree on every row.
        FPDF_ZOANNOTATION target = FPDFZoAnnot_GetLinkedAnnot(handle, "Link");
        QCOMPARE(target != nullptr, linked);
        if (linked)
            QCOMPARE(value(target, "Type"), QByteArray("/Annot"));
    }
};

QTEST_GUILESS_MAIN(TstAnnotText)
#include "tst_annottext.moc"
