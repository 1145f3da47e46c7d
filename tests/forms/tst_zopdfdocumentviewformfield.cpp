// Forms in a document view: the scripts and actions run as the view opens and scrolls, typing
// into fields through the hand tool, the tint of the fields, and the view's answers to form
// scripts (alerts, text prompts, printing, submission). The plain environment of a document
// without a view runs nothing.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandids.h"
#include "app/zosettingvalue.h"
#include "engine/fpdf_fwlevent.h"
#include "forms/zopdfacroformfieldhelper.h"
#include "forms/zopdfdocumentformfield.h"
#include "forms/zopdfdocumentviewformfield.h"
#include "interaction/zopdfinteractioncreator.h"
#include "pdf/zofpdfzoacroformfieldreportentity.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdflibrary.h"
#include "print/zopdfprintcommandarguments.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocumentviewoverlaymessagewidget.h"
#include "widgets/messagebox/zomessagebox.h"
#include "widgets/messagebox/zomessageinputbox.h"
#include "widgets/sidemenu/zosidemenu.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace ZoViewTest;

namespace {

// Opens small PDFs built in memory in a real, shown document view, sends it mouse, key and script
// input and compares what the form layer does in answer. Most cases run the same way: the PDF
// bytes go through FormFixture into a temporary file and a view, bind() starts the document's
// scripts and actions, and then the case acts and checks. Boxes, menus and dialogs hold up the
// call that opens them, so a polling timer has to be running before that call to answer them. Only
// the engine and the fallback settings outlast a case.
const QString acroHintKey = QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show");
const QString xfaHintKey = QStringLiteral("msg_overlay/doc_view_msg/xfa_only_visualize/show");

// The script goes through hexString instead of into a literal (...) string, where a backslash or
// an unpaired parenthesis would be read as PDF syntax.
QByteArray jsAction(const QByteArray &p_code)
{
    return "<</S/JavaScript/JS " + ZoTestPdfBuilder::hexString(p_code) + ">>";
}

// Pages of 300 x 300 points, each with a text field "f<n>" (n counted from 1) across its
// upper part, given the widget's extra entries of its page (no widget where the callback
// gives null). The catalog gets the AcroForm and p_catalog.
QByteArray formDocument(int p_pages, const QByteArray &p_catalog,
                        const std::function<QByteArray(int)> &p_widgetExtra, const QByteArray &p_formExtra = {})
{
    ZoTestPdfBuilder builder;
    QByteArray fields;
    for (int i = 0; i < p_pages; ++i) {
        // Null and empty differ here: QByteArray("") gives a widget without extra entries,
        // QByteArray() gives a page without a widget. A missing callback counts as null, so cases
        // that pass nullptr get bare pages.
        const QByteArray extra = p_widgetExtra ? p_widgetExtra(i) : QByteArray();
        if (extra.isNull()) {
            builder.addPage("/MediaBox [0 0 300 300]");
            continue;
        }
        // The number is reserved first because the page has to refer to the widget before the
        // widget object is written.
        const int widget = builder.reserveObject();
        builder.addPage("/MediaBox [0 0 300 300] /Annots [" + ZoTestPdfBuilder::ref(widget) + "]");
        // The field covers x 20 to 280 and y 230 to 270, counted from the lower edge of the page.
        // So (150, 250), where the cases click, is its centre, and (30, 60) lies well outside it.
        builder.setObject(widget, "<</Type/Annot/Subtype/Widget/F 4/DA(/Helv 12 Tf 0 g)/FT/Tx/T(f" +
                                      QByteArray::number(i + 1) + ")/Rect [20 230 280 270] " + extra + ">>");
        fields += ZoTestPdfBuilder::ref(widget) + " ";
    }
    // The AcroForm is written even when no page has a widget, with an empty Fields array.
    // p_formExtra goes inside the AcroForm dictionary, p_catalog beside it.
    builder.setCatalogEntries("/AcroForm <</Fields [" + fields + "] /DA(/Helv 12 Tf 0 g)" + p_formExtra + ">> " +
                              p_catalog);
    return builder.build();
}

// The message boxes shown while it lives, each answered with the first of its buttons in
// the order given (or closed when it has none of them).
class BoxAnswerer : public QObject
{
public:
    struct Shown
    {
        QString title;
        QString text;
        // In the fixed order in which the constructor probes the flags, not in the order in which
        // the box shows its buttons.
        QList<int> buttons;
    };

    // The timer ticks inside the event loop of the open box, so the object has to exist before the
    // call that shows a box. With the order {Allow, Ok}, a box that has Allow gets Allow and one
    // that only has Ok gets Ok; an empty order closes each box.
    explicit BoxAnswerer(const QList<int> &p_order = {ZoMessageBoxOk}) : order(p_order)
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                // A box is recorded and answered once, though the timer comes by every 10 ms. The
                // mark is set before the button is pressed, so a later tick passes over a box that
                // is still visible, such as one left open on purpose.
                if (!box || !box->isVisible() || box->property("zoTestSeen").toBool())
                    continue;
                box->setProperty("zoTestSeen", true);
                Shown seen{box->windowTitle(), box->textLabel()->text(), {}};
                for (int flag : {ZoMessageBoxOk, ZoMessageBoxCancel, ZoMessageBoxYes, ZoMessageBoxNo,
                                 ZoMessageBoxAllow, ZoMessageBoxAlwaysAllow, ZoMessageBoxRetry}) {
                    if (box->button(flag))
                        seen.buttons << flag;
                }
                shown << seen;
                QPushButton *press = nullptr;
                // The loop leaves the first button found in press, or null when the box has none
                // of the wanted ones, which leads to the close below.
                for (int flag : qAsConst(order)) {
                    if ((press = box->button(flag)))
                        break;
                }
                if (press)
                    press->click();
                else if (!leaveOpen.contains(box->windowTitle()))
                    box->close();
            }
        });
        timer.start();
    }

    // The texts stand in the order in which the boxes were first seen; cases use this to check the
    // order in which scripts ran.
    QStringList texts() const
    {
        QStringList result;
        for (const Shown &box : shown)
            result << box.text;
        return result;
    }

    // Public so that a case can empty it between two phases and look at the boxes of the second
    // one alone.
    QVector<Shown> shown;
    // Boxes with these titles are watched only: the waiting box of a submission ends by itself.
    QStringList leaveOpen;

