// Properties objects: their fields as the side menus fill them, the edit signal, binding to
// the panel of their kind only, and engine handles read back from item data.
#include "interaction/zopdfbookmarkproperties.h"
#include "interaction/zopdfitemhandles.h"
#include "interaction/zopdflinkproperties.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfpropertiessidemenu.h"
#include "view/zopdfsidemenu.h"
#include "widgets/sidemenu/zosidemenu.h"
#include "widgets/sidemenu/zosidemenutab.h"

#include <QStackedWidget>
#include <QStandardItem>
#include <QtTest>

using namespace ZoViewTest;

namespace {

// Turns a number into a handle that points to nothing. Such a handle may be stored and compared,
// but never passed to an engine call that would follow it.
template <typename Handle>
Handle fakeHandle(quintptr p_address)
{
    return reinterpret_cast<Handle>(p_address);
}

// The properties panel of a kind in the document view's right side menu.
ZoPDFPropertiesSideMenu *panelOf(ZoPDFDocumentView *p_view, int p_panelKind)
{
    // The search goes through all levels of children and stops at the first panel of the kind.
    // Null means there is none, so callers check before use.
    for (ZoPDFPropertiesSideMenu *panel : p_view->findChildren<ZoPDFPropertiesSideMenu *>()) {
        if (panel->kind() == p_panelKind)
            return panel;
    }
    return nullptr;
}

} // namespace

