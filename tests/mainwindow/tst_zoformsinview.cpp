// A form opened as the user opens it, on a real X server: the form hint over the view (once,
// and not when its setting says so), fields filled with the mouse and the keyboard through
// the hand tool and saved so that another reader sees the values, and the field tint that
// the highlight switch turns off and on.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "interaction/zopdfinteractioncreator.h"
#include "mainwindow/commands/zoopenpdfdocumentscommand.h"
#include "mainwindow/zomainwidget.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "tests/mainwindow/mainwidgethelpers.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfdocumentviewoverlaymessagewidget.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Each test writes a small form to a temporary folder, opens it through the main window's open
// command and checks what follows on the screen and on disk. The main window is made anew for each
// test and closed after it, while the folder is shared, so each test uses its own file name.
// Points on the page are turned into view pixels, which serve both as places to click and as
// places to read a colour. The application has to be initialized before the tests run, as they use
// its settings.
const QString hintKey = QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show");

// One page of 300 x 300 points with the text fields "name" (upper) and "city" (lower).
QByteArray twoFieldForm()
{
    ZoTestPdfBuilder builder;
    // Both object numbers are reserved before either field is written, because the page and the
    // catalog refer to the fields by number.
    const int name = builder.reserveObject();
    const int city = builder.reserveObject();
    builder.addPage("/MediaBox [0 0 300 300] /Annots [" + ZoTestPdfBuilder::ref(name) + " " +
                    ZoTestPdfBuilder::ref(city) + "]");
    // A PDF rectangle gives left, bottom, right, top, with y growing upwards: 230 to 270 lies
    // above the other field's 170 to 210, and its centre is (150, 250).
    builder.setObject(name, "<</Type/Annot/Subtype/Widget/F 4/FT/Tx/T(name)/DA(/Helv 12 Tf 0 g)/Rect [20 230 280 270]>>");
    builder.setObject(city, "<</Type/Annot/Subtype/Widget/F 4/FT/Tx/T(city)/DA(/Helv 12 Tf 0 g)/Rect [20 170 280 210]>>");
    builder.setCatalogEntries("/AcroForm <</Fields [" + ZoTestPdfBuilder::ref(name) + " " + ZoTestPdfBuilder::ref(city) +
                              "] /DA(/Helv 12 Tf 0 g)>>");
    return builder.build();
}

} // namespace