private:
    QList<int> order;
    QTimer timer;
};

// A document view with its own pane on a document whose form layer is the real one, bound as
// the open command binds it. Zoom 1: pages have their size in points.
struct FormFixture
{
    // p_javaScript is the remembered answer about scripts: 1 allows them, 2 denies them. If the
    // file can't be written the constructor returns early with view and form null, so each case
    // checks isLoaded() and form before it goes on.
    explicit FormFixture(const QByteArray &p_pdf, int p_javaScript = 1, const QSize &p_size = QSize(400, 360))
    {
        // Set before the view is made, so that it holds from the first page drawn.
        setAsyncRendering(false);
        const QString path = dir.filePath(QStringLiteral("fixture.pdf"));
        if (!ZoTest::writeFile(path, p_pdf))
            return;
        documentView = std::make_unique<ZoPDFDocumentView>(
            nullptr, new ZoPDFDocument(path, QString(), new ZoPDFDocumentViewFormField), &root);
        // Null when the view is bound to another kind of form layer, which is why the cases test
        // form next to isLoaded().
        form = dynamic_cast<ZoPDFDocumentViewFormField *>(documentView->viewBoundFormField());
        // The decision has to stand before bind(), because that is where the document's scripts
        // run.
        documentView->setRememberedJavaScriptDecision(p_javaScript);
        documentView->leftSideMenu()->hide();
        documentView->rightSideMenu()->hide();
        documentView->resize(p_size);
        documentView->setActive(true);
        documentView->show();
        // False when the window does not appear within the waiting time; isLoaded() then fails
        // instead of later mouse events going astray.
        exposed = QTest::qWaitForWindowExposed(documentView.get());
        view = documentView->activeSingleView();
        if (view) {
            view->setFitMode(0);
            view->setZoom(1.0);
        }
    }

    // The tests run from left to right, so a null view or document ends the chain before it is
    // used. A load status of 0 means the document was opened.
    bool isLoaded() const
    {
        return exposed && view && view->pdfDocument() && view->pdfDocument()->loadStatus() == 0;
    }

    QImage grab() const { return view->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    // Kept apart from the constructor so that a case can first set up its box answerer, print
    // recorder or report spy; the open actions run inside this call.
    void bind() { documentView->onShownInMainWidget(); }

    // The point of PDF user space p_point on page p_page in view pixels.
    QPoint viewPoint(int p_page, const QPointF &p_point) const
    {
        // mapPoint takes the page by pointer, hence the local copy. The result holds for the
        // current scroll position, zoom and rotation only, so work it out again after the view has
        // moved.
        int page = p_page;
        return view
            ->mapPoint(p_point, ZoPDFDocSingleViewTransformGraph::SpacePDFUserSpace,
                       ZoPDFDocSingleViewTransformGraph::SpaceViewPixels, &page)
            .toPoint();
    }

    // One entry for each overlay found, without removing duplicates, so a hint shown twice gives
    // its key twice and fails the comparison.
    QStringList overlayKeys() const
    {
        QStringList keys;
        for (auto *overlay : documentView->findChildren<ZoPDFDocumentViewOverlayMessageWidget *>())
            keys << overlay->settingsKey();
        return keys;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // view goes before the command manager it was given a pointer to and before the directory that
    // holds its file.
    QTemporaryDir dir;
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> documentView;
    // view and form are borrowed from documentView and are valid only as long as it lives.
    ZoPDFDocumentSingleView *view = nullptr;
    ZoPDFDocumentViewFormField *form = nullptr;
    bool exposed = false;
};

// A command standing in for printing a given view: keeps the record it was run with.
class PrintRecorder : public ZoCommand
{
public:
    // Registered under the id of the print command, so a print request of the form layer ends up
    // here and no printing takes place.
    explicit PrintRecorder(ZoCommandContext *p_context) : ZoCommand(ZoCommandIds::PrintView, p_context) {}

    int runs = 0;
    ZoPDFDocumentView *view = nullptr;
    bool hasSettings = false;
    ZoPDFPrintSettings settings;
    bool immediately = false;

protected:
    // A run with arguments of another type still counts in runs, but leaves the other fields at
    // their last values. hasSettings tells whether settings were passed at all.
    int execute() override
    {
        ++runs;
        if (auto *args = argumentsAs<ZoPDFPrintCommandArguments>()) {
            view = args->documentView;
            hasSettings = args->hasPrintSettings;
            settings = args->printSettings;
            immediately = args->printImmediately;
        }
        return ResultDone;
    }
};

// Takes one whole request (headers and a Content-Length body) and answers 200.
class LocalHttpServer : public QTcpServer
{
public:
    LocalHttpServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the loop
            // takes them until none is left.
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { take(socket); });
        });
        // Port 0 lets the system choose a free port; the case reads it from serverPort() and
        // writes it into its PDF.
        listen(QHostAddress::LocalHost, 0);
    }

    QByteArray body;
    // Set after body has been filled, so a case that waits for it can read body at once.
    bool complete = false;

private:
    // Runs for each piece of data that arrives and starts the parse over on everything gathered so
    // far, until the request is whole. All connections share the one buffer, so a server object is
    // good for a single request.
    void take(QTcpSocket *p_socket)
    {
        buffer += p_socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Without a Content-Length line the length stays 0 and the request counts as whole as soon
        // as its headers have ended.
        int length = 0;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes. Header names may come in either case, hence toLower(). The name with its colon
        // is 15 characters long, so "Content-Length: 42" gives 42.
        for (const QByteArray &line : buffer.left(end).split('\n')) {
            if (line.trimmed().toLower().startsWith("content-length:"))
                length = line.trimmed().mid(15).trimmed().toInt();
        }
        // The body starts 4 bytes after end, past the blank line. With the headers ending at 200
        // and a length of 50, the buffer needs 254 bytes; with fewer, the next readyRead tries
        // again.
        if (buffer.size() < end + 4 + length)
            return;
        body = buffer.mid(end + 4, length);
        complete = true;
        // The empty body and the close tell the client that nothing more will come.
        // disconnectFromHost() still sends the bytes written here before it closes the socket.
        p_socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        p_socket->disconnectFromHost();
    }

    QByteArray buffer;
};

