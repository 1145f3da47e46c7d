// The page-margins editor: what it shows for each print area, margins typed on a turned
// sheet, length units, the picture of the paper, and Apply against Cancel.
#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "print/zopdfprintmarginseditwidget.h"
#include "print/zopdfprintmarginshading.h"
#include "tests/support/zotestmain.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPrinter>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QtTest>

#include <cmath>
#include <memory>

// Drives the margins editor through its named child widgets and reads back its settings, its
// preview picture and its cancelled flag. The editor tests build a PDF-format A4 printer and a
// settings object, hand both to an editor, then change a box or a list and check what followed.
// Margins are kept in points for the upright sheet, whichever way and in whichever unit they are
// shown. The last test skips the editor and paints the bands straight onto an image. Declaring the
// margins type here lets it serve as a column of test data.
Q_DECLARE_METATYPE(QMarginsF)

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so 20 mm gives about 56.69 points.
double mm(double p_millimetres)
{
    return p_millimetres * 72.0 / 25.4;
}

// The PDF format needs no real device. The minimum goes in twice, as the layout's current margins
// and as its least ones, so both readings agree.
std::unique_ptr<QPrinter> a4Printer(const QMarginsF &p_minimumMm = QMarginsF())
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(300);
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, p_minimumMm,
                                       QPageLayout::Millimeter, p_minimumMm));
    return printer;
}

// These settings outlive a single test, so a unit written by one would reach the next if init()
// did not reset it.
ZoSettings *store()
{
    return ZoApplication::instance()->settings();
}

// Looks a box up by object name: "left" gives leftMarginDoubleSpinBox. The side must match
// exactly, since callers use the result without a null check.
QDoubleSpinBox *spin(QWidget &p_editor, const char *p_side)
{
    return p_editor.findChild<QDoubleSpinBox *>(QString::fromLatin1(p_side) + QStringLiteral("MarginDoubleSpinBox"));
}

bool isWhite(const QColor &p_colour)
{
    return p_colour.red() > 250 && p_colour.green() > 250 && p_colour.blue() > 250;
}

// The band colour over white.
bool isBand(const QColor &p_colour)
{
    // Red is as high as in white, so green and blue tell the two apart: green must lie between 218
    // and 228, blue between 188 and 198.
    return p_colour.red() > 250 && std::abs(p_colour.green() - 223) < 6 && std::abs(p_colour.blue() - 193) < 6;
}

} // namespace

class TstZoPDFPrintMarginsEditWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ZoApplication::instance()->initialize(nullptr)); }

    // Runs before each test function and each data row. An editor starts in this unit, so it has
    // to be stored before the editor is built.
    void init() { store()->setValue(QStringLiteral("measure/unit"), int(ZoLengthUnitMillimetre)); }

    void entirePaperShowsNothing()
    {
        const auto printer = a4Printer(QMarginsF(4.2, 4.2, 4.2, 4.2));
        ZoPDFPrintSettings settings;
        settings.setArea(ZoPDFPrintSettings::AreaEntirePaper);
        // Printer and settings both carry margins, so zeros in the boxes prove that neither set
        // leaks into this area.
        settings.setCustomMargins(QMarginsF(10, 10, 10, 10));
        ZoPDFPrintMarginsEditWidget editor(nullptr, printer.get(), settings, false);
        for (const char *side : {"left", "top", "right", "bottom"}) {
            QCOMPARE(spin(editor, side)->value(), 0.0);
            QVERIFY(!spin(editor, side)->isEnabled());
        }
        const QImage picture = editor.previewPixmap().toImage();
        QVERIFY(!picture.isNull());
        // Every seventh pixel is enough, because bands start at the paper's edges: on a 206 x 290
        // picture the grid takes in column 0, row 0, column 203 and row 287, and even 10 points
        // cover over three pixels.
        for (int y = 0; y < picture.height(); y += 7) {
            for (int x = 0; x < picture.width(); x += 7)
                QVERIFY(isWhite(picture.pixelColor(x, y)));
        }
    }

    void printerMarginsInTheChosenUnit()
    {
        const auto printer = a4Printer(QMarginsF(4.2, 4.2, 4.2, 4.2));
        ZoPDFPrintSettings settings;
        settings.setArea(ZoPDFPrintSettings::AreaPrinterMargins);
        ZoPDFPrintMarginsEditWidget editor(nullptr, printer.get(), settings, false);
        QCOMPARE(editor.lengthUnit(), ZoLengthUnit(ZoLengthUnitMillimetre));
        QCOMPARE(spin(editor, "left")->value(), 4.2);
        QVERIFY(!spin(editor, "left")->isEnabled());
        QCOMPARE(editor.findChild<QLabel *>(QStringLiteral("bottomMarginUnitLabel"))->text(), QStringLiteral("mm"));

        auto *units = editor.findChild<QComboBox *>(QStringLiteral("leftMarginUnitComboBox"));
        // The list index doubles as the unit constant. Changing it beside the left box converts
        // the top one too.
        units->setCurrentIndex(ZoLengthUnitPoint);
        // 4.2 mm is 11.90551 points; the box rounds that to four decimals.
        QCOMPARE(spin(editor, "top")->value(), 11.9055);
        QCOMPARE(editor.findChild<QLabel *>(QStringLiteral("topMarginUnitLabel"))->text(), QStringLiteral("pt"));
        // The unit is the editor's; the stored choice stays.
        QCOMPARE(store()->value(QStringLiteral("measure/unit")).toInt(), int(ZoLengthUnitMillimetre));
    }

    // The boxes name the sides as seen on the turned sheet, customMargins() those of the upright
    // one. Shown left is stored top, and shown bottom is stored left.
    void landscapeMarginsTurn()
    {
        const auto printer = a4Printer();
        ZoPDFPrintSettings settings;
        settings.setArea(ZoPDFPrintSettings::AreaCustomMargins);
        ZoPDFPrintMarginsEditWidget editor(nullptr, printer.get(), settings, true);
        QVERIFY(spin(editor, "left")->isEnabled());
        spin(editor, "left")->setValue(20);
        QVERIFY(std::abs(editor.printSettings().customMargins().top() - mm(20)) < 1e-9);
        QCOMPARE(editor.printSettings().customMargins().left(), 0.0);
        spin(editor, "bottom")->setValue(5);
        QVERIFY(std::abs(editor.printSettings().customMargins().left() - mm(5)) < 1e-9);

        editor.findChild<QComboBox *>(QStringLiteral("orientationComboBox"))->setCurrentIndex(0);
        QVERIFY(!editor.isLandscape());
        // Turning the sheet back changes only which box shows which stored margin: had the boxes
        // kept their own values, left would still read 20.
        QCOMPARE(spin(editor, "top")->value(), 20.0);
        QCOMPARE(spin(editor, "left")->value(), 5.0);
        QCOMPARE(spin(editor, "bottom")->value(), 0.0);
    }

    // Typed margins wider than the paper stay as typed; the picture meets them in the middle.
    void marginsStoredAsTyped()
    {
        // Points are also the stored unit, so 400 passes through unconverted and can be compared
        // exactly.
        store()->setValue(QStringLiteral("measure/unit"), int(ZoLengthUnitPoint));
        const auto printer = a4Printer();
        ZoPDFPrintSettings settings;
        settings.setArea(ZoPDFPrintSettings::AreaCustomMargins);
        ZoPDFPrintMarginsEditWidget editor(nullptr, printer.get(), settings, false);
        // Together 800 points on a sheet 595 wide, so the left margin ends beyond the start of the
        // right one.
        spin(editor, "left")->setValue(400);
        spin(editor, "right")->setValue(400);
        QCOMPARE(editor.printSettings().customMargins(), QMarginsF(400, 0, 400, 0));
        QCOMPARE(spin(editor, "left")->value(), 400.0);

        const QImage picture = editor.previewPixmap().toImage();
        const int y = picture.height() / 3;
        QVERIFY(isBand(picture.pixelColor(3, y)));
        QVERIFY(isBand(picture.pixelColor(picture.width() - 3, y)));
        // Both bands cover the middle, where their edges meet.
        QVERIFY(!isWhite(picture.pixelColor(picture.width() / 2 - 3, y)));
        QVERIFY(!isWhite(picture.pixelColor(picture.width() / 2 + 3, y)));
    }

    void pictureFitsThePreview()
    {
        const auto printer = a4Printer();
        ZoPDFPrintSettings settings;
        ZoPDFPrintMarginsEditWidget portrait(nullptr, printer.get(), settings, false);
        auto *pane = portrait.findChild<QWidget *>(QStringLiteral("previewWidget"));
        auto *label = portrait.findChild<QLabel *>(QStringLiteral("previewLabel"));
        QCOMPARE(pane->size(), QSize(400, 300));
        // 595 x 842 into 390 x 290: the height limits; 204.9 wide, widened to whole pixels.
        QCOMPARE(portrait.previewPixmap().size(), QSize(206, 290));
        // The editor is not shown in this test, so isVisible() would be false in any case;
        // isHidden() reports an explicit hide.
        QVERIFY(!label->isHidden());
        // Centred on x = 200 the sheet runs from 97.54 to 302.46; rounding outwards gives 97 and
        // 303, hence 206 pixels and not 205.
        QCOMPARE(label->geometry(), QRect(97, 5, 206, 290));

        ZoPDFPrintMarginsEditWidget landscape(nullptr, printer.get(), settings, true);
        // Now the width limits: 390 x 595 / 842 is 275.6, widened to 276.
        QCOMPARE(landscape.previewPixmap().size(), QSize(390, 276));

        ZoPDFPrintMarginsEditWidget noPrinter(nullptr, nullptr, settings, false);
        QVERIFY(noPrinter.previewPixmap().isNull());
        QVERIFY(noPrinter.findChild<QLabel *>(QStringLiteral("previewLabel"))->isHidden());
        QCOMPARE(noPrinter.printerMarginsPts(), QMarginsF());
    }

    void applyOrCancel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("apply") << "applyButton" << false;
        QTest::newRow("cancel") << "cancelButton" << true;
        QTest::newRow("title bar") << "" << true;
    }

    void applyOrCancel()
    {
        QFETCH(QString, how);
        QFETCH(bool, cancelled);
        const auto printer = a4Printer();
        ZoPDFPrintSettings settings;
        auto *window = new ZoCustomTitlebarWindow(nullptr);
        auto *editor = new ZoPDFPrintMarginsEditWidget(window, printer.get(), settings, false);
        window->setContentWidget(editor);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Turns null if the window is destroyed, so the final delete cannot free it a second time.
        const QPointer<ZoCustomTitlebarWindow> guard(window);
        editor->findChild<QComboBox *>(QStringLiteral("areaComboBox"))->setCurrentIndex(
            ZoPDFPrintSettings::AreaCustomMargins);
        // The choice shows in printSettings() before any button is pressed, so it alone does not
        // tell whether the user confirmed; isCancelled() does.
        QCOMPARE(editor->printSettings().area(), int(ZoPDFPrintSettings::AreaCustomMargins));
        if (how.isEmpty())
            window->close();
        else
            QTest::mouseClick(editor->findChild<QPushButton *>(how), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QCOMPARE(editor->isCancelled(), cancelled);
        delete guard.data();
    }

    void shading_data()
    {
        QTest::addColumn<QMarginsF>("margins");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QPoint>("inBand");
        QTest::addColumn<QPoint>("outside");

        // A 100 x 200 upright sheet, only a 20-pixel top margin.
        QTest::newRow("portrait top") << QMarginsF(0, 20, 0, 0) << false << QPoint(50, 10) << QPoint(10, 100);
        // The sheet makes a quarter turn counter-clockwise. The outside point (100, 10) would lie
        // in the band if the top margin stayed on top.
        QTest::newRow("landscape: top goes left") << QMarginsF(0, 20, 0, 0) << true << QPoint(10, 50)
                                                  << QPoint(100, 10);
        QTest::newRow("landscape: right goes top") << QMarginsF(0, 0, 20, 0) << true << QPoint(100, 10)
                                                   << QPoint(10, 50);
        QTest::newRow("landscape: left goes bottom") << QMarginsF(20, 0, 0, 0) << true << QPoint(100, 90)
                                                     << QPoint(10, 50);
    }

    void shading()
    {
        QFETCH(QMarginsF, margins);
        QFETCH(bool, landscape);
        QFETCH(QPoint, inBand);
        QFETCH(QPoint, outside);
        QImage sheet(landscape ? QSize(200, 100) : QSize(100, 200), QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        {
            // The inner scope ends the painter before the pixels are read. The size passed stays
            // that of the upright sheet, even when the image is turned.
            QPainter painter(&sheet);
            paintPrintMargins(&painter, QSizeF(100, 200), margins, landscape);
        }
        QVERIFY(isBand(sheet.pixelColor(inBand)));
        QVERIFY(isWhite(sheet.pixelColor(outside)));
        // Exactly one dashed edge: every grey pixel on one row or on one column.
        QSet<int> rows;
        QSet<int> columns;
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                const QColor c = sheet.pixelColor(x, y);
                // White and band both have red above 250, so neither counts as grey. An upright
                // top margin's edge fills one row and many columns; a second edge would leave
                // neither set with a single entry.
                if (c.red() < 180 && std::abs(c.red() - c.blue()) < 10) {
                    rows.insert(y);
                    columns.insert(x);
                }
            }
        }
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows.size() == 1 || columns.size() == 1);

        QImage untouched(sheet.size(), QImage::Format_ARGB32);
        untouched.fill(Qt::white);
        // The copy shares its pixels until the painter writes to the other image, then separates,
        // so it keeps the blank state.
        const QImage before = untouched;
        {
            QPainter painter(&untouched);
            // A margin as small as 1e-13 has to count as zero and draw neither band nor edge.
            paintPrintMargins(&painter, QSizeF(100, 200), QMarginsF(0, 1e-13, 0, 0), landscape);
        }
        QCOMPARE(untouched, before);
    }
};

ZO_TEST_MAIN(TstZoPDFPrintMarginsEditWidget)

#include "tst_zopdfprintmarginseditwidget.moc"
