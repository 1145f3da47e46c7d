// The print dialog: it starts on the default printer (or the one kept from the last print,
// or the one the settings name), edits a copy of that printer so that Cancel changes
// nothing, starts from the stored record, turns a typed range and a typed scale into what
// can be printed, stores the record and the printer on Print and refuses to print nothing;
// its preview shows each page on its sheet as it will print, margins shaded.
#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "app/zotextutils.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "print/zopdfprintmarginseditwidget.h"
#include "print/zopdfprintsettings.h"
#include "print/zopdfprintsettingswidget.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/print/zotestprinting.h"
#include "tests/support/zotestmain.h"
#include "tests/view/zotestboxanswerer.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtMath>
#include <QtTest>

#include <memory>

namespace {

// Pages with a black 100 x 100 square in their middle.
QByteArray squarePagesPdf(int p_pages, double p_width, double p_height)
{
    // For a page of 300 x 400 the square starts at 300 / 2 - 50 = 100 and 400 / 2 - 50 = 150 and
    // ends at 200 and 250. Its centre is the page's, so a centred page puts black at the middle of
    // the sheet.
    ZoTestPdfBuilder builder;
    const QByteArray box = "/MediaBox [0 0 " + QByteArray::number(p_width) + " " + QByteArray::number(p_height) + "]";
    const QByteArray square = "0 0 0 rg " + QByteArray::number(p_width / 2 - 50) + " " +
                              QByteArray::number(p_height / 2 - 50) + " 100 100 re f";
    for (int i = 0; i < p_pages; ++i)
        builder.addPage(box, square);
    return builder.build();
}

const QString firstName = QStringLiteral("First test printer");
const QString secondName = QStringLiteral("Second test printer");

// A PDF-file printer with A4 and Letter, 72 to 600 dpi, colour and grey, whose only least
// margin is p_topMm at the top.
ZoPrinterEntry testPrinter(const QString &p_name, const QString &p_path, bool p_default, double p_topMm = 0)
{
    // The margin is given in millimetres and kept in points: 10 mm is 10 * 72 / 25.4 = 28.3
    // points. QMarginsF takes left, top, right, bottom, so only the top is set.
    ZoPrinterEntry entry = ZoPrinterCatalog::pdfFilePrinter(p_name, p_path);
    entry.isDefault = p_default;
    entry.defaultResolution = 72;
    entry.minimumMarginsPts = QMarginsF(0, p_topMm * 72.0 / 25.4, 0, 0);
    return entry;
}

// The printers the catalog lists, and no others.
void setPrinters(const QList<ZoPrinterEntry> &p_printers)
{
    // The catalog is global, so the entries of earlier tests have to go first. The order of adding
    // matters too: the dialog lists the printers from the last one to the first.
    for (const ZoPrinterEntry &entry : ZoPrinterCatalog::printers())
        ZoPrinterCatalog::removePdfFilePrinter(entry.name);
    for (const ZoPrinterEntry &entry : p_printers)
        ZoPrinterCatalog::addPdfFilePrinter(entry);
}

// The three colour tests leave gaps between them, so a blended pixel at an edge may be none of
// white, band or dark. Sample points have to lie well inside an area.
bool isWhite(const QColor &p_colour)
{
    return p_colour.red() > 250 && p_colour.green() > 250 && p_colour.blue() > 250;
}

// The shading of the margins, about 255, 223, 193, with green and blue allowed to be off by up to
// 5.
bool isBand(const QColor &p_colour)
{
    return p_colour.red() > 250 && std::abs(p_colour.green() - 223) < 6 && std::abs(p_colour.blue() - 193) < 6;
}

bool isDark(const QColor &p_colour)
{
    return p_colour.red() < 60 && p_colour.green() < 60 && p_colour.blue() < 60;
}

} // namespace