// Stands in for the comment pop-ups, which hear every change report of the view: keeps the
// form layer's selections as "<source> selected <field> on page <n>".
class ReportSpy : public ZoPDFCommentPopupManagerInterface
{
public:
    void onChangeReport(const ZoPDFChangeReport &p_report) override
    {
        // Reports of other kinds, and selections that do not concern form fields, are left out, so
        // an empty list means that no field was selected.
        if (p_report.changeKind() != ZoPDFChangeReport::SelectionChanged ||
            !p_report.testFlag(ZoPDFChangeReport::FormFields))
            return;
        for (ZoReportEntity *entity : p_report.entities()) {
            // Entities of other types in the same report fail the cast and are skipped. The page
            // index counts from 0, while the field names of formDocument count from 1: the first
            // field reads "f1 on page 0".
            if (auto *field = dynamic_cast<ZoFPDFZoAcroFormFieldReportEntity *>(entity))
                reports << QStringLiteral("%1 selected %2 on page %3")
                               .arg(p_report.source().kind() == ZoPDFChangeReportSource::FormLayer
                                        ? QStringLiteral("form layer")
                                        : QStringLiteral("other"),
                                    ZoPDFAcroFormFieldHelper::fullName(field->formField()))
                               .arg(field->pageIndex());
        }
    }

    QStringList reports;
};

} // namespace

class TstZoPDFDocumentViewFormField : public QObject
{
    Q_OBJECT

private:
    // A member of the test object, so the engine runs from before the first case until after the
    // last. The views and documents are locals of the cases and are gone by then.
    ZoPdfTest::EngineScope engine;

