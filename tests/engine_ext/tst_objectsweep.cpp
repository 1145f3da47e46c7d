// Indirect objects: permanent deletion, file object numbers, object-stream numbers, and the
// sweep for unreachable objects with its dump, on files written here, by the engine's own
// writer and, with object streams, by qpdf.
#include "engine/fpdf_view.h"
#include "engine/testing/annot_testing.h"
#include "engine/testing/outline_testing.h"
#include "engine/testing/engine_testing.h"
#include "engine_ext/fpdf_zoannot.h"
#include "engine_ext/fpdf_zosweep.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace ZoEngineTest;

namespace {

QByteArray refTo(int p_number)
{
    return ZoTestPdfBuilder::ref(p_number);
}

// The unreachable numbers, or {-1} when the sweep fails.
QList<uint> unreachableOf(FPDF_DOCUMENT p_document, int p_flags = 0)
{
    // The first call passes no buffer and a capacity of 0, so it only asks how many numbers there
    // are. The sweep reports a failure as a negative count, which must be caught before the count
    // is used as a vector size.
    const int count = FPDFZoDoc_CollectUnreferencedObjects(p_document, p_flags, nullptr, nullptr, 0);
    if (count < 0)
        return {uint(-1)};
    QVector<unsigned int> numbers(count);
    // The second call sweeps again and fills the buffer. Both runs must agree on the count; a
    // difference returns uint(-2), so a failed test shows which of the two calls went wrong.
    if (FPDFZoDoc_CollectUnreferencedObjects(p_document, p_flags, nullptr, numbers.data(), count) != count)
        return {uint(-2)};
    // The numbers stay in the order the sweep wrote them and are not sorted here. Comparing with
    // an expected list therefore checks the order too.
    return QList<uint>(numbers.begin(), numbers.end());
}

// The dump text of one sweep.
QByteArray dumpOf(FPDF_DOCUMENT p_document, int p_flags = 0)
{
    // tmpfile opens the file in binary update mode, so line ends come back exactly as the sweep
    // wrote them, and the file disappears when it is closed.
    FILE *file = std::tmpfile();
    if (!file)
        return QByteArray("<no temporary file>");
    FPDFZoDoc_CollectUnreferencedObjects(p_document, p_flags, file, nullptr, 0);
    // Going back to the start is needed for more than the position: on a stream open for both, C
    // demands a repositioning or a flush between writing and reading.
    std::rewind(file);
    QByteArray text;
    char chunk[4096];
    size_t read = 0;
    // A read count of 0 ends the loop. The last chunk is usually shorter than the buffer and has
    // no terminating zero, so the length read is passed along with it.
    while ((read = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        text.append(chunk, static_cast<int>(read));
    std::fclose(file);
    return text;
}

// Catalog 1, page tree 2, page 3; the two objects after them refer only to each other.
ZoTestPdfBuilder pageAndIsland(int *p_first, int *p_second)
{
    // The page is added first so that it takes number 3. Both island numbers, 4 and 5, are
    // reserved before either dictionary is set, because each text has to name the other object.
    ZoTestPdfBuilder builder;
    builder.addPage();
    *p_first = builder.reserveObject();
    *p_second = builder.reserveObject();
    builder.setObject(*p_first, "<< /Island 1 /Other " + refTo(*p_second) + " >>");
    builder.setObject(*p_second, "<< /Island 2 /Other " + refTo(*p_first) + " >>");
    return builder;
}

// The file rewritten by qpdf with object streams and a cross-reference stream; the input's
// unreferenced objects are kept.
QString withObjectStreams(const QTemporaryDir &p_folder, const QByteArray &p_pdf)
{
    // The two names are fixed, so a second call with the same folder overwrites the files of the
    // first. The returned path is valid only as long as the caller keeps the folder.
    const QString input = p_folder.filePath(QStringLiteral("in.pdf"));
    const QString output = p_folder.filePath(QStringLiteral("objstm.pdf"));
    if (!ZoTest::writeFile(input, p_pdf))
        return QString();
    // Without --preserve-unreferenced qpdf would leave out the island, and the sweep would have
    // nothing to find. Any status but 0 gives an empty path, which the tests check before they
    // load the file.
    const int status = ZoTest::runProgram(QStringLiteral("qpdf"),
                                          {QStringLiteral("--object-streams=generate"),
                                           QStringLiteral("--preserve-unreferenced"), input, output});
    return status == 0 ? output : QString();
}

// What qpdf says of each object of a file: number -> object stream holding it (0 when stored
// on its own).
QMap<int, int> objectStreamsByQpdf(const QString &p_path)
{
    QByteArray output;
    QMap<int, int> result;
    // When qpdf fails the map stays empty. A loop over it would then check nothing, so a test that
    // relies on such a loop has to make sure the map has entries.
    if (ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--show-xref"), p_path}, &output) != 0)
        return result;
    // A line starting "4/0: compressed; stream = 1" gives 4 -> 1. The word must follow "/0: "
    // directly, so "uncompressed" does not match this pattern. Both patterns accept generation 0
    // only, and other lines are skipped.
    const QRegularExpression compressed(QStringLiteral("^(\\d+)/0: compressed; stream = (\\d+)"));
    const QRegularExpression uncompressed(QStringLiteral("^(\\d+)/0: uncompressed"));
    for (const QByteArray &line : output.split('\n')) {
        const QString text = QString::fromLatin1(line);
        QRegularExpressionMatch match = compressed.match(text);
        if (match.hasMatch()) {
            result.insert(match.captured(1).toInt(), match.captured(2).toInt());
            continue;
        }
        match = uncompressed.match(text);
        if (match.hasMatch())
            result.insert(match.captured(1).toInt(), 0);
    }
    return result;
}

// The object as mutool prints it, with runs of white space reduced to single blanks so that a
// search does not depend on line breaks. The exit status is not looked at: after a failure the
// expected key is simply not found in the output.
QByteArray mutoolObject(const QString &p_path, int p_number)
{
    QByteArray output;
    ZoTest::runProgram(QStringLiteral("mutool"), {QStringLiteral("show"), p_path, QString::number(p_number)}, &output);
    return output.simplified();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests share nothing but the initialised library: each one builds its
// own document in local variables, which are gone before cleanupTestCase shuts the library down.
class TstObjectSweep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    // Deletes an object that another one still refers to, then checks three things: the number
    // stays empty, it is not given out again, and the reference left behind does not upset the
    // sweep.
    void deletePermanently()
    {
        ZoTestPdfBuilder builder;
        const int target = builder.addObject("<< /Kind /Target >>");
        const int holder = builder.addObject("<< /Kind /Holder /Link " + refTo(target) + " >>");
        builder.setCatalogEntries("/Holder " + refTo(holder));
        builder.addPage();
        MemoryDocument document = loadMemory(builder.build());
        // The builder numbers the target 3, the holder 4 and the page 5, so the next free number
        // is 6. It serves below both as the first number out of range and as the number a new
        // object must get.
        const int size = ZoEngineTesting_NextObjectNumber(document.get());

        QCOMPARE(ZoEngineTesting_ObjectExists(document.get(), target), 1);
        QVERIFY(FPDFZoDoc_DeleteObjectPermanently(document.get(), target));
        QCOMPARE(ZoEngineTesting_ObjectExists(document.get(), target), 0);
        // Deletion reports success only when there was an object to delete. The refused cases are
        // a number already deleted, the reserved number 0, the first number past the end, the
        // largest unsigned value and a null document.
        QVERIFY(!FPDFZoDoc_DeleteObjectPermanently(document.get(), target));
        QVERIFY(!FPDFZoDoc_DeleteObjectPermanently(document.get(), 0));
        QVERIFY(!FPDFZoDoc_DeleteObjectPermanently(document.get(), size));
        QVERIFY(!FPDFZoDoc_DeleteObjectPermanently(document.get(), 0xFFFFFFFFu));
        QVERIFY(!FPDFZoDoc_DeleteObjectPermanently(nullptr, holder));

        // New objects never take the number again.
        FPDF_ZOANNOTATION annot = FPDFZoAnnot_Create(document.get(), 0, FPDF_ANNOT_TEXT);
        // The annotation is the first object made since loading. It takes 6 although 3 is vacant;
        // if it took 3, the holder's old reference would suddenly lead to the annotation.
        QCOMPARE(ZoEngineTesting_ObjectNumber(annot), size);
        QCOMPARE(ZoEngineTesting_ObjectExists(document.get(), target), 0);

        // The holder still refers to the number, which now leads nowhere and is unreached.
        QCOMPARE(unreachableOf(document.get()), QList<uint>{});
        // A dump line pads the number to five places, so object 3 would appear as "obj     3:".
        // The search builds the same padding and includes the colon, which keeps it from matching
        // a number in a list of references.
        QByteArray dump = dumpOf(document.get());
        QVERIFY2(!dump.contains(QByteArray("obj ") + QByteArray::number(target).rightJustified(5, ' ') + ":"),
                 dump.constData());
    }

    // Tells numbers that the loaded file brought along from those given out in the session. The
    // answer must not change when the document grows.
    void fileObjectNumbers()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        builder.addObject("<< /Extra 1 >>");
        MemoryDocument document = loadMemory(builder.build());
        FPDF_DOCUMENT doc = document.get();
        // Objects 1 to 4 and the free entry 0 come from the file.
        for (unsigned int number = 0; number <= 4; ++number)
            QVERIFY2(FPDFZoDoc_IsFileObjectNumber(doc, number), qPrintable(QString::number(number)));
        QVERIFY(!FPDFZoDoc_IsFileObjectNumber(doc, 5));
        FPDF_ZOANNOTATION annot = FPDFZoAnnot_Create(doc, 0, FPDF_ANNOT_SQUARE);
        const int created = ZoEngineTesting_ObjectNumber(annot);
        // Object 5 now exists, yet the next line still expects it not to count as a number of the
        // file. Testing only whether the object exists would give the wrong answer here.
        QCOMPARE(created, 5);
        QVERIFY(!FPDFZoDoc_IsFileObjectNumber(doc, 5));
        QVERIFY(FPDFZoDoc_IsFileObjectNumber(doc, 4));
        QVERIFY(!FPDFZoDoc_IsFileObjectNumber(nullptr, 1));
        // The builder stores its objects directly in the file, so the object stream number is 0.
        QCOMPARE(FPDFZoDoc_GetObjectArchiveNumber(doc, 3), 0u);
    }

    // The object-stream numbers agree with what qpdf wrote, also after an edit moved an
    // object into the session's changes.
    void archiveNumbers()
    {
        QTemporaryDir folder;
        int first = 0;
        int second = 0;
        const QString path = withObjectStreams(folder, pageAndIsland(&first, &second).build());
        QVERIFY(!path.isEmpty());
        const QMap<int, int> streams = objectStreamsByQpdf(path);
        // The catalog, the page tree, the page and the two island objects already make five
        // entries. Together with the next check this ensures that the loop below has something to
        // compare, including at least one object inside a stream.
        QVERIFY(streams.size() > 4);
        QVERIFY(std::any_of(streams.begin(), streams.end(), [](int p_stream) { return p_stream > 0; }));

        DocumentPtr document(FPDF_LoadDocument(path.toUtf8().constData(), nullptr));
        QVERIFY(document);
        for (auto it = streams.constBegin(); it != streams.constEnd(); ++it) {
            QCOMPARE(FPDFZoDoc_GetObjectArchiveNumber(document.get(), uint(it.key())), uint(it.value()));
            QVERIFY(FPDFZoDoc_IsFileObjectNumber(document.get(), uint(it.key())));
        }
        // Adding an annotation changes the dictionary of page 0, an object that came out of an
        // object stream. This is the edit after which the stream number is asked for again.
        FPDF_ZOANNOTATION annot = FPDFZoAnnot_Create(document.get(), 0, FPDF_ANNOT_TEXT);
        QVERIFY(annot);
        QByteArray pages;
        QVERIFY(ZoTest::runProgram(QStringLiteral("mutool"), {QStringLiteral("show"), path, QStringLiteral("pages")},
                                   &pages)
                == 0);
        // qpdf may give the page another number than the builder did, so it is read from a line
        // such as "page 1 = 3 0 R". Without a match the number becomes 0, which the map does not
        // hold, and the next check fails.
        const int page = QRegularExpression(QStringLiteral("page 1 = (\\d+) 0 R"))
                             .match(QString::fromLatin1(pages))
                             .captured(1)
                             .toInt();
        QVERIFY(streams.value(page) > 0);
        // The edited page still reports the stream it has in the file, while the annotation made
        // in this session reports 0, because it is in no stream.
        QCOMPARE(FPDFZoDoc_GetObjectArchiveNumber(document.get(), uint(page)), uint(streams.value(page)));
        QCOMPARE(FPDFZoDoc_GetObjectArchiveNumber(document.get(), uint(ZoEngineTesting_ObjectNumber(annot))),
                 0u);
    }

    // Each row gives a file and the numbers the sweep must return, in ascending order. The builder
    // gives the catalog 1 and the page tree 2, so the first object added in a row is 3.
    void sweep_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<QList<uint>>("unreachable");

        {
            ZoTestPdfBuilder builder;
            const int shared = builder.addObject("<< /Shared 1 >>");
            builder.setCatalogEntries("/A " + refTo(shared));
            builder.addPage("/B " + refTo(shared));
            QTest::newRow("everything reachable") << builder.build() << QList<uint>{};
        }
        {
            int first = 0;
            int second = 0;
            ZoTestPdfBuilder builder = pageAndIsland(&first, &second);
            QTest::newRow("two objects referring only to each other") << builder.build()
                                                                     << QList<uint>{uint(first), uint(second)};
        }
        {
            // The page is 3, the child 4 and the orphan 5. The child does have a reference to it,
            // but only from an object that is itself unreachable, so both are listed.
            ZoTestPdfBuilder builder;
            builder.addPage();
            const int child = builder.addObject("<< /Child 1 >>");
            const int orphan = builder.addObject("<< /Kids [" + refTo(child) + "] >>");
            QTest::newRow("orphan and what only it refers to") << builder.build()
                                                               << QList<uint>{uint(child), uint(orphan)};
        }
        {
            ZoTestPdfBuilder builder;
            const int shared = builder.addObject("<< /Shared 1 >>");
            builder.setCatalogEntries("/A " + refTo(shared));
            builder.addPage();
            const int orphan = builder.addObject("<< /B " + refTo(shared) + " >>");
            QTest::newRow("orphan referring to a reachable object") << builder.build() << QList<uint>{uint(orphan)};
        }
        {
            // Neither 80 nor 90 exists. Number 90 is referred to by the catalog and counts as
            // reached; 80 is referred to only by the orphan, object 4, so the result is 4 and 80.
            ZoTestPdfBuilder builder;
            builder.setCatalogEntries("/Missing 90 0 R");
            builder.addPage();
            const int orphan = builder.addObject("<< /Gone 80 0 R >>");
            QTest::newRow("missing numbers count where they are referred from")
                << builder.build() << QList<uint>{uint(orphan), 80u};
        }
        {
            // A comment's appearance after a replacement: the new stream is in use, the old
            // one referred to by nothing.
            ZoTestPdfBuilder builder;
            const int oldStream = builder.addStream("/BBox [0 0 10 10]", "0 0 m");
            const int newStream = builder.addStream("/BBox [0 0 10 10]", "1 1 m");
            const int annot = builder.addObject("<< /Type /Annot /Subtype /Square /AP << /N " + refTo(newStream)
                                                + " >> >>");
            builder.addPage("/Annots [" + refTo(annot) + "]");
            QTest::newRow("replaced appearance stream") << builder.build() << QList<uint>{uint(oldStream)};
        }
        {
            ZoTestPdfBuilder builder;
            // The 3 is written out because the number is not known until addObject returns; as the
            // first object added it is 3. A reference from an object to itself must not make it
            // reachable.
            const int self = builder.addObject("<< /Me 3 0 R >>");
            builder.addPage();
            QTest::newRow("object referring to itself") << builder.build() << QList<uint>{uint(self)};
        }
        {
            // The catalog does not lead to this dictionary. It is reached only because the sweep
            // also starts from what the trailer refers to.
            ZoTestPdfBuilder builder;
            builder.addPage();
            builder.setInfo("/Title (t)");
            QTest::newRow("information dictionary from the trailer") << builder.build() << QList<uint>{};
        }
    }

    void sweep()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(QList<uint>, unreachable);
        MemoryDocument document = loadMemory(pdf);
        QVERIFY(document.get());
        QCOMPARE(unreachableOf(document.get()), unreachable);
        // The sweep deletes nothing.
        for (const uint number : unreachable) {
            // Number 80 is listed by one row although no such object exists, so it is left out of
            // this check. The real objects in the rows all have single-digit numbers.
            if (number < 80)
                QCOMPARE(ZoEngineTesting_ObjectExists(document.get(), int(number)), 1);
        }
    }

    // The whole dump of a small file, in the order the graph is built.
    void dump()
    {
        int first = 0;
        int second = 0;
        MemoryDocument document = loadMemory(pageAndIsland(&first, &second).build());
        // Object 0 marked extern is the root: it leads to catalog 1, then page tree 2, then page
        // 3, which refers back to 2. Objects 4 and 5 refer only to each other and so form the
        // white set, the unreachable ones. The comparison is exact, down to the padding.
        QCOMPARE(QString::fromLatin1(dumpOf(document.get())),
                 QStringLiteral("obj     1:\n   refs=[     2  ]\n"
                                "obj     2:\n   refs=[     3  ]\n"
                                "obj     3:\n   refs=[     2  ]\n"
                                "obj     4:\n   refs=[     5  ]\n"
                                "obj     5:\n   refs=[     4  ]\n"
                                "extern obj          0:\n   refs=[     1  ]\n"
                                "white set:\n   objs=[     4     5  ]\n"));
        // Without roots nothing is reached; the dump lists no root.
        const QByteArray bare = dumpOf(document.get(), FPDFZO_SWEEP_NO_ROOTS);
        QVERIFY(!bare.contains("extern obj"));
        QVERIFY2(bare.endsWith("white set:\n   objs=[     1     2     3     4     5  ]\n"), bare.constData());
    }

    // The return value is the full number of unreachable objects, even when the buffer is smaller.
    // A caller can tell from this that its list was cut short.
    void capacity()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        for (int orphan = 0; orphan < 3; ++orphan)
            builder.addObject("<< /Orphan 1 >>");
        MemoryDocument document = loadMemory(builder.build());
        unsigned int numbers[4] = {0, 0, 0, 0};
        QCOMPARE(FPDFZoDoc_CollectUnreferencedObjects(document.get(), 0, nullptr, numbers, 2), 3);
        // The orphans are 4, 5 and 6. With a capacity of 2 only 4 and 5 are written; the third
        // element keeps its initial 0, which shows that nothing was stored past the capacity.
        QCOMPARE((QList<uint>{numbers[0], numbers[1], numbers[2]}), (QList<uint>{4, 5, 0}));
        QCOMPARE(FPDFZoDoc_CollectUnreferencedObjects(nullptr, 0, nullptr, numbers, 4), -1);
    }

