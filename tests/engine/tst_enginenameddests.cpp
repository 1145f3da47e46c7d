// Named destinations: the name tree and the older catalog `Dests` dictionary, their order and
// names, lookups by name, the name buffer convention, damaged trees that loop, and the reader
// that lists every name in one walk.
#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zodest.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QtTest>

using namespace ZoEngineTest;

namespace {

// The name of destination p_index read as callers read it, or "<none>" without destination.
QString nameAt(FPDF_DOCUMENT p_document, int p_index)
{
    long length = 0;
    if (!FPDF_GetNamedDest(p_document, p_index, nullptr, &length))
        return QStringLiteral("<none>");
    QByteArray buffer(static_cast<int>(length), '\0');
    if (!FPDF_GetNamedDest(p_document, p_index, buffer.data(), &length) || length != buffer.size())
        return QStringLiteral("<length changed>");
    return fromUtf16Le(buffer.left(buffer.size() - 2));
}

// Every name as FPDF_GetNamedDest gives it by index, the empty text where it gives none.
QStringList namesByIndex(FPDF_DOCUMENT p_document)
{
    QStringList names;
    const int count = static_cast<int>(FPDF_CountNamedDests(p_document));
    for (int index = 0; index < count; ++index) {
        const QString name = nameAt(p_document, index);
        names << (name == QLatin1String("<none>") ? QString() : name);
    }
    return names;
}

// Every name through the reader, p_batch at a time; the sizes of the reads in p_reads.
QStringList namesByReader(FPDF_DOCUMENT p_document, int p_batch, QList<int> *p_reads = nullptr)
{
    QStringList names;
    FPDF_ZONAMEDDESTREADER reader = FPDF_ZoOpenNamedDestReader(p_document);
    if (!reader)
        return {QStringLiteral("<no reader>")};
    for (;;) {
        const int count = FPDF_ZoReadNamedDests(reader, p_batch, nullptr);
        if (p_reads)
            *p_reads << count;
        if (count <= 0)
            break;
        for (int i = 0; i < count; ++i) {
            const unsigned long needed = FPDF_ZoGetReadNamedDestName(reader, i, nullptr, 0);
            QByteArray buffer(static_cast<int>(needed), '\0');
            if (FPDF_ZoGetReadNamedDestName(reader, i, buffer.data(), needed) != needed)
                names << QStringLiteral("<length changed>");
            else
                names << fromUtf16Le(buffer.left(buffer.size() - 2));
        }
    }
    FPDF_ZoCloseNamedDestReader(reader);
    return names;
}

} // namespace

class TstEngineNamedDests : public QObject
{
    Q_OBJECT

private:
    // A name tree of two leaves under a root, with an explicit array, a dictionary with `D`,
    // a UTF-16 key with an indirect array and a value that is no destination, beside an old
    // `Dests` dictionary whose keys are not in byte order in the file.
    static QByteArray fixture()
    {
        ZoTestPdfBuilder builder;
        const int page = builder.addPage();
        const QByteArray pageRef = ZoTestPdfBuilder::ref(page);
        const int gamma = builder.addObject("[" + pageRef + " /FitH 700]");
        const int leaf1 = builder.addObject("<< /Limits [(alpha) (beta)] /Names [(alpha) [" + pageRef +
                                            " /Fit] (beta) << /D [" + pageRef + " /XYZ 0 0 0] >>] >>");
        const int leaf2 = builder.addObject("<< /Names [" + ZoTestPdfBuilder::textString(QStringLiteral("gamma")) +
                                            " " + ZoTestPdfBuilder::ref(gamma) + " (bad) 42] >>");
        const int root = builder.addObject("<< /Kids [" + ZoTestPdfBuilder::ref(leaf1) + " " +
                                           ZoTestPdfBuilder::ref(leaf2) + "] >>");
        builder.setCatalogEntries("/Names << /Dests " + ZoTestPdfBuilder::ref(root) + " >> /Dests << /zeta [" +
                                  pageRef + " /Fit] /alpha [" + pageRef + " /FitV 3] /eta << /D [" + pageRef +
                                  " /FitB] >> >>");
        return builder.build();
    }

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void namesInOrder()
    {
        MemoryDocument document = loadMemory(fixture());
        QVERIFY(document.get());
        QCOMPARE(FPDF_CountNamedDests(document.get()), 7ul);
        const QStringList expected{QStringLiteral("alpha"), QStringLiteral("beta"),  QStringLiteral("gamma"),
                                   QStringLiteral("<none>"), QStringLiteral("alpha"), QStringLiteral("eta"),
                                   QStringLiteral("zeta"),  QStringLiteral("<none>")};
        for (int index = 0; index < expected.size(); ++index)
            QCOMPARE(nameAt(document.get(), index), expected.at(index));
    }

    void lookupByName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("index");

