// Destinations, cursors and the action, outline and link readers as Qt values, on a small
// file with links, outline items, named destinations and damaged action chains.
#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zoannot.h"
#include "pdf/zocursor.h"
#include "pdf/zopdfactionhelper.h"
#include "pdf/zopdfbookmarkhelper.h"
#include "pdf/zopdfdestination.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdflinkhelper.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/pdf/pdfteststrings.h"
#include "tests/support/zotestnameddests.h"

#include <QMutexLocker>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Page 1 holds a link to an explicit destination on page 2 and one to a named
// destination; the outline holds an item with an explicit destination and no colour, one
// whose action names itself as its follow-up, and one whose follow-ups loop back.
QByteArray destinationsPdf()
{
    ZoTestPdfBuilder builder;
    // The null objects reserve numbers. Page 1 has to name its links before they can be written,
    // because the first link in turn needs the number of page 2.
    const int explicitLink = builder.addObject("null");
    const int namedLink = builder.addObject("null");
    const int page1 = builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(explicitLink) + " " +
                                      ZoTestPdfBuilder::ref(namedLink) + "]");
    const int page2 = builder.addPage();
    const QByteArray page2Ref = ZoTestPdfBuilder::ref(page2);
    // Left and zoom are null and only the top is given, so a reader has to tell an absent value
    // from 0.
    builder.setObject(explicitLink, "<< /Type /Annot /Subtype /Link /Rect [10 10 50 50] /Dest [" + page2Ref +
                                        " /XYZ null 700 null] >>");
    // This link holds just a name. It leads to a page only through the name tree in the catalog
    // entries below.
    builder.setObject(namedLink, "<< /Type /Annot /Subtype /Link /Rect [60 10 90 50] /Dest (chap1) >>");

    const int selfAction = builder.addObject("null");
    // The follow-up is the action itself, the shortest possible loop. The object needs its number
    // before its text can refer to it.
    builder.setObject(selfAction, "<< /S /URI /URI (http://example.org/a) /Next " +
                                      ZoTestPdfBuilder::ref(selfAction) + " >>");
    // The follow-ups form a loop with a side branch: B leads to C and D, and C leads back to B. A
    // walk that did not remember what it has visited would never end.
    const int actionB = builder.addObject("null");
    const int actionC = builder.addObject("null");
    const int actionD = builder.addObject("<< /S /GoTo /D (chap1) >>");
    builder.setObject(actionB, "<< /S /Named /N /NextPage /Next [" + ZoTestPdfBuilder::ref(actionC) + " " +
                                   ZoTestPdfBuilder::ref(actionD) + "] >>");
    builder.setObject(actionC, "<< /S /JavaScript /JS (app.alert\\(1\\)) /Next " + ZoTestPdfBuilder::ref(actionB) +
                                   " >>");

    // Parent, siblings and children of an outline refer to each other both ways, so the numbers of
    // all items are reserved first.
    const int outlines = builder.addObject("null");
    const int item1 = builder.addObject("null");
    const int item2 = builder.addObject("null");
    const int item3 = builder.addObject("null");
    const QByteArray parent = " /Parent " + ZoTestPdfBuilder::ref(outlines);
    builder.setObject(outlines, "<< /Type /Outlines /First " + ZoTestPdfBuilder::ref(item1) + " /Last " +
                                    ZoTestPdfBuilder::ref(item3) + " /Count 3 >>");
    // The four numbers of FitR stand in the order left, bottom, right, top. The item has no /C
    // entry, so its colour is the default.
    builder.setObject(item1, "<< /Title (First) /Dest [" + ZoTestPdfBuilder::ref(page1) + " /FitR 1 2 3 4] /Next " +
                                 ZoTestPdfBuilder::ref(item2) + parent + " >>");
    builder.setObject(item2, "<< /Title (Second) /C [1 0 0] /A " + ZoTestPdfBuilder::ref(selfAction) + " /Prev " +
                                 ZoTestPdfBuilder::ref(item1) + " /Next " + ZoTestPdfBuilder::ref(item3) + parent +
                                 " >>");
    builder.setObject(item3, "<< /Title (Third) /A " + ZoTestPdfBuilder::ref(actionB) + " /Prev " +
                                 ZoTestPdfBuilder::ref(item2) + parent + " >>");
    // The name tree has a single entry: chap1 goes to page 2 with the top at 500.
    builder.setCatalogEntries("/Outlines " + ZoTestPdfBuilder::ref(outlines) + " /Names << /Dests << /Names [(chap1) [" +
                              page2Ref + " /FitH 500]] >> >>");
    return builder.build();
}

} // namespace