    // Without roots only cross-reference streams and what they reach count as reached. In a
    // classic file there is none.
    void withoutRoots()
    {
        int first = 0;
        int second = 0;
        const QByteArray pdf = pageAndIsland(&first, &second).build();
        MemoryDocument classic = loadMemory(pdf);
        QCOMPARE(unreachableOf(classic.get(), FPDFZO_SWEEP_NO_ROOTS), (QList<uint>{1, 2, 3, 4, 5}));

        QTemporaryDir folder;
        const QString path = withObjectStreams(folder, pdf);
        QVERIFY(!path.isEmpty());
        DocumentPtr compressed(FPDF_LoadDocument(path.toUtf8().constData(), nullptr));
        QVERIFY(compressed);
        const QList<uint> withRoots = unreachableOf(compressed.get());
        // The dictionary of a cross-reference stream also holds the trailer entries, among them
        // the reference to the catalog. Starting from that stream thus reaches the same objects as
        // starting from the roots, and the two lists agree.
        QCOMPARE(unreachableOf(compressed.get(), FPDFZO_SWEEP_NO_ROOTS), withRoots);
        QVERIFY(dumpOf(compressed.get(), FPDFZO_SWEEP_NO_ROOTS).contains("xref=yes"));
    }

    // Object streams are reached through the objects inside them, and the cross-reference
    // stream counts as reached: only the island is unreachable.
    void objectStreams()
    {
        QTemporaryDir folder;
        int first = 0;
        int second = 0;
        const QString path = withObjectStreams(folder, pageAndIsland(&first, &second).build());
        QVERIFY(!path.isEmpty());
        const QMap<int, int> streams = objectStreamsByQpdf(path);
        DocumentPtr document(FPDF_LoadDocument(path.toUtf8().constData(), nullptr));
        QVERIFY(document);

        const QList<uint> unreachable = unreachableOf(document.get());
        QCOMPARE(unreachable.size(), 2);
        // The rewritten file need not keep the builder's numbers, so first and second cannot be
        // compared with the result. Each number found is looked up with mutool and must show the
        // /Island key instead.
        for (const uint number : unreachable)
            QVERIFY2(mutoolObject(path, int(number)).contains("/Island"), qPrintable(QString::number(number)));
        const QByteArray dump = dumpOf(document.get());
        // Iterating over the map yields its values, the stream numbers, not the object numbers.
        // The same stream comes up once for each object in it, and 0 stands for objects stored on
        // their own.
        for (const int stream : streams) {
            if (stream > 0) {
                QVERIFY(!unreachable.contains(uint(stream)));
                QVERIFY(dump.contains(QByteArray("arch ") + QByteArray::number(stream).rightJustified(5, ' ') + ":"));
            }
        }
    }

