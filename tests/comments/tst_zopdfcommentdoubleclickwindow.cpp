// A double click on a comment under the hand tool, on screen: the first creates the comment's
// pop-up and shows it open, the second closes it; each marks the document changed.
#include "comments/zopdfcommentpopup.h"
#include "comments/zopdfcommentpopupmanager.h"
#include "interaction/zopdfinteractioncreator.h"
#include "interaction/zopdfinteractionmanager.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdflibrary.h"
#include "tests/comments/commenttesthelpers.h"
#include "tests/support/zotestmain.h"
#include "view/zopdfinteractionfactory.h"

#include <QtTest>

using namespace ZoCommentTest;

namespace {

// In page space, where y grows upwards: top() holds the lower edge, 600, so rectEntry writes "100
// 600 250 700", the order a PDF rectangle uses.
const QRectF SquareRect(QPointF(100, 600), QPointF(250, 700));

// The square has no /Popup entry, so the first double click has to create the pop-up and cannot
// just open one.
QByteArray squarePdf()
{
    ZoTestPdfBuilder builder;
    const int square =
        builder.addObject("<< /Type /Annot /Subtype /Square " + rectEntry(SquareRect) +
                          " /C [1 0 0] /IC [0 0 1] /BS << /W 2 >> /F 4 /T (Reviewer) /Contents (Look) >>");
    builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(square) + ']');
    return builder.build();
}

// The order Qt delivers: the second press arrives as a double-click event in place of a press,
// followed by its own release.
void doubleClick(ZoPDFDocumentSingleView *p_view, const QPointF &p_at)
{
    send(p_view, QEvent::MouseButtonPress, p_at);
    send(p_view, QEvent::MouseButtonRelease, p_at);
    send(p_view, QEvent::MouseButtonDblClick, p_at);
    send(p_view, QEvent::MouseButtonRelease, p_at);
}

// Allows slight deviations: each channel may lie between 246 and 255.
bool isPageWhite(const QColor &p_color)
{
    return p_color.red() > 245 && p_color.green() > 245 && p_color.blue() > 245;
}

} // namespace

class TstZoPDFCommentDoubleClickWindow : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        // Both are installed before a fixture is built, since the test fetches the two managers
        // from the finished view.
        ZoPDFInteractionCreator::install();
        ZoPDFCommentPopupManager::install();
    }

    void cleanupTestCase() { ZoPDFInteractionFactory::setCreator({}); }

    void doubleClickOpensThenCloses()
    {
        ZoViewTest::ViewFixture fixture(squarePdf(), QSize(900, 900));
        QVERIFY(fixture.isLoaded());
        auto *popups = dynamic_cast<ZoPDFCommentPopupManager *>(fixture.documentView->commentPopupManager());
        auto *manager = dynamic_cast<ZoPDFInteractionManager *>(fixture.documentView->interactionManager());
        QVERIFY(popups && manager);
        ZoPDFDocument *document = fixture.view->pdfDocument();
        FPDF_ZOANNOTATION square = nullptr;
        {
            // The lock covers this one engine call and ends with the block, before any mouse event
            // is sent.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            square = FPDFZoAnnot_Get(document->engineDocument(), 0, 0);
        }
        QVERIFY(!ZoPDFAnnotationHelper::popupOfAnnotation(document->engineDocument(), 0, square));
        // Cleared so that the flag checked later can only come from the double click.
        document->setModified(false);

        // The first click selects the comment, the double click opens its new pop-up.
        const QPointF at = toView(fixture.view, SquareRect.center()).toPoint();
        doubleClick(fixture.view, at);
        // Something is current only if the click selected the comment.
        QVERIFY(manager->current());
        const FPDF_ZOANNOTATION popup = ZoPDFAnnotationHelper::popupOfAnnotation(document->engineDocument(), 0, square);
        QVERIFY(popup);
        QVERIFY(document->isModified());
        ZoPDFCommentPopup *shown = popups->findPopup(popup, 0);
        QVERIFY(shown);
        QTRY_VERIFY(shown->isOpen());
        // A pop-up takes its geometry when the view is painted, so this comes before its
        // rectangles are read.
        fixture.view->grab();
        const QRectF body = shown->rectangles(fixture.view).body();
        QVERIFY(!body.isEmpty());
        // Also keeps the pixel read below inside the grabbed image.
        QVERIFY(fixture.view->rect().contains(body.toRect()));
        // The pop-up is drawn where its body is: its frame is not the white page.
        const QPoint frame = body.topLeft().toPoint() + QPoint(2, 2);
        // Grabs anew on each try, because the drawing may finish only after some events have run.
        QTRY_VERIFY2(!isPageWhite(fixture.grab().pixelColor(frame)),
                     qPrintable(fixture.grab().pixelColor(frame).name()));

        // The second closes it and marks the document again; the page shows through.
        document->setModified(false);
        doubleClick(fixture.view, at);
        QVERIFY(document->isModified());
        QTRY_VERIFY(!shown->isOpen());
        // Closing keeps the annotation: the same handle is still attached to the square.
        QCOMPARE(ZoPDFAnnotationHelper::popupOfAnnotation(document->engineDocument(), 0, square), popup);
        // Works because this corner of the pop-up lies over blank page and not over the blue
        // square.
        QTRY_VERIFY(isPageWhite(fixture.grab().pixelColor(frame)));
    }
};

ZO_TEST_MAIN(TstZoPDFCommentDoubleClickWindow)
#include "tst_zopdfcommentdoubleclickwindow.moc"