class TstZoFormsInView : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Both are set in init() and handed back in cleanup(), so neither outlives a single test.
    std::unique_ptr<ZoCustomTitlebarWindow> window;
    ZoMainWidget *mainWidget = nullptr;

    int open(const QString &p_path)
    {
        ZoOpenPDFDocumentsCommand::Arguments arguments;
        arguments.filePaths = QStringList{p_path};
        return mainWidget->commandManager()->executeCommand(ZoCommandIds::OpenDocuments, &arguments);
    }

    // Counts instead of answering yes or no, so that a hint shown twice fails the test too. There
    // must be an active document view, as the pointer is not checked here.
    int hints() const
    {
        int count = 0;
        for (auto *overlay : mainWidget->activePDFDocumentView()->findChildren<ZoPDFDocumentViewOverlayMessageWidget *>())
            count += overlay->settingsKey() == hintKey && overlay->isVisible() ? 1 : 0;
        return count;
    }

    static QPoint viewPoint(ZoPDFDocumentSingleView *p_view, const QPointF &p_pagePoint)
    {
        // Index 0 is the form's only page.
        int page = 0;
        return p_view
            ->mapPoint(p_pagePoint, ZoPDFDocSingleViewTransformGraph::SpacePDFUserSpace,
                       ZoPDFDocSingleViewTransformGraph::SpaceViewPixels, &page)
            .toPoint();
    }

    // A field's tint: the pale orange over white.
    static bool tinted(ZoPDFDocumentSingleView *p_view, const QPoint &p_at)
    {
        // White fails on blue and dark text fails on red, while a pixel such as (255, 240, 200)
        // passes all three conditions.
        const QColor pixel = p_view->grab().toImage().pixelColor(p_at);
        return pixel.red() > 235 && pixel.blue() < 235 && pixel.blue() < pixel.green();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        ZoPDFInteractionCreator::install();
    }

    void init()
    {
        mainWidget = ZoMainWidgetTest::showMainWidget(window);
        QVERIFY(mainWidget);
    }

    void cleanup()
    {
        ZoMainWidgetTest::closeMainWidget(window, mainWidget);
        // Runs after a failed test as well, so a hint switched off by one test does not stay off
        // for the next.
        ZoApplication::instance()->settings()->setValue(hintKey, true);
    }

    void fillSaveAndHighlight()
    {
        const QString path = dir.filePath(QStringLiteral("form.pdf"));
        QVERIFY(ZoTest::writeFile(path, twoFieldForm()));
        QCOMPARE(open(path), int(ZoCommand::ResultDone));
        ZoPDFDocumentView *view = mainWidget->activePDFDocumentView();
        QVERIFY(view);
        ZoPDFDocumentSingleView *single = view->activeSingleView();
        QVERIFY(single);
        QCOMPARE(hints(), 1);

        const QPoint nameField = viewPoint(single, QPointF(150, 250));
        // The point (30, 175) is near the lower left corner of the "city" field. Painting may come
        // later than the open command's return, hence the retries.
        QTRY_VERIFY(tinted(single, viewPoint(single, QPointF(30, 175))));
        // Qt offers Tab to the widget with the focus only.
        QApplication::setActiveWindow(window.get());
        single->setFocus();
        QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, nameField);
        QTest::keyClicks(single, QStringLiteral("Ada"));
        // Tab moves on to "city", so the next keys land there without a second click.
        QTest::keyClick(single, Qt::Key_Tab);
        QTest::keyClicks(single, QStringLiteral("Paris"));
        QTest::keyClick(single, Qt::Key_Tab);
        QVERIFY(view->pdfDocument()->isModified());
        QCOMPARE(mainWidget->commandManager()->executeCommand(ZoCommandIds::SaveActive), int(ZoCommand::ResultDone));
        QByteArray json;
        // An exit code of 0 is required, and qpdf marks text strings in its JSON with "u:".
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=acroform"), path},
                                    &json, 30000),
                 0);
        QVERIFY2(json.contains("\"value\": \"u:Ada\"") && json.contains("\"value\": \"u:Paris\""), json.constData());

        // The highlight switch: off removes the tint, on brings it back.
        const QPoint cityField = viewPoint(single, QPointF(30, 175));
        // The switch is a command of the view's own manager, whereas opening and saving go through
        // the main widget's.
        ZoCommandManager *commands = view->commandManager();
        QVERIFY(commands->isCommandEnabled(ZoCommandIds::FormFieldsHighlight));
        // The checked state is set first, then the command is executed with it.
        commands->setCommandChecked(ZoCommandIds::FormFieldsHighlight, false);
        QCOMPARE(commands->executeCommand(ZoCommandIds::FormFieldsHighlight), int(ZoCommand::ResultDone));
        QTRY_VERIFY(!tinted(single, cityField));
        commands->setCommandChecked(ZoCommandIds::FormFieldsHighlight, true);
        QCOMPARE(commands->executeCommand(ZoCommandIds::FormFieldsHighlight), int(ZoCommand::ResultDone));
        QTRY_VERIFY(tinted(single, cityField));
    }

    void hintFollowsItsSetting()
    {
        // Must come before the file is opened.
        ZoApplication::instance()->settings()->setValue(hintKey, false);
        const QString path = dir.filePath(QStringLiteral("quiet.pdf"));
        QVERIFY(ZoTest::writeFile(path, twoFieldForm()));
        QCOMPARE(open(path), int(ZoCommand::ResultDone));
        QVERIFY(mainWidget->activePDFDocumentView());
        // The other test finds its hint at this same moment, straight after opening, so zero here
        // does not just mean too early.
        QCOMPARE(hints(), 0);
    }
};

int main(int argc, char *argv[])
{
    ZoApplication app(argc, argv);
    app.setEngine(ZoPDFLibrary::instance());
    if (!app.initialize(nullptr))
        return 1;
    TstZoFormsInView test;
    // The result is kept so that shutdown still runs after failed tests.
    const int result = QTest::qExec(&test, argc, argv);
    app.shutdown();
    return result;
}

#include "tst_zoformsinview.moc"