    // A file as the engine's own writer leaves it after comments were made and removed holds
    // nothing unreachable.
    void freshlyWrittenFile()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        builder.addPage();
        MemoryDocument document = loadMemory(builder.build());
        FPDF_DOCUMENT doc = document.get();
        FPDF_ZOANNOTATION text = FPDFZoAnnot_Create(doc, 0, FPDF_ANNOT_TEXT);
        FPDF_ZOANNOTATION popup = FPDFZoAnnot_Create(doc, 0, FPDF_ANNOT_POPUP);
        FPDF_ZOANNOTATION reply = FPDFZoAnnot_Create(doc, 0, FPDF_ANNOT_TEXT);
        FPDF_ZOANNOTATION square = FPDFZoAnnot_Create(doc, 1, FPDF_ANNOT_SQUARE);
        // The text comment and its popup refer to each other, and the reply refers to the text
        // comment. This gives the saved file cycles and cross links, not just a plain list of
        // comments.
        QVERIFY(FPDFZoAnnot_SetPopup(doc, text, popup));
        QVERIFY(FPDFZoAnnot_SetParent(doc, popup, text));
        QVERIFY(FPDFZoAnnot_SetInReplyTo(doc, reply, text));
        QVERIFY(FPDFZoAnnot_Remove(doc, 1, square));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("written.pdf"));
        QVERIFY(ZoEngineTesting_SaveAs(doc, path.toUtf8().constData()));
        // The sweep must judge the file as written, so the saved copy is opened as a new document.
        // The count of 3 on the first page shows that the comments were really saved, so an empty
        // result does not come from their loss.
        DocumentPtr reopened(FPDF_LoadDocument(path.toUtf8().constData(), nullptr));
        QVERIFY(reopened);
        QCOMPARE(FPDFZoAnnot_Count(reopened.get(), 0), 3);
        QCOMPARE(unreachableOf(reopened.get()), QList<uint>{});
        QVERIFY(dumpOf(reopened.get()).endsWith("white set:\n   objs=[  ]\n"));
    }

    // Objects parsed only for the sweep are dropped again; what was loaded before stays.
    void sweepLeavesTheCacheAsItWas()
    {
        int first = 0;
        int second = 0;
        MemoryDocument document = loadMemory(pageAndIsland(&first, &second).build());
        FPDF_DOCUMENT doc = document.get();
        // Counting the annotations makes the engine load page 0, object 3. Nothing has asked for
        // the island yet, so the test starts with one object loaded and one that is not, and both
        // states must be the same after the sweep.
        QCOMPARE(FPDFZoAnnot_Count(doc, 0), 0);
        const int pageLoaded = ZoEngineTesting_ObjectIsLoaded(doc, 3);
        QCOMPARE(pageLoaded, 1);
        QCOMPARE(ZoEngineTesting_ObjectIsLoaded(doc, first), 0);
        QCOMPARE(unreachableOf(doc), (QList<uint>{uint(first), uint(second)}));
        QCOMPARE(ZoEngineTesting_ObjectIsLoaded(doc, first), 0);
        QCOMPARE(ZoEngineTesting_ObjectIsLoaded(doc, second), 0);
        QCOMPARE(ZoEngineTesting_ObjectIsLoaded(doc, 3), 1);
        // Parsing objects for a sweep must not mark the document as changed either.
        QCOMPARE(ZoEngineTesting_HasUnsavedChanges(doc), 0);
    }
};

// Runs the class with a core application, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstObjectSweep)
#include "tst_objectsweep.moc"
