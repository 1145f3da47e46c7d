// The text selection tools on a real single view, driven by mouse and key events: selecting
// along the text and by area, the double click, copying, the caret keys across pages,
// markups and links made from a selection (checked in the saved file), and blackening with
// its warning and its report of text that stayed.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandids.h"
#include "engine_ext/fpdf_zoannot.h"
#include "interaction/tools/zopdfcommenttoolformatting.h"
#include "interaction/tools/zopdftextselecttool.h"
#include "interaction/zopdfannotationinteractable.h"
#include "interaction/zopdfinteractioncreator.h"
#include "interaction/zopdfinteractionmanager.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "pdf/zopdfpagetext.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdftoolmanager.h"
#include "widgets/messagebox/zomessagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

// Writes a PDF string literal. The text must fit Latin-1, since toLatin1 cannot keep other
// characters.
QByteArray literal(const QString &p_text)
{
    QByteArray bytes = p_text.toLatin1();
    // The backslash has to come first. Done last, it would double the backslashes just put before
    // the parentheses: "(" would become "\\(" and end up as an open parenthesis in the file.
    bytes.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    return '(' + bytes + ')';
}

// 12-point Helvetica, one line below the other from (30, p_top), 16 points apart.
QByteArray textContent(const QString &p_text, int p_top)
{
    // Td sets the start of the first line and TL the distance that each T* moves down. From 360,
    // three lines stand at 360, 344 and 328.
    QByteArray content = "BT /F1 12 Tf 30 " + QByteArray::number(p_top) + " Td 16 TL";
    for (const QString &line : p_text.split(QLatin1Char('\n')))
        content += ' ' + literal(line) + " Tj T*";
    return content + " ET";
}

// Pages of PageWidth x PageHeight; an empty entry is a page without text. The text stands
// at p_top (user space, y up) on every page.
QByteArray textPagesPdf(const QStringList &p_pages, int p_top = 360)
{
    ZoTestPdfBuilder builder;
    // One font object serves all pages; each page refers to it as F1, the name textContent uses.
    const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // A page without text still gets a small filled square, so it has content to draw but no
    // characters.
    for (const QString &page : p_pages)
        builder.addPage("/MediaBox [0 0 300 400] /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(font) + " >> >>",
                        page.isEmpty() ? QByteArray("0 0 1 rg 10 10 20 20 re f") : textContent(page, p_top));
    return builder.build();
}

// Reads the ordinary clipboard, not the mouse selection that X11 keeps beside it.
QString clipboardText()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

// Takes every change report and pop-up request the tools send, instead of the pop-ups.
class ReportRecorder : public ZoPDFCommentPopupManagerInterface
{
public:
    // A copy of what the tests look at. The report itself arrives by reference, so its parts are
    // taken out during the call.
    struct Report
    {
        int kind;
        int sourceId;
        QList<QPair<FPDF_ZOANNOTATION, int>> annotations;
    };

    void onChangeReport(const ZoPDFChangeReport &p_report) override
    {
        Report report{p_report.changeKind(), p_report.source().id(), {}};
        for (ZoReportEntity *entity : p_report.entities()) {
            // Entities of another type give null and are passed over; only annotations are kept,
            // each with its page.
            if (auto *annotation = dynamic_cast<ZoFPDFZoAnnotationReportEntity *>(entity))
                report.annotations << qMakePair(annotation->annotation(), annotation->pageIndex());
        }
        reports << report;
    }

    void ensurePopupVisible(ZoPDFDocumentSingleView *p_view, FPDF_ZOANNOTATION p_popup, int p_page) override
    {
        Q_UNUSED(p_view)
        shownPopups << qMakePair(p_popup, p_page);
    }

    // The recorder made last, which is the one of the newest document view. It does not own the
    // object, so read it only while that view exists.
    static ReportRecorder *last;
    QList<Report> reports;
    QList<QPair<FPDF_ZOANNOTATION, int>> shownPopups;
};

ReportRecorder *ReportRecorder::last = nullptr;

// Presses OK on every message box that shows, keeping its text.
class BoxAnswerer : public QObject
{
public:
    // Has to exist before the code that opens a box. A modal box holds that code up until it is
    // answered, and the timer goes on ticking in the meantime.
    BoxAnswerer()
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                // A box with a result has been answered and may only be waiting to close. Skipping
                // it keeps its text from being recorded twice.
                if (box && box->isVisible() && box->result() == 0 && box->button(ZoMessageBoxOk)) {
                    // The text is read before the click, because the box may be gone afterwards.
                    texts << box->textLabel()->text();
                    box->button(ZoMessageBoxOk)->click();
                }
            }
        });
        timer.start();
    }

    QTimer timer;
    QStringList texts;
};

// Puts a text tool on a real view of a PDF built for the test and turns page positions into mouse
// and key events. Tests name characters by index, charPoint finds their pixels, and the tool sees
// only ordinary input.
struct TextFixture
{
    TextFixture(const QByteArray &p_pdf, ZoPDFToolId p_tool, const QSize &p_size = QSize(500, 500))
        : view(p_pdf, p_size)
    {
        if (!view.isLoaded())
            return;
        view.view->setViewMode(1);
        // Building the view has just called the replaced pop-up factory, so last is the recorder
        // of this very view.
        recorder = ReportRecorder::last;
        // Activating the blackening tool can open its warning right here, so a test that passes
        // that id must create its BoxAnswerer before the fixture.
        tools()->setActiveTool(p_tool);
        tool = qobject_cast<ZoPDFTextSelectTool *>(tools()->activeTool());
        // The document view puts the active tool's shortcuts on the single views of its panes;
        // this view stands alone.
        if (tool)
            view.view->addActions(tool->actions());
        // Shortcuts such as Ctrl+C fire only in the active window and for the focused widget, so
        // the key tests depend on these two lines.
        QApplication::setActiveWindow(view.documentView.get());
        view.view->setFocus();
    }

