// Annotations addressed by document and page index: creating, counting, finding and removing
// them in the page's `Annots`, permanent deletion of removed annotations, subtype numbers,
// loaded pages following the changes, and what a written file holds afterwards.
#include "engine/fpdf_view.h"
#include "engine/testing/engine_testing.h"
#include "engine_ext/fpdf_zoannot.h"
#include "engine_ext/fpdf_zosweep.h"
#include "tests/engine_ext/annottesthelpers.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace ZoEngineTest;
using namespace ZoAnnotTest;

namespace {

// The position in the table is the subtype number the interface uses: entry 15 is "Ink", entry 27
// "XFAWidget". Entry 0 stands for an unknown subtype and is null, so code that turns an entry into
// text must skip it. The table has 28 entries, hence the `28` limits in the loops below; inserting
// a name in the middle would shift every number after it.
const char *const AllSubtypeNames[] = {
    nullptr,     "Text",           "Link",      "FreeText", "Line",      "Square", "Circle",      "Polygon",
    "PolyLine",  "Highlight",      "Underline", "Squiggly", "StrikeOut", "Stamp",  "Caret",       "Ink",
    "Popup",     "FileAttachment", "Sound",     "Movie",    "Widget",    "Screen", "PrinterMark", "TrapNet",
    "Watermark", "3D",             "RichMedia", "XFAWidget",
};

// Two pages, the first without `Annots`.
MemoryDocument twoBarePages()
{
    // Neither page gets any entries, so the tests can tell "no array yet" from "an array without
    // this annotation". The second page serves as the untouched neighbour in create().
    ZoTestPdfBuilder builder;
    builder.addPage();
    builder.addPage();
    return loadMemory(builder.build());
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// `_data` supplies rows. Tests that need a document build their own as a local, so no test depends
// on what another one left behind and the order of the slots carries no meaning.
class TstAnnotAddressing : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test and cleanupTestCase() once after the last. The
    // documents are locals of the test slots, so they are released before the library is shut
    // down.
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void create_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<bool>("created");

        // The range goes one step past the table at both ends, so -1, 0 and 28 are tried along
        // with the 27 named subtypes.
        for (int subtype = -1; subtype <= 28; ++subtype) {
            // Subtypes that can be created are 1 to 13, Ink (15), Popup (16) and Widget (20).
            // Caret (14), for instance, has a name in the table but must be refused, as must
            // FileAttachment (17).
            const bool created = (subtype >= 1 && subtype <= 13) || subtype == 15 || subtype == 16 || subtype == 20;
            // The guard keeps -1 and 28 from indexing outside the table and 0 from handing a null
            // pointer to the `%s` below.
            const char *name = subtype > 0 && subtype < 28 ? AllSubtypeNames[subtype] : "out of table";
            // The number is part of the row name because -1, 0 and 28 share the same text and
            // would otherwise give three rows with one name.
            QTest::addRow("%d %s", subtype, name) << subtype << created;
        }
    }

    // A page without `Annots` gets the array with one reference; refused subtypes change
    // nothing at all. The new dictionary holds nothing but its type and subtype.
    void create()
    {
        QFETCH(int, subtype);
        QFETCH(bool, created);

        MemoryDocument document = twoBarePages();
        QCOMPARE(FPDFZoAnnot_Count(document.get(), 0), 0);
        FPDF_ZOANNOTATION annot = FPDFZoAnnot_Create(document.get(), 0, subtype);
        QCOMPARE(annot != nullptr, created);
        // A refused subtype ends here. The check for unsaved changes is stricter than the count:
        // an empty `Annots` array added on the way to the refusal would still count 0, but would
        // mark the document as changed.
        if (!created) {
            QCOMPARE(FPDFZoAnnot_Count(document.get(), 0), 0);
            QCOMPARE(ZoEngineTesting_HasUnsavedChanges(document.get()), 0);
            return;
        }
        QCOMPARE(FPDFZoAnnot_Count(document.get(), 0), 1);
        // The neighbouring page must stay at 0, so the new reference went into the requested
        // page's array alone.
        QCOMPARE(FPDFZoAnnot_Count(document.get(), 1), 0);
        // Handles are compared as pointers throughout: looking the annotation up by position has
        // to give the very handle that creation returned, not a second one for the same
        // dictionary.
        QCOMPARE(FPDFZoAnnot_Get(document.get(), 0, 0), annot);
        QCOMPARE(FPDFZoAnnot_GetSubtype(annot), subtype);
        // For subtype 15 the expected text is `<</Type/Annot/Subtype/Ink>>`. Indexing the table is
        // within bounds here because refused numbers, including -1 and 28, have already returned.
        QCOMPARE(value(annot, ""), QByteArray("<</Type/Annot/Subtype/") + AllSubtypeNames[subtype] + ">>");
        // An object number above 0 means the annotation is an indirect object, so `Annots` holds a
        // reference to it and not the dictionary itself.
        const int number = ZoEngineTesting_ObjectNumber(annot);
        QVERIFY(number > 0);
        QCOMPARE(value(FPDFZoAnnot_Get(document.get(), 0, 0), ""), value(annot, ""));
    }