// The tests share one document, loaded once and closed at the end. Qt Test runs the slots in the
// order of their declaration, which matters because outlineItemWritten() changes the first outline
// item that outlineItems() reads before it.
class TstZoPDFDestination : public QObject
{
    Q_OBJECT

private:
    // FPDF_LoadMemDocument() does not copy the buffer, so these bytes must stay unchanged until
    // the document is closed.
    QByteArray bytes;
    FPDF_DOCUMENT document = nullptr;

    // With a null parent the engine gives the first top-level item, and the siblings are followed
    // from there. An index past the end gives null.
    FPDF_BOOKMARK item(int p_index)
    {
        FPDF_BOOKMARK bookmark = FPDFBookmark_GetFirstChild(document, nullptr);
        for (int i = 0; i < p_index && bookmark; ++i)
            bookmark = FPDFBookmark_GetNextSibling(document, bookmark);
        return bookmark;
    }

    // The index counts the annotations of the first page in the order of its /Annots array: 0 is
    // the explicit link, 1 the named one.
    FPDF_LINK link(int p_index) { return FPDFZoAnnot_GetLink(FPDFZoAnnot_Get(document, 0, p_index)); }

private slots:
    void initTestCase()
    {
        // The engine has to be initialized before a document can be loaded.
        QVERIFY(ZoPDFLibrary::instance()->initialize());
        bytes = destinationsPdf();
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        document = FPDF_LoadMemDocument(bytes.constData(), bytes.size(), nullptr);
        QVERIFY(document);
    }

    void cleanupTestCase()
    {
        {
            // The document has to be closed while the engine still runs. The block lets go of the
            // mutex before shutdown() is called.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            FPDF_CloseDocument(document);
        }
        ZoPDFLibrary::instance()->shutdown();
    }