    ZoPDFToolManager *tools() const { return view.documentView->toolManager(); }
    ZoPDFDocument *document() const { return view.view->pdfDocument(); }

    ZoPDFPageText *text(int p_page) const
    {
        // The strong reference ends with this call, so the returned pointer counts on the document
        // keeping the page. Null when there is no such page.
        const QSharedPointer<ZoPDFPage> page = document()->getPage(p_page, true).toStrongRef();
        return page ? page->text() : nullptr;
    }

    // The view pixel of a page point (user space).
    QPointF at(int p_page, const QPointF &p_point) const
    {
        // mapPoint takes the page by address, hence the copy of the parameter.
        int page = p_page;
        return view.view->mapPoint(p_point, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
    }

    // A point inside the character's box: its left or its right half.
    QPointF charPoint(int p_page, int p_index, bool p_rightHalf) const
    {
        QPolygonF quad;
        QRectF bounds;
        // A character without a box gives a point far outside the view, so the event hits no text
        // and the test fails on its own checks.
        if (!text(p_page) || !text(p_page)->charQuad(p_index, &quad, &bounds))
            return QPointF(-1000, -1000);
        // The half matters, as the caret goes to the nearer side: the left half of character 5
        // gives position 5, the right half gives 6. For a box from 30 to 38 the points are at 32
        // and 36.
        const double x = bounds.left() + bounds.width() * (p_rightHalf ? 0.75 : 0.25);
        return at(p_page, QPointF(x, bounds.center().y()));
    }

    // The index of the first character of p_word on the page.
    int indexOf(int p_page, const QString &p_word) const
    {
        ZoPDFPageText *pageText = text(p_page);
        if (!pageText)
            return -1;
        // Put together character by character, so that a position in this string is also the
        // engine's character index, which charPoint and the selection ranges use.
        QString all;
        for (int i = 0; i < pageText->charCount(); ++i) {
            // Direct engine calls need the engine's mutex. It is held for this one call and
            // released before charCount is asked again.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            all += QChar(FPDFText_GetUnicode(pageText->engineTextPage(), i));
        }
        // Gives -1 when the word is missing, and the first place when it occurs more than once.
        return all.indexOf(p_word);
    }

    // Here the caller says which buttons are held, so a move can be part of a drag (left held) or
    // plain hovering (none).
    void mouse(QEvent::Type p_type, const QPointF &p_at, Qt::MouseButtons p_held,
               Qt::KeyboardModifiers p_modifiers = Qt::NoModifier)
    {
        const Qt::MouseButton button = p_type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(p_type, p_at, view.view->mapToGlobal(p_at.toPoint()), button, p_held, p_modifiers);
        QApplication::sendEvent(view.view, &event);
    }

    // Goes through the middle point first, so the tool has to extend its selection step by step
    // and not only from one end to the other.
    void drag(const QPointF &p_from, const QPointF &p_to)
    {
        mouse(QEvent::MouseButtonPress, p_from, Qt::LeftButton);
        mouse(QEvent::MouseMove, (p_from + p_to) / 2.0, Qt::LeftButton);
        mouse(QEvent::MouseMove, p_to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p_to, Qt::NoButton);
    }

    void click(const QPointF &p_at)
    {
        mouse(QEvent::MouseButtonPress, p_at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p_at, Qt::NoButton);
    }

    // As Qt delivers a double click: press, release, double click, release.
    void doubleClick(const QPointF &p_at)
    {
        // Qt sends a full click before the double click event, so the tool must cope with having
        // handled that click already.
        click(p_at);
        mouse(QEvent::MouseButtonDblClick, p_at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p_at, Qt::NoButton);
    }

    // Sends press and release to the view, which also sets off the shortcuts added in the
    // constructor.
    void key(int p_key, Qt::KeyboardModifiers p_modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view.view, Qt::Key(p_key), p_modifiers);
    }

    // Runs a command as its shortcut or button would.
    int execute(ZoCommandId p_id, bool p_onSingleView = false)
    {
        // The document view and the single view each have a command manager. The selection
        // toolbar's highlight and blacken commands are run through the single view's.
        ZoCommandManager *manager = p_onSingleView ? view.view->commandManager() : view.documentView->commandManager();
        return manager->executeCommand(p_id);
    }

    bool isEnabled(ZoCommandId p_id) const { return view.documentView->commandManager()->isCommandEnabled(p_id); }

    int annotationCount(int p_page, int p_subtype) const
    {
        // Held over the whole loop, since counting and reading are all direct engine calls.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        int count = 0;
        FPDF_DOCUMENT engine = document()->engineDocument();
        // The index of an annotation is its place on the page, and other subtypes are walked over;
        // so pop-ups and markups on one page can be counted apart.
        for (int i = 0; i < FPDFZoAnnot_Count(engine, p_page); ++i) {
            if (FPDFZoAnnot_GetSubtype(FPDFZoAnnot_Get(engine, p_page, i)) == p_subtype)
                ++count;
        }
        return count;
    }

    QString save() const
    {
        const QString path = view.dir.filePath(QStringLiteral("saved.pdf"));
        // saveAs returns 0 on success; failure gives an empty path, which the callers can test.
        // The file goes into the fixture's own directory.
        return document()->saveAs(path, 0, nullptr, true) == 0 ? path : QString();
    }