// Opens the print dialog on ready-made documents, works its controls by object name and reads the
// outcome from the dialog's getters, the settings store, the printer kept by the application and
// the preview image. Store, kept printer and catalog are global, so init() sets all three back
// before each test, while the documents are made once in initTestCase(). A dialog reads the store
// and the kept printer as it is built, so a test has to prepare them before that. Two tests go on
// to print with the dialog's choices and read the file back.
class TstZoPDFPrintSettingsWidget : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;
    QTemporaryDir dir;
    // Declared before the views, which are given its address and are destroyed before it.
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> view;
    std::unique_ptr<ZoPDFDocumentView> wideView;
    std::unique_ptr<ZoPDFDocumentView> colourView;

    // Used both for the catalog entries and for reading a print back, so "second" names the same
    // file in both places.
    QString printedPath(const QString &p_name) const { return dir.filePath(p_name + QStringLiteral(".pdf")); }

    // Gives null when the PDF can't be written; the callers check for that before they use the
    // view.
    std::unique_ptr<ZoPDFDocumentView> viewOf(const QString &p_name, const QByteArray &p_pdf)
    {
        const QString path = dir.filePath(p_name);
        if (!ZoTest::writeFile(path, p_pdf))
            return nullptr;
        return std::make_unique<ZoPDFDocumentView>(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
    }

    // A name that isn't found is written to the log and gives null. Most callers use the result
    // directly, so the log line is what tells which control was renamed.
    template <typename T>
    static T *child(QWidget &p_dialog, const char *p_name)
    {
        T *found = p_dialog.findChild<T *>(QString::fromLatin1(p_name));
        if (!found)
            qWarning("no control %s", p_name);
        return found;
    }

    // The sheet as the pane shows it.
    static QImage sheet(ZoPDFPrintSettingsWidget &p_dialog)
    {
        // A hidden label counts as no sheet at all and gives a null image. A widget is visible
        // only inside a shown window, so the dialog has to be shown before this is asked.
        auto *label = child<QLabel>(p_dialog, "previewContainerLabel");
        return label->isVisible() ? label->pixmap(Qt::ReturnByValue).toImage() : QImage();
    }

    static QLineEdit *rangeEdit(ZoPDFPrintSettingsWidget &p_dialog)
    {
        return child<QLineEdit>(p_dialog, "pageRangePagesLineEdit");
    }

    static void choose(QComboBox *p_combo, const QString &p_textStart)
    {
        // Compares only the start, because entries carry more than the name: "A4" has to find "A4
        // (20.99 cm x 29.70 cm) [Default]". The first match is taken.
        for (int i = 0; i < p_combo->count(); ++i)
            if (p_combo->itemText(i).startsWith(p_textStart)) {
                p_combo->setCurrentIndex(i);
                return;
            }
        // Records the failure but returns only from this helper; the calling test runs on with the
        // old entry selected.
        QFAIL(qPrintable(QStringLiteral("no entry ") + p_textStart));
    }

    // Types into the user-scale field as a user would and leaves it with Return.
    static void typeScale(ZoPDFPrintSettingsWidget &p_dialog, const QString &p_text)
    {
        QLineEdit *edit = child<QComboBox>(p_dialog, "scaleUserDefinedComboBox")->lineEdit();
        // Selecting all and pressing Backspace empties the field first. With an empty p_text no
        // further key is sent, so Return then leaves an empty field, which the "empty" row of
        // userScale needs.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, p_text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static ZoSettings *store() { return ZoApplication::instance()->settings(); }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(dir.isValid());
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        // Only the printers the tests add, whatever the machine has.
        ZoPrinterCatalog::setSystemPrintersShown(false);
        view = viewOf(QStringLiteral("ten.pdf"), squarePagesPdf(10, 300, 400));
        // 842 x 595 points is A4 lying on its side, so automatic orientation turns the paper for
        // this document.
        wideView = viewOf(QStringLiteral("wide.pdf"), squarePagesPdf(2, 842, 595));
        // The order of the colours is the order of the pages: 1, 3 and 5 are red, blue and
        // magenta, 2, 4 and 6 are green, cyan and yellow. subsetPrintsThosePages relies on it.
        colourView =
            viewOf(QStringLiteral("colours.pdf"),
                   ZoTestPrinting::colouredPagesPdf({Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow}));
        // The page counts are checked here because later tests build on them, such as the last
        // index 9 or the five odd pages.
        QVERIFY(view && view->pdfDocument()->pageCount() == 10);
        QVERIFY(wideView && wideView->pdfDocument()->pageCount() == 2);
        QVERIFY(colourView && colourView->pdfDocument()->pageCount() == 6);
    }

    // The catalog lives on after this object, while the files its entries print to lie in a folder
    // that goes with it.
    void cleanupTestCase() { setPrinters({}); }

    void init()
    {
        store()->resetToDefaults(ZoSettings::AllGroups);
        // A printer kept by an earlier Print would take precedence over the default one, and each
        // test would start on whatever the last one chose.
        ZoApplication::instance()->setPrinter(QSharedPointer<QPrinter>());
        // The first is not the default and the second is, so a dialog that simply took the first
        // entry added would be noticed.
        setPrinters({testPrinter(firstName, printedPath(QStringLiteral("first")), false),
                     testPrinter(secondName, printedPath(QStringLiteral("second")), true)});
    }

    // Two printers, the second the default: the list shows them from the last to the first
    // and starts on the default.
    void startsOnTheDefaultPrinter()
    {
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        auto *printers = child<QComboBox>(dialog, "printerComboBox");
        QCOMPARE(printers->count(), 2);
        QCOMPARE(printers->itemText(0), secondName);
        QCOMPARE(printers->itemText(1), firstName);
        // The list is reversed against the catalog, so index 0 is the second printer here. Look
        // entries up by name rather than by the order in which they were added.
        QCOMPARE(printers->currentIndex(), 0);
        QCOMPARE(dialog.printerEntry().name, secondName);
        QVERIFY(dialog.printer());
        // A4 is 595 x 842 in whole points, and 595 / 72 * 2.54 gives 20.99 cm, not the 21.00 of
        // the paper standard.
        QCOMPARE(child<QComboBox>(dialog, "paperSizeComboBox")->currentText(),
                 QStringLiteral("A4 (20.99 cm x 29.70 cm) [Default]"));
        QCOMPARE(child<QComboBox>(dialog, "resolutionComboBox")->currentText(), QStringLiteral("72 DPI"));
        QVERIFY(child<QRadioButton>(dialog, "colorModeColorRadioButton")->isChecked());

        // Choosing the other printer keeps the options.
        printers->setCurrentIndex(1);
        QCOMPARE(dialog.printerEntry().name, firstName);
        // The record still holds the default range, all ten pages, after the printer has changed.
        QCOMPARE(dialog.pageList().size(), 10);
    }

    // Print keeps the dialog's printer in the application and writes the record and the
    // printer keys; the next dialog starts on that printer with its paper, resolution and
    // colour, and a change there that is cancelled leaves the kept printer as it was.
    void printKeepsThePrinterAndCancelKeepsItUnchanged()
    {
        const QPageSize letter(QPageSize::Letter);
        // Outlives the first dialog, whose block ends below, so the printer can be compared after
        // that dialog is destroyed.
        QSharedPointer<QPrinter> kept;
        {
            ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
            dialog.show();
            child<QComboBox>(dialog, "printerComboBox")->setCurrentIndex(1);
            choose(child<QComboBox>(dialog, "paperSizeComboBox"), letter.name());
            choose(child<QComboBox>(dialog, "resolutionComboBox"), QStringLiteral("600 DPI"));
            QTest::mouseClick(child<QRadioButton>(dialog, "colorModeGrayScaleRadioButton"), Qt::LeftButton);
            child<QSpinBox>(dialog, "copiesCountSpinBox")->setValue(3);
            // The scale field is enabled only while this button is chosen, and a disabled field
            // would not take the keys.
            QTest::mouseClick(child<QRadioButton>(dialog, "scaleUserDefinedRadioButton"), Qt::LeftButton);
            typeScale(dialog, QStringLiteral("150"));
            QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
            QVERIFY(!dialog.isCancelled());
            kept = ZoApplication::instance()->printer();
            // The very same printer object, not a copy of it: Print hands over the one the dialog
            // worked on.
            QCOMPARE(kept, dialog.printer());
        }
        QCOMPARE(store()->value(QStringLiteral("print/printer_name")).toString(), firstName);
        QCOMPARE(store()->value(QStringLiteral("print/paper_size")).toString(), letter.name());
        QCOMPARE(store()->value(QStringLiteral("print/resolution")).toInt(), 600);
        QCOMPARE(store()->value(QStringLiteral("print/color_mode")).toInt(), int(QPrinter::GrayScale));
        QCOMPARE(store()->value(QStringLiteral("print/count_copies")).toInt(), 3);
        QCOMPARE(store()->value(QStringLiteral("print/scale_mode")).toInt(), int(ZoPDFPrintSettings::ScaleUser));
        // Typed as a percentage and stored as a factor: 150 becomes 1.5.
        QCOMPARE(store()->value(QStringLiteral("print/user_scale")).toDouble(), 1.5);

        ZoPDFPrintSettingsWidget next(nullptr, view.get());
        next.show();
        QCOMPARE(next.printerEntry().name, firstName);
        // The next dialog has the same choices but an object of its own. This is what lets Cancel
        // leave the kept printer alone.
        QVERIFY(next.printer() != kept);
        QCOMPARE(child<QComboBox>(next, "printerComboBox")->currentText(), firstName);
        QVERIFY(child<QComboBox>(next, "paperSizeComboBox")->currentText().startsWith(letter.name()));
        QCOMPARE(child<QComboBox>(next, "resolutionComboBox")->currentText(), QStringLiteral("600 DPI"));
        QVERIFY(child<QRadioButton>(next, "colorModeGrayScaleRadioButton")->isChecked());
        QCOMPARE(child<QSpinBox>(next, "copiesCountSpinBox")->value(), 3);

        choose(child<QComboBox>(next, "paperSizeComboBox"), QStringLiteral("A4"));
        choose(child<QComboBox>(next, "resolutionComboBox"), QStringLiteral("150 DPI"));
        QTest::mouseClick(child<QRadioButton>(next, "colorModeColorRadioButton"), Qt::LeftButton);
        // Shows that the change did reach this dialog's printer. Without it, an unchanged kept
        // printer below would prove little.
        QCOMPARE(next.printer()->pageLayout().pageSize().id(), QPageSize::A4);
        QTest::mouseClick(next.cancelButton(), Qt::LeftButton);
        QVERIFY(next.isCancelled());
        QCOMPARE(ZoApplication::instance()->printer(), kept);
        // Paper, resolution and colour were all changed in the second dialog, so each of these
        // three checks would fail if it had worked on the kept printer.
        QCOMPARE(kept->pageLayout().pageSize().id(), QPageSize::Letter);
        QCOMPARE(kept->resolution(), 600);
        QCOMPARE(kept->colorMode(), QPrinter::GrayScale);
    }

    // With no printer kept, the first dialog starts on the printer the settings name, with the
    // stored paper, resolution and colour where that printer offers them.
    void startsOnTheStoredPrinter_data()
    {
        // The first four columns go into the store before the dialog is built, the last four are
        // what the dialog must start with.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("paperId");
        QTest::addColumn<int>("takenResolution");
        QTest::addColumn<int>("takenColour");
        const QString letter = QPageSize(QPageSize::Letter).name();
        QTest::newRow("all stored") << firstName << letter << 150 << int(QPrinter::GrayScale) << firstName
                                    << int(QPageSize::Letter) << 150 << int(QPrinter::GrayScale);
        // Each value falls back by itself: A3, 1234 dpi and the colour -1 aren't offered, so
        // paper, resolution and colour are the printer's defaults, yet the stored printer is still
        // the one chosen.
        QTest::newRow("not offered") << firstName << QStringLiteral("A3") << 1234 << -1 << firstName
                                     << int(QPageSize::A4) << 72 << int(QPrinter::Color);
        // Once the named printer is gone the other stored values are not used either. The default
        // printer has Letter and 150 dpi as well, but starts with A4 and 72, and in colour
        // although the stored 0 is GrayScale.
        QTest::newRow("printer gone") << QStringLiteral("Gone printer") << letter << 150 << 0 << secondName
                                      << int(QPageSize::A4) << 72 << int(QPrinter::Color);
    }

    void startsOnTheStoredPrinter()
    {
        QFETCH(QString, name);
        QFETCH(QString, paper);
        QFETCH(int, resolution);
        QFETCH(int, colour);
        store()->setValue(QStringLiteral("print/printer_name"), name);
        store()->setValue(QStringLiteral("print/paper_size"), paper);
        store()->setValue(QStringLiteral("print/resolution"), resolution);
        store()->setValue(QStringLiteral("print/color_mode"), colour);
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        // QTEST compares with the column of the given name in the current row, so the expected
        // values need no QFETCH.
        QTEST(dialog.printerEntry().name, "printer");
        QTEST(int(dialog.printer()->pageLayout().pageSize().id()), "paperId");
        QTEST(dialog.printer()->resolution(), "takenResolution");
        QTEST(int(dialog.printer()->colorMode()), "takenColour");
        QCOMPARE(child<QComboBox>(dialog, "printerComboBox")->currentText(), dialog.printerEntry().name);
    }

    // Without any printer every control is off and Print says so; the dialog stays open.
    void withoutPrinterNothingCanBeChosen()
    {
        // Takes away the two printers that init() has just added; this has to happen before the
        // dialog is built.
        setPrinters({});
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        dialog.show();
        QVERIFY(!dialog.printer());
        QCOMPARE(child<QComboBox>(dialog, "printerComboBox")->count(), 0);
        for (const char *name : {"printerComboBox",
                                 "printerPropertiesButton",
                                 "pageRangeAllRadioButton",
                                 "pageRangeActualRadioButton",
                                 "pageRangePagesRadioButton",
                                 "pageRangePagesLineEdit",
                                 "pageSubsetComboBox",
                                 "pageOrderReversedCheckBox",
                                 "areaComboBox",
                                 "scaleNoneRadioButton",
                                 "scaleToPrintAreaRadioButton",
                                 "scaleToPrintAreaOnlyScaleDownRadioButton",
                                 "scaleUserDefinedRadioButton",
                                 "scaleUserDefinedComboBox",
                                 "autoPosCenteredCheckBox",
                                 "autoRotateCheckBox",
                                 "copiesCountSpinBox",
                                 "copiesInterleavedCheckBox",
                                 "paperSizeComboBox",
                                 "resolutionComboBox",
                                 "pageOrientationComboBox",
                                 "colorModeColorRadioButton",
                                 "colorModeGrayScaleRadioButton",
                                 "contentPageCheckBox",
                                 "contentAnnotsCheckBox",
                                 "previewPageSlider",
                                 "previewFirstPageButton",
                                 "previewLastPageButton"}) {
            // Looked up as a plain QWidget, so one loop serves buttons, fields, combo boxes and
            // the slider. A misspelt name fails as well, since null is refused.
            QWidget *control = child<QWidget>(dialog, name);
            QVERIFY2(control && !control->isEnabled(), name);
        }
        // The link to the margins is not just disabled but replaced: one label is hidden and
        // another shown in its place.
        QVERIFY(!child<QWidget>(dialog, "configPageMarginsHyperlinkLabel")->isVisible());
        QVERIFY(child<QWidget>(dialog, "configPageMarginsDisabledHyperlinkLabel")->isVisible());
        QVERIFY(!child<QRadioButton>(dialog, "pageRangeAllRadioButton")->isChecked());

        // Has to exist before the click, as it collects the text of the message box that the click
        // raises.
        ZoTestBoxAnswerer answerer;
        QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Could not print. No printer selected.")});
        // The dialog counts as cancelled until a Print goes through, so a refused one leaves this
        // true.
        QVERIFY(dialog.isCancelled());
        QVERIFY(dialog.isVisible());
        QCOMPARE(store()->value(QStringLiteral("print/printer_name")).toString(), QString());
    }

    // Nothing to print, or no room on the paper, is refused: the dialog stays open and
    // nothing is stored.
    void refusesToPrintNothing_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("subset");
        QTest::addColumn<double>("sideMargin");
        QTest::addColumn<QString>("message");
        const QString noPages =
            QStringLiteral("No pages to print selected. Verify the page range is set up correctly.");
        QTest::newRow("empty range") << "" << int(ZoPDFPrintSettings::SubsetAll) << 0.0 << noPages;
        // Page 1 alone with the even pages asked for: the range is valid, but the subset leaves
        // nothing of it.
        QTest::newRow("no even page") << "1" << int(ZoPDFPrintSettings::SubsetEvenPages) << 0.0 << noPages;
        // 300 points on each side make 600, more than the 595 points of A4's width. There are
        // pages to print here but no room for them, hence the other message.
        QTest::newRow("margins meet") << "1-3" << int(ZoPDFPrintSettings::SubsetAll) << 300.0
                                      << "Could not print. The page margins leave no room to print on.";
    }

    void refusesToPrintNothing()
    {
        QFETCH(QString, range);
        QFETCH(int, subset);
        QFETCH(double, sideMargin);
        QFETCH(QString, message);
        ZoPDFPrintSettings stored;
        stored.setArea(ZoPDFPrintSettings::AreaCustomMargins);
        stored.setCustomMargins(QMarginsF(sideMargin, 0, sideMargin, 0));
        // The margins reach the dialog through the store. The stored range type stays
        // PageRangeAll, so the check at the end can tell whether the refused dialog wrote its own
        // custom type.
        stored.save();
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        dialog.show();
        QTest::mouseClick(child<QRadioButton>(dialog, "pageRangePagesRadioButton"), Qt::LeftButton);
        QLineEdit *edit = rangeEdit(dialog);
        edit->setText(range);
        // setText() doesn't send this signal, and the dialog takes a typed range only when editing
        // ends, so it is emitted by hand.
        emit edit->editingFinished();
        // The position in the combo box is the subset's enum value.
        child<QComboBox>(dialog, "pageSubsetComboBox")->setCurrentIndex(subset);
        // Tells the two kinds of row apart: without pages the list is empty and no sheet is shown,
        // while the row with the wide margins has both pages and a sheet.
        const bool empty = message.startsWith(QStringLiteral("No pages"));
        QCOMPARE(dialog.pageList().isEmpty(), empty);
        QCOMPARE(sheet(dialog).isNull(), empty);

        ZoTestBoxAnswerer answerer;
        QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
        QCOMPARE(answerer.texts, QStringList{message});
        QVERIFY(dialog.isCancelled());
        QVERIFY(dialog.isVisible());
        QCOMPARE(store()->value(QStringLiteral("print/page_range_type")).toInt(),
                 int(ZoPDFPrintSettings::PageRangeAll));
        QCOMPARE(store()->value(QStringLiteral("print/printer_name")).toString(), QString());
        // A refused Print must not hand its printer to the application, or the next dialog would
        // start on it.
        QVERIFY(!ZoApplication::instance()->printer());
    }

    // A typed scale is read with a decimal comma and kept within the list's 1 % to 8000 %;
    // the field shows what was taken.
    void userScale_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with a space") << "150 %" << 1.5 << "150%";
        // The comma is read as the decimal point: 12,5 % is 0.125. A scale that isn't whole is
        // shown with two decimals, 150 % with none.
        QTest::newRow("decimal comma") << "12,5%" << 0.125 << "12,50%";
        // Held at the lower end, 1 %, since a scale of 0 would leave nothing to draw.
        QTest::newRow("zero") << "0" << 0.01 << "1%";
        // 90000 % would be a factor of 900; it is cut to the upper end, 8000 %, which is 80.
        QTest::newRow("above the list") << "90000" << 80.0 << "8000%";
        // An empty field means full size, not the lower end as a typed 0 does.
        QTest::newRow("empty") << "" << 1.0 << "100%";
    }

    void userScale()
    {
        QFETCH(QString, typed);
        QFETCH(double, scale);
        QFETCH(QString, shown);
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        dialog.show();
        QTest::mouseClick(child<QRadioButton>(dialog, "scaleUserDefinedRadioButton"), Qt::LeftButton);
        auto *combo = child<QComboBox>(dialog, "scaleUserDefinedComboBox");
        QVERIFY(combo->isEnabled());
        typeScale(dialog, typed);
        QCOMPARE(dialog.printSettings().userScale(), scale);
        QCOMPARE(combo->currentText(), shown);
        // The record holds a factor and the label shows a percentage, hence the 100: 0.125 is
        // shown as 12.5 of a hundred.
        QCOMPARE(child<QLabel>(dialog, "zoomLabel")->text(), numberToText(scale * 100, 'h', 2) + QStringLiteral("%"));
    }

    // Scale, area, colour and paper redraw the previewed page; range and subset start the
    // list again.
    void settingsKeepThePreviewedPage()
    {
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        dialog.show();
        // QSlider sends sliderMoved only while the handle is dragged and setValue() doesn't send
        // it, so the test emits it. Position 4 is the fifth page.
        emit child<QSlider>(dialog, "previewPageSlider")->sliderMoved(4);
        QCOMPARE(dialog.previewIndex(), 4);
        const QImage before = sheet(dialog);
        QTest::mouseClick(child<QRadioButton>(dialog, "scaleUserDefinedRadioButton"), Qt::LeftButton);
        typeScale(dialog, QStringLiteral("50"));
        QCOMPARE(dialog.previewIndex(), 4);
        QCOMPARE(child<QLabel>(dialog, "previewPageNrLabel")->text(), QStringLiteral("Page 5 of 10"));
        // That the index stays is not enough: the sheet must have been drawn again, with the page
        // at half its size.
        QVERIFY(sheet(dialog) != before);
        QTest::mouseClick(child<QRadioButton>(dialog, "scaleNoneRadioButton"), Qt::LeftButton);
        // The combo box lists the areas in the order of their enum values, so the value serves as
        // the index.
        child<QComboBox>(dialog, "areaComboBox")->setCurrentIndex(ZoPDFPrintSettings::AreaEntirePaper);
        QTest::mouseClick(child<QRadioButton>(dialog, "colorModeGrayScaleRadioButton"), Qt::LeftButton);
        choose(child<QComboBox>(dialog, "paperSizeComboBox"), QPageSize(QPageSize::Letter).name());
        QCOMPARE(dialog.previewIndex(), 4);
        child<QComboBox>(dialog, "pageSubsetComboBox")->setCurrentIndex(ZoPDFPrintSettings::SubsetOddPages);
        // The subset shortens the list from ten pages to five, so index 4 would now mean page 9
        // instead of page 5. The preview goes back to the start rather than jump to another page.
        QCOMPARE(dialog.previewIndex(), 0);
        QCOMPARE(dialog.pageList(), (QList<int>{0, 2, 4, 6, 8}));
    }

    // The subset chosen in the dialog is what the printer gets: read back from its file.
    void subsetPrintsThosePages_data()
    {
        QTest::addColumn<int>("subset");
        QTest::addColumn<QList<QColor>>("printed");
        QTest::newRow("odd") << int(ZoPDFPrintSettings::SubsetOddPages)
                             << QList<QColor>{Qt::red, Qt::blue, Qt::magenta};
        QTest::newRow("even") << int(ZoPDFPrintSettings::SubsetEvenPages)
                              << QList<QColor>{Qt::green, Qt::cyan, Qt::yellow};
    }

    void subsetPrintsThosePages()
    {
        QFETCH(int, subset);
        QFETCH(QList<QColor>, printed);
        ZoPDFPrintSettingsWidget dialog(nullptr, colourView.get());
        dialog.show();
        child<QComboBox>(dialog, "pageSubsetComboBox")->setCurrentIndex(subset);
        // Only accepts the dialog and stores its choices. The printing itself is done further
        // down, with what the dialog returns.
        QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
        QVERIFY(!dialog.isCancelled());
        const QString out = printedPath(QStringLiteral("second"));
        // Makes sure that the pages counted and read back come from the run below and not from an
        // earlier file of the same name.
        QFile::remove(out);
        // The second printer is the default, so this run writes second.pdf, the path in out.
        const ZoTestPrinting::Run run =
            ZoTestPrinting::print(dialog.printer(), dialog.printerEntry(), dialog.printSettings(), colourView.get());
        QCOMPARE(run.state, int(ZoPDFPrintJobDone));
        QCOMPARE(ZoTest::pdfinfoPageCount(out), 3);
        for (int page = 1; page <= 3; ++page) {
            // Pages of the file are counted from 1 and the expected colours from 0.
            const QColor colour = ZoTestPrinting::printedColour(out, page);
            const QColor expected = printed.at(page - 1);
            // Up to 29 off in each channel is allowed, as the colour has been through printing and
            // rendering. The six colours differ by far more than that.
            QVERIFY2(std::abs(colour.red() - expected.red()) < 30 && std::abs(colour.green() - expected.green()) < 30 &&
                         std::abs(colour.blue() - expected.blue()) < 30,
                     qPrintable(QStringLiteral("page %1: %2").arg(page).arg(colour.name())));
        }
    }

    // The system's printer dialog is reached through its seam: accepted, its choices become
    // the dialog's; rejected, nothing changes.
    void printerPropertiesTakeTheSystemDialogsChoice()
    {
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        bool accept = false;
        int shown = 0;
        // Stands in for the system's dialog and returns whether it was accepted. It refers to
        // variables of this function, so it has to be taken out before the function ends.
        ZoPDFPrintSettingsWidget::setPrinterDialogRunner([&](QWidget *, QPrinter *p_printer) {
            ++shown;
            // Set on both passes, also on the rejected one, so the 72 found after the first click
            // shows that a rejected change is dropped.
            p_printer->setResolution(300);
            return accept;
        });
        QTest::mouseClick(child<QPushButton>(dialog, "printerPropertiesButton"), Qt::LeftButton);
        QCOMPARE(dialog.printer()->resolution(), 72);
        accept = true;
        QTest::mouseClick(child<QPushButton>(dialog, "printerPropertiesButton"), Qt::LeftButton);
        ZoPDFPrintSettingsWidget::setPrinterDialogRunner({});
        // Both clicks must have come through the runner; otherwise the unchanged resolution after
        // the first would mean nothing.
        QCOMPARE(shown, 2);
        QCOMPARE(dialog.printer()->resolution(), 300);
        QCOMPARE(child<QComboBox>(dialog, "resolutionComboBox")->currentText(), QStringLiteral("300 DPI"));
        QCOMPARE(dialog.printerEntry().name, secondName);
    }

    // The whole dialog on a real screen, every group drawn.
    void dialogOnScreen()
    {
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage shot = dialog.grab().toImage();
        if (!qEnvironmentVariableIsEmpty("ZO_DIALOG_SHOT"))
            shot.save(qEnvironmentVariable("ZO_DIALOG_SHOT"));
        QCOMPARE(dialog.size(), QSize(800, 589));
        for (const char *name :
             {"generalGroupBox", "previewGroupBox", "pageRangeGroupBox", "areaGroupBox", "scaleGroupBox",
              "posRotGroupBox", "copiesGroupBox", "paperSizeGroupBox", "resolutionGroupBox", "pageOrientationGroupBox",
              "colorModeGroupBox", "contentGroupBox"}) {
            auto *group = child<QGroupBox>(dialog, name);
            QVERIFY2(group && group->isVisible(), name);
            // The groups are nested in other widgets, so their own coordinates are mapped to the
            // dialog's before they are compared with its size and with the picture.
            const QRect place(group->mapTo(&dialog, QPoint(0, 0)), group->size());
            QVERIFY2(QRect(QPoint(0, 0), dialog.size()).contains(place), name);
            // Its title is drawn: dark text pixels in its top rows.
            int dark = 0;
            // Looks through as many rows as the title's font is high and counts pixels darker than
            // 100 of 255. More than ten are required, so a few stray ones don't pass for a title.
            for (int y = place.top(); y < place.top() + group->fontMetrics().height(); ++y)
                for (int x = place.left(); x < place.right(); ++x)
                    dark += qGray(shot.pixel(x, y)) < 100;
            QVERIFY2(dark > 10, name);
        }
        // The sheet is drawn in the pane with the page's square at its middle.
        auto *label = child<QLabel>(dialog, "previewContainerLabel");
        // The picture covers the whole dialog, so the label's centre has to be mapped to the
        // dialog's coordinates first.
        const QPoint middle = label->mapTo(&dialog, QPoint(label->width() / 2, label->height() / 2));
        QVERIFY(isDark(shot.pixelColor(middle)));
        QVERIFY(isWhite(shot.pixelColor(label->mapTo(&dialog, QPoint(label->width() / 4, label->height() / 4)))));
    }

    void previewSheetInThePane_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QRect>("placed");
        QTest::addColumn<QString>("paper");
        // Both sheets have the same centre in the pane: 25 + 213 / 2 and 5 + 253 / 2 are 131.5,
        // and 5 + 300 / 2 and 65 + 180 / 2 are 155. The tall one leaves 5 pixels above it, the
        // wide one 5 at its left.
        QTest::newRow("portrait") << false << QRect(25, 5, 213, 300) << "20.99 cm x 29.70 cm";
        QTest::newRow("landscape") << true << QRect(5, 65, 253, 180) << "29.70 cm x 20.99 cm";
    }

    void previewSheetInThePane()
    {
        QFETCH(bool, wide);
        QFETCH(QRect, placed);
        QFETCH(QString, paper);
        ZoPDFPrintSettingsWidget dialog(nullptr, wide ? wideView.get() : view.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *label = child<QLabel>(dialog, "previewContainerLabel");
        QVERIFY(label->isVisible());
        QCOMPARE(label->geometry(), placed);
        QCOMPARE(child<QLabel>(dialog, "paperSizeLabel")->text(), paper);
        // The document's own size, not the paper's: 300 / 72 * 2.54 is 10.58 cm and 400 points are
        // 14.11 cm.
        QCOMPARE(child<QLabel>(dialog, "docSizeLabel")->text(),
                 wide ? QStringLiteral("29.70 cm x 20.99 cm") : QStringLiteral("10.58 cm x 14.11 cm"));
        // The default mode only scales down. The small page fits on A4 as it is and the wide one
        // fills the turned sheet exactly, so both stay at full size.
        QCOMPARE(child<QLabel>(dialog, "zoomLabel")->text(), QStringLiteral("100%"));
        // The page's square sits in the middle of the sheet, as it will print.
        const QImage shown = sheet(dialog);
        QCOMPARE(shown.size(), placed.size());
        // Centred on A4 the square reaches from 247.5 to 347.5 of 595 points across and from 371
        // to 471 of 842 down. The quarter points, 149 and 210, lie well outside it.
        QVERIFY(isDark(shown.pixelColor(shown.width() / 2, shown.height() / 2)));
        QVERIFY(isWhite(shown.pixelColor(shown.width() / 4, shown.height() / 4)));
    }

    void previewNavigation()
    {
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        dialog.show();
        auto *pageNr = child<QLabel>(dialog, "previewPageNrLabel");
        auto *first = child<QPushButton>(dialog, "previewFirstPageButton");
        auto *previous = child<QPushButton>(dialog, "previewPrevPageButton");
        auto *next = child<QPushButton>(dialog, "previewNextPageButton");
        auto *last = child<QPushButton>(dialog, "previewLastPageButton");
        auto *slider = child<QSlider>(dialog, "previewPageSlider");
        QCOMPARE(pageNr->text(), QStringLiteral("Page 1 of 10"));
        // At the first page only the two buttons that lead forward are enabled; at the last page
        // below it is the other way round.
        QVERIFY(!first->isEnabled() && !previous->isEnabled() && next->isEnabled() && last->isEnabled());
        QTest::mouseClick(last, Qt::LeftButton);
        QCOMPARE(pageNr->text(), QStringLiteral("Page 10 of 10"));
        QCOMPARE(slider->value(), 9);
        QVERIFY(first->isEnabled() && previous->isEnabled() && !next->isEnabled() && !last->isEnabled());
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(dialog.previewIndex(), 8);
        // Positions outside the list are ignored.
        emit slider->sliderMoved(10);
        // The valid positions are 0 to 9, so the tests try one step beyond each end.
        emit slider->sliderMoved(-1);
        QCOMPARE(dialog.previewIndex(), 8);
        emit slider->sliderMoved(4);
        QCOMPARE(pageNr->text(), QStringLiteral("Page 5 of 10"));

        // A new range starts again at its first page.
        QTest::mouseClick(child<QRadioButton>(dialog, "pageRangePagesRadioButton"), Qt::LeftButton);
        auto *edit = rangeEdit(dialog);
        edit->setText(QStringLiteral("3-5"));
        emit edit->editingFinished();
        QCOMPARE(dialog.pageList(), (QList<int>{2, 3, 4}));
        // The label counts places in the list, not the document's pages: this "Page 1" is the
        // document's page 3.
        QCOMPARE(pageNr->text(), QStringLiteral("Page 1 of 3"));
    }

    // Only a top margin: one band at the top of a portrait sheet, on the left of a turned
    // one, and the page drawn where the layout puts it.
    void previewShadesTheMargins_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::newRow("portrait") << false;
        QTest::newRow("landscape") << true;
    }

    void previewShadesTheMargins()
    {
        QFETCH(bool, wide);
        // A single printer, marked as the default, replaces the two from init(), so the dialog is
        // sure to start on the one with the margin.
        setPrinters({testPrinter(firstName, printedPath(QStringLiteral("first")), true, 10)});
        ZoPDFPrintSettingsWidget dialog(nullptr, wide ? wideView.get() : view.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage shown = sheet(dialog);
        QVERIFY(!shown.isNull());
        // 10 mm of 297 mm.
        const int band = qRound((wide ? shown.width() : shown.height()) * 10.0 / 297.0);
        // Lets one loop serve both sheets: p_across is the distance from the shaded edge and
        // p_along the place on it. On a turned sheet the paper's top lies at the left, so x and y
        // change places.
        const auto at = [&shown, wide](int p_across, int p_along) {
            return wide ? shown.pixelColor(p_across, p_along) : shown.pixelColor(p_along, p_across);
        };
        const int along = wide ? shown.height() : shown.width();
        // Two pixels at each end are left out, so the sheet's corners aren't sampled.
        for (int k = 2; k < along - 2; k += 9) {
            // For the portrait sheet the band is 300 * 10 / 297, rounded to 10 pixels: row 5 must
            // be shaded and row 13 white. The gap of 3 allows for a blended edge.
            QVERIFY2(isBand(at(band / 2, k)), qPrintable(QString::number(k)));
            QVERIFY(isWhite(at(band + 3, k)));
        }
        // No band on the other edges.
        const int across = wide ? shown.width() : shown.height();
        QVERIFY(isWhite(at(across - 2, along / 4)));
        // The two remaining edges are sampled at a quarter of the sheet's length, far beyond the
        // band, which crosses them near one end.
        QVERIFY(isWhite(wide ? shown.pixelColor(shown.width() / 4, 1) : shown.pixelColor(1, shown.height() / 4)));
        QVERIFY(isWhite(wide ? shown.pixelColor(shown.width() / 4, shown.height() - 2)
                             : shown.pixelColor(shown.width() - 2, shown.height() / 4)));
        if (!qEnvironmentVariableIsEmpty("ZO_PREVIEW_SHOT"))
            dialog.grab().save(qEnvironmentVariable("ZO_PREVIEW_SHOT") + (wide ? "-wide.png" : "-tall.png"));
    }

    // The preview is the printed page: a page larger than the paper, cut by a printer's
    // margin at the top, shows in the pane as pdftoppm reads it back from the printed file.
    void previewMatchesThePrint()
    {
        setPrinters({testPrinter(firstName, printedPath(QStringLiteral("first")), true, 10)});
        ZoTestPdfBuilder builder;
        // Four quarters of different colours and a black bar across the top edge, which the
        // margin cuts off.
        builder.addPage("/MediaBox [0 0 700 900]", "1 0 0 rg 0 450 350 450 re f 0 0 1 rg 350 450 350 450 re f "
                                                   "0 0.6 0 rg 0 0 350 450 re f 1 0.8 0 rg 350 0 350 450 re f "
                                                   "0 0 0 rg 0 880 700 20 re f 0 0 0 rg 300 400 100 100 re f");
        auto bigView = viewOf(QStringLiteral("big.pdf"), builder.build());
        QVERIFY(bigView);
        ZoPDFPrintSettings stored;
        // At full size the page of 700 x 900 points is larger than A4 with 595 x 842, so the sheet
        // can show only a part of it. This tests the cutting as well as the placing.
        stored.setScaleMode(ZoPDFPrintSettings::ScaleNone);
        stored.setAutoCenter(false);
        stored.save();
        ZoPDFPrintSettingsWidget dialog(nullptr, bigView.get());
        dialog.show();
        const QImage preview = sheet(dialog);
        // The same 213 x 300 is given to pdftoppm below, so the two pictures can be compared pixel
        // by pixel. If the pane's size changes, both places have to follow.
        QCOMPARE(preview.size(), QSize(213, 300));
        QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
        const QString out = printedPath(QStringLiteral("first"));
        QFile::remove(out);
        const ZoTestPrinting::Run run =
            ZoTestPrinting::print(dialog.printer(), dialog.printerEntry(), dialog.printSettings(), bigView.get());
        QCOMPARE(run.state, int(ZoPDFPrintJobDone));
        QByteArray output;
        const QString prefix = out + QStringLiteral(".scaled");
        // With -singlefile the picture is written as the prefix plus .png, without a page number,
        // which is the name read back below. An exit code other than 0 fails the test.
        QCOMPARE(ZoTest::runProgram(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-scale-to-x"), QStringLiteral("213"),
                                     QStringLiteral("-scale-to-y"), QStringLiteral("300"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), out, prefix},
                                    &output),
                 0);
        const QImage printed(prefix + QStringLiteral(".png"));
        QCOMPARE(printed.size(), preview.size());
        // Below the band, which only the preview shades, the two agree but for edges.
        const int band = qCeil(300 * 10.0 / 297.0) + 1;
        int compared = 0;
        int differing = 0;
        // Starts at row 12: 300 * 10 / 297 is 10.1, rounded up to 11, and one more for a row that
        // is partly shaded.
        for (int y = band; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x) {
                const QColor a = preview.pixelColor(x, y), b = printed.pixelColor(x, y);
                ++compared;
                // A pixel counts as different when any one channel is off by more than 60, so
                // small shifts in colour are let through.
                differing += std::abs(a.red() - b.red()) > 60 || std::abs(a.green() - b.green()) > 60 ||
                             std::abs(a.blue() - b.blue()) > 60;
            }
        // Fewer than one pixel in fifty may differ. 213 columns by 288 rows make 61344 pixels, so
        // up to 1226 are tolerated, for edges that the two renderers smooth differently.
        QVERIFY2(differing * 50 < compared, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(compared)));
        // The bar at the page's top edge is cut off by the margin on paper, as in the preview.
        for (int x = 5; x < preview.width() - 5; x += 7)
            QVERIFY(!isDark(printed.pixelColor(x, 1)));
    }

    // Margins that leave no print area show an empty sheet, never the whole page.
    void previewOfNothingDrawsNoPage()
    {
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        ZoPDFPrintSettings settings = dialog.printSettings();
        settings.setArea(ZoPDFPrintSettings::AreaCustomMargins);
        // 400 points on each side are more than the 595 of A4's width, so no print area is left.
        settings.setCustomMargins(QMarginsF(400, 0, 400, 0));
        // A page that isn't fitted to the area keeps its full size, so it would show up plainly if
        // the empty area didn't stop it from being drawn.
        settings.setScaleMode(ZoPDFPrintSettings::ScaleNone);
        dialog.setPrintSettings(settings);
        dialog.show();
        const QImage shown = sheet(dialog);
        // The paper itself is still shown; a null image would also contain no dark pixel and pass
        // the loop below for the wrong reason.
        QVERIFY(!shown.isNull());
        for (int y = 0; y < shown.height(); y += 3) {
            // Each third pixel is enough: the square of 100 points would be about 35 pixels wide
            // on a sheet 300 pixels high.
            for (int x = 0; x < shown.width(); x += 3)
                QVERIFY(!isDark(shown.pixelColor(x, y)));
        }
    }

    void startsFromStoredRecordAndStoresItOnPrint()
    {
        ZoPDFPrintSettings stored;
        stored.setPageRangeType(ZoPDFPrintSettings::PageRangeCustom);
        stored.setCustomPageRangesText(QStringLiteral("2-4"));
        stored.setCopies(3);
        stored.save();

        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        QLineEdit *edit = rangeEdit(dialog);
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("2-4"));
        // Enabled because the stored type is the custom range, with no click needed.
        QVERIFY(edit->isEnabled());
        QCOMPARE(dialog.printSettings().copies(), 3);

        // Past the end of the document: clamped to its last page when editing ends.
        edit->setText(QStringLiteral("12"));
        emit edit->editingFinished();
        QCOMPARE(edit->text(), QStringLiteral("10"));
        // 12 is cut to the tenth page, index 9. The field, the record and the page list all have
        // to show the same result.
        QCOMPARE(dialog.printSettings().customPageRanges(), ZoPDFPrintSettings::PageRanges({{9, 9}}));
        QCOMPARE(dialog.pageList(), QList<int>{9});

        dialog.show();
        QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
        QVERIFY(!dialog.isCancelled());
        // What gets stored is the corrected text, not the 12 that was typed.
        QCOMPARE(store()->value(QStringLiteral("print/custom_page_ranges")).toString(), QStringLiteral("10"));
        QCOMPARE(store()->value(QStringLiteral("print/count_copies")).toInt(), 3);
        QCOMPARE(store()->value(QStringLiteral("print/page_range_type")).toInt(),
                 int(ZoPDFPrintSettings::PageRangeCustom));
    }

    // Print pressed by itself once the dialog is shown.
    void printsImmediatelyOnce()
    {
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        // Set before show(), since being shown is what sets off the print.
        dialog.setPrintImmediately(true);
        dialog.show();
        // The press comes from the event loop some time after show(), so the test waits for it;
        // the dialog counts as cancelled until then.
        QTRY_VERIFY(!dialog.isCancelled());
        QVERIFY(!dialog.isVisible());
    }

    void marginsEditorHandsAreaAndMargins_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("taken");
        QTest::newRow("apply") << "applyButton" << true;
        QTest::newRow("cancel") << "cancelButton" << false;
    }

    void marginsEditorHandsAreaAndMargins()
    {
        QFETCH(QString, button);
        QFETCH(bool, taken);
        // The spin box shows lengths in the user's unit. With points, the 36 entered below is 36
        // in the record too, with no conversion to allow for.
        store()->setValue(QStringLiteral("measure/unit"), int(ZoLengthUnitPoint));
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        dialog.show();
        // Leaves the first page, so that the last check can tell a preview that starts again from
        // one that stays where it was.
        emit child<QSlider>(dialog, "previewPageSlider")->sliderMoved(3);
        auto *link = dialog.findChild<QLabel *>(QStringLiteral("configPageMarginsHyperlinkLabel"));
        QVERIFY(link);

        bool suspended = false;
        bool seen = false;
        QTimer answerer;
        // The editor runs its own event loop inside the emit below, so nothing after that line
        // runs while it is open. This timer fires within that loop, finds the editor among the
        // top-level windows, fills it in and presses the row's button.
        connect(&answerer, &QTimer::timeout, this, [&]() {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *editor = widget->findChild<ZoPDFPrintMarginsEditWidget *>();
                // Passes over windows without a visible editor; once the editor has been dealt
                // with, seen keeps later ticks from touching it again.
                if (!editor || !widget->isVisible() || seen)
                    continue;
                seen = true;
                // Read while the editor is open, the only time when rendering and the script pump
                // are to be held.
                suspended = ZoPDFLibrary::instance()->isRenderingSuspended() &&
                            ZoPDFLibrary::instance()->isScriptPumpSuspended();
                editor->findChild<QComboBox *>(QStringLiteral("areaComboBox"))
                    ->setCurrentIndex(ZoPDFPrintSettings::AreaCustomMargins);
                editor->findChild<QDoubleSpinBox *>(QStringLiteral("topMarginDoubleSpinBox"))->setValue(36);
                QTest::mouseClick(editor->findChild<QPushButton *>(button), Qt::LeftButton);
            }
        });
        answerer.start(20);
        emit link->linkActivated(QStringLiteral("margin.dlg"));
        // The emit returns only once the editor is closed, so by now the timer must have found it.
        QVERIFY(seen);
        QVERIFY(suspended);
        QVERIFY(!ZoPDFLibrary::instance()->isRenderingSuspended());
        const ZoPDFPrintSettings after = dialog.printSettings();
        // After Cancel, area and margins are still the defaults, although the same values had been
        // entered in the editor.
        QCOMPARE(after.area(),
                 int(taken ? ZoPDFPrintSettings::AreaCustomMargins : ZoPDFPrintSettings::AreaPrinterMargins));
        QCOMPARE(after.customMargins(), taken ? QMarginsF(0, 36, 0, 0) : QMarginsF());
        // The dialog's own combo box has to follow the area chosen in the editor, or it would show
        // something other than the record holds.
        QCOMPARE(child<QComboBox>(dialog, "areaComboBox")->currentIndex(), after.area());
        // Applied margins start the preview again at the first page.
        QCOMPARE(dialog.previewIndex(), taken ? 0 : 3);
    }
};

ZO_TEST_MAIN(TstZoPDFPrintSettingsWidget)

#include "tst_zopdfprintsettingswidget.moc"