    void createAppendsToExistingArray()
    {
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square >>",
                                                       "<< /Type /Annot /Subtype /Circle >>"});
        // Both handles are taken before the array grows, so the comparisons after creation also
        // prove that appending leaves existing handles and positions alone.
        FPDF_ZOANNOTATION first = FPDFZoAnnot_Get(document.get(), 0, 0);
        FPDF_ZOANNOTATION second = FPDFZoAnnot_Get(document.get(), 0, 1);
        FPDF_ZOANNOTATION added = FPDFZoAnnot_Create(document.get(), 0, FPDF_ANNOT_INK);
        QVERIFY(added);
        QCOMPARE(FPDFZoAnnot_Count(document.get(), 0), 3);
        QCOMPARE(FPDFZoAnnot_Get(document.get(), 0, 0), first);
        QCOMPARE(FPDFZoAnnot_Get(document.get(), 0, 1), second);
        QCOMPARE(FPDFZoAnnot_Get(document.get(), 0, 2), added);
        // The index lookup is the inverse of the lookup by position: the third annotation sits at
        // 2, and the second keeps 1 although the array became longer.
        QCOMPARE(FPDFZoAnnot_GetIndex(document.get(), 0, added), 2);
        QCOMPARE(FPDFZoAnnot_GetIndex(document.get(), 0, second), 1);
    }

    void pageIndexes_data()
    {
        QTest::addColumn<int>("page");
        // The document in pageIndexes() has two pages with indexes 0 and 1, so 2 is the first
        // index past the end.
        QTest::newRow("negative") << -1;
        QTest::newRow("page count") << 2;
        QTest::newRow("far beyond") << 1000;
    }

    // An index without a page: nothing is created, counted, found or removed.
    void pageIndexes()
    {
        QFETCH(int, page);
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square >>"}, 1);
        // This handle is valid and belongs to page 0. The lookups and removals below therefore
        // fail because of the page index and not because of the annotation passed with it.
        FPDF_ZOANNOTATION existing = FPDFZoAnnot_Get(document.get(), 0, 0);
        QVERIFY(existing);
        QVERIFY(!FPDFZoAnnot_Create(document.get(), page, FPDF_ANNOT_TEXT));
        QCOMPARE(FPDFZoAnnot_Count(document.get(), page), 0);
        QVERIFY(!FPDFZoAnnot_Get(document.get(), page, 0));
        QCOMPARE(FPDFZoAnnot_GetIndex(document.get(), page, existing), -1);
        QVERIFY(!FPDFZoAnnot_RemoveAt(document.get(), page, 0));
        QVERIFY(!FPDFZoAnnot_Remove(document.get(), page, existing));
        // Six calls with a bad page index must leave no trace, not even a mark that the document
        // needs saving.
        QCOMPARE(ZoEngineTesting_HasUnsavedChanges(document.get()), 0);
    }

    void entries_data()
    {
        // The index is a raw position in the array written by entries(). Only dictionaries count
        // as found, whether they are referenced or written directly into the array; the last three
        // rows lie outside the array.
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("found");

        QTest::newRow("indirect dictionary") << 0 << true;
        QTest::newRow("number") << 1 << false;
        QTest::newRow("reference to a missing object") << 2 << false;
        QTest::newRow("direct dictionary") << 3 << true;
        QTest::newRow("reference to an array") << 4 << false;
        QTest::newRow("null") << 5 << false;
        QTest::newRow("-1") << -1 << false;
        QTest::newRow("count") << 6 << false;
        QTest::newRow("count + 1") << 7 << false;
    }

    void entries()
    {
        QFETCH(int, index);
        QFETCH(bool, found);

        ZoTestPdfBuilder builder;
        const int square = builder.addObject("<< /Type /Annot /Subtype /Square >>");
        const int array = builder.addObject("[1 2]");
        // The array has six elements: a reference, the number 5, the reference `99 0 R` to an
        // object that does not exist, a direct dictionary, a reference to an array, and null. The
        // three tokens `99 0 R` form one element.
        builder.addPage("/Annots [" + ZoTestPdfBuilder::ref(square) + " 5 99 0 R << /Type /Annot /Subtype /Text >> "
                        + ZoTestPdfBuilder::ref(array) + " null]");
        MemoryDocument document = loadMemory(builder.build());
        // The count covers every array element, including those that are no annotation. A loop up
        // to the count must therefore expect a null handle for some positions, here 1, 2, 4 and 5.
        QCOMPARE(FPDFZoAnnot_Count(document.get(), 0), 6);
        FPDF_ZOANNOTATION annot = FPDFZoAnnot_Get(document.get(), 0, index);
        QCOMPARE(annot != nullptr, found);
        // The index that comes back is the array position, not a running number among the valid
        // annotations: the direct dictionary is the second annotation but reports 3.
        if (found)
            QCOMPARE(FPDFZoAnnot_GetIndex(document.get(), 0, annot), index);
    }

    void removeAt_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QList<int>>("remainingSubtypes");

        // This is the array's content before any removal, expected unchanged in each row whose
        // removal is refused.
        const QList<int> all = {FPDF_ANNOT_SQUARE, FPDF_ANNOT_TEXT, FPDF_ANNOT_CIRCLE};
        QTest::newRow("first") << 0 << 0 << true << QList<int>{FPDF_ANNOT_TEXT, FPDF_ANNOT_CIRCLE};
        QTest::newRow("direct dictionary in the middle") << 0 << 1 << true
                                                         << QList<int>{FPDF_ANNOT_SQUARE, FPDF_ANNOT_CIRCLE};
        QTest::newRow("last") << 0 << 2 << true << QList<int>{FPDF_ANNOT_SQUARE, FPDF_ANNOT_TEXT};
        QTest::newRow("index -1") << 0 << -1 << false << all;
        QTest::newRow("index = count") << 0 << 3 << false << all;
        QTest::newRow("page -1") << -1 << 0 << false << all;
        // Page 1 exists but has no `Annots`, while pages -1 and 2 do not exist. All three cases
        // must be refused in the same way.
        QTest::newRow("page without Annots") << 1 << 0 << false << all;
        QTest::newRow("page beyond the document") << 2 << 0 << false << all;
    }

    void removeAt()
    {
        QFETCH(int, page);
        QFETCH(int, index);
        QFETCH(bool, removed);
        QFETCH(QList<int>, remainingSubtypes);

        ZoTestPdfBuilder builder;
        const int square = builder.addObject("<< /Type /Annot /Subtype /Square >>");
        const int circle = builder.addObject("<< /Type /Annot /Subtype /Circle >>");
        // The array mixes both ways of storing an annotation: Square and Circle are references to
        // objects of their own, while Text is a dictionary inside the array and has no object to
        // delete.
        builder.addPage("/Annots [" + ZoTestPdfBuilder::ref(square) + " << /Type /Annot /Subtype /Text >> "
                        + ZoTestPdfBuilder::ref(circle) + "]");
        builder.addPage();
        MemoryDocument document = loadMemory(builder.build());

        // The cast is needed because the function returns the integer type FPDF_BOOL, and QCOMPARE
        // wants both sides to have the same type.
        QCOMPARE(bool(FPDFZoAnnot_RemoveAt(document.get(), page, index)), removed);
        QList<int> subtypes;
        // Page 0 is read back whatever page the row asked for, so a refused call for page -1, 1 or
        // 2 that took something from page 0 would show up here.
        for (int at = 0; at < FPDFZoAnnot_Count(document.get(), 0); ++at)
            subtypes.append(FPDFZoAnnot_GetSubtype(FPDFZoAnnot_Get(document.get(), 0, at)));
        QCOMPARE(subtypes, remainingSubtypes);
        // Only the referenced object that was removed is gone.
        QCOMPARE(ZoEngineTesting_ObjectExists(document.get(), square), removed && index == 0 ? 0 : 1);
        // The condition reads as `(removed && index == 2) ? 0 : 1`. Testing `removed` matters
        // because several refused rows use index 0 too: for "page -1" both objects must still
        // exist, while for "first" only the Square is gone.
        QCOMPARE(ZoEngineTesting_ObjectExists(document.get(), circle), removed && index == 2 ? 0 : 1);
        if (!removed)
            QCOMPARE(ZoEngineTesting_HasUnsavedChanges(document.get()), 0);
    }

    // The removed annotation is deleted for good: its pop-up's `Parent` no longer reaches
    // it, its number never comes back, and the pop-up itself stays on the page.
    void removedObjectIsGoneForGood()
    {
        ZoTestPdfBuilder builder;
        // The two annotations refer to each other, so both object numbers have to be known before
        // either body can be written.
        const int text = builder.reserveObject();
        const int popup = builder.reserveObject();
        builder.setObject(text, "<< /Type /Annot /Subtype /Text /Popup " + ZoTestPdfBuilder::ref(popup) + " >>");
        builder.setObject(popup, "<< /Type /Annot /Subtype /Popup /Parent " + ZoTestPdfBuilder::ref(text) + " >>");
        builder.addPage("/Annots [" + ZoTestPdfBuilder::ref(text) + " " + ZoTestPdfBuilder::ref(popup) + "]");
        MemoryDocument document = loadMemory(builder.build());

        FPDF_ZOANNOTATION textAnnot = FPDFZoAnnot_Get(document.get(), 0, 0);
        FPDF_ZOANNOTATION popupAnnot = FPDFZoAnnot_Get(document.get(), 0, 1);
        // The links work in both directions before the removal. Without this starting point, the
        // failed lookups further down could simply mean that the link was never there.
        QCOMPARE(FPDFZoAnnot_GetParent(popupAnnot), textAnnot);
        QCOMPARE(FPDFZoAnnot_GetPopup(textAnnot), popupAnnot);

        QVERIFY(FPDFZoAnnot_Remove(document.get(), 0, textAnnot));
        QCOMPARE(ZoEngineTesting_ObjectExists(document.get(), text), 0);
        // Three ways of following `Parent` are tried: the yes-or-no question, the dedicated getter
        // and the lookup by key. All have to treat a reference to a deleted object as no parent.
        QVERIFY(!FPDFZoAnnot_HasParent(popupAnnot));
        QVERIFY(!FPDFZoAnnot_GetParent(popupAnnot));
        QVERIFY(!FPDFZoAnnot_GetLinkedAnnot(popupAnnot, "Parent"));
        // The reference itself stays; only what it leads to is gone.
        QCOMPARE(FPDFZoAnnot_GetValueType(popupAnnot, "Parent"), FPDF_OBJECT_REFERENCE);
        QCOMPARE(FPDFZoAnnot_Count(document.get(), 0), 1);
        QCOMPARE(FPDFZoAnnot_Get(document.get(), 0, 0), popupAnnot);

        // A second removal through the same handle finds nothing to remove.
        QVERIFY(!FPDFZoAnnot_Remove(document.get(), 0, textAnnot));
        QCOMPARE(FPDFZoAnnot_Count(document.get(), 0), 1);

        FPDF_ZOANNOTATION created = FPDFZoAnnot_Create(document.get(), 0, FPDF_ANNOT_TEXT);
        const int createdNumber = ZoEngineTesting_ObjectNumber(created);
        // The pop-up was reserved after the text annotation and has the higher number, so a number
        // above it cannot be the deleted one. If the deleted number were given out again, the
        // `Parent` reference left in the pop-up would suddenly lead to the new annotation.
        QVERIFY(createdNumber > popup);
        QCOMPARE(ZoEngineTesting_ObjectExists(document.get(), text), 0);
    }

    void removedHandleIsStale_data()
    {
        QTest::addColumn<QByteArray>("annots");
        QTest::addColumn<bool>("deleteByNumber");
        // The rows name object 3 literally; removedHandleIsStale() checks that its builder really
        // hands out that number. In the direct row the page never refers to object 3, and the
        // annotation lives inside the array.
        QTest::newRow("indirect annotation, removed") << QByteArray("3 0 R") << false;
        QTest::newRow("direct annotation, removed") << QByteArray("<< /Type /Annot /Subtype /Square >>") << false;
        QTest::newRow("indirect annotation, object deleted") << QByteArray("3 0 R") << true;
    }

    // A handle to an annotation that is gone fails every call, and no annotation made after
    // it gets the same handle: the old handle must never edit the new comment.
    void removedHandleIsStale()
    {
        QFETCH(QByteArray, annots);
        QFETCH(bool, deleteByNumber);
        ZoTestPdfBuilder builder;
        // If the builder ever numbered its first object differently, this would stop the test
        // before `3 0 R` could point at something else.
        QCOMPARE(builder.addObject("<< /Type /Annot /Subtype /Square >>"), 3);
        builder.addPage("/Annots [" + annots + "]");
        MemoryDocument document = loadMemory(builder.build());

        FPDF_ZOANNOTATION old = FPDFZoAnnot_Get(document.get(), 0, 0);
        QCOMPARE(FPDFZoAnnot_GetSubtype(old), FPDF_ANNOT_SQUARE);
        // There are two ways to lose an annotation: by deleting its object by number, without
        // going through the annotation functions, or by the normal removal. The old handle must
        // end up equally useless after both.
        if (deleteByNumber)
            QVERIFY(FPDFZoDoc_DeleteObjectPermanently(document.get(), 3));
        else
            QVERIFY(FPDFZoAnnot_Remove(document.get(), 0, old));

        QList<FPDF_ZOANNOTATION> created;
        // Sixteen new annotations give a handle value that is reused sixteen chances to turn up.
        // They have the same subtype as the removed one, and each gets its own text, "new 0" to
        // "new 15", so that a stray edit can be traced.
        for (int i = 0; i < 16; ++i) {
            created << FPDFZoAnnot_Create(document.get(), 0, FPDF_ANNOT_SQUARE);
            QVERIFY(created.last());
            QVERIFY(writeText(FPDFZoAnnot_SetContents, created.last(), QStringLiteral("new %1").arg(i)));
        }
        QVERIFY(!created.contains(old));

        // Each kind of call has its own way to fail on a stale handle: the subtype becomes
        // unknown, setters and removal return false, and the index is -1.
        QCOMPARE(FPDFZoAnnot_GetSubtype(old), FPDF_ANNOT_UNKNOWN);
        QVERIFY(!writeText(FPDFZoAnnot_SetContents, old, QStringLiteral("through the old handle")));
        QVERIFY(!FPDFZoAnnot_SetFlags(old, 4));
        QCOMPARE(FPDFZoAnnot_GetIndex(document.get(), 0, old), -1);
        QVERIFY(!FPDFZoAnnot_Remove(document.get(), 0, old));
        // It is not enough that the write through the old handle reported failure; reading all
        // sixteen texts back proves that it did not land in one of the new annotations.
        for (int i = 0; i < created.size(); ++i)
            QCOMPARE(readText(FPDFZoAnnot_GetContents, created.at(i)), QStringLiteral("new %1").arg(i));
    }

    // A repair rebuilds every object from the file: handles taken before name detached
    // copies and must not pass for the document's annotations.
    void handlesTakenBeforeARepairAreStale()
    {
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square >>"});
        FPDF_ZOANNOTATION before = FPDFZoAnnot_Get(document.get(), 0, 0);
        QVERIFY(before);
        // The handle was valid until this call, so the failures that follow come from the repair
        // alone.
        QVERIFY(ZoEngineTesting_RepairNow(document.get()));
        QVERIFY(!FPDFZoAnnot_SetFlags(before, 4));
        QCOMPARE(FPDFZoAnnot_GetSubtype(before), FPDF_ANNOT_UNKNOWN);
        // A handle has to be fetched again after a repair. The new one must differ from the old:
        // were they equal, the old handle would silently work again.
        FPDF_ZOANNOTATION after = FPDFZoAnnot_Get(document.get(), 0, 0);
        QVERIFY(after && after != before);
        QCOMPARE(FPDFZoAnnot_GetSubtype(after), FPDF_ANNOT_SQUARE);
    }

    void handlesFollowDisplayOnlyAppearances_data()
    {
        QTest::addColumn<QByteArray>("annot");
        QTest::addColumn<bool>("direct");
        // The same dictionary is used in two rows, once as an object of its own and once written
        // directly into the page's array.
        const QByteArray freeText = "<< /Type /Annot /Subtype /FreeText /Rect [10 10 200 60] /DA (/Helv 12 Tf 0 g) "
                                    "/Contents (before) >>";
        QTest::newRow("free text") << freeText << false;
        QTest::newRow("stamp") << QByteArray("<< /Type /Annot /Subtype /Stamp /Rect [10 10 200 60] /Name /Draft "
                                             "/Contents (before) >>")
                               << false;
        QTest::newRow("text field") << QByteArray("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (value) "
                                                  "/Rect [10 10 200 40] /DA (/Helv 12 Tf 0 g) /Contents (before) >>")
                                    << false;
        QTest::newRow("hidden square") << QByteArray("<< /Type /Annot /Subtype /Square /F 2 /Rect [10 10 200 60] "
                                                     "/Contents (before) >>")
                                       << false;
        QTest::newRow("free text, direct in the page") << freeText << true;
    }

    // Loading a page makes MuPDF draw annotations without an appearance stream from a copy
    // of their dictionary that it puts in the document in the original's place. A handle
    // taken before keeps naming the annotation: reads, edits, its index and removal work,
    // the edits reach the written file, and a removal still makes the handle stale.
    void handlesFollowDisplayOnlyAppearances()
    {
        QFETCH(QByteArray, annot);
        QFETCH(bool, direct);
        ZoTestPdfBuilder builder;
        // An annotation stored as an object is added first and so becomes object 3; the form's
        // field list and the later look into the saved file rely on that number. Written directly
        // into the page it has no number, and the Square added next becomes object 3 instead.
        QByteArray annots = direct ? annot : ZoTestPdfBuilder::ref(builder.addObject(annot));
        annots += " " + ZoTestPdfBuilder::ref(builder.addObject("<< /Type /Annot /Subtype /Square >>"));
        // Only the text field row matches. Its widget is also a form field, so the catalog needs
        // an `AcroForm` that lists it.
        if (annot.contains("/Widget"))
            builder.setCatalogEntries("/AcroForm << /Fields [3 0 R] >>");
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + annots + "]");
        MemoryDocument document = loadMemory(builder.build());

        FPDF_ZOANNOTATION handle = FPDFZoAnnot_Get(document.get(), 0, 0);
        QVERIFY(handle);
        // The subtype is read before any page is loaded and serves as the expected value in both
        // rounds.
        const int subtype = FPDFZoAnnot_GetSubtype(handle);
        for (const QString &text : {QStringLiteral("first"), QStringLiteral("second")}) {
            // The page is loaded afresh for every round: after an edit MuPDF moves the
            // copy in its turn.
            PagePtr page(FPDF_LoadPage(document.get(), 0));
            QVERIFY(page);
            QCOMPARE(FPDFZoAnnot_GetSubtype(handle), subtype);
            // Qt treats a null and an empty string as equal, so this demands actual text: "before"
            // from the file in the first round, "first" in the second.
            QVERIFY(readText(FPDFZoAnnot_GetContents, handle) != QString());
            QCOMPARE(FPDFZoAnnot_Get(document.get(), 0, 0), handle);
            QCOMPARE(FPDFZoAnnot_GetIndex(document.get(), 0, handle), 0);
            QVERIFY(writeText(FPDFZoAnnot_SetContents, handle, text));
            // The text was written through the old handle but is read through one looked up again,
            // so the edit must have reached the dictionary the page now holds and not a copy left
            // aside.
            QCOMPARE(readText(FPDFZoAnnot_GetContents, FPDFZoAnnot_Get(document.get(), 0, 0)), text);
        }
        // The page of the last round is closed by now, as it was local to the loop body; the
        // handle has to work without a loaded page as well.
        QVERIFY(FPDFZoAnnot_SetFlags(handle, 4));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("edited.pdf"));
        QVERIFY(ZoEngineTesting_SaveAs(document.get(), path.toUtf8().constData()));
        MemoryDocument saved = loadMemory(ZoTest::readFile(path));
        // The saved file is opened as a new document, so the text comes from the written bytes and
        // not from the state in memory.
        QCOMPARE(readText(FPDFZoAnnot_GetContents, FPDFZoAnnot_Get(saved.get(), 0, 0)), QStringLiteral("second"));
        // A direct annotation has no object number to ask for, so the page's whole array is
        // printed; otherwise object 3 is enough.
        const QByteArray shown = mutoolShow(path, direct ? QStringLiteral("pages/1/Annots") : QStringLiteral("3"));
        QVERIFY2(shown.contains("/Contents (second)") && shown.contains("/F 4"), shown.constData());
        // The display-only appearance stays out of the file.
        QVERIFY2(!shown.contains("/AP"), shown.constData());

        // The removal takes place in the document still in memory, after saving. Only the Square
        // added as the second entry remains, hence the count of 1 at the end.
        QVERIFY(FPDFZoAnnot_Remove(document.get(), 0, handle));
        QCOMPARE(FPDFZoAnnot_GetSubtype(handle), FPDF_ANNOT_UNKNOWN);
        QVERIFY(!writeText(FPDFZoAnnot_SetContents, handle, QStringLiteral("after removal")));
        QCOMPARE(FPDFZoAnnot_GetIndex(document.get(), 0, handle), -1);
        QCOMPARE(FPDFZoAnnot_Count(document.get(), 0), 1);
    }

    // Removal deletes the annotation object even when a form still lists it: comments are
    // the only callers, and a widget removed this way leaves the field list pointing at
    // nothing.
    void removalIgnoresOtherReferrers()
    {
        ZoTestPdfBuilder builder;
        // One object serves as both the widget on the page and the field of the form, so `Fields`
        // and `Annots` refer to the same number.
        const int widget = builder.addObject("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) >>");
        builder.setCatalogEntries("/AcroForm << /Fields [" + ZoTestPdfBuilder::ref(widget) + "] >>");
        builder.addPage("/Annots [" + ZoTestPdfBuilder::ref(widget) + "]");
        MemoryDocument document = loadMemory(builder.build());

        QVERIFY(FPDFZoAnnot_RemoveAt(document.get(), 0, 0));
        QCOMPARE(FPDFZoAnnot_Count(document.get(), 0), 0);
        QCOMPARE(ZoEngineTesting_ObjectExists(document.get(), widget), 0);
    }

    void removeFromAnotherPage()
    {
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square >>"}, 1);
        FPDF_ZOANNOTATION annot = FPDFZoAnnot_Get(document.get(), 0, 0);
        // The handle is valid, but the removal looks only on the page it is given. That the same
        // call succeeds for page 0 afterwards shows that the failed attempt neither deleted the
        // object nor spoiled the handle.
        QVERIFY(!FPDFZoAnnot_Remove(document.get(), 1, annot));
        QCOMPARE(FPDFZoAnnot_GetIndex(document.get(), 1, annot), -1);
        QCOMPARE(FPDFZoAnnot_Count(document.get(), 0), 1);
        QVERIFY(FPDFZoAnnot_Remove(document.get(), 0, annot));
        QCOMPARE(FPDFZoAnnot_Count(document.get(), 0), 0);
    }

    // MuPDF builds a loaded page's annotation list once; creating and removing through the
    // interface must still show at the page's next use.
    void loadedPageFollowsChanges()
    {
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] >>"});
        // The page stays open during all the edits below, and its annotation count is taken from
        // this one loaded page each time.
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(page.get()), 1);

        FPDF_ZOANNOTATION added = FPDFZoAnnot_Create(document.get(), 0, FPDF_ANNOT_CIRCLE);
        // The members are left, top, right and bottom, which gives a 20 by 20 square with its top
        // at 40, since y grows upwards in PDF.
        const FS_RECTF rect = {20, 40, 40, 20};
        QVERIFY(FPDFZoAnnot_SetRect(added, &rect));
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(page.get()), 2);

        // Index 0 is the Square from the file, so the one annotation left on the loaded page is
        // the circle that was created after loading.
        QVERIFY(FPDFZoAnnot_RemoveAt(document.get(), 0, 0));
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(page.get()), 1);
    }

    // Functions that get only an annotation find its document themselves: every edit moves
    // that document's change stamp (through its generation, or through its comment layer for
    // an edit that only changes how a comment draws) and no other's; reading moves nothing.
    void editsMoveTheirDocumentsChangeStamp()
    {
        // Each body holds what the setters below need to start from: the ink has one stroke with
        // one point, the polygon one vertex. The order also fixes the positions by which the
        // handles are fetched.
        const QList<QByteArray> bodies = {"<< /Type /Annot /Subtype /Text /IRT 4 0 R >>",
                                          "<< /Type /Annot /Subtype /Popup >>",
                                          "<< /Type /Annot /Subtype /Ink /InkList [[1 2]] >>",
                                          "<< /Type /Annot /Subtype /Polygon /Vertices [1 2] >>",
                                          "<< /Type /Annot /Subtype /Line >>",
                                          "<< /Type /Annot /Subtype /Highlight >>"};
        // The second document is built from the same bodies. An edit that found its document by
        // anything the two have in common could therefore change the wrong one, and the comparison
        // of the stamps would reveal it.
        MemoryDocument other = pageWithAnnotations(bodies);
        MemoryDocument document = pageWithAnnotations(bodies);
        FPDF_DOCUMENT doc = document.get();
        FPDF_ZOANNOTATION text = FPDFZoAnnot_Get(doc, 0, 0);
        FPDF_ZOANNOTATION popup = FPDFZoAnnot_Get(doc, 0, 1);
        FPDF_ZOANNOTATION ink = FPDFZoAnnot_Get(doc, 0, 2);
        FPDF_ZOANNOTATION polygon = FPDFZoAnnot_Get(doc, 0, 3);
        FPDF_ZOANNOTATION line = FPDFZoAnnot_Get(doc, 0, 4);
        FPDF_ZOANNOTATION highlight = FPDFZoAnnot_Get(doc, 0, 5);
        // "x" takes two bytes in UTF-16LE, which is the 2 passed to the text setters. `w` only
        // points into `wide`, so the array has to live as long as the edits.
        const QByteArray wide = toUtf16Le(QStringLiteral("x"));
        const auto w = reinterpret_cast<FPDF_WIDESTRING>(wide.constData());
        const FS_RECTF rect = {0, 1, 1, 0};
        const FS_POINTF point = {1, 1};
        // The in-place setters write as many points as the annotation holds.
        const FS_POINTF points[8] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}};
        // The four points are given as upper left, upper right, lower left and lower right, so the
        // quad runs in rows and not around its outline.
        const FS_QUADPOINTSF quad = {0, 1, 1, 1, 0, 0, 1, 0};
        const float dash = 2;

        // The edits run from top to bottom on the same annotations, and some build on earlier
        // ones. Appending a point gives the ink's stroke 0 two points, so SetInkStrokePoints reads
        // two of the eight in `points`; the list is cleared only after the other ink edits.
        // AppendVertex likewise takes the polygon from one vertex to two before SetVertices. The
        // lambdas capture by reference and must not outlive this function.
        const QList<QPair<const char *, std::function<FPDF_BOOL()>>> edits = {
            {"SetFlags", [&] { return FPDFZoAnnot_SetFlags(text, 4); }},
            {"SetContents", [&] { return FPDFZoAnnot_SetContents(text, w, 2); }},
            {"SetUniqueName", [&] { return FPDFZoAnnot_SetUniqueName(text, w, 2); }},
            {"SetModifiedDate", [&] { return FPDFZoAnnot_SetModifiedDate(text, w, 2); }},
            {"SetTitle", [&] { return FPDFZoAnnot_SetTitle(text, w, 2); }},
            {"SetSubject", [&] { return FPDFZoAnnot_SetSubject(text, w, 2); }},
            {"SetRichText", [&] { return FPDFZoAnnot_SetRichText(text, w, 2); }},
            {"SetCreationDate", [&] { return FPDFZoAnnot_SetCreationDate(text, w, 2); }},
            {"SetBooleanValue", [&] { return FPDFZoAnnot_SetBooleanValue(text, "Locked", 1); }},
            {"SetInReplyTo", [&] { return FPDFZoAnnot_SetInReplyTo(doc, text, ink); }},
            {"SetStateTarget", [&] { return FPDFZoAnnot_SetStateTarget(doc, text, ink); }},
            {"SetState", [&] { return FPDFZoAnnot_SetState(text, 3); }},
            {"SetIconName", [&] { return FPDFZoAnnot_SetIconName(text, "Key"); }},
            {"SetPopup", [&] { return FPDFZoAnnot_SetPopup(doc, text, popup); }},
            {"SetParent", [&] { return FPDFZoAnnot_SetParent(doc, popup, text); }},
            {"SetOpen", [&] { return FPDFZoAnnot_SetOpen(popup, 1); }},
            {"SetRect", [&] { return FPDFZoAnnot_SetRect(text, &rect); }},
            {"AddInkStroke", [&] { return FPDF_BOOL(FPDFZoAnnot_AddInkStroke(ink, &point, 1) >= 0); }},
            {"AppendInkStrokePoints", [&] { return FPDFZoAnnot_AppendInkStrokePoints(ink, 0, &point, 1); }},
            {"SetInkStrokePoints", [&] { return FPDFZoAnnot_SetInkStrokePoints(ink, 0, points); }},
            {"UpdateInkRect", [&] { return FPDFZoAnnot_UpdateInkRect(ink); }},
            {"ClearInkList", [&] { return FPDFZoAnnot_ClearInkList(ink); }},
            {"SetLine", [&] { return FPDFZoAnnot_SetLine(line, point, point); }},
            {"SetLineEndings", [&] { return FPDFZoAnnot_SetLineEndings(line, 1, 2); }},
            {"SetPolyLineEndings", [&] { return FPDFZoAnnot_SetPolyLineEndings(polygon, 1, 2); }},
            {"AppendVertex", [&] { return FPDFZoAnnot_AppendVertex(polygon, point); }},
            {"SetVertex", [&] { return FPDFZoAnnot_SetVertex(polygon, 0, point); }},
            {"SetVertices", [&] { return FPDFZoAnnot_SetVertices(polygon, points); }},
            {"SetQuadPoints", [&] { return FPDFZoAnnot_SetQuadPoints(highlight, 1, &quad); }},
            {"SetColor", [&] { return FPDFZoAnnot_SetColor(text, 0, 1, 2, 3, 4); }},
            {"SetColorIgnoringAP", [&] { return FPDFZoAnnot_SetColorIgnoringAP(text, 1, 1, 2, 3, 4); }},
            {"RemoveInteriorColor", [&] { return FPDFZoAnnot_RemoveInteriorColor(text); }},
            {"SetOpacity", [&] { return FPDFZoAnnot_SetOpacity(text, 9); }},
            {"SetBorderWidth", [&] { return FPDFZoAnnot_SetBorderWidth(text, 2); }},
            {"SetBorderStyle", [&] { return FPDFZoAnnot_SetBorderStyle(text, 1, 1, &dash); }},
        };
        const unsigned long long otherStamp = FPDFZoAnnot_ChangeStamp(other.get());
        for (const auto &edit : edits) {
            // The stamp is taken anew before each edit, so each one has to move it by itself and
            // cannot pass on the strength of an earlier change. The name in the list tells which
            // edit failed.
            const unsigned long long before = FPDFZoAnnot_ChangeStamp(doc);
            QVERIFY2(edit.second(), edit.first);
            QVERIFY2(FPDFZoAnnot_ChangeStamp(doc) != before, edit.first);
        }
        // One comparison after the whole series is enough to show that none of the edits left a
        // mark on the other document.
        QCOMPARE(FPDFZoAnnot_ChangeStamp(other.get()), otherStamp);

        const unsigned long long before = FPDFZoAnnot_ChangeStamp(doc);
        FS_RECTF read;
        QVERIFY(FPDFZoAnnot_GetRect(text, &read));
        // With no buffer, the call only reports the size the text needs; asking for it counts as
        // reading and must leave the stamp alone.
        QVERIFY(FPDFZoAnnot_GetContents(text, nullptr, 0) > 0);
        // This holds because SetStateTarget and SetState ran on the same annotation in the list
        // above.
        QVERIFY(FPDFZoAnnot_IsStateAnnot(text));
        QCOMPARE(FPDFZoAnnot_Count(doc, 0), 6);
        QCOMPARE(FPDFZoAnnot_ChangeStamp(doc), before);
    }

    // What the interface leaves in `Annots` is what a written file holds, as another reader
    // sees it.
    void writtenFileHoldsTheArrays()
    {
        MemoryDocument document = twoBarePages();
        FPDF_ZOANNOTATION text = FPDFZoAnnot_Create(document.get(), 0, FPDF_ANNOT_TEXT);
        FPDF_ZOANNOTATION popup = FPDFZoAnnot_Create(document.get(), 0, FPDF_ANNOT_POPUP);
        FPDF_ZOANNOTATION square = FPDFZoAnnot_Create(document.get(), 1, FPDF_ANNOT_SQUARE);
        QVERIFY(FPDFZoAnnot_SetPopup(document.get(), text, popup));
        QVERIFY(FPDFZoAnnot_SetParent(document.get(), popup, text));
        // The numbers have to be fetched before the removal, since the handle of the text
        // annotation is of no use afterwards.
        const int textNumber = ZoEngineTesting_ObjectNumber(text);
        const int popupNumber = ZoEngineTesting_ObjectNumber(popup);
        const int squareNumber = ZoEngineTesting_ObjectNumber(square);
        QVERIFY(FPDFZoAnnot_Remove(document.get(), 0, text));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("annots.pdf"));
        QVERIFY(ZoEngineTesting_SaveAs(document.get(), path.toUtf8().constData()));

        // The first page's array must hold the pop-up alone: the entry of the removed annotation
        // is gone, not replaced by null or left as a dead reference.
        QCOMPARE(mutoolShow(path, QStringLiteral("pages/1/Annots")),
                 QByteArray("[ ") + QByteArray::number(popupNumber) + " 0 R ]");
        QCOMPARE(mutoolShow(path, QStringLiteral("pages/2/Annots")),
                 QByteArray("[ ") + QByteArray::number(squareNumber) + " 0 R ]");
        // The pop-up keeps its `Parent` reference in the file although the object behind it was
        // removed. PDF reads a reference to a missing object as null, so the file stays valid.
        const QByteArray popupObject = mutoolShow(path, QString::number(popupNumber));
        QVERIFY2(popupObject.contains("/Subtype /Popup") && popupObject.contains("/Type /Annot")
                     && popupObject.contains("/Parent " + QByteArray::number(textNumber) + " 0 R"),
                 popupObject.constData());
        // Whatever is printed for the deleted number, it must no longer contain an annotation's
        // dictionary.
        QVERIFY(!mutoolShow(path, QString::number(textNumber)).contains("/Subtype"));
        // qpdf exits with 0 only if it found neither errors nor warnings, so this also covers the
        // cross-reference data around the deleted object.
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}), 0);
    }

    void subtypeNumbers_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<int>("subtype");

        // All 27 names have to be recognised when read, including those that creation refuses;
        // `/Subtype /Caret`, for example, gives 14.
        for (int number = 1; number < 28; ++number)
            QTest::newRow(AllSubtypeNames[number]) << QByteArray("/Subtype /") + AllSubtypeNames[number] << number;
        // The remaining rows all give 0. The match is exact, so `/text` does not count as `/Text`,
        // and the value must be a name: a string with the right letters is not accepted.
        QTest::newRow("no subtype") << QByteArray() << 0;
        QTest::newRow("unknown name") << QByteArray("/Subtype /Sticky") << 0;
        QTest::newRow("case differs") << QByteArray("/Subtype /text") << 0;
        QTest::newRow("string") << QByteArray("/Subtype (Text)") << 0;
    }

    void subtypeNumbers()
    {
        QFETCH(QByteArray, entries);
        QFETCH(int, subtype);
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot " + entries + " >>"});
        QCOMPARE(FPDFZoAnnot_GetSubtype(FPDFZoAnnot_Get(document.get(), 0, 0)), subtype);
    }

    void subtypeSets()
    {
        // Markup: Text, FreeText to Ink, FileAttachment, Sound; text markup: 9 to 12.
        const QList<int> markup = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18};
        // This set differs from the subtypes that can be created: Link (2), Popup (16) and Widget
        // (20) can be created but are no comments, while Caret (14), FileAttachment (17) and Sound
        // (18) are comments that creation refuses. Numbers outside the table belong to neither
        // set.
        for (int subtype = -1; subtype <= 28; ++subtype) {
            QCOMPARE(bool(FPDFZoAnnot_IsCommentSubtype(subtype)), markup.contains(subtype));
            QCOMPARE(bool(FPDFZoAnnot_IsTextMarkupSubtype(subtype)), subtype >= 9 && subtype <= 12);
        }
    }

    void linkAndFlags()
    {
        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /Link >>", "<< /Type /Annot /Subtype /Text /F 2 >>"});
        FPDF_ZOANNOTATION link = FPDFZoAnnot_Get(document.get(), 0, 0);
        FPDF_ZOANNOTATION text = FPDFZoAnnot_Get(document.get(), 0, 1);
        // The link handle is the annotation itself under another type. The two pointer types
        // differ, so both sides are cast to plain pointers for the comparison.
        QCOMPARE(static_cast<const void *>(FPDFZoAnnot_GetLink(link)), static_cast<const void *>(link));
        QVERIFY(!FPDFZoAnnot_GetLink(text));
        // The new flags replace the old value and are not merged with it: 28 is 4 + 8 + 16, and
        // combining it with the existing 2 would give 30.
        QVERIFY(FPDFZoAnnot_SetFlags(text, 28));
        QCOMPARE(value(text, "F"), QByteArray("28"));
    }

    void nullArguments()
    {
        // A real document and annotation are used where only the other argument is null, so each
        // failure comes from the null alone. The results match those for a bad index: null, 0, -1
        // or false. The last check makes sure that the annotation survived all the calls.
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Text >>"});
        FPDF_ZOANNOTATION annot = FPDFZoAnnot_Get(document.get(), 0, 0);
        QVERIFY(!FPDFZoAnnot_Create(nullptr, 0, FPDF_ANNOT_TEXT));
        QCOMPARE(FPDFZoAnnot_Count(nullptr, 0), 0);
        QVERIFY(!FPDFZoAnnot_Get(nullptr, 0, 0));
        QCOMPARE(FPDFZoAnnot_GetIndex(nullptr, 0, annot), -1);
        QCOMPARE(FPDFZoAnnot_GetIndex(document.get(), 0, nullptr), -1);
        QVERIFY(!FPDFZoAnnot_RemoveAt(nullptr, 0, 0));
        QVERIFY(!FPDFZoAnnot_Remove(document.get(), 0, nullptr));
        QCOMPARE(FPDFZoAnnot_GetSubtype(nullptr), 0);
        QVERIFY(!FPDFZoAnnot_GetLink(nullptr));
        QVERIFY(!FPDFZoAnnot_SetFlags(nullptr, 4));
        QCOMPARE(FPDFZoAnnot_Count(document.get(), 0), 1);
    }
};

// This main function starts a QCoreApplication, so the tests run without a display. The include
// after it brings in the meta-object code for the class, needed because a class with Q_OBJECT is
// declared in a source file here and not in a header.
QTEST_GUILESS_MAIN(TstAnnotAddressing)
#include "tst_annotaddressing.moc"