    // Comes first because the two pointers below lead into it; neither is deleted here.
    ViewFixture view;
    // Null when the view did not load and also when the active tool is no text tool. A fixture
    // started with the hand tool therefore checks view.isLoaded() instead.
    ZoPDFTextSelectTool *tool = nullptr;
    ReportRecorder *recorder = nullptr;
};

// What mutool shows of an object of the saved file.
QByteArray mutoolShow(const QString &p_path, const QString &p_object)
{
    // Stays empty when the program gives no output, and the checks for an expected entry then
    // fail.
    QByteArray shown;
    ZoTest::runProgram(QStringLiteral("mutool"), {QStringLiteral("show"), p_path, p_object}, &shown);
    return shown;
}

QString pdftotext(const QString &p_path)
{
    // The "-" sends the text to standard output, so no second file is needed.
    QByteArray output;
    ZoTest::runProgram(QStringLiteral("pdftotext"), {p_path, QStringLiteral("-")}, &output);
    return QString::fromUtf8(output);
}

// The words the tests look for stand once on their page, so indexOf finds the right one. "Eta" is
// written with a capital to keep it apart from beta, zeta and theta.
const QStringList TwoTextPages = {QStringLiteral("Alpha beta gamma\nDelta epsilon zeta\nEta theta iota"),
                                  QStringLiteral("Kappa lambda mu\nNu xi omicron")};

} // namespace