    void constructedFromParameters_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("view");
        QTest::addColumn<QList<float>>("parameters");
        QTest::addColumn<bool>("valid");
        // left, top, right, bottom, zoom; NaN for absent.
        QTest::addColumn<QList<double>>("expected");
        // NaN marks an absent parameter in the expected lists, because 0 is a real value for every
        // parameter but the zoom.
        const double none = std::numeric_limits<double>::quiet_NaN();
        // In an XYZ view a zoom of 0 means that the zoom stays as it is, the same as no zoom, so
        // it is not stored.
        QTest::newRow("XYZ zoom 0 is absent") << 2 << 1 << QList<float>{10, 20, 0} << true
                                              << QList<double>{10, 20, none, none, none};
        QTest::newRow("XYZ zoom 1.5") << 2 << 1 << QList<float>{10, 20, 1.5f} << true
                                      << QList<double>{10, 20, none, none, 1.5};
        QTest::newRow("XYZ with one value") << 0 << 1 << QList<float>{10} << true
                                            << QList<double>{10, none, none, none, none};
        // Input comes in the order of the PDF array (left, bottom, right, top), while the expected
        // list is left, top, right, bottom. So 1 2 3 4 turns into 1, 4, 3, 2.
        QTest::newRow("FitR in array order") << 0 << 5 << QList<float>{1, 2, 3, 4} << true
                                             << QList<double>{1, 4, 3, 2, none};
        // Values beyond those the view type takes are dropped: 7 is the top and 8 goes nowhere.
        QTest::newRow("FitH reads one") << 0 << 3 << QList<float>{7, 8} << true
                                        << QList<double>{none, 7, none, none, none};
        // The same single number is the left edge here, as this view type fits the height and not
        // the width.
        QTest::newRow("FitBV reads one") << 0 << 8 << QList<float>{7} << true
                                         << QList<double>{7, none, none, none, none};
        QTest::newRow("Fit takes none") << 0 << 2 << QList<float>{7} << true
                                        << QList<double>{none, none, none, none, none};
        QTest::newRow("no page") << -1 << 1 << QList<float>{} << false
                                 << QList<double>{none, none, none, none, none};
        // A page without a view type is not valid, but the page index 3 is kept and can still be
        // read.
        QTest::newRow("no view type") << 3 << 0 << QList<float>{1} << false
                                      << QList<double>{none, none, none, none, none};
    }

    void constructedFromParameters()
    {
        QFETCH(int, page);
        QFETCH(int, view);
        QFETCH(QList<float>, parameters);
        QFETCH(bool, valid);
        QFETCH(QList<double>, expected);
        const ZoPDFDestination destination(page, view, parameters);
        QCOMPARE(destination.isValid(), valid);
        QCOMPARE(destination.pageIndex(), page);
        // Without a page the view type is dropped to 0, whatever was passed. A negative page index
        // is kept.
        QCOMPARE(destination.viewType(), page < 0 ? 0 : view);
        for (int i = 0; i < ZoPDFDestination::ParameterCount; ++i) {
            const auto parameter = static_cast<ZoPDFDestination::Parameter>(i);
            // NaN is unequal to everything, itself included, so absence needs isnan(). The value
            // is read only where has() says there is one.
            QCOMPARE(destination.has(parameter), !std::isnan(expected.at(i)));
            if (destination.has(parameter))
                QCOMPARE(destination.value(parameter), expected.at(i));
        }
    }

    void equality()
    {
        QCOMPARE(ZoPDFDestination(), ZoPDFDestination());
        // The zoom of 0 was never stored, so both sides hold the same two parameters.
        QCOMPARE(ZoPDFDestination(1, 1, {10, 20, 0}), ZoPDFDestination(1, 1, {10, 20}));
        QVERIFY(ZoPDFDestination(1, 1, {10, 20}) != ZoPDFDestination(1, 1, {10, 21}));
        // An absent top is not the same as any number, so presence is compared as well as value.
        QVERIFY(ZoPDFDestination(1, 1, {10, 20}) != ZoPDFDestination(1, 1, {10}));
        QVERIFY(ZoPDFDestination(1, 2, {}) != ZoPDFDestination(2, 2, {}));
        // Without a page the view type is not taken: nothing tells it from the fresh value.
        QCOMPARE(ZoPDFDestination(-1, 1, {}), ZoPDFDestination());
        // A value that was set and taken away leaves nothing behind that compares.
        ZoPDFDestination stale(1, 1, {10, 20, 2});
        // The 2 may remain in storage after clear(), so equality has to skip the values of absent
        // parameters.
        stale.clear(ZoPDFDestination::Zoom);
        QCOMPARE(stale, ZoPDFDestination(1, 1, {10, 20}));
        // Values are compared as floating-point numbers, so a destination that holds NaN is not
        // even equal to itself. Code that looks for a change by comparing would see one each time.
        const ZoPDFDestination notANumber(1, 4, {std::numeric_limits<float>::quiet_NaN()});
        QVERIFY(notANumber != notANumber);
    }

    // What a failed comparison of these values prints.
    void failureText()
    {
        const auto text = [](auto p_value) {
            // QTest::toString() returns an array made with new[] that the caller has to free,
            // hence the array pointer.
            const QScopedArrayPointer<char> printed(QTest::toString(p_value));
            return QByteArray(printed.data());
        };
        QCOMPARE(text(ZoPDFDestination()), QByteArray("ZoPDFDestination(invalid)"));
        // Absent parameters are left out of the text, and the page is printed as the index counted
        // from 0.
        QCOMPARE(text(ZoPDFDestination(1, ZoPDFDestination::ViewXYZ, {10, 20.5f})),
                 QByteArray("ZoPDFDestination(page 1, view 1, left 10, top 20.5)"));
        QCOMPARE(text(ZoCursor()), QByteArray("ZoCursor(none)"));
        QCOMPARE(text(ZoCursor(Qt::IBeamCursor)), QByteArray("ZoCursor(shape 4)"));
        QCOMPARE(text(ZoCursor(QStringLiteral("hand"))), QByteArray("ZoCursor(named \"hand\")"));
    }

    void cursors()
    {
        QCOMPARE(ZoCursor(), ZoCursor());
        // A cursor that was never set still reports a shape, so shape() alone cannot tell it from
        // a real blank cursor.
        QCOMPARE(ZoCursor().shape(), Qt::BlankCursor);
        QCOMPARE(ZoCursor(Qt::IBeamCursor), ZoCursor(Qt::IBeamCursor));
        QVERIFY(ZoCursor(Qt::IBeamCursor) != ZoCursor(Qt::ArrowCursor));
        // Cursor names are compared with regard to case.
        QVERIFY(ZoCursor(QStringLiteral("hand")) != ZoCursor(QStringLiteral("Hand")));
        // A named cursor reports shape 0, which is also the value of Qt::ArrowCursor. The name is
        // what sets the two apart.
        QCOMPARE(ZoCursor(QStringLiteral("hand")).shape(), static_cast<Qt::CursorShape>(0));
        QVERIFY(ZoCursor(QStringLiteral("hand")) != ZoCursor());
        QCOMPARE(ZoCursor(Qt::IBeamCursor).toQCursor().shape(), Qt::IBeamCursor);
        // No cursor registry without the program's application object: the default cursor.
        QCOMPARE(ZoCursor(QStringLiteral("hand")).toQCursor().shape(), QCursor().shape());
    }

    void linkDestinations()
    {
        // Reads the array [page 2 /XYZ null 700 null]: page index 1, top 700, and neither left nor
        // zoom.
        const ZoPDFDestination explicitDestination = ZoPDFLinkHelper::destination(document, link(0));
        QVERIFY(explicitDestination.isValid());
        QCOMPARE(explicitDestination.pageIndex(), 1);
        QCOMPARE(explicitDestination.viewType(), int(ZoPDFDestination::ViewXYZ));
        QVERIFY(!explicitDestination.hasLeft());
        QVERIFY(!explicitDestination.hasZoom());
        QVERIFY(explicitDestination.hasTop());
        QCOMPARE(explicitDestination.top(), 700.0);
        // A link with an explicit destination has no name, and the answer is an empty string.
        QVERIFY(ZoPDFLinkHelper::namedDestination(link(0)).isEmpty());

        QCOMPARE(ZoPDFLinkHelper::namedDestination(link(1)), QStringLiteral("chap1"));
        const ZoPDFDestination named = ZoPDFLinkHelper::destination(document, link(1));
        // The name is resolved through the name tree to page index 1 and view type 3, whose single
        // number 500 is the top. Looking up the name directly gives the same value.
        QCOMPARE(named, ZoPDFDestination(1, 3, {500}));
        QCOMPARE(ZoPDFLinkHelper::findNamedDestination(document, QStringLiteral("chap1")), named);
        // An unknown name gives the invalid default destination, which callers can find out with
        // isValid().
        QCOMPARE(ZoPDFLinkHelper::findNamedDestination(document, QStringLiteral("nowhere")), ZoPDFDestination());
        QCOMPARE(ZoPDFLinkHelper::namedDestinationCount(document), 1);
        QCOMPARE(ZoPDFLinkHelper::namedDestinationName(document, 0), QStringLiteral("chap1"));
        // There is one name, so -1 and 1 are the nearest indexes outside the range on either side.
        // Both give an empty string.
        QVERIFY(ZoPDFLinkHelper::namedDestinationName(document, -1).isEmpty());
        QVERIFY(ZoPDFLinkHelper::namedDestinationName(document, 1).isEmpty());
        // A null link and null engine handles are accepted and give the default destination.
        QCOMPARE(ZoPDFLinkHelper::destination(document, nullptr), ZoPDFDestination());
        QCOMPARE(ZoPDFDestination::fromEngine(nullptr, nullptr), ZoPDFDestination());
    }

    // Every name read in one walk arrives in batches of the size asked for, in index order;
    // a stop asked for while a batch is delivered ends the reading before the next one.
    void namedDestinationNamesInBatches_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stopAfter");
        QTest::addColumn<QList<int>>("batches");
        QTest::addColumn<bool>("complete");
        // A stopAfter of -1 never equals a number of batches, so the reading runs to its end. With
        // no names the callback is not called at all, and that counts as complete.
        QTest::newRow("none") << 0 << -1 << QList<int>() << true;
        // The count is an exact multiple of the batch size, and no empty batch may follow the full
        // one.
        QTest::newRow("one full batch") << 2000 << -1 << QList<int>{2000} << true;
        // 4500 = 2000 + 2000 + 500: the rest is delivered as a shorter batch.
        QTest::newRow("full batches and the rest") << 4500 << -1 << QList<int>{2000, 2000, 500} << true;
        // The batch in which the stop is asked for still arrives whole; the second one does not,
        // and the reading reports that it is incomplete.
        QTest::newRow("stopped during the first") << 4500 << 1 << QList<int>{2000} << false;
        QTest::newRow("stopped before reading") << 4500 << 0 << QList<int>() << false;
    }
    void namedDestinationNamesInBatches()
    {
        QFETCH(int, count);
        QFETCH(int, stopAfter);
        QFETCH(QList<int>, batches);
        QFETCH(bool, complete);
        // This local buffer hides the member of the same name. It has to live until the document
        // made from it is closed at the end of the test.
        const QByteArray bytes = ZoTestNamedDests::namedDestinationsPdf(count);
        FPDF_DOCUMENT many = nullptr;
        {
            // The lock covers the loading only and is released before the names are read.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            many = FPDF_LoadMemDocument(bytes.constData(), bytes.size(), nullptr);
        }
        QVERIFY(many);
        // For a stopAfter of 0 the flag is set before the call, so the reader has to look at it
        // before its first batch.
        std::atomic<int> stop{stopAfter == 0 ? 1 : 0};
        QList<int> got;
        QStringList names;
        const bool done = ZoPDFLinkHelper::readNamedDestinationNames(many, 2000, &stop, [&](QStringList &&p_batch) {
            got << p_batch.size();
            names += p_batch;
            // The flag is set from inside the callback, while the batch is being delivered, as
            // soon as the number of batches reaches stopAfter.
            if (got.size() == stopAfter)
                stop = 1;
        });
        QCOMPARE(got, batches);
        QCOMPARE(done, complete);
        // The indexes 1999 and 2000 lie on either side of the border between two batches, where a
        // name could be lost or doubled. The range check leaves out -1 when there are no names,
        // and whatever a stopped reading did not reach.
        for (int index : {0, 1999, 2000, count - 1}) {
            if (index >= 0 && index < names.size())
                QCOMPARE(names.at(index), ZoPDFLinkHelper::namedDestinationName(many, index));
        }
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        FPDF_CloseDocument(many);
    }

    void namedDestinationNamesRefused()
    {
        // A null document and a batch size of 0 are refused with false, the same answer as for a
        // reading that was stopped.
        QVERIFY(!ZoPDFLinkHelper::readNamedDestinationNames(nullptr, 10, nullptr, [](QStringList &&) {}));
        QVERIFY(!ZoPDFLinkHelper::readNamedDestinationNames(document, 0, nullptr, [](QStringList &&) {}));
        QStringList names;
        // The stop flag is optional: with null the reading cannot be interrupted. The only name
        // does not fill a batch of 10 and is delivered all the same.
        QVERIFY(ZoPDFLinkHelper::readNamedDestinationNames(document, 10, nullptr,
                                                           [&](QStringList &&p_batch) { names += p_batch; }));
        QCOMPARE(names, QStringList{QStringLiteral("chap1")});
    }

    void outlineItems()
    {
        QCOMPARE(ZoPDFBookmarkHelper::title(item(0)), QStringLiteral("First"));
        // Black stands for a missing colour and for a null item, so the caller cannot tell these
        // from an item that is really black.
        QCOMPARE(ZoPDFBookmarkHelper::color(item(0)), QColor(Qt::black));
        QCOMPARE(ZoPDFBookmarkHelper::color(item(1)), QColor(Qt::red));
        QCOMPARE(ZoPDFBookmarkHelper::color(nullptr), QColor(Qt::black));
        // The constructor takes FitR numbers in array order too, so the numbers match those
        // written in the file.
        QCOMPARE(ZoPDFBookmarkHelper::destination(document, item(0)), ZoPDFDestination(0, 5, {1, 2, 3, 4}));
        QCOMPARE(ZoPDFBookmarkHelper::destination(document, nullptr), ZoPDFDestination());
        QVERIFY(ZoPDFBookmarkHelper::title(nullptr).isEmpty());
    }

    void outlineItemWritten()
    {
        // The changes stay in the shared document. Later tests must not expect the first item as
        // the file has it; actionChains() uses the other two.
        FPDF_BOOKMARK bookmark = item(0);
        // The Chinese characters have no place in the single-byte encoding of PDF strings, so the
        // title survives only if it is written as Unicode.
        const QString title = QStringLiteral("Kapitel \u00fcber \u6f22\u5b57");
        ZoPDFBookmarkHelper::setTitle(bookmark, title);
        QCOMPARE(ZoPDFBookmarkHelper::title(bookmark), title);
        ZoPDFBookmarkHelper::setColor(bookmark, QColor(0, 0, 255));
        QCOMPARE(ZoPDFBookmarkHelper::color(bookmark), QColor(0, 0, 255));
        // The zoom of 0 is written as null; the top of 0 is a number.
        ZoPDFBookmarkHelper::setDestination(document, bookmark, ZoPDFDestination(1, 1, {72, 0, 0}));
        const ZoPDFDestination read = ZoPDFBookmarkHelper::destination(document, bookmark);
        QCOMPARE(read, ZoPDFDestination(1, 1, {72, 0}));
        // Equality already covers presence; these two checks name the parameter at fault when the
        // zeros are mixed up.
        QVERIFY(read.hasTop());
        QVERIFY(!read.hasZoom());
        // Writing again replaces the whole destination. Nothing of the XYZ view may remain, and
        // the four numbers must be written in array order.
        const ZoPDFDestination fitR(0, 5, {1, 2, 3, 4});
        ZoPDFBookmarkHelper::setDestination(document, bookmark, fitR);
        QCOMPARE(ZoPDFBookmarkHelper::destination(document, bookmark), fitR);
    }

    void actionChains()
    {
        // The list starts with a null entry to show that actionChain() replaces the contents and
        // does not append to them.
        QList<FPDF_ACTION> chain{nullptr};
        FPDF_ACTION self = FPDFBookmark_GetAction(item(1));
        ZoPDFActionHelper::actionChain(self, chain);
        // The follow-up is the action already visited, so the walk ends with one entry.
        QCOMPARE(chain, QList<FPDF_ACTION>{self});
        QCOMPARE(ZoPDFActionHelper::uri(document, self), QStringLiteral("http://example.org/a"));

        FPDF_ACTION first = FPDFBookmark_GetAction(item(2));
        ZoPDFActionHelper::actionChain(first, chain);
        // The chain is B, C, D. C names B as its follow-up, but B is already listed and is not
        // taken again; the walk then goes on with D, the second follow-up of B.
        QCOMPARE(chain.size(), 3);
        QCOMPARE(chain.at(0), first);
        QCOMPARE(ZoPDFActionHelper::namedActionName(chain.at(0)), QStringLiteral("NextPage"));
        // The backslashes in the file only escape the parentheses inside the PDF string and are
        // gone once it is read.
        QCOMPARE(ZoPDFActionHelper::javaScript(chain.at(1)), QStringLiteral("app.alert(1)"));
        QCOMPARE(ZoPDFActionHelper::namedDestination(chain.at(2)), QStringLiteral("chap1"));
        // An action that stays in the same document has no file, which gives an empty path.
        QVERIFY(ZoPDFActionHelper::filePath(chain.at(2)).isEmpty());

        // A null action empties the list, which still held three entries from the call before.
        ZoPDFActionHelper::actionChain(nullptr, chain);
        QVERIFY(chain.isEmpty());
    }

    void actionTypeNames()
    {
        // The trailing space belongs to the text and has to be kept.
        QCOMPARE(ZoPDFActionHelper::actionTypeName(10, false, false), QStringLiteral("Named "));
        QCOMPARE(ZoPDFActionHelper::actionTypeName(1, true, false), QStringLiteral("Go to this document's destination"));
        QCOMPARE(ZoPDFActionHelper::actionTypeName(18, false, false), QStringLiteral("Goto 3D View"));
        // For type 0 the two flags choose the text: both set give one wording, both unset the
        // other.
        QCOMPARE(ZoPDFActionHelper::actionTypeName(0, true, true), QStringLiteral("Empty action"));
        QCOMPARE(ZoPDFActionHelper::actionTypeName(0, false, false), QStringLiteral("Unknown"));
        // 18 still has a name, while 19 and -1 give an empty string whatever the flags are.
        QVERIFY(ZoPDFActionHelper::actionTypeName(19, true, false).isEmpty());
        QVERIFY(ZoPDFActionHelper::actionTypeName(19, false, true).isEmpty());
        QVERIFY(ZoPDFActionHelper::actionTypeName(-1, false, true).isEmpty());
    }

    void mappings()
    {
        // At both ends the engine's number is larger by 2: 2 becomes 0 and 9 becomes 7. Numbers
        // outside this range give -1 in either direction.
        QCOMPARE(annotationStateFromEngine(2), 0);
        QCOMPARE(annotationStateFromEngine(9), 7);
        QCOMPARE(annotationStateFromEngine(1), -1);
        QCOMPARE(annotationStateFromEngine(-1), -1);
        QCOMPARE(annotationStateToEngine(7), 9);
        QCOMPARE(annotationStateToEngine(8), -1);
        // Going to the engine's number and back must return each of the eight states, so no two of
        // them may share a number.
        for (int state = 0; state < 8; ++state)
            QCOMPARE(annotationStateFromEngine(annotationStateToEngine(state)), state);
        // The eight handles are counted around the rectangle, and the opposite one is four steps
        // on: 1 + 4 = 5, and (6 + 4) % 8 = 2.
        QCOMPARE(oppositeHandleIndex(1), 5);
        QCOMPARE(oppositeHandleIndex(6), 2);
        QCOMPARE(oppositeHandleIndex(-1), -1);
        // Grips have a numbering of their own, and 8 has no opposite handle although 9 and 10 do.
        QCOMPARE(oppositeHandleIndexOfGrip(8), -1);
        QCOMPARE(oppositeHandleIndexOfGrip(9), 3);
        QCOMPARE(oppositeHandleIndexOfGrip(10), 4);
        QCOMPARE(oppositeHandleIndexOfGrip(-1), -1);
        QCOMPARE(documentInfoKey(6), QStringLiteral("CreationDate"));
        // An index without a key gives an empty string.
        QVERIFY(documentInfoKey(8).isEmpty());
    }
};

// QCursor needs a GUI application object, so this test cannot use the guiless main function.
QTEST_MAIN(TstZoPDFDestination)
#include "tst_zopdfdestination.moc"
