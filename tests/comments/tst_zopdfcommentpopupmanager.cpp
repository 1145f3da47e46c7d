// The comment pop-ups of a document view driven through its single view and the manager's
// operations: geometry at every zoom, moving, resizing and closing with the mouse, editing
// with the shared editor and its commits, rich and plain text, deletions, the comment-text
// search and the ribbon's text-format commands.
#include "app/commands/zocommand.h"
#include "app/commands/zocommanddatakeys.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/commands/zomainsearchtextresults.h"
#include "app/zoapplication.h"
#include "app/zosettingvalue.h"
#include "interaction/zopdfannotationinteractable.h"
#include "interaction/zopdfinteractionmanager.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfrichtextdocument.h"
#include "tests/comments/commenttesthelpers.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestsupport.h"
#include "view/zopdfinteractionfactory.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QPainter>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

using namespace ZoCommentTest;
namespace Id = ZoCommandIds;

namespace {

double dpiFactor()
{
    return ZoApplication::instance()->dpiScaleFactor();
}

bool hasRed(const QImage &p_image)
{
    for (int y = 0; y < p_image.height(); ++y) {
        for (int x = 0; x < p_image.width(); ++x) {
            if (ZoViewTest::isRed(p_image.pixelColor(x, y)))
                return true;
        }
    }
    return false;
}

QString contentsOf(FPDF_ZOANNOTATION p_annotation)
{
    return ZoPDFAnnotationHelper::contents(p_annotation);
}

// The main widget's search field: what the search commands ask for.
class SearchTextCommand : public ZoCommand
{
public:
    explicit SearchTextCommand(const QString &p_text) : ZoCommand(ZoCommandIds::GetSearchText, &context), text(p_text)
    {
    }

protected:
    int execute() override
    {
        auto *results = resultsAs<ZoMainSearchTextResults>();
        if (!results)
            return ResultWrongResults;
        results->searchText = text;
        return ResultDone;
    }

private:
    ZoCommandContext context;
    QString text;
};

// Any selectable comment: the pop-up asks only which annotation it stands for.
class SelectableComment : public ZoPDFAnnotationInteractable
{
public:
    using ZoPDFAnnotationInteractable::ZoPDFAnnotationInteractable;

    bool isSelectable() const override { return true; }
    bool isMultiSelectable() const override { return true; }
    bool isActivatable(bool) const override { return false; }
    bool isMovable() const override { return false; }
    bool constrainsMove() const override { return false; }
    bool isSelectableInMode(bool) const override { return true; }
    void changeReported(const ZoReportExtraInfos *) override {}
};

} // namespace