// The tests share the engine, a factory creator with the recorder in it, a fixed author name, and
// the state of the blackening warning. That state lasts for the whole run, so init clears it
// before each test.
class TstZoPDFTextSelectTool : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        ZoPDFInteractionCreator::install();
        // Taken after install(), so the copy holds the real tools. Only its pop-up manager is
        // replaced before the copy goes back.
        ZoPDFInteractionFactory::Creator creator = ZoPDFInteractionFactory::creator();
        // Makes a new recorder for every document view and hands it to the caller; last just
        // remembers it for the fixture.
        creator.commentPopupManager = [](ZoPDFDocumentView *) -> ZoPDFCommentPopupManagerInterface * {
            ReportRecorder::last = new ReportRecorder;
            return ReportRecorder::last;
        };
        ZoPDFInteractionFactory::setCreator(creator);
        // A fixed name keeps the annotations made here independent of the user account.
        ZoPDFAnnotationHelper::setAuthorNameSource([] { return QStringLiteral("Tester"); });
        // Turns the warning on, as the blackening tests count how often it appears.
        zoSetFallbackSettingValue(QStringLiteral("warnings/show_blackening_no_undo_info"), true);
    }

    // Both hooks are emptied, so neither the factory nor the helper keeps callbacks of this class.
    void cleanupTestCase()
    {
        ZoPDFInteractionFactory::setCreator({});
        ZoPDFAnnotationHelper::setAuthorNameSource({});
    }

    // The flag "already warned" is static and would survive from test to test; cleared, each test
    // begins like a new run of the program.
    void init() { ZoPDFTextSelectTool::resetBlackeningWarning(); }

    void toolsOfEveryId_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("variant");
        // Indexed by id - 7, so id 9 reads types[2], which is 1. From 8 to 14 each type has two
        // ids, the plain one and, right after it, the variant.
        const int types[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6};
        for (int id = 7; id <= 17; ++id)
            QTest::addRow("%d", id) << id << types[id - 7] << (id >= 9 && id <= 15 && id % 2 == 1);
    }

    void toolsOfEveryId()
    {
        QFETCH(int, id);
        QFETCH(int, type);
        QFETCH(bool, variant);
        // Created before the fixture, since one of the rows activates the blackening tool and its
        // warning would wait for an answer.
        BoxAnswerer answerer;
        TextFixture fixture(textPagesPdf(TwoTextPages), id);
        QVERIFY(fixture.tool);
        QCOMPARE(fixture.tool->id(), id);
        QCOMPARE(fixture.tool->selectType(), type);
        QCOMPARE(fixture.tool->variant(), variant);
        // Only the plain tool brings the select, deselect and copy shortcuts.
        QCOMPARE(fixture.tool->actions().size(), type == 0 ? 3 : 0);
    }

    // Forwards and backwards over two lines select the same characters; copy takes exactly
    // their text.
    void dragOverTwoLinesAndCopy_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::newRow("forwards") << false;
        QTest::newRow("backwards") << true;
    }

    void dragOverTwoLinesAndCopy()
    {
        QFETCH(bool, backwards);
        TextFixture fixture(textPagesPdf(TwoTextPages), ZoPDFTextSelectTool::PlainToolId);
        QVERIFY(fixture.tool);
        const int alpha = fixture.indexOf(0, QStringLiteral("Alpha"));
        const int zeta = fixture.indexOf(0, QStringLiteral("zeta"));
        // Without these checks a missing word would give -1 and the drag would start outside the
        // view.
        QVERIFY(alpha >= 0 && zeta > alpha);
        // Left half of the first character and right half of the last, so both belong to the
        // selection.
        const QPointF start = fixture.charPoint(0, alpha, false);
        const QPointF stop = fixture.charPoint(0, zeta + 3, true);
        QCOMPARE(fixture.view.view->cursorLayers().cursor(ZoPDFCursorLayers::ToolLayer), ZoCursor(Qt::ArrowCursor));
        // Hovering with no button: the arrow turns into a text cursor only once the pointer has
        // been over text.
        fixture.mouse(QEvent::MouseMove, start, Qt::NoButton);
        QCOMPARE(fixture.view.view->cursorLayers().cursor(ZoPDFCursorLayers::ToolLayer), ZoCursor(Qt::IBeamCursor));

        if (backwards)
            fixture.drag(stop, start);
        else
            fixture.drag(start, stop);
        // One unbroken range with both ends included: zeta + 3 is the last letter of "zeta".
        // Direction must leave no trace here.
        QCOMPARE(fixture.text(0)->selectionRanges(), QList<ZoPDFPageText::Range>({{alpha, zeta + 3}}));
        QVERIFY(fixture.isEnabled(ZoCommandIds::CopySelectedText));
        QVERIFY(fixture.isEnabled(ZoCommandIds::DeselectAllText));
        // The caret stands where the drag ended: at the selection's end, or its start.
        QCOMPARE(qRound(fixture.tool->caretCharPos()), backwards ? alpha : zeta + 4);

        // Emptied first, so text from an earlier test cannot satisfy the comparison.
        QGuiApplication::clipboard()->clear();
        fixture.key(Qt::Key_C, Qt::ControlModifier);
        // Waits, because the text need not be on the clipboard as soon as the key event returns.
        // The line change on the page comes out as one newline.
        QTRY_COMPARE(clipboardText(), QStringLiteral("Alpha beta gamma\nDelta epsilon zeta"));
        // The toolbar comes for the page under the pointer.
        fixture.mouse(QEvent::MouseMove, start, Qt::NoButton);
        // The toolbar is only asked for after the drag, when the pointer moves with no button
        // held.
        QVERIFY(fixture.view.view->isTextSelectToolbarRequested());
        QCOMPARE(fixture.view.view->textSelectToolbarAnchorPage(), 0);
        // Over a page without a selection it goes.
        fixture.mouse(QEvent::MouseMove, fixture.charPoint(1, 0, false), Qt::NoButton);
        QVERIFY(!fixture.view.view->isTextSelectToolbarRequested());
    }

    // A press beside the text starts an area: every character it meets is selected, on both
    // pages it crosses; the frame is drawn while dragging.
    void areaDragAcrossTwoPages()
    {
        // Text near the bottom of every page, so that one rectangle reaches both pages.
        TextFixture fixture(textPagesPdf({QStringLiteral("Top line\nBottom line"), QStringLiteral("Next page")}, 60),
                            ZoPDFTextSelectTool::PlainToolId, QSize(500, 900));
        QVERIFY(fixture.tool);
        // Left of the text, which starts at x 30, and at a height between the two baselines, 60
        // and 44. The rectangle runs down from there, so "Top line" has to stay out.
        const QPointF from = fixture.at(0, QPointF(20, 52));
        const QPointF to = fixture.at(1, QPointF(200, 55));
        // Both ends must be visible: a drag that leaves the view would scroll it and shift the
        // points worked out before.
        QVERIFY(fixture.view.view->rect().contains(to.toPoint()));
        fixture.mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // The mode is settled by the press alone, before any move.
        QCOMPARE(fixture.tool->mode(), int(ZoPDFTextSelectTool::AreaMode));
        QCOMPARE(fixture.view.view->cursorLayers().cursor(ZoPDFCursorLayers::ToolLayer), ZoCursor(Qt::CrossCursor));
        fixture.mouse(QEvent::MouseMove, to, Qt::LeftButton);
        // Taken with the button still down, since the frame belongs to the drag.
        const QImage shot = fixture.view.grab();
        // A pixel in the middle of the frame's upper edge, at the height of the press.
        const QColor frame = shot.pixelColor(QPointF((from.x() + to.x()) / 2, from.y()).toPoint());
        // Clearly bluish is enough, as the line may be blended with what lies below it. White
        // fails because its blue does not exceed its red.
        QVERIFY2(frame.blue() > 200 && frame.blue() > frame.red() + 40, qPrintable(frame.name()));
        fixture.mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);

        const int bottom = fixture.indexOf(0, QStringLiteral("Bottom"));
        QVERIFY(fixture.text(0)->hasSelection());
        // Starts at "Bottom", so the line above was not taken along.
        QCOMPARE(fixture.text(0)->selectionStart(), bottom);
        QVERIFY(fixture.text(1)->hasSelection());
        QCOMPARE(fixture.text(1)->selectionStart(), 0);
        fixture.execute(ZoCommandIds::CopySelectedText);
        // The text of the first page comes first, with a newline before the next page's.
        QTRY_VERIFY(clipboardText().startsWith(QStringLiteral("Bottom line\n")));
        QVERIFY(clipboardText().contains(QStringLiteral("Next page")));
    }

    void doubleClick_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("selected");
        QTest::newRow("word") << QStringLiteral("epsilon") << 3 << QStringLiteral("epsilon");
        // The target begins with the blank before the word, so offset 0 hits the space itself.
        // Double-clicking it must select nothing.
        QTest::newRow("space") << QStringLiteral(" epsilon") << 0 << QString();
    }

    void doubleClick()
    {
        QFETCH(QString, target);
        QFETCH(int, offset);
        QFETCH(QString, selected);
        TextFixture fixture(textPagesPdf(TwoTextPages), ZoPDFTextSelectTool::PlainToolId);
        QVERIFY(fixture.tool);
        const int index = fixture.indexOf(0, target) + offset;
        fixture.doubleClick(fixture.charPoint(0, index, false));
        // An empty expectation ends the test here, as there is nothing to copy.
        if (selected.isEmpty()) {
            QVERIFY(!fixture.text(0)->hasSelection());
            return;
        }
        QGuiApplication::clipboard()->clear();
        fixture.execute(ZoCommandIds::CopySelectedText);
        QTRY_COMPARE(clipboardText(), selected);
    }

    // Out of the view's bottom by 5 pixels since the last move scrolls 10 down; a mouse
    // held still outside or beside a corner scrolls nothing.
    void autoScroll_data()
    {
        QTest::addColumn<QPointF>("last");
        QTest::addColumn<QPointF>("outside");
        QTest::addColumn<QPointF>("scrolled");
        // The view is 500 pixels high, so 502 lies below it, and the pointer moved 5 down from
        // 497. The scroll is twice that distance.
        QTest::newRow("below") << QPointF(250, 497) << QPointF(250, 502) << QPointF(0, 10);
        QTest::newRow("held still") << QPointF(250, 502) << QPointF(250, 502) << QPointF(0, 0);
        // Out on both sides at once. The pointer moved 6 each way, yet neither direction may
        // scroll.
        QTest::newRow("corner") << QPointF(497, 497) << QPointF(503, 503) << QPointF(0, 0);
    }

    void autoScroll()
    {
        QFETCH(QPointF, last);
        QFETCH(QPointF, outside);
        QFETCH(QPointF, scrolled);
        TextFixture fixture(textPagesPdf(TwoTextPages), ZoPDFTextSelectTool::PlainToolId, QSize(500, 500));
        QVERIFY(fixture.tool);
        // Pressed in the middle of the view, so only the later moves can come near an edge.
        fixture.mouse(QEvent::MouseButtonPress, QPointF(250, 250), Qt::LeftButton);
        fixture.mouse(QEvent::MouseMove, last, Qt::LeftButton);
        // Read after the first move and not before the press. In the "held still" row that move
        // already leaves the view and may scroll; only the second move is to be judged.
        const QPointF before = fixture.view.view->scrollOffset();
        fixture.mouse(QEvent::MouseMove, outside, Qt::LeftButton);
        QCOMPARE(fixture.view.view->scrollOffset() - before, scrolled);
        // Ends the drag, so the fixture is not taken down with a button held.
        fixture.mouse(QEvent::MouseButtonRelease, outside, Qt::NoButton);
    }

    // The caret keys on [text, blank, text, blank].
    void caretKeys_data()
    {
        // Each row gives the place of the click, the key to press, and then where the caret must
        // stand and what must be selected. With rightEdge set the click goes to the last character
        // and word is not used for it.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("rightEdge");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("caretPage");
        QTest::addColumn<QString>("caretBefore");
        QTest::addColumn<QString>("selected");

        const int shift = Qt::ShiftModifier;
        // caretBefore: the caret stands right before this text ("" for the page's end).
        QTest::newRow("shift right selects one") << 0 << "two" << false << int(Qt::Key_Right) << shift << 0 << "wo"
                                                 << "t";
        // The caret goes from before "two" to before "wo", one character on, and without Shift
        // nothing is selected.
        QTest::newRow("right moves") << 0 << "two" << false << int(Qt::Key_Right) << 0 << 0 << "wo"
                                     << "";
        QTest::newRow("right at the end: next page with text, blank skipped")
            << 0 << "o" << true << int(Qt::Key_Right) << 0 << 2 << "Three four"
            << "";
        QTest::newRow("left at the start: previous page with text, blank skipped")
            << 2 << "Three" << false << int(Qt::Key_Left) << 0 << 0 << ""
            << "";
        QTest::newRow("right at the last text page's end stays")
            << 2 << "r" << true << int(Qt::Key_Right) << 0 << 2 << ""
            << "";
    }

    void caretKeys()
    {
        QFETCH(int, page);
        QFETCH(QString, word);
        QFETCH(bool, rightEdge);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, caretPage);
        QFETCH(QString, caretBefore);
        QFETCH(QString, selected);

        TextFixture fixture(textPagesPdf({"One two", "", "Three four", ""}), ZoPDFTextSelectTool::PlainToolId);
        QVERIFY(fixture.tool);
        // No caret yet: the keys do nothing.
        fixture.key(key, Qt::KeyboardModifiers(modifiers));
        // -1 means no caret. The same key is pressed again after the click, so a row proves that
        // it needs a caret to start from.
        QCOMPARE(fixture.tool->caretPageIndex(), -1);

        // A click on text places the caret and selects nothing.
        const int index = rightEdge ? fixture.text(page)->charCount() - 1 : fixture.indexOf(page, word);
        // The page has to be on screen first. charPoint is called after this, since the pixel of a
        // character depends on the scroll position.
        fixture.view.view->goToPage(2, page, true, false, false);
        fixture.click(fixture.charPoint(page, index, rightEdge));
        // The caret is there while copy and deselect stay disabled: a caret is not a selection.
        QVERIFY(fixture.tool->isCaretShown());
        QVERIFY(!fixture.text(page)->hasSelection());
        QVERIFY(!fixture.isEnabled(ZoCommandIds::CopySelectedText));
        QVERIFY(!fixture.isEnabled(ZoCommandIds::DeselectAllText));

        fixture.key(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(fixture.tool->caretPageIndex(), caretPage);
        // At the end of a page the caret stands behind the last character, so its position equals
        // the character count and is one more than the last index.
        const int expected =
            caretBefore.isEmpty() ? fixture.text(caretPage)->charCount() : fixture.indexOf(caretPage, caretBefore);
        QCOMPARE(qRound(fixture.tool->caretCharPos()), expected);
        if (selected.isEmpty()) {
            QVERIFY(fixture.tool->isCaretShown());
            // Looks at all four pages, as the caret may have left the page where it was placed.
            for (int i = 0; i < 4; ++i)
                QVERIFY(!fixture.text(i)->hasSelection());
        } else {
            // A selection takes the caret's place, so it is hidden as soon as something is
            // selected.
            QVERIFY(!fixture.tool->isCaretShown());
            QGuiApplication::clipboard()->clear();
            fixture.execute(ZoCommandIds::CopySelectedText);
            QTRY_COMPARE(clipboardText(), selected);
        }
    }

    void caretBlinks()
    {
        TextFixture fixture(textPagesPdf(TwoTextPages), ZoPDFTextSelectTool::PlainToolId);
        QVERIFY(fixture.tool);
        // The timer runs from activation, even before a click has placed a caret.
        QVERIFY(fixture.tool->isBlinkTimerActive());
        fixture.click(fixture.charPoint(0, 2, false));
        QVERIFY(fixture.tool->isCaretShown());
        QVERIFY(!fixture.tool->caretSegment().isNull());
        // Only a change is waited for, since the caret may be in either half of its blink at this
        // moment.
        const bool before = fixture.tool->isCaretBlinkedOff();
        QTRY_VERIFY_WITH_TIMEOUT(fixture.tool->isCaretBlinkedOff() != before, 5000);
        // The timer must stop with the tool, or it would go on firing for a caret nobody sees.
        fixture.tools()->setActiveTool(ZoPDFTool::HandTool);
        QVERIFY(!fixture.tool->isBlinkTimerActive());
    }

    // Select all on a document ending in a blank page: up to the last character of the
    // last page with text; Select all is then disabled and Copy enabled.
    void selectAllEndingInABlankPage()
    {
        TextFixture fixture(textPagesPdf({"One two", "", "Three four", ""}), ZoPDFTextSelectTool::PlainToolId);
        QVERIFY(fixture.tool);
        // Goes through the shortcut the fixture put on the view, so the action's binding is tested
        // along with the command.
        fixture.key(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(fixture.text(0)->hasSelection());
        // The end index is included in the selection, hence charCount() - 1 and not the count
        // itself.
        QCOMPARE(fixture.text(2)->selectionEnd(), fixture.text(2)->charCount() - 1);
        QVERIFY(!fixture.text(3)->hasSelection());
        QVERIFY(!fixture.isEnabled(ZoCommandIds::SelectAllText));
        QVERIFY(fixture.isEnabled(ZoCommandIds::CopySelectedText));
        // Ctrl+D takes the selection back on every page, and with nothing selected Select all must
        // be on offer again.
        fixture.key(Qt::Key_D, Qt::ControlModifier);
        QVERIFY(!fixture.text(0)->hasSelection() && !fixture.text(2)->hasSelection());
        QVERIFY(fixture.isEnabled(ZoCommandIds::SelectAllText));
    }

    // A drag over two pages: one comment per page with one quad per line, one report
    // naming both; the variant opens pop-ups and hands over with the last one selected.
    void highlightOverTwoPages_data()
    {
        QTest::addColumn<int>("toolId");
        QTest::newRow("highlight") << 8;
        QTest::newRow("highlight with pop-ups") << 9;
    }

    void highlightOverTwoPages()
    {
        QFETCH(int, toolId);
        TextFixture fixture(textPagesPdf({QStringLiteral("First one\nFirst two"), QStringLiteral("Second one")}, 60),
                            toolId, QSize(500, 900));
        QVERIFY(fixture.tool);
        const QPointF from = fixture.charPoint(0, 0, false);
        // The +2 leads to the "e" of "one", and its right half puts that letter inside the
        // selection.
        const QPointF to = fixture.charPoint(1, fixture.indexOf(1, QStringLiteral("one")) + 2, true);
        QVERIFY(fixture.view.view->rect().contains(to.toPoint()));
        // Drops the reports sent while the view and tool were set up, so only the drag's own are
        // counted.
        fixture.recorder->reports.clear();
        fixture.drag(from, to);

        QCOMPARE(fixture.annotationCount(0, FPDF_ANNOT_HIGHLIGHT), 1);
        QCOMPARE(fixture.annotationCount(1, FPDF_ANNOT_HIGHLIGHT), 1);
        QVERIFY(fixture.document()->isModified());
        // Other kinds of report may come in between, so the creations are picked out before
        // counting.
        QList<ReportRecorder::Report> created;
        for (const ReportRecorder::Report &report : fixture.recorder->reports) {
            if (report.kind == ZoPDFChangeReport::Created)
                created << report;
        }
        // The plain tool sends one creation report for both pages. The variant sends a second one,
        // and the first still names the two highlights.
        QCOMPARE(created.size(), toolId == 9 ? 2 : 1);
        QCOMPARE(created.first().sourceId, toolId);
        QCOMPARE(created.first().annotations.size(), 2);

        const QString saved = fixture.save();
        QVERIFY(!saved.isEmpty());
        // The path counts from 1, so Kids/1 is page index 0 and Annots/1 its first annotation.
        const QByteArray first = mutoolShow(saved, QStringLiteral("trailer/Root/Pages/Kids/1/Annots/1"));
        QVERIFY2(first.contains("/Subtype /Highlight"), first.constData());
        // Catches everything between the brackets after QuadPoints, whatever the spacing.
        const QRegularExpression quads(QStringLiteral("/QuadPoints\\s*\\[([^\\]]*)\\]"));
        const auto numbersOf = [&quads](const QByteArray &p_shown) {
            return quads.match(QString::fromLatin1(p_shown))
                .captured(1)
                .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                .size();
        };
        // A quad has four corners of two numbers each. Two selected lines give 2 x 8 = 16.
        QCOMPARE(numbersOf(first), 16);
        const QByteArray second = mutoolShow(saved, QStringLiteral("trailer/Root/Pages/Kids/2/Annots/1"));
        QVERIFY2(second.contains("/Subtype /Highlight"), second.constData());
        // One line on the second page, so a single quad of 8 numbers.
        QCOMPARE(numbersOf(second), 8);

        if (toolId == 8) {
            // The plain tool stays active, ready for the next drag; the remaining checks are for
            // the variant only.
            QCOMPARE(fixture.tools()->activeToolId(), toolId);
            return;
        }
        QCOMPARE(fixture.annotationCount(0, FPDF_ANNOT_POPUP), 1);
        QCOMPARE(fixture.annotationCount(1, FPDF_ANNOT_POPUP), 1);
        // The pop-up stands behind its highlight in the page's list, and it is saved as open.
        QVERIFY(mutoolShow(saved, QStringLiteral("trailer/Root/Pages/Kids/2/Annots/2")).contains("/Open true"));
        // Although each page has a pop-up, only the last one is brought to view, the one on page
        // index 1.
        QCOMPARE(fixture.recorder->shownPopups.size(), 1);
        QCOMPARE(fixture.recorder->shownPopups.first().second, 1);
        QCOMPARE(fixture.tools()->activeToolId(), ZoPDFTool::HandTool);
        // A reference into the recorder's list, so no further report may arrive while it is in
        // use.
        const ReportRecorder::Report &selection = fixture.recorder->reports.last();
        QCOMPARE(selection.kind, int(ZoPDFChangeReport::SelectionChanged));
        QCOMPARE(selection.annotations.size(), 1);
        // Compares handle and page together: the annotation selected is the last one created.
        QCOMPARE(selection.annotations.first(), created.first().annotations.last());
        // The interaction manager took the report: the last highlight is the one selected.
        auto *manager = dynamic_cast<ZoPDFInteractionManager *>(fixture.view.documentView->interactionManager());
        QVERIFY(manager);
        QCOMPARE(manager->selection().size(), 1);
        // The selection holds general interactables, and the cast gives null for another sort,
        // which the next line tests before using it.
        auto *selected = dynamic_cast<ZoPDFAnnotationInteractable *>(manager->selection().first().data());
        QVERIFY(selected && selected->annotation() == created.first().annotations.last().first);
    }

    // With the stroke colour at None (as the rectangle tool may leave it) a link still comes,
    // and the toolbar's highlight takes the highlight's own yellow.
    void noStrokeColourStillCreates()
    {
        TextFixture fixture(textPagesPdf(TwoTextPages), 16);
        QVERIFY(fixture.tool);
        // The formatting is looked up by a shared key and not through the tool, so what is set
        // here also applies to the tools used later in this test.
        auto *formatting = dynamic_cast<ZoPDFCommentToolFormatting *>(
            fixture.tools()->toolFormatting(ZoPDFToolManager::CommentFormattingKey));
        QVERIFY(formatting);
        formatting->setStrokeColor(ZoPDFColorTypeNone, Qt::black, false);

        const int beta = fixture.indexOf(0, QStringLiteral("beta"));
        fixture.drag(fixture.charPoint(0, beta, false), fixture.charPoint(0, beta + 3, true));
        QCOMPARE(fixture.annotationCount(0, FPDF_ANNOT_LINK), 1);
        // After making a link the tool hands over to the hand tool by itself.
        QCOMPARE(fixture.tools()->activeToolId(), ZoPDFTool::HandTool);

        fixture.tools()->setActiveTool(ZoPDFTextSelectTool::PlainToolId);
        // Switching tools must not have replaced None, otherwise the highlight below would not
        // test the case at all.
        QCOMPARE(formatting->strokeColor().type, int(ZoPDFColorTypeNone));
        fixture.doubleClick(fixture.charPoint(0, fixture.indexOf(0, QStringLiteral("gamma")) + 1, false));
        QVERIFY(fixture.text(0)->hasSelection());
        // Run on the single view, where the toolbar's commands live. The active tool is still the
        // plain one, so the markup comes from the command.
        QCOMPARE(fixture.execute(ZoCommandIds::TextSelectHighlight, true), int(ZoCommand::ResultDone));
        QCOMPARE(fixture.annotationCount(0, FPDF_ANNOT_HIGHLIGHT), 1);
        // The command has used the selection, so its toolbar must go too.
        QVERIFY(!fixture.view.view->isTextSelectToolbarRequested());
        const QString saved = fixture.save();
        // The second annotation on the page, as the link was made first.
        const QByteArray shown = mutoolShow(saved, QStringLiteral("trailer/Root/Pages/Kids/1/Annots/2"));
        QVERIFY2(shown.contains("/Subtype /Highlight"), shown.constData());
        // Yellow is 1 1 0 in the colour array; the pattern allows any white space around the
        // numbers.
        QVERIFY2(QRegularExpression(QStringLiteral("/C\\s*\\[\\s*1\\s+1\\s+0\\s*\\]"))
                     .match(QString::fromLatin1(shown))
                     .hasMatch(),
                 shown.constData());
    }

    // The warning comes before the first blackening of the run, from the toolbar too, and
    // once only; the word is gone from the saved file.
    void blackenFromTheToolbarWarnsOnce()
    {
        TextFixture fixture(textPagesPdf(TwoTextPages), ZoPDFTextSelectTool::PlainToolId);
        QVERIFY(fixture.tool);
        // May come after the fixture here, since the plain tool opens no box. It must be there
        // before the first blacken command.
        BoxAnswerer answerer;
        for (const QString &word : {QStringLiteral("epsilon"), QStringLiteral("theta")}) {
            // Searched for again in each pass, because the first blackening takes characters off
            // the page and moves the indexes behind them.
            fixture.doubleClick(fixture.charPoint(0, fixture.indexOf(0, word) + 1, false));
            QVERIFY(fixture.text(0)->hasSelection());
            QCOMPARE(fixture.execute(ZoCommandIds::TextSelectBlacken, true), int(ZoCommand::ResultDone));
        }
        // Two blackenings but one box, so the second command went ahead without asking.
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(
            answerer.texts.first().startsWith(QStringLiteral("Please note that blackening of text cannot be undone.")));
        QVERIFY(ZoPDFTextSelectTool::wasBlackeningWarningShown());

        const QString saved = fixture.save();
        const QString text = pdftotext(saved);
        // Proves that the text was read at all. With empty output the check for the missing words
        // would pass for the wrong reason.
        QVERIFY2(text.contains(QStringLiteral("Alpha")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("epsilon")) && !text.contains(QStringLiteral("theta")),
                 qPrintable(text));

        // Activating the blackening tool later in the run asks no more.
        fixture.tools()->setActiveTool(ZoPDFTextSelectTool::BlackenToolId);
        QCOMPARE(answerer.texts.size(), 1);
    }

    // "Do not show again" is kept in the setting.
    void blackeningWarningCanBeSwitchedOff()
    {
        zoSetFallbackSettingValue(QStringLiteral("warnings/show_blackening_no_undo_info"), true);
        // Starts with the hand tool, so that no warning can appear before the ticker below is
        // running.
        TextFixture fixture(textPagesPdf(TwoTextPages), ZoPDFTool::HandTool);
        QVERIFY(fixture.view.isLoaded());
        // BoxAnswerer only presses OK. Here the check box has to be ticked first, so this test
        // brings its own timer.
        QTimer ticker;
        ticker.setInterval(10);
        int shown = 0;
        connect(&ticker, &QTimer::timeout, this, [&shown] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                // Only a box that offers the check box is counted and answered.
                if (box && box->isVisible() && box->result() == 0 && box->doNotShowAgainCheckBox()) {
                    ++shown;
                    // Must come before OK, since the choice has to be made while the box is still
                    // open.
                    box->doNotShowAgainCheckBox()->click();
                    box->button(ZoMessageBoxOk)->click();
                }
            }
        });
        ticker.start();
        fixture.tools()->setActiveTool(ZoPDFTextSelectTool::BlackenToolId);
        QCOMPARE(shown, 1);
        QCOMPARE(zoSettingValue(QStringLiteral("warnings/show_blackening_no_undo_info")).toBool(), false);
        // Clears the "already warned" flag, so that only the stored setting can keep the second
        // warning away.
        ZoPDFTextSelectTool::resetBlackeningWarning();
        // Leaves the blackening tool first, so the next line is a real activation and not a call
        // for the tool already active.
        fixture.tools()->setActiveTool(ZoPDFTool::HandTool);
        fixture.tools()->setActiveTool(ZoPDFTextSelectTool::BlackenToolId);
        QCOMPARE(shown, 1);
        // init() resets only the flag and not this setting, so without this line the tests that
        // follow would wait for a warning that never comes.
        zoSetFallbackSettingValue(QStringLiteral("warnings/show_blackening_no_undo_info"), true);
    }

    // Text that stays under the box (marked on purpose) is named, not passed over.
    void blackeningThatKeepsTextSaysSo()
    {
        // Built by hand because textPagesPdf cannot mark content: the second line stands between
        // BMC and EMC under its own tag, and the first is ordinary text.
        ZoTestPdfBuilder builder;
        const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        builder.addPage("/MediaBox [0 0 300 400] /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(font) + " >> >>",
                        "BT /F1 12 Tf 30 360 Td (Plain Wqlrnd) Tj ET /XXZOPDF_TextFrag BMC BT /F1 12 Tf 30 330 Td "
                        "(Signed Pvxkqz) Tj ET EMC");
        // Activating the tool warns first.
        BoxAnswerer answerer;
        TextFixture fixture(builder.build(), ZoPDFTextSelectTool::BlackenToolId);
        QVERIFY(fixture.tool);
        // This is the warning from the activation. The count matters, as the report about the kept
        // text has to be the second box.
        QCOMPARE(answerer.texts.size(), 1);
        const int plain = fixture.indexOf(0, QStringLiteral("Plain"));
        // The +5 leads to the last letter of the six-letter word, so the drag covers the plain and
        // the marked line.
        const int signedEnd = fixture.indexOf(0, QStringLiteral("Pvxkqz")) + 5;
        fixture.drag(fixture.charPoint(0, plain, false), fixture.charPoint(0, signedEnd, true));
        // Waits, because the report need not have been shown and answered when the drag returns.
        QTRY_COMPARE(answerer.texts.size(), 2);
        QVERIFY2(answerer.texts.last().contains(QStringLiteral("Signed Pvxkqz")), qPrintable(answerer.texts.last()));
        // The selection is gone even though part of the text stayed.
        QVERIFY(!fixture.text(0)->hasSelection());
    }
};

// Supplies main() for this class, and the moc include below it completes the Q_OBJECT code.
ZO_TEST_MAIN(TstZoPDFTextSelectTool)
#include "tst_zopdftextselecttool.moc"