    // Clicks at a point of a page's user space and types, as the user does with the hand tool.
    static void clickAndType(FormFixture &p_fixture, const QPointF &p_point, const QString &p_text)
    {
        // Qt offers Tab to the widget with the focus only.
        QApplication::setActiveWindow(p_fixture.documentView.get());
        p_fixture.view->setFocus();
        // A form field is not a widget of its own. The click gives it the engine's focus, and the
        // keys then go to the view, which passes them on. The point is always taken on page 0.
        QTest::mouseClick(p_fixture.view, Qt::LeftButton, Qt::NoModifier, p_fixture.viewPoint(0, p_point));
        QTest::keyClicks(p_fixture.view, p_text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        ZoPDFInteractionCreator::install();
        // The submission goes to a server on this machine, and a proxy set up on the system must
        // not get in between.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    // Qt runs this after each data row too, and also after a row that failed, so a setting made
    // for one row does not reach the next.
    void cleanup()
    {
        zoSetFallbackSettingValue(acroHintKey, QVariant());
        zoSetFallbackSettingValue(xfaHintKey, QVariant());
        zoSetFallbackSettingValue(QStringLiteral("security/ask_before_submit_form_data_to_url"), QVariant());
    }

    // The document's scripts define what its open action calls, so they run first; then
    // the first page's open action; nothing at all when scripts are denied.
    void scriptsOnOpening_data()
    {
        QTest::addColumn<int>("decision");
        QTest::addColumn<QStringList>("alerts");
        // The order inside the list is part of the check: the alert from the open action, then the
        // one from the page.
        QTest::newRow("allowed") << 1 << QStringList{"from f", "page 1 opened"};
        QTest::newRow("denied") << 2 << QStringList();
    }

    void scriptsOnOpening()
    {
        QFETCH(int, decision);
        QFETCH(QStringList, alerts);
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 300 300] /AA <</O " + jsAction("app.alert('page 1 opened');") + ">>");
        // f exists only once the script in the name tree has run. If the open action came first,
        // its call would fail and "from f" would be missing.
        builder.setCatalogEntries("/AcroForm <</Fields []>> /Names <</JavaScript <</Names [(lib) " +
                                  jsAction("function f() { app.alert('from f'); }") + "]>>>> /OpenAction " +
                                  jsAction("f();"));
        FormFixture fixture(builder.build(), decision);
        QVERIFY(fixture.isLoaded() && fixture.form);
        BoxAnswerer boxes;
        fixture.bind();
        QCOMPARE(boxes.texts(), alerts);
        // Checked in both rows: the form layer keeps track of the current page even when scripts
        // are denied.
        QCOMPARE(fixture.form->currentPageIndex(), 0);
    }

    // The AcroForm hint shows once, unless its key says not to; an XFA form shows its
    // warning only, and none of its scripts run.
    void hints_data()
    {
        QTest::addColumn<bool>("xfa");
        QTest::addColumn<QVariant>("acroSetting");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("form") << false << QVariant() << QStringList{acroHintKey};
        QTest::newRow("XFA") << true << QVariant() << QStringList{xfaHintKey};
    }

    void hints()
    {
        QFETCH(bool, xfa);
        QFETCH(QVariant, acroSetting);
        QFETCH(QStringList, keys);
        zoSetFallbackSettingValue(acroHintKey, acroSetting);
        // The /XFA entry is the only difference between the documents of the two rows, so it alone
        // decides which hint appears and whether the open action runs.
        const QByteArray pdf = formDocument(1, "/OpenAction " + jsAction("app.alert('open');"),
                                            [](int) { return QByteArray(""); }, xfa ? "/XFA [(template) 1 0 R]" : "");
        FormFixture fixture(pdf);
        QVERIFY(fixture.isLoaded() && fixture.form);
        BoxAnswerer boxes;
        fixture.bind();
        // Binding a second time must neither add a second overlay nor run the open action again;
        // the lists below hold one key and at most one "open".
        fixture.bind();
        QCOMPARE(fixture.overlayKeys(), keys);
        QCOMPARE(boxes.texts(), xfa ? QStringList() : QStringList{"open"});
        QCOMPARE(fixture.form->isXFA(), xfa);
        QCOMPARE(fixture.form->isAcroForm(), !xfa);
        // The highlight switch shows on only where there are form fields to tint.
        QCOMPARE(fixture.documentView->commandManager()->findCommand(ZoCommandIds::FormFieldsHighlight)->isChecked(), !xfa);
    }

    // Clicking a field and typing goes through the hand tool into the engine; Tab commits,
    // the document is marked modified and the saved file holds the value.
    void typingFillsTheField()
    {
        FormFixture fixture(formDocument(1, QByteArray(), [](int) { return QByteArray(""); }));
        QVERIFY(fixture.isLoaded() && fixture.form);
        fixture.bind();
        clickAndType(fixture, QPointF(150, 250), QStringLiteral("ab9"));
        QTest::keyClick(fixture.view, Qt::Key_Tab);
        QVERIFY(fixture.view->pdfDocument()->isModified());
        // Read back from the engine, so it shows that the keys reached the field itself and not
        // only the view.
        const QByteArray fdf = fixture.form->exportFormToFDF();
        QVERIFY2(fdf.contains("/T(f1)/V(ab9)"), fdf.constData());

        const QString saved = fixture.dir.filePath(QStringLiteral("saved.pdf"));
        QCOMPARE(fixture.view->pdfDocument()->saveAs(saved, 0, nullptr, true), int(ZoPDFDocument::SaveOk));
        QByteArray json;
        // qpdf, which has to be installed, reads the saved file independently of the engine that
        // wrote it. In its JSON the prefix "u:" marks a text string, so the value ab9 appears as
        // "u:ab9".
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=acroform"), saved},
                                    &json, 30000),
                 0);
        QVERIFY2(json.contains("\"value\": \"u:ab9\""), json.constData());
    }

    // Once the field has lost the focus (the user turned to a comment), keys type nothing
    // into it.
    void keysStopAtAFieldThatLostTheFocus()
    {
        FormFixture fixture(formDocument(1, QByteArray(), [](int) { return QByteArray(""); }));
        QVERIFY(fixture.isLoaded() && fixture.form);
        fixture.bind();
        clickAndType(fixture, QPointF(150, 250), QStringLiteral("ab"));
        // The text typed up to here is kept. The expected value is ab; had the field still taken
        // keys, it would be abcd.
        fixture.form->killFocus(false);
        QTest::keyClicks(fixture.view, QStringLiteral("cd"));
        QTest::keyClick(fixture.view, Qt::Key_Tab);
        QVERIFY(fixture.form->exportFormToFDF().contains("/T(f1)/V(ab)>>"));
    }

    // FDF is binary: the bytes come as the engine writes them.
    void exportKeepsBinaryBytes()
    {
        FormFixture fixture(formDocument(1, QByteArray(), [](int) { return QByteArray("/V(x)"); }));
        QVERIFY(fixture.isLoaded() && fixture.form);
        fixture.bind();
        const QByteArray fdf = fixture.form->exportFormToFDF();
        // The four bytes after the second percent sign lie above 0x7F. A detour through a text
        // conversion would change them, so this comparison catches one.
        QVERIFY(fdf.startsWith("%FDF-1.2\n%\xE2\xE3\xCF\xD3\n"));
        // A closing zero byte, as a C string has it, must not become part of the exported data.
        QVERIFY(!fdf.endsWith('\0'));
    }

    // The highlight switch removes and restores the tint.
    void highlightSwitch()
    {
        FormFixture fixture(formDocument(1, QByteArray(), [](int) { return QByteArray(""); }));
        QVERIFY(fixture.isLoaded() && fixture.form);
        fixture.bind();
        // Inside the field but close to its lower left corner. The field is empty, so the pixel
        // shows the bare background or the tint.
        const QPoint inField = fixture.viewPoint(0, QPointF(60, 235));
        // A tint takes blue away and leaves red nearly full. White has 255 in both and so fails
        // the test for blue.
        const auto tinted = [&fixture, inField]() {
            const QColor pixel = fixture.grab().pixelColor(inField);
            return pixel.blue() < 235 && pixel.red() > 235;
        };
        QTRY_VERIFY(tinted());
        fixture.form->setFieldsHighlighted(false);
        QVERIFY(!fixture.form->fieldsHighlighted());
        QTRY_VERIFY(!tinted());
        // "Not tinted" would also hold for a gray or black pixel, so the exact white of the page
        // is checked as well.
        QCOMPARE(fixture.grab().pixelColor(inField), QColor(Qt::white));
        fixture.form->setFieldsHighlighted(true);
        QTRY_VERIFY(tinted());
    }

    // Turning pages: the pages that went out of sight get their page-invisible actions
    // before the new ones their page-visible actions, each in ascending order; the page
    // that stops being the actual one gets its close actions before the new one its open
    // actions.
    void pageActionsWhileScrolling()
    {
        // The callback gets the page index from 0 while the texts count from 1: index 4 alerts "PO
        // 5". PO and PC mark opening and closing a page, PV and PI its becoming visible and
        // invisible.
        const auto actions = [](int p_page) {
            const QByteArray n = QByteArray::number(p_page + 1);
            return "/AA <</PO " + jsAction("app.alert('PO " + n + "');") + "/PC " +
                   jsAction("app.alert('PC " + n + "');") + "/PV " + jsAction("app.alert('PV " + n + "');") +
                   "/PI " + jsAction("app.alert('PI " + n + "');") + ">>";
        };
        // Eight pages keep the numbers in the alerts to one digit, which the sorting of the texts
        // further down relies on.
        FormFixture fixture(formDocument(8, QByteArray(), actions), 1, QSize(400, 320));
        QVERIFY(fixture.isLoaded() && fixture.form);
        BoxAnswerer boxes;
        fixture.bind();
        // The first move only sets a known starting point away from the first page. Its alerts are
        // waited for and then cleared, so that seen holds nothing but the second move.
        fixture.view->goToPage(2, 1, true, false, false);
        QTRY_COMPARE(fixture.form->currentPageIndex(), 1);
        QTRY_VERIFY(fixture.form->visiblePageSet().count(1) > 0);
        QTest::qWait(50);
        boxes.shown.clear();

        fixture.view->goToPage(2, 4, true, false, false);
        QTRY_COMPARE(fixture.form->currentPageIndex(), 4);
        QTRY_VERIFY(fixture.form->visiblePageSet().count(4) > 0);
        QTest::qWait(50);
        const QStringList seen = boxes.texts();
        // The open action has to follow the close action directly, with no other alert between
        // them. The first condition is needed because indexOf gives -1 when the text is missing.
        QVERIFY2(seen.indexOf("PC 2") >= 0 && seen.indexOf("PC 2") + 1 == seen.indexOf("PO 5"),
                 qPrintable(seen.join(',')));
        QStringList hidden, shown;
        // Starting values that any find replaces: the last index can only grow from -1, the first
        // can only shrink from the size of the list.
        int lastHidden = -1, firstShown = seen.size();
        for (int i = 0; i < seen.size(); ++i) {
            if (seen[i].startsWith("PI ")) {
                hidden << seen[i];
                lastHidden = i;
            } else if (seen[i].startsWith("PV ")) {
                shown << seen[i];
                firstShown = std::min(firstShown, i);
            }
        }
        // Comes before the comparison of positions, which would hold for empty lists too: -1 is
        // less than any size.
        QVERIFY2(hidden.contains("PI 2") && shown.contains("PV 5"), qPrintable(seen.join(',')));
        QVERIFY(lastHidden < firstShown);
        QStringList sortedHidden = hidden, sortedShown = shown;
        // Sorting the texts gives page order only for numbers of one digit; "PI 10" would come
        // before "PI 2".
        std::sort(sortedHidden.begin(), sortedHidden.end());
        std::sort(sortedShown.begin(), sortedShown.end());
        QCOMPARE(hidden, sortedHidden);
        QCOMPARE(shown, sortedShown);
    }

    void alerts_data()
    {
        QTest::addColumn<int>("buttonType");
        QTest::addColumn<QList<int>>("press");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<int>("result");
        // The rows together show the answers a script gets: 1 for OK, 2 for Cancel, 3 for No, 4
        // for Yes and 0 for a box closed without a button.
        const QList<int> yesNoCancel{ZoMessageBoxCancel, ZoMessageBoxYes, ZoMessageBoxNo};
        QTest::newRow("Yes, No, Cancel: No") << 3 << QList<int>{ZoMessageBoxNo} << yesNoCancel << 3;
        QTest::newRow("Yes, No, Cancel: Yes") << 3 << QList<int>{ZoMessageBoxYes} << yesNoCancel << 4;
        // The box has a Cancel button, yet closing it gives 0 and not the 2 of Cancel.
        QTest::newRow("closed without a button") << 3 << QList<int>() << yesNoCancel << 0;
        QTest::newRow("OK, Cancel: Cancel") << 1 << QList<int>{ZoMessageBoxCancel}
                                            << QList<int>{ZoMessageBoxOk, ZoMessageBoxCancel} << 2;
        QTest::newRow("Yes, No") << 2 << QList<int>{ZoMessageBoxYes} << QList<int>{ZoMessageBoxYes, ZoMessageBoxNo}
                                 << 4;
        // A type outside the known ones still has to give the user a way out, so the box falls
        // back to OK alone.
        QTest::newRow("unknown type: OK") << 9 << QList<int>{ZoMessageBoxOk} << QList<int>{ZoMessageBoxOk} << 1;
    }

    void alerts()
    {
        QFETCH(int, buttonType);
        QFETCH(QList<int>, press);
        QFETCH(QList<int>, buttons);
        QFETCH(int, result);
        FormFixture fixture(formDocument(1, QByteArray(), nullptr));
        QVERIFY(fixture.isLoaded() && fixture.form);
        fixture.bind();
        BoxAnswerer boxes(press);
        QCOMPARE(fixture.form->appAlert(QStringLiteral("Go on?"), QStringLiteral("Question"), buttonType, 2), result);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().title, QStringLiteral("Question"));
        QCOMPARE(boxes.shown.first().text, QStringLiteral("Go on?"));
        // Only the expected list is sorted. The recorded one stands in BoxAnswerer's probing
        // order, so the comparison rests on the values of the OK, Cancel, Yes and No flags rising
        // in that order.
        std::sort(buttons.begin(), buttons.end());
        QCOMPARE(boxes.shown.first().buttons, buttons);
    }

    // app.response: the typed text, in the script's buffer as far as it holds it.
    void response_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("buffer");
        // "abc" takes 6 bytes in UTF-16 with the low byte first. The result is this full length,
        // while only 4 bytes fit, which are a and b. The explicit size keeps the zero bytes, at
        // which the literal would otherwise end.
        QTest::newRow("accepted, cut to the buffer") << true << 6 << QByteArray("a\0b\0", 4);
        // Cancelling gives 0 and leaves the script's buffer as it was.
        QTest::newRow("cancelled") << false << 0 << QByteArray(4, '\x7f');
    }

    void response()
    {
        QFETCH(bool, accept);
        QFETCH(int, result);
        QFETCH(QByteArray, buffer);
        FormFixture fixture(formDocument(1, QByteArray(), nullptr));
        QVERIFY(fixture.isLoaded() && fixture.form);
        fixture.bind();
        QString shownText;
        QTimer answer;
        answer.setInterval(10);
        // BoxAnswerer only presses buttons; this box also needs text typed into its line before
        // OK, so the case brings its own timer.
        connect(&answer, &QTimer::timeout, this, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageInputBox *>(widget);
                if (!box || !box->isVisible())
                    continue;
                shownText = box->findChild<QLabel *>()->text();
                if (accept) {
                    box->lineEdit()->setText(QStringLiteral("abc"));
                    box->okButton()->click();
                } else {
                    box->close();
                }
            }
        });
        answer.start();
        // Filled with a byte that the answer does not contain, so that written and untouched bytes
        // can be told apart.
        QByteArray out(4, '\x7f');
        QCOMPARE(fixture.form->appResponse(QStringLiteral("Your name?"), QStringLiteral("Name"), QString(),
                                           QStringLiteral("First name"), false, out.data(), out.size()),
                 result);
        QCOMPARE(out, buffer);
        // The box puts the question first, then an empty line, then the label with a colon added.
        QCOMPARE(shownText, QStringLiteral("Your name?\n\nFirst name:"));
    }

    // A script's print request prints this view's document with the script's options; the
    // print command itself keeps its dialog waiting for the user.
    void printRequest()
    {
        FormFixture fixture(formDocument(6, QByteArray(), nullptr));
        QVERIFY(fixture.isLoaded() && fixture.form);
        fixture.bind();
        auto *recorder = new PrintRecorder(nullptr);
        QVERIFY(fixture.root.registerCommand(recorder));
        // The arguments are, in order: dialog, first page, last page, silent, shrink to fit, print
        // as image, reverse, annotations. No dialog gives immediately; 2 and 4 arrive unshifted as
        // the range {2, 4}; shrinking becomes ScaleDownToArea, reverse the reversed order, and no
        // annotations ContentPage.
        fixture.form->docPrint(false, 2, 4, false, true, false, true, false);
        QCOMPARE(recorder->runs, 1);
        QCOMPARE(recorder->view, fixture.documentView.get());
        QVERIFY(recorder->hasSettings);
        QVERIFY(recorder->immediately);
        QCOMPARE(recorder->settings.pageRangeType(), int(ZoPDFPrintSettings::PageRangeCustom));
        QCOMPARE(recorder->settings.customPageRanges(), ZoPDFPrintSettings::PageRanges({{2, 4}}));
        QVERIFY(recorder->settings.pageOrderReversed());
        QCOMPARE(recorder->settings.contents(), int(ZoPDFPrintSettings::ContentPage));
        QCOMPARE(recorder->settings.scaleMode(), int(ZoPDFPrintSettings::ScaleDownToArea));
        QCOMPARE(recorder->settings.copies(), 1);
    }

    void printFromAScript()
    {
        FormFixture fixture(formDocument(2, "/OpenAction " + jsAction("this.print();"), nullptr));
        QVERIFY(fixture.isLoaded() && fixture.form);
        auto *recorder = new PrintRecorder(nullptr);
        // The recorder has to be registered before bind(), because the open action prints during
        // that call.
        QVERIFY(fixture.root.registerCommand(recorder));
        fixture.bind();
        QCOMPARE(recorder->runs, 1);
        QCOMPARE(recorder->view, fixture.documentView.get());
        // print() without arguments asks for the dialog, so the command must not print at once,
        // unlike in the case above.
        QVERIFY(!recorder->immediately);
    }

    // A submit button posts the form's data after the question.
    void submitButtonPosts()
    {
        // The server has to be listening before the PDF is built, since its port becomes part of
        // the button's address.
        LocalHttpServer server;
        QVERIFY(server.isListening());
        const QByteArray url = "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/in";
        ZoTestPdfBuilder builder;
        const int field = builder.reserveObject();
        const int button = builder.reserveObject();
        builder.addPage("/MediaBox [0 0 300 300] /Annots [" + ZoTestPdfBuilder::ref(field) + " " +
                        ZoTestPdfBuilder::ref(button) + "]");
        builder.setObject(field, "<</Type/Annot/Subtype/Widget/F 4/FT/Tx/T(name)/V(filled)/Rect [20 230 280 270]>>");
        builder.setObject(button, "<</Type/Annot/Subtype/Widget/F 4/FT/Btn/Ff 65536/T(send)/Rect [20 20 120 60]"
                                  "/A <</S/SubmitForm/F(" +
                                      url + ")>>>>");
        builder.setCatalogEntries("/AcroForm <</Fields [" + ZoTestPdfBuilder::ref(field) + " " +
                                  ZoTestPdfBuilder::ref(button) + "] /DA(/Helv 12 Tf 0 g)>>");
        FormFixture fixture(builder.build());
        QVERIFY(fixture.isLoaded() && fixture.form);
        fixture.bind();
        // Allow answers the question whether the data may be sent; OK is there for a box without
        // Allow that may follow.
        BoxAnswerer boxes({ZoMessageBoxAllow, ZoMessageBoxOk});
        boxes.leaveOpen << QStringLiteral("Please wait");
        // The centre of the button, whose rectangle runs from (20, 20) to (120, 60).
        QTest::mouseClick(fixture.view, Qt::LeftButton, Qt::NoModifier, fixture.viewPoint(0, QPointF(70, 40)));
        // The server lives in the same thread as the view, so it gets its data only while
        // QTRY_VERIFY runs the event loop.
        QTRY_VERIFY(server.complete);
        QVERIFY2(server.body.contains("/T(name)/V(filled)"), server.body.constData());
        QVERIFY(!boxes.shown.isEmpty());
        // The question has to come before any other box and has to name the address the data goes
        // to.
        QCOMPARE(boxes.shown.first().title, QStringLiteral("Warning"));
        QVERIFY(boxes.shown.first().text.contains(QString::fromLatin1(url)));
    }

    void keyCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("flags");
        // The codes are the virtual key codes of Windows: 57 is the digit 9, and F24 is 135
        // because the function keys count up from 112 for F1.
        QTest::newRow("nine") << int(Qt::Key_9) << 0 << 57 << 0;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << 46 << 0;
        // Qt reports Shift+Tab as a key of its own. It yields no code, but the Shift flag is still
        // passed on.
        QTest::newRow("Shift+Tab has no code") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 0
                                               << FWL_EVENTFLAG_ShiftKey;
        QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::AltModifier) << 90
                                    << (FWL_EVENTFLAG_ControlKey | FWL_EVENTFLAG_AltKey);
        // The keypad modifier counts twice: it selects the keypad's own code for plus, and it
        // shows in the flags.
        QTest::newRow("keypad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 107 << FWL_EVENTFLAG_KeyPad;
        QTest::newRow("F24") << int(Qt::Key_F24) << 0 << 135 << 0;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 0 << 13 << 0;
        QTest::newRow("Print") << int(Qt::Key_Print) << 0 << 44 << 0;
        QTest::newRow("Zoom") << int(Qt::Key_Zoom) << 0 << 251 << 0;
        QTest::newRow("unknown") << int(Qt::Key_Dead_Grave) << 0 << 0 << 0;
    }

    void keyCodes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QFETCH(int, flags);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(ZoPDFDocumentViewFormField::virtualKeyCode(&event), code);
        QCOMPARE(ZoPDFDocumentViewFormField::eventFlags(&event), flags);
        // The same key once more as an automatic repeat: the other flags stay as they are and only
        // AutoRepeat is added.
        const QKeyEvent repeated(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), true);
        QCOMPARE(ZoPDFDocumentViewFormField::eventFlags(&repeated), flags | FWL_EVENTFLAG_AutoRepeat);
    }

    void mouseFlagsAndWheelSteps()
    {
        // The right button causes the event while the left one is already down. Both flags are
        // expected, so they come from the buttons held and not from the one that changed.
        const QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::RightButton,
                                Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);
        QCOMPARE(ZoPDFDocumentViewFormField::eventFlags(&press),
                 FWL_EVENTFLAG_ShiftKey | FWL_EVENTFLAG_LeftButtonDown | FWL_EVENTFLAG_RightButtonDown);
        // One step is 120 units, and part steps are dropped: 239 gives 1, 240 gives 2. A movement
        // smaller than a step still counts as one in its direction, so 60 gives 1 and -1 gives -1,
        // while 0 stays 0.
        const QList<QPair<int, int>> steps{{60, 1}, {0, 0}, {-240, -2}, {239, 1}, {240, 2}, {-1, -1}, {360, 3}};
        for (const auto &step : steps)
            QCOMPARE(ZoPDFDocumentViewFormField::wheelSteps(step.first), step.second);
    }

    // The file path and the chosen file as UTF-8 with a zero byte, cut to the buffer.
    void pathsForScripts()
    {
        FormFixture fixture(formDocument(1, QByteArray(), nullptr));
        QVERIFY(fixture.isLoaded() && fixture.form);
        fixture.bind();
        const QByteArray path = fixture.view->pdfDocument()->currentPath().toUtf8();
        // Without a buffer the call only tells the size needed: the bytes of the path and one for
        // the closing zero.
        QCOMPARE(fixture.form->docGetFilePath(nullptr, 0), path.size() + 1);
        QByteArray start(4, '\x7f');
        // The result is again the full size, not the 4 bytes written, so a script's caller can see
        // that the buffer was too small. What fits is the start of the path with no closing zero.
        QCOMPARE(fixture.form->docGetFilePath(start.data(), start.size()), path.size() + 1);
        QCOMPARE(start, path.left(4));

        // A file dialog cancelled: an empty path, that is the zero byte alone.
        QTimer cancel;
        cancel.setInterval(10);
        bool dialogShown = false;
        // fieldBrowse does not return while its dialog is open, so the timer has to find the
        // dialog and reject it.
        connect(&cancel, &QTimer::timeout, this, [&dialogShown] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible()) {
                    dialogShown = true;
                    dialog->reject();
                }
            }
        });
        cancel.start();
        QByteArray chosen(2, '\x7f');
        // The 1 counts the zero byte. The second byte of the buffer keeps its filler, which shows
        // that nothing was written past the end of the empty path.
        QCOMPARE(fixture.form->fieldBrowse(chosen.data(), chosen.size()), 1);
        QVERIFY(dialogShown);
        QCOMPARE(chosen, QByteArray("\0\x7f", 2));
    }

    void cursors_data()
    {
        QTest::addColumn<int>("engineCursor");
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("empty");
        QTest::newRow("arrow") << 0 << int(Qt::ArrowCursor) << false;
        // The engine's resize cursor is not passed on; the user keeps seeing the arrow.
        QTest::newRow("NE-SW resize shows the arrow") << 1 << int(Qt::ArrowCursor) << false;
        QTest::newRow("vertical beam") << 3 << int(Qt::IBeamCursor) << false;
        QTest::newRow("horizontal beam") << 4 << int(Qt::IBeamCursor) << false;
        QTest::newRow("hand") << 5 << int(Qt::PointingHandCursor) << false;
        // The shape column is not looked at in this row, because cursors() compares with a default
        // ZoCursor when empty is true.
        QTest::newRow("unknown clears the layer") << 9 << 0 << true;
    }

    void cursors()
    {
        QFETCH(int, engineCursor);
        QFETCH(int, shape);
        QFETCH(bool, empty);
        FormFixture fixture(formDocument(1, QByteArray(), nullptr));
        QVERIFY(fixture.isLoaded() && fixture.form);
        fixture.bind();
        // The hand is set first so that the layer holds something. Otherwise the row that expects
        // an empty layer would pass even if setCursor did nothing.
        fixture.form->setCursor(5);
        fixture.form->setCursor(engineCursor);
        const ZoCursor cursor = fixture.view->cursorLayers().cursor(ZoPDFCursorLayers::FormFieldLayer);
        if (empty)
            QCOMPARE(cursor, ZoCursor());
        else
            QCOMPARE(int(cursor.shape()), shape);
    }

    // The view's rotation, not the page's; the local time's day of the week from Sunday 0.
    void rotationAndTime()
    {
        FormFixture fixture(formDocument(1, QByteArray(), nullptr, QByteArray()));
        QVERIFY(fixture.isLoaded() && fixture.form);
        fixture.bind();
        // The page is given as null, since the answer depends on the view alone.
        QCOMPARE(fixture.form->getRotation(nullptr), 0);
        fixture.view->setRotation(3);
        QCOMPARE(fixture.form->getRotation(nullptr), 3);
        const FPDF_SYSTEMTIME now = fixture.form->getLocalTime();
        const QDate today = QDate::currentDate();
        // Qt counts the days from Monday 1 to Sunday 7, the engine's structure from Sunday 0 to
        // Saturday 6. So only Sunday needs changing; Wednesday is 3 in both.
        QCOMPARE(int(now.wDayOfWeek), today.dayOfWeek() == 7 ? 0 : today.dayOfWeek());
        QCOMPARE(int(now.wMonth), today.month());
    }

    // A right click on a field offers "Properties", which selects the field for the side
    // menus; a right click beside it shows no menu.
    void propertiesOfAField()
    {
        FormFixture fixture(formDocument(1, QByteArray(), [](int) { return QByteArray(""); }));
        QVERIFY(fixture.isLoaded() && fixture.form);
        auto *popups = new ReportSpy;
        // The spy takes the place of the comment pop-ups before bind(), so it hears the view's
        // reports from the start.
        fixture.documentView->setCommentPopupManager(popups);
        fixture.bind();
        QStringList menus;
        QTimer choose;
        choose.setInterval(10);
        connect(&choose, &QTimer::timeout, this, [&menus] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *menu = qobject_cast<QMenu *>(widget);
                if (!menu || !menu->isVisible())
                    continue;
                // The labels are noted before the choice, as choosing closes the menu. Making the
                // first action active and sending Return triggers it as a user at the keyboard
                // would.
                for (QAction *action : menu->actions())
                    menus << action->text();
                menu->setActiveAction(menu->actions().first());
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        choose.start();
        // The click beside the field comes first, while both lists are still empty, so the checks
        // after it prove that it added nothing.
        QTest::mouseClick(fixture.view, Qt::RightButton, Qt::NoModifier, fixture.viewPoint(0, QPointF(30, 60)));
        QVERIFY(menus.isEmpty());
        QVERIFY(popups->reports.isEmpty());
        QTest::mouseClick(fixture.view, Qt::RightButton, Qt::NoModifier, fixture.viewPoint(0, QPointF(150, 250)));
        QCOMPARE(menus, QStringList{QStringLiteral("Properties")});
        QCOMPARE(popups->reports.size(), 1);
        QCOMPARE(popups->reports.first(), QStringLiteral("form layer selected f1 on page 0"));
    }

    // While a callback waits for the user the engine is inside a call: the view's input does
    // not reach it, and the wait is over when the box is.
    void inputWaitsWhileACallbackWaits()
    {
        FormFixture fixture(formDocument(1, QByteArray(), [](int) { return QByteArray(""); }));
        QVERIFY(fixture.isLoaded() && fixture.form);
        fixture.bind();
        // Both flags start with the opposite of what is expected at the end, so the case fails if
        // the timer never finds a box.
        bool waiting = false;
        bool taken = true;
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                if (!box || !box->isVisible())
                    continue;
                waiting = fixture.form->isWaitingForUser();
                QMouseEvent press(QEvent::MouseButtonPress, fixture.viewPoint(0, QPointF(150, 250)), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                // A Qt event starts out accepted. Ignoring it first makes isAccepted() tell
                // whether the form layer took the press.
                press.ignore();
                // Handed straight to the form layer, because the modal box would keep a press sent
                // to the view's window from getting through.
                fixture.form->mousePressEvent(fixture.view, &press);
                taken = press.isAccepted();
                // Ends the box, and with it the appAlert call below, which then returns 1 for OK.
                box->button(ZoMessageBoxOk)->click();
            }
        });
        answer.start();
        QCOMPARE(fixture.form->appAlert(QStringLiteral("Wait"), QString(), 0, 3), 1);
        QVERIFY(waiting);
        QVERIFY(!taken);
        QVERIFY(!fixture.form->isWaitingForUser());
    }

    // Without a view, a document's form runs no script and answers nothing.
    void plainEnvironmentRunsNothing()
    {
        const QByteArray pdf = formDocument(1, "/OpenAction " + jsAction("app.alert('open');"),
                                            [](int) { return QByteArray(""); });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plain.pdf"));
        QVERIFY(ZoTest::writeFile(path, pdf));
        // The base class of the form layer, with no view to bind to; the document gets it through
        // its constructor, as in FormFixture.
        auto *form = new ZoPDFDocumentFormField;
        ZoPDFDocument document(path, QString(), form);
        QCOMPARE(document.loadStatus(), 0);
        QVERIFY(form->formHandle());
        QVERIFY(!form->isJavaScriptAllowed());
        BoxAnswerer boxes;
        {
            // A direct call into the engine needs the library's mutex. The block ends before the
            // wait below, so the lock is not held while the event loop runs.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            // Called by hand because there is no view here to start the open action. The script is
            // in the document, and still no box may appear.
            FORM_DoDocumentOpenAction(form->formHandle());
        }
        // Time for about five ticks of the box timer, enough to catch an alert that comes up late.
        QTest::qWait(50);
        QVERIFY(boxes.shown.isEmpty());
        // 0 is also the answer for a box closed without a button, so a script can't mistake it for
        // OK, Cancel, No or Yes.
        QCOMPARE(form->appAlert(QStringLiteral("x"), QString(), 0, 0), 0);
        // A second binding changes nothing.
        const FPDF_FORMHANDLE handle = form->formHandle();
        // Binding the same document again has to keep the existing handle; a new one would leave
        // callers with a stale handle.
        form->setDocument(&document);
        QCOMPARE(form->formHandle(), handle);
    }
};

// The test class with its Q_OBJECT macro is defined in this source file and not in a header, so
// the moc output has to be included after it.
QTEST_MAIN(TstZoPDFDocumentViewFormField)
#include "tst_zopdfdocumentviewformfield.moc"