class TstZoPDFCommentPopupManager : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;
    Objects objects;

    QByteArray pdf(const QString &p_squareRichText = QString())
    {
        return p_squareRichText.isEmpty() ? commentsPdf(&objects) : commentsPdf(&objects, p_squareRichText);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        ZoPDFCommentPopupManager::install();
    }

    void cleanupTestCase() { ZoPDFInteractionFactory::setCreator({}); }

    void popupsComeWithTheirPage()
    {
        PopupFixture f(pdf());
        QVERIFY(f.isReady());
        QCOMPARE(f.manager->popupsOfPage(-1).size(), 0);
        QCOMPARE(f.manager->popupsOfPage(1).size(), 0);
        const QList<ZoPDFCommentPopup *> &popups = f.manager->popupsOfPage(0);
        QCOMPARE(popups.size(), 4);
        ZoPDFCommentPopup *note = f.popup(objects.notePopup);
        QVERIFY(note);
        QCOMPARE(note->parentAnnotation(), f.annotation(objects.note));
        QVERIFY(note->isNotePopup());
        QVERIFY(!f.popup(objects.squarePopup)->isNotePopup());
        QCOMPARE(note->author(), QStringLiteral("Ann"));
        QCOMPARE(note->subject(), QStringLiteral("Sticky"));
        QCOMPARE(note->modificationDateText(), QStringLiteral("02.01.2024 03:04:05"));
        QCOMPARE(note->color(), QColor(255, 204, 0));
        // The reply has no colour: the frame is yellow.
        QCOMPARE(f.popup(objects.firstReplyPopup)->color(), QColor(255, 255, 0));
    }

    // The body keeps its screen size at every zoom while its place follows the page.
    void bodySizeIgnoresTheZoom_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("50 %") << 0.5;
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("200 %") << 2.0;
    }

    void bodySizeIgnoresTheZoom()
    {
        QFETCH(double, zoom);
        PopupFixture f(pdf());
        QVERIFY(f.isReady());
        f.view.view->setZoom(zoom);
        f.paint();
        const QRectF body = f.body(objects.notePopup);
        QCOMPARE(body.width(), 150.0 * dpiFactor());
        QCOMPARE(body.height(), 120.0 * dpiFactor());
        const QPointF topLeft = toView(f.view.view, QPointF(NotePopupRect.left(), NotePopupRect.bottom()));
        QCOMPARE(body.topLeft(), topLeft);
    }

    // A drag past the page keeps the top-left corner on the page; the size stays.
    void dragKeepsTheTopLeftOnThePage_data()
    {
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<QPointF>("topLeft");
        QTest::newRow("up and left") << QPointF(-3000, -3000) << QPointF(0, 792);
        QTest::newRow("down and right") << QPointF(3000, 3000) << QPointF(612, 0);
        QTest::newRow("inside") << QPointF(20, 0) << QPointF(-1, -1);
    }

    void dragKeepsTheTopLeftOnThePage()
    {
        QFETCH(QPointF, delta);
        QFETCH(QPointF, topLeft);
        PopupFixture f(pdf());
        QVERIFY(f.isReady());
        f.paint();
        FPDF_ZOANNOTATION popup = f.annotation(objects.notePopup);
        const QRectF body = f.body(objects.notePopup);
        // On the frame beside the title, outside the text area, the close box and the grip.
        const QPointF grip(body.left() + 60, body.top() + 28);
        drag(f.view.view, grip, delta);
        const QRectF rect = normalisedRect(popup);
        const QPointF expected =
            topLeft.x() < 0 ? QPointF(NotePopupRect.left() + 20 / dpiFactor(), NotePopupRect.bottom()) : topLeft;
        QVERIFY2(qAbs(rect.left() - expected.x()) < 0.01 && qAbs(rect.bottom() - expected.y()) < 0.01,
                 qPrintable(QStringLiteral("top-left %1 %2").arg(rect.left()).arg(rect.bottom())));
        QVERIFY(qAbs(rect.width() - 150.0) < 0.01 && qAbs(rect.height() - 120.0) < 0.01);
        QVERIFY(f.view.view->pdfDocument()->isModified());
        // Moves are not announced.
        QCOMPARE(f.log->fromPopups(ZoPDFChangeReport::Modified), 0);
    }

    // The grip resizes down to 50 x 50 pixels; the PDF top-left corner stays.
    void resizeStopsAtTheMinimum_data()
    {
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<QSizeF>("pixels");
        QTest::newRow("smaller than allowed") << QPointF(-1000, -1000) << QSizeF(50, 50);
        QTest::newRow("wider") << QPointF(40, 0) << QSizeF(-40, 0);
        QTest::newRow("only narrow enough") << QPointF(-1000, 10) << QSizeF(50, -10);
    }

    void resizeStopsAtTheMinimum()
    {
        QFETCH(QPointF, delta);
        QFETCH(QSizeF, pixels);
        PopupFixture f(pdf());
        QVERIFY(f.isReady());
        f.paint();
        const QRectF body = f.body(objects.notePopup);
        drag(f.view.view, body.bottomRight() - QPointF(4, 4), delta);
        // Negative entries are growth in pixels from the start size.
        const double width = pixels.width() < 0 ? body.width() - pixels.width() : pixels.width();
        const double height = pixels.height() <= 0 ? body.height() - pixels.height() : pixels.height();
        const QRectF rect = normalisedRect(f.annotation(objects.notePopup));
        QVERIFY2(qAbs(rect.width() * dpiFactor() - width) < 0.05, qPrintable(QString::number(rect.width())));
        QVERIFY2(qAbs(rect.height() * dpiFactor() - height) < 0.05, qPrintable(QString::number(rect.height())));
        QVERIFY(qAbs(rect.left() - NotePopupRect.left()) < 0.01);
        QVERIFY(qAbs(rect.bottom() - NotePopupRect.bottom()) < 0.01);
        f.paint();
        QCOMPARE(f.body(objects.notePopup).size(), QSizeF(width, height));
    }

    // A press on the close box of a pop-up that is not current makes it current, then closes
    // it; it stays current, closed, and the document is modified.
    void closeBoxClosesAndKeepsItCurrent()
    {
        PopupFixture f(pdf());
        QVERIFY(f.isReady());
        f.paint();
        ZoPDFCommentPopup *square = f.popup(objects.squarePopup);
        const QRectF closeBox = square->rectangles(f.view.view).widget[ZoPDFCommentPopup::CloseBox];
        QVERIFY(send(f.view.view, QEvent::MouseButtonPress, closeBox.center()));
        send(f.view.view, QEvent::MouseButtonRelease, closeBox.center());
        QCOMPARE(f.manager->currentPopup(), square);
        QVERIFY(!square->isOpen());
        QVERIFY(f.view.view->pdfDocument()->isModified());
        f.paint();
        QVERIFY(f.manager->editor()->isHidden());
        // Closed pop-ups take no input: the press falls through to the page and ends editing.
        QVERIFY(!send(f.view.view, QEvent::MouseButtonPress, closeBox.center()));
        QVERIFY(!f.manager->currentPopup());
    }

    // A press in the text area is taken but drags nothing; a click outside every pop-up ends
    // editing with the left button only.
    void pressesThatDoNotDrag()
    {
        PopupFixture f(pdf());
        QVERIFY(f.isReady());
        f.paint();
        ZoPDFCommentPopup *note = f.popup(objects.notePopup);
        const QRectF text = note->rectangles(f.view.view).textArea();
        const QRectF before = normalisedRect(f.annotation(objects.notePopup));
        // The editor lies over the text area once the pop-up is current; the first press
        // reaches the view.
        drag(f.view.view, text.center(), QPointF(60, 60));
        QCOMPARE(f.manager->currentPopup(), note);
        QCOMPARE(normalisedRect(f.annotation(objects.notePopup)), before);
        QVERIFY(!f.view.view->pdfDocument()->isModified());
        f.paint();
        QVERIFY(!f.manager->editor()->isHidden());

        const QPointF empty = toView(f.view.view, QPointF(560, 60));
        QVERIFY(!send(f.view.view, QEvent::MouseButtonPress, empty, Qt::RightButton));
        QCOMPARE(f.manager->currentPopup(), note);
        QVERIFY(!send(f.view.view, QEvent::MouseButtonPress, empty, Qt::LeftButton));
        QVERIFY(!f.manager->currentPopup());
        f.paint();
        QVERIFY(f.manager->editor()->isHidden());
    }

    // The pop-up made current by a click shows the editor with its text, and the text reaches
    // the PDF once, about a second after the last key.
    void typingCommitsOnceAfterThePause()
    {
        PopupFixture f(pdf());
        QVERIFY(f.isReady());
        f.paint();
        FPDF_ZOANNOTATION note = f.annotation(objects.note);
        const QString oldDate = ZoPDFAnnotationHelper::modificationDate(note);
        send(f.view.view, QEvent::MouseButtonPress, f.body(objects.notePopup).topLeft() + QPointF(60, 28));
        f.paint();
        QTextEdit *editor = f.manager->editor();
        QVERIFY(!editor->isHidden());
        QCOMPARE(editor->parentWidget(), f.view.view);
        QCOMPARE(editor->geometry(), f.popup(objects.notePopup)->rectangles(f.view.view).textArea().toAlignedRect());
        QCOMPARE(editor->toPlainText(), NoteText);
        QCOMPARE(f.log->fromPopups(ZoPDFChangeReport::SelectionChanged), 1);

        editor->moveCursor(QTextCursor::End);
        QElapsedTimer sinceLastKey;
        for (const QString &word : {QStringLiteral(" a"), QStringLiteral("b"), QStringLiteral("c")}) {
            QTest::keyClicks(editor, word);
            sinceLastKey.start();
            QTest::qWait(300);
            QCOMPARE(f.log->fromPopups(ZoPDFChangeReport::Modified), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.log->fromPopups(ZoPDFChangeReport::Modified), 1, 10000);
        // A very coarse timer fires within half a second of the full second.
        QVERIFY2(sinceLastKey.elapsed() >= 450, qPrintable(QString::number(sinceLastKey.elapsed())));
        QTest::qWait(1500);
        QCOMPARE(f.log->fromPopups(ZoPDFChangeReport::Modified), 1);
        QCOMPARE(f.log->annotations.last(), (QList<FPDF_ZOANNOTATION>{note, f.annotation(objects.notePopup)}));

        QCOMPARE(contentsOf(note), NoteText + QStringLiteral(" abc"));
        const QString rich = ZoPDFAnnotationHelper::richText(note);
        QVERIFY2(rich.contains(QStringLiteral("<body xmlns=\"http://www.w3.org/1999/xhtml\"")), qPrintable(rich));
        QVERIFY(rich.contains(QStringLiteral("<span style=\"")));
        QVERIFY(rich.contains(QStringLiteral("line three abc</span></p></body>")));
        QVERIFY(!rich.contains(QStringLiteral("<html")));
        QVERIFY(ZoPDFAnnotationHelper::modificationDate(note) != oldDate);
        QVERIFY(f.view.view->pdfDocument()->isModified());
    }

    // Typing and clicking another pop-up within the second commits the first text before the
    // second is loaded: a modification report for the first, then the second's selection.
    void switchingCommitsTheFirstText()
    {
        PopupFixture f(pdf());
        QVERIFY(f.isReady());
        f.paint();
        f.manager->activatePopup(f.annotation(objects.notePopup), 0, true);
        f.paint();
        QTextEdit *editor = f.manager->editor();
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral("!"));
        f.log->entries.clear();
        f.log->annotations.clear();
        QVERIFY(send(f.view.view, QEvent::MouseButtonPress, f.body(objects.squarePopup).topLeft() + QPointF(60, 28)));
        QCOMPARE(f.log->entries, (QStringList{QStringLiteral("4/2"), QStringLiteral("4/3")}));
        QCOMPARE(f.log->annotations.first().first(), f.annotation(objects.note));
        QCOMPARE(f.log->annotations.last(), QList<FPDF_ZOANNOTATION>{f.annotation(objects.square)});
        QCOMPARE(contentsOf(f.annotation(objects.note)), NoteText + QStringLiteral("!"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("rich bold"));
        // Another pop-up was being edited: the editor moves over the new one at once.
        QCOMPARE(editor->geometry(), f.popup(objects.squarePopup)->rectangles(f.view.view).textArea().toAlignedRect());
        QTest::qWait(1500);
        QCOMPARE(f.log->fromPopups(ZoPDFChangeReport::Modified), 1);
    }

    // Keys typed within the pause before the commit are a change already, and a save then
    // writes them at once instead of leaving them out of the file.
    void saveWithinThePauseWritesTheLastKeys()
    {
        PopupFixture f(pdf());
        QVERIFY(f.isReady());
        f.paint();
        ZoPDFDocument *document = f.view.view->pdfDocument();
        document->setModified(false);
        f.manager->activatePopup(f.annotation(objects.notePopup), 0, true);
        f.paint();
        QTextEdit *editor = f.manager->editor();
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral(" last"));
        QVERIFY(document->isModified());
        QCOMPARE(f.log->fromPopups(ZoPDFChangeReport::Modified), 0);

        const QString saved = f.view.dir.filePath(QStringLiteral("within the pause.pdf"));
        document->beforeSave();
        QCOMPARE(document->saveAs(saved, 0, nullptr, true), int(ZoPDFDocument::SaveOk));
        document->afterSave();
        QCOMPARE(f.log->fromPopups(ZoPDFChangeReport::Modified), 1);
        QCOMPARE(contentsOf(f.annotation(objects.note)), NoteText + QStringLiteral(" last"));
        QByteArray shown;
        QCOMPARE(ZoTest::runProgram(QStringLiteral("mutool"),
                                    {QStringLiteral("show"), saved, QString::number(objects.note)}, &shown),
                 0);
        QVERIFY2(shown.contains("last)"), shown.constData());
        // Nothing is left to commit afterwards.
        QTest::qWait(1500);
        QCOMPARE(f.log->fromPopups(ZoPDFChangeReport::Modified), 1);
    }

    // Plain contents keep their line breaks, "<x>" and "&amp;"; once edited and saved, the file
    // has them in Contents and the edit in RC as PDF rich text.
    void plainContentsStayPlain()
    {
        const QString plain = QStringLiteral("one <x> &amp;\ntwo\nthree");
        ZoTestPdfBuilder builder;
        const int note = builder.reserveObject();
        const int popup = builder.reserveObject();
        builder.setObject(note, "<< /Type /Annot /Subtype /Text /Rect [50 700 70 720] /T (Ann) /Contents " +
                                    ZoTestPdfBuilder::textString(plain) + " /Popup " + ZoTestPdfBuilder::ref(popup) +
                                    " >>");
        builder.setObject(popup, "<< /Type /Annot /Subtype /Popup " + rectEntry(NotePopupRect) +
                                     " /Open true /Parent " + ZoTestPdfBuilder::ref(note) + " >>");
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(note) + ' ' +
                        ZoTestPdfBuilder::ref(popup) + ']');
        PopupFixture f(builder.build());
        QVERIFY(f.isReady());
        f.paint();
        FPDF_ZOANNOTATION popupHandle = f.annotation(popup);
        f.manager->activatePopup(popupHandle, 0, true);
        f.paint();
        QTextEdit *editor = f.manager->editor();
        QCOMPARE(editor->toPlainText(), plain);
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral(" edited"));
        QTRY_COMPARE_WITH_TIMEOUT(f.log->fromPopups(ZoPDFChangeReport::Modified), 1, 10000);

        const QString saved = f.view.dir.filePath(QStringLiteral("saved.pdf"));
        QCOMPARE(f.view.view->pdfDocument()->saveAs(saved, 0, nullptr, true), int(ZoPDFDocument::SaveOk));
        QByteArray shown;
        QCOMPARE(ZoTest::runProgram(QStringLiteral("mutool"), {QStringLiteral("show"), saved, QString::number(note)},
                                    &shown),
                 0);
        QVERIFY2(shown.contains("/Contents (one <x> &amp;\\ntwo\\nthree edited)"), shown.constData());
        QVERIFY2(shown.contains("/RC (<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\""),
                 shown.constData());
        QVERIFY(shown.contains("one &lt;x&gt; &amp;amp;</span></p><p dir=\"ltr\""));
        QVERIFY(shown.contains("three edited</span></p></body>)"));

        // Read back, the rich text is the same text.
        ZoPDFRichTextDocument reread;
        reread.setHtml(ZoPDFAnnotationHelper::richText(f.annotation(note)));
        QCOMPARE(reread.toPlainText(), plain + QStringLiteral(" edited"));
    }

    // Rich text from the file that names a local image loads no resource: neither the
    // pop-up's picture nor the editor shows it.
    void richTextLoadsNoResource()
    {
        const QString image = QDir(QDir::tempPath()).filePath(QStringLiteral("popup-red.png"));
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(image));
        const QString html = QStringLiteral("<body><p><img src=\"%1\" width=\"40\" height=\"40\"/>Tom</p></body>")
                                 .arg(QUrl::fromLocalFile(image).toString());
        QTextDocument plainDocument;
        plainDocument.setHtml(html);
        QImage control(100, 100, QImage::Format_ARGB32);
        control.fill(Qt::white);
        {
            QPainter painter(&control);
            plainDocument.drawContents(&painter);
        }
        QVERIFY2(hasRed(control), "a plain text document shows the image; the checks below would prove nothing");

        PopupFixture f(pdf(html));
        QVERIFY(f.isReady());
        f.paint();
        ZoPDFCommentPopup *square = f.popup(objects.squarePopup);
        QVERIFY(!square->picture().isNull());
        QVERIFY(!hasRed(square->picture().toImage()));
        f.manager->activatePopup(f.annotation(objects.squarePopup), 0, true);
        f.paint();
        QVERIFY(f.manager->editor()->toPlainText().contains(QStringLiteral("Tom")));
        QVERIFY(!hasRed(f.manager->editor()->grab().toImage()));
        QVERIFY(qobject_cast<ZoPDFRichTextDocument *>(f.manager->editor()->document()));
    }

    // Deleting a comment whose replies have pop-ups, one of them being edited: all three go,
    // the pending text is dropped, and the comment being deleted gets no write.
    void deletionDropsRepliesAndPendingText()
    {
        PopupFixture f(pdf());
        QVERIFY(f.isReady());
        f.paint();
        FPDF_ZOANNOTATION note = f.annotation(objects.note);
        FPDF_ZOANNOTATION reply = f.annotation(objects.firstReply);
        const QString replyDate = ZoPDFAnnotationHelper::modificationDate(reply);
        f.manager->activatePopup(f.annotation(objects.firstReplyPopup), 0, true);
        f.paint();
        QTest::keyClicks(f.manager->editor(), QStringLiteral("never written"));
        QVERIFY(f.popup(objects.firstReplyPopup)->isTextTimerActive());
        f.log->entries.clear();

        // The comments panel announces the deletion before it deletes.
        const ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::SideMenuPanel, 2),
                                       ZoPDFChangeReport::Deleted, ZoPDFChangeReport::Annotations,
                                       {new ZoFPDFZoAnnotationReportEntity(note, 0)}, nullptr);
        f.view.documentView->dispatchChangeReport(report);
        QCOMPARE(f.manager->popupsOfPage(0).size(), 1);
        QCOMPARE(f.manager->popupsOfPage(0).first()->popupAnnotation(), f.annotation(objects.squarePopup));
        QVERIFY(!f.manager->currentPopup());
        QCOMPARE(contentsOf(reply), QStringLiteral("first reply"));
        QCOMPARE(ZoPDFAnnotationHelper::modificationDate(reply), replyDate);
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            ZoPDFAnnotationHelper::deleteAnnotation(f.engineDocument(), note, 0, true);
        }
        f.paint();
        QVERIFY(f.manager->editor()->isHidden());
        QTest::qWait(1500);
        QCOMPARE(f.log->fromPopups(ZoPDFChangeReport::Modified), 0);
        QCOMPARE(f.log->fromPopups(ZoPDFChangeReport::SelectionChanged), 0);
    }

    // Reports of other parts: a created pop-up joins its built page, a modification from
    // elsewhere re-renders the pop-up.
    void reportsFromElsewhere()
    {
        PopupFixture f(pdf());
        QVERIFY(f.isReady());
        f.paint();
        FPDF_ZOANNOTATION square = f.annotation(objects.square);
        ZoPDFCommentPopup *squarePopup = f.popup(objects.squarePopup);
        QVERIFY(!squarePopup->isDirty());
        const ZoPDFChangeReport modified(ZoPDFChangeReportSource(ZoPDFChangeReportSource::SideMenuPanel, 2),
                                         ZoPDFChangeReport::Modified, ZoPDFChangeReport::Annotations,
                                         {new ZoFPDFZoAnnotationReportEntity(square, 0)}, nullptr);
        f.view.documentView->dispatchChangeReport(modified);
        QVERIFY(squarePopup->isDirty());

        FPDF_ZOANNOTATION created = nullptr;
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            FPDF_ZOANNOTATION note =
                ZoPDFAnnotationHelper::createNote(f.engineDocument(), 0, QPointF(500, 700), Qt::red, 9);
            QVERIFY(note);
            created = ZoPDFAnnotationHelper::createPopup(f.engineDocument(), 0, note, true, nullptr);
            QVERIFY(created);
        }
        QVERIFY(!f.manager->findPopup(created, 0) || f.manager->popupsOfPage(0).size() == 4);
        const ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::Tool, 3),
                                       ZoPDFChangeReport::Created, ZoPDFChangeReport::Annotations,
                                       {new ZoFPDFZoAnnotationReportEntity(created, 0)}, nullptr);
        f.view.documentView->dispatchChangeReport(report);
        QCOMPARE(f.manager->popupsOfPage(0).size(), 5);
        QVERIFY(f.manager->findPopup(created, 0));
    }

    // A selected comment lights up its open pop-up as a hovered one does, and only while it
    // stays selected.
    void selectedCommentHighlightsItsPopup()
    {
        PopupFixture f(pdf());
        QVERIFY(f.isReady());
        auto *interaction = new ZoPDFInteractionManager(f.view.documentView.get());
        f.view.documentView->setInteractionManager(interaction);
        f.log = nullptr;
        f.paint();
        ZoPDFCommentPopup *notePopup = f.popup(objects.notePopup);
        ZoPDFCommentPopup *squarePopup = f.popup(objects.squarePopup);
        QVERIFY(notePopup->isOpen() && squarePopup->isOpen());
        QVERIFY(!notePopup->isHighlighted());

        const ZoPDFInteractionManager::InteractablePtr note(
            new SelectableComment(f.view.documentView.get(), f.annotation(objects.note), 0));
        QVERIFY(interaction->select(note));
        interaction->reportSelection();
        QVERIFY(notePopup->isHighlighted());
        QVERIFY(!squarePopup->isHighlighted());

        interaction->clearSelection();
        QVERIFY(!notePopup->isHighlighted());
    }

    // The comment-text search opens the hit's pop-up with the word selected in the editor.
    void searchOpensThePopupWithTheWordSelected()
    {
        zoSetFallbackSettingValue(QStringLiteral("search/search_doc_text"), false);
        zoSetFallbackSettingValue(QStringLiteral("search/search_annot_text"), true);
        zoSetFallbackSettingValue(QStringLiteral("search/match_case"), false);
        zoSetFallbackSettingValue(QStringLiteral("search/match_whole_words"), false);
        // The note's pop-up starts closed.
        QByteArray file = pdf();
        file.replace("/Open true /Parent " + ZoTestPdfBuilder::ref(objects.note),
                     "/Open false /Parent " + ZoTestPdfBuilder::ref(objects.note));
        PopupFixture f(file);
        QVERIFY(f.isReady());
        auto *field = new SearchTextCommand(QStringLiteral("two"));
        QVERIFY(f.view.root.registerCommand(field));
        ZoPDFCommentPopup *note = f.popup(objects.notePopup);
        QVERIFY(!note->isOpen());
        ZoCommand *search = f.view.documentView->commandManager()->findCommand(ZoCommandIds::SearchNext);
        QVERIFY(search);
        QCOMPARE(search->run(nullptr, nullptr), int(ZoCommand::ResultDone));
        QCOMPARE(f.manager->currentPopup(), note);
        QVERIFY(note->isOpen());
        f.paint();
        QTextEdit *editor = f.manager->editor();
        QVERIFY(!editor->isHidden());
        QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("two"));
    }

    // The ribbon's text-format commands work only while a pop-up's text is edited, show the
    // format at the cursor and set it.
    void ribbonCommandsFollowTheEditor()
    {
        PopupFixture f(pdf());
        QVERIFY(f.isReady());
        ZoCommandManager *commands = f.view.documentView->commandManager();
        const auto enabled = [commands](ZoCommandId p_id) { return commands->findCommand(p_id)->isEnabled(); };
        f.paint();
        for (ZoCommandId id : {Id::CommentTextFont, Id::CommentTextSize, ZoCommandIds::commentTextStyle(0),
                               ZoCommandIds::commentTextStyle(3), Id::CommentTextColor})
            QVERIFY(!enabled(id));

        f.manager->activatePopup(f.annotation(objects.notePopup), 0, true);
        f.paint();
        QVERIFY(enabled(Id::CommentTextFont));
        QVERIFY(enabled(Id::CommentTextColor));
        QTextEdit *editor = f.manager->editor();
        QTextCursor cursor = editor->textCursor();
        cursor.select(QTextCursor::Document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(12);
        bold.setFontFamily(QStringLiteral("DejaVu Serif"));
        cursor.mergeCharFormat(bold);
        editor->setTextCursor(cursor);
        editor->moveCursor(QTextCursor::StartOfLine);
        QCOMPARE(commands->findCommand(Id::CommentTextFont)->customData().value(ZoCommandDataKeys::Font).toString(),
                 QStringLiteral("DejaVu Serif"));
        QCOMPARE(commands->findCommand(Id::CommentTextSize)->customData().value(ZoCommandDataKeys::Size).toDouble(),
                 12.0);
        QVERIFY(commands->findCommand(ZoCommandIds::commentTextStyle(0))->isChecked());
        QVERIFY(!commands->findCommand(ZoCommandIds::commentTextStyle(1))->isChecked());

        // The italic command on a selection sets it on the selected text.
        cursor = editor->textCursor();
        cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        f.manager->setTextFontStyle(1, true);
        f.manager->setTextColor(QColor(0, 128, 0));
        QVERIFY(editor->textCursor().charFormat().fontItalic());
        QTRY_COMPARE_WITH_TIMEOUT(f.log->fromPopups(ZoPDFChangeReport::Modified), 1, 10000);
        const QString rich = ZoPDFAnnotationHelper::richText(f.annotation(objects.note));
        QVERIFY2(rich.contains(QStringLiteral("font-style:italic;text-decoration:none;color:#008000\">line</span>")),
                 qPrintable(rich));
        QVERIFY(rich.contains(QStringLiteral("font-size:12pt;font-weight:bold")));

        // Editing ends with a click on the page: the commands go grey again.
        send(f.view.view, QEvent::MouseButtonPress, toView(f.view.view, QPointF(560, 60)));
        f.paint();
        QVERIFY(!enabled(Id::CommentTextFont));
    }

    // In a split view each pane hits the pop-up where it shows it, whichever pane painted
    // last.
    void eachPaneKeepsItsGeometry()
    {
        PopupFixture f(pdf(), QSize(900, 1100));
        QVERIFY(f.isReady());
        auto *second = new ZoPDFDocumentSingleView(f.view.documentView.get(), f.view.documentView.get(),
                                                   f.view.documentView->commandManager());
        second->setFitMode(0);
        second->setZoom(0.5);
        second->resize(500, 500);
        second->show();
        f.paint();
        second->grab();
        const QRectF first = f.body(objects.squarePopup);
        const QRectF other = f.popup(objects.squarePopup)->rectangles(second).body();
        QVERIFY(first.topLeft() != other.topLeft());
        QVERIFY(send(f.view.view, QEvent::MouseButtonPress, first.topLeft() + QPointF(60, 28)));
        QCOMPARE(f.manager->currentPopup(), f.popup(objects.squarePopup));
        const QObject *gone = second;
        delete second;
        QCOMPARE(f.popup(objects.squarePopup)->rectangles(gone).body(), QRectF());
    }
};

ZO_TEST_MAIN(TstZoPDFCommentPopupManager)
#include "tst_zopdfcommentpopupmanager.moc"