// Most of the tests work on plain objects with made-up handles. Only panelsBindTheirKindOnly opens
// a real view, and it needs the engine running.
class TstZoPDFProperties : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase() { QVERIFY(engine.started); }

    // As the side menus keep them before the first item is chosen, and as they fill them.
    void fields()
    {
        ZoPDFBookmarkProperties bookmark;
        QCOMPARE(bookmark.kind(), int(ZoPDFProperties::BookmarkKind));
        QVERIFY(!bookmark.engineDocument() && !bookmark.formHandle() && !bookmark.bookmark());
        QCOMPARE(bookmark.pageCount(), 0);
        // Every handle gets an address of its own, so a setter that writes into the wrong field
        // shows up in the comparisons below.
        bookmark.setEngineDocument(fakeHandle<FPDF_DOCUMENT>(0x10));
        bookmark.setPageCount(7);
        bookmark.setFormHandle(fakeHandle<FPDF_FORMHANDLE>(0x20));
        bookmark.setBookmark(fakeHandle<FPDF_BOOKMARK>(0x30));
        QCOMPARE(bookmark.engineDocument(), fakeHandle<FPDF_DOCUMENT>(0x10));
        QCOMPARE(bookmark.pageCount(), 7);
        QCOMPARE(bookmark.formHandle(), fakeHandle<FPDF_FORMHANDLE>(0x20));
        QCOMPARE(bookmark.bookmark(), fakeHandle<FPDF_BOOKMARK>(0x30));

        ZoPDFLinkProperties link;
        QCOMPARE(link.kind(), int(ZoPDFProperties::LinkKind));
        QVERIFY(!link.engineDocument() && !link.formHandle() && !link.annotation() && !link.link());
        QCOMPARE(link.pageCount(), 0);
        // The index starts at -1 because 0 is a real page, the first; the page count can start at
        // 0.
        QCOMPARE(link.pageIndex(), -1);
        // Page count 3 and page index 2 are both plain integers in the argument list, so they
        // differ here to expose a swap.
        const ZoPDFLinkProperties filled(fakeHandle<FPDF_DOCUMENT>(0x10), 3, fakeHandle<FPDF_FORMHANDLE>(0x20),
                                         fakeHandle<FPDF_ZOANNOTATION>(0x40), 2, fakeHandle<FPDF_LINK>(0x50));
        QCOMPARE(filled.annotation(), fakeHandle<FPDF_ZOANNOTATION>(0x40));
        QCOMPARE(filled.pageIndex(), 2);
        QCOMPARE(filled.link(), fakeHandle<FPDF_LINK>(0x50));
        QCOMPARE(filled.pageCount(), 3);
    }

    void editedCarriesNothing()
    {
        ZoPDFLinkProperties link;
        QList<const ZoPDFPropertiesEditedInfos *> received;
        // Sender and receiver are in one thread, so the lambda runs inside emitEdited and the list
        // is complete when that call returns.
        connect(&link, &ZoPDFProperties::sEdited,
                [&received](const ZoPDFPropertiesEditedInfos *p_infos) { received << p_infos; });
        link.emitEdited();
        // Leaving the argument out and passing null must look the same to the receiver: two
        // signals, both with a null pointer.
        link.emitEdited(nullptr);
        QCOMPARE(received.size(), 2);
        QVERIFY(!received.at(0) && !received.at(1));
    }

    // A panel binds only the kind it handles: a link's object never reaches the bookmark
    // panel, and showing another object releases the one bound before.
    void panelsBindTheirKindOnly()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentView *view = fixture.documentView.get();
        ZoPDFPropertiesSideMenu *bookmarks = panelOf(view, ZoPDFSideMenu::BookmarkProperties);
        // Both panels exist before any object is shown, so they can be checked against each other
        // from the start.
        ZoPDFPropertiesSideMenu *links = panelOf(view, ZoPDFSideMenu::LinkProperties);
        QVERIFY(bookmarks && links);

        // The objects live on the stack and are declared after the fixture, so they go before its
        // panels do. The test therefore ends by showing null, which releases them first.
        ZoPDFLinkProperties link;
        view->showPropertiesSideMenu(&link, false);
        QCOMPARE(links->boundProperties(), &link);
        QVERIFY(!bookmarks->boundProperties());

        ZoPDFBookmarkProperties bookmark;
        // Shown without releasing the link first: the view has to clear the link panel itself.
        view->showPropertiesSideMenu(&bookmark, false);
        QCOMPARE(bookmarks->boundProperties(), &bookmark);
        QVERIFY(!links->boundProperties());

        QVERIFY(!bookmarks->handlesPropertiesKind(ZoPDFProperties::LinkKind));
        // Goes round the view and offers the wrong kind directly. The panel refuses the link and
        // also lets go of the bookmark it held, so it ends up empty.
        bookmarks->bindProperties(&link);
        QVERIFY(!bookmarks->boundProperties());

        // Null means that nothing is chosen, and both panels must be empty after it.
        view->showPropertiesSideMenu(nullptr, false);
        QVERIFY(!bookmarks->boundProperties() && !links->boundProperties());
    }

    // The stored type decides, not the value: only an unsigned 64-bit number counts as a handle.
    // QVariant could also convert an int, a decimal string, a double or a bool to a number, and
    // following such a number as a pointer would crash.
    void variantToHandle_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<quintptr>("handle");
        // Needs more than 32 bits, so a handle cut to an int on its way through would not compare
        // equal.
        const quint64 address = 0x7f12345678a0ull;
        QTest::newRow("unsigned 64-bit value") << QVariant::fromValue(address) << quintptr(address);
        QTest::newRow("stored by handleToVariant")
            << ZoPDFItemHandles::handleToVariant(reinterpret_cast<void *>(quintptr(address))) << quintptr(address);
        QTest::newRow("quintptr") << QVariant::fromValue(quintptr(address)) << quintptr(address);
        // The right type with the value zero is simply the null handle.
        QTest::newRow("unsigned 64-bit zero") << QVariant::fromValue(quint64(0)) << quintptr(0);
        QTest::newRow("int 0") << QVariant(0) << quintptr(0);
        QTest::newRow("int") << QVariant(4660) << quintptr(0);
        // The same bits as the first row, but signed, and that is enough to be refused.
        QTest::newRow("signed 64-bit") << QVariant::fromValue(qint64(address)) << quintptr(0);
        QTest::newRow("numeric string") << QVariant(QStringLiteral("139716815415456")) << quintptr(0);
        QTest::newRow("hexadecimal string") << QVariant(QStringLiteral("0x7f12345678a0")) << quintptr(0);
        QTest::newRow("double") << QVariant(1.39716815415456e14) << quintptr(0);
        QTest::newRow("bool") << QVariant(true) << quintptr(0);
        QTest::newRow("empty") << QVariant() << quintptr(0);
    }

    void variantToHandle()
    {
        QFETCH(QVariant, value);
        QFETCH(quintptr, handle);
        // The leading colons are needed: the test slot has the same name and would hide the global
        // function inside this class.
        QCOMPARE(reinterpret_cast<quintptr>(::variantToHandle(value)), handle);
        // The typed form must give the same address as the untyped one, null included.
        QCOMPARE(::variantToHandle<FPDF_BOOKMARK>(value), reinterpret_cast<FPDF_BOOKMARK>(handle));
    }

    // Through a real item, as the side menus keep them.
    void handlesSurviveItemData()
    {
        QStandardItem item;
        const auto annotation = fakeHandle<FPDF_ZOANNOTATION>(0x55aa00);
        // The handle goes through QVariant into the item and comes back below, so writing and
        // reading have to agree on the stored type.
        item.setData(ZoPDFItemHandles::handleToVariant(annotation), ZoPDFItemHandles::HandleRole);
        item.setData(3, ZoPDFItemHandles::PageIndexRole);
        // The numbers are pinned: Qt::UserRole is 256, and these are the two roles right after it.
        // Changing one breaks code that reads item data by number.
        QCOMPARE(ZoPDFItemHandles::HandleRole, 257);
        QCOMPARE(ZoPDFItemHandles::PageIndexRole, 258);
        QCOMPARE(::variantToHandle<FPDF_ZOANNOTATION>(item.data(ZoPDFItemHandles::HandleRole)), annotation);
        // The page index is no handle.
        QVERIFY(!::variantToHandle(item.data(ZoPDFItemHandles::PageIndexRole)));
    }
};

// Supplies main() for this class.
ZO_TEST_MAIN(TstZoPDFProperties)
#include "tst_zopdfproperties.moc"