        QTest::newRow("explicit array") << QByteArray("alpha") << 0;
        QTest::newRow("dictionary with D") << QByteArray("beta") << 1;
        QTest::newRow("UTF-16 key, indirect array") << QByteArray("gamma") << 2;
        QTest::newRow("not a destination") << QByteArray("bad") << -1;
        QTest::newRow("old dictionary") << QByteArray("zeta") << 6;
        QTest::newRow("old dictionary with D") << QByteArray("eta") << 5;
        QTest::newRow("missing") << QByteArray("omega") << -1;
        QTest::newRow("empty") << QByteArray("") << -1;
        QTest::newRow("case differs") << QByteArray("Alpha") << -1;
    }

    // A lookup by name gives the very handle that the index gives; the name tree wins over
    // the old dictionary ("alpha" is in both).
    void lookupByName()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, index);

        MemoryDocument document = loadMemory(fixture());
        QVERIFY(document.get());
        FPDF_DEST byName = FPDF_GetNamedDestByName(document.get(), name.constData());
        if (index < 0) {
            QVERIFY(!byName);
            return;
        }
        long length = 0;
        FPDF_DEST byIndex = FPDF_GetNamedDest(document.get(), index, nullptr, &length);
        QVERIFY(byIndex);
        QCOMPARE(byName, byIndex);
    }

    void nameBuffer_data()
    {
        QTest::addColumn<bool>("withBuffer");
        QTest::addColumn<long>("given");
        QTest::addColumn<long>("returned");
        QTest::addColumn<bool>("written");

        // "alpha": 5 characters and a terminator, 12 bytes.
        QTest::newRow("no buffer") << false << 0L << 12L << false;
        QTest::newRow("too small") << true << 11L << -1L << false;
        QTest::newRow("negative length") << true << -5L << -1L << false;
        QTest::newRow("exact") << true << 12L << 12L << true;
        QTest::newRow("larger") << true << 20L << 12L << true;
    }

    void nameBuffer()
    {
        QFETCH(bool, withBuffer);
        QFETCH(long, given);
        QFETCH(long, returned);
        QFETCH(bool, written);

        MemoryDocument document = loadMemory(fixture());
        QVERIFY(document.get());
        QByteArray buffer(20, '\xAB');
        long length = given;
        QVERIFY(FPDF_GetNamedDest(document.get(), 0, withBuffer ? buffer.data() : nullptr, &length));
        QCOMPARE(length, returned);
        QByteArray expected(20, '\xAB');
        if (written)
            expected.replace(0, 12, toUtf16Le(QStringLiteral("alpha")) + QByteArray(2, '\0'));
        QCOMPARE(buffer, expected);
    }

    void invalidArguments()
    {
        MemoryDocument document = loadMemory(fixture());
        long length = 0;
        QVERIFY(!FPDF_GetNamedDest(document.get(), -1, nullptr, &length));
        QVERIFY(!FPDF_GetNamedDest(document.get(), 0, nullptr, nullptr));
        QVERIFY(!FPDF_GetNamedDest(nullptr, 0, nullptr, &length));
        QVERIFY(!FPDF_GetNamedDestByName(document.get(), nullptr));
        QCOMPARE(FPDF_CountNamedDests(nullptr), 0ul);
    }

    void noDestinations()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        builder.setCatalogEntries("/Names << /Dests 9 >> /Dests (not a dictionary)");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        QCOMPARE(FPDF_CountNamedDests(document.get()), 0ul);
        long length = 0;
        QVERIFY(!FPDF_GetNamedDest(document.get(), 0, nullptr, &length));
        QVERIFY(!FPDF_GetNamedDestByName(document.get(), "a"));
    }

    // Damaged trees whose kids lead back up: every node counts once and lookups of names
    // that are not there end.
    void cyclicNameTrees_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<unsigned long>("count");

        {
            ZoTestPdfBuilder builder;
            const QByteArray page = ZoTestPdfBuilder::ref(builder.addPage());
            const int root = builder.reserveObject();
            const QByteArray self = ZoTestPdfBuilder::ref(root);
            const int leaf = builder.addObject("<< /Names [(a) [" + page + " /Fit]] >>");
            builder.setObject(root, "<< /Kids [" + self + " " + ZoTestPdfBuilder::ref(leaf) + " " + self + "] >>");
            builder.setCatalogEntries("/Names << /Dests " + self + " >>");
            QTest::newRow("root lists itself") << builder.build() << 1ul;
        }
        {
            ZoTestPdfBuilder builder;
            const QByteArray page = ZoTestPdfBuilder::ref(builder.addPage());
            const int a = builder.reserveObject();
            const int b = builder.reserveObject();
            const int leaf = builder.addObject("<< /Names [(x) [" + page + " /Fit] (y) [" + page + " /Fit]] >>");
            // Many edges into a small cycle: without a record of visited nodes the walk
            // would go down every path, 2^40 of them.
            const QByteArray aKids = ZoTestPdfBuilder::ref(b) + " " + ZoTestPdfBuilder::ref(b);
            builder.setObject(a, "<< /Kids [" + aKids + " " + ZoTestPdfBuilder::ref(leaf) + "] >>");
            builder.setObject(b, "<< /Kids [" + ZoTestPdfBuilder::ref(a) + " " + ZoTestPdfBuilder::ref(a) + "] >>");
            builder.setCatalogEntries("/Names << /Dests " + ZoTestPdfBuilder::ref(a) + " >>");
            QTest::newRow("two nodes listing each other twice") << builder.build() << 2ul;
        }
        {
            // A chain deeper than any real tree; the names at its end are out of reach, but
            // the walk neither recurses without bound nor fails.
            ZoTestPdfBuilder builder;
            const QByteArray page = ZoTestPdfBuilder::ref(builder.addPage());
            int below = builder.addObject("<< /Names [(deep) [" + page + " /Fit]] >>");
            for (int level = 0; level < 5000; ++level)
                below = builder.addObject("<< /Kids [" + ZoTestPdfBuilder::ref(below) + "] >>");
            builder.setCatalogEntries("/Names << /Dests " + ZoTestPdfBuilder::ref(below) + " >>");
            QTest::newRow("very deep chain") << builder.build() << 0ul;
        }
    }

    void cyclicNameTrees()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(unsigned long, count);

        MemoryDocument document = loadMemory(pdf);
        QVERIFY(document.get());
        QCOMPARE(FPDF_CountNamedDests(document.get()), count);
        QVERIFY(!FPDF_GetNamedDestByName(document.get(), "missing"));
        long length = 0;
        QVERIFY(!FPDF_GetNamedDest(document.get(), static_cast<int>(count), nullptr, &length));
        QCOMPARE(namesByReader(document.get(), 1), namesByIndex(document.get()));
    }

    // The reader lists what the indexes give, in their order, whatever the batch size: both
    // parts, a value that is no destination (empty name), a dictionary with `D`.
    void readerAgreesWithIndexes_data()
    {
        QTest::addColumn<int>("batch");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("three, crossing leaves and parts") << 3;
        QTest::newRow("all at once") << 1000;
    }
    void readerAgreesWithIndexes()
    {
        QFETCH(int, batch);
        MemoryDocument document = loadMemory(fixture());
        QVERIFY(document.get());
        const QStringList expected = namesByIndex(document.get());
        QCOMPARE(expected.size(), 7);
        QList<int> reads;
        QCOMPARE(namesByReader(document.get(), batch, &reads), expected);
        QCOMPARE(reads.last(), 0);
        for (int i = 0; i + 2 < reads.size(); ++i)
            QCOMPARE(reads.at(i), batch);
    }

    void readerStopsAndRefuses()
    {
        MemoryDocument document = loadMemory(fixture());
        FPDF_ZONAMEDDESTREADER reader = FPDF_ZoOpenNamedDestReader(document.get());
        QVERIFY(reader);
        int stop = 1;
        QCOMPARE(FPDF_ZoReadNamedDests(reader, 5, &stop), 0);
        stop = 0;
        // Stopping gave up nothing: the next read starts where the stopped one was.
        QCOMPARE(FPDF_ZoReadNamedDests(reader, 2, &stop), 2);
        QCOMPARE(FPDF_ZoGetReadNamedDestName(reader, 0, nullptr, 0), 12ul);
        QCOMPARE(FPDF_ZoGetReadNamedDestName(reader, 2, nullptr, 0), 0ul);
        QCOMPARE(FPDF_ZoGetReadNamedDestName(reader, -1, nullptr, 0), 0ul);
        QCOMPARE(FPDF_ZoReadNamedDests(reader, -1, nullptr), -1);
        FPDF_ZoCloseNamedDestReader(reader);
        QVERIFY(!FPDF_ZoOpenNamedDestReader(nullptr));
        QCOMPARE(FPDF_ZoReadNamedDests(nullptr, 5, nullptr), -1);
        FPDF_ZoCloseNamedDestReader(nullptr);
    }

    // The reader keeps the document it reads alive: closed first, it still reads on without
    // touching freed memory (the sanitizer suites run this).
    void readerOutlivesItsDocument()
    {
        QByteArray pdf = fixture();
        FPDF_DOCUMENT document = FPDF_LoadMemDocument(pdf.constData(), pdf.size(), nullptr);
        QVERIFY(document);
        FPDF_ZONAMEDDESTREADER reader = FPDF_ZoOpenNamedDestReader(document);
        QCOMPARE(FPDF_ZoReadNamedDests(reader, 1, nullptr), 1);
        FPDF_CloseDocument(document);
        QCOMPARE(FPDF_ZoReadNamedDests(reader, 10, nullptr), 6);
        FPDF_ZoCloseNamedDestReader(reader);
    }
};

QTEST_GUILESS_MAIN(TstEngineNamedDests)
#include "tst_enginenameddests.moc"
