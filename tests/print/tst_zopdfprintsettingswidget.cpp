// The print dialog's hold on the print options: it starts from the stored record, turns a
// typed range into its canonical form, stores the record on Print and refuses to print
// nothing; its preview shows each page on its sheet as it will print, margins shaded.
#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "print/zopdfprintmarginseditwidget.h"
#include "print/zopdfprintsettings.h"
#include "print/zopdfprintsettingswidget.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestmain.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessagebox.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

ZoSettings *store()
{
    return ZoApplication::instance()->settings();
}

// Pages with a black 100 x 100 square in their middle.
QByteArray squarePagesPdf(int p_pages, double p_width, double p_height)
{
    ZoTestPdfBuilder builder;
    const QByteArray box = "/MediaBox [0 0 " + QByteArray::number(p_width) + " " + QByteArray::number(p_height) + "]";
    const QByteArray square = "0 0 0 rg " + QByteArray::number(p_width / 2 - 50) + " "
                              + QByteArray::number(p_height / 2 - 50) + " 100 100 re f";
    for (int i = 0; i < p_pages; ++i)
        builder.addPage(box, square);
    return builder.build();
}

// An A4 PDF printer whose only least margin is p_topMm at the top.
QSharedPointer<QPrinter> a4Printer(double p_topMm = 0)
{
    auto printer = QSharedPointer<QPrinter>::create(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(300);
    printer->setFullPage(true);
    const QMarginsF minimum(0, p_topMm, 0, 0);
    printer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, minimum, QPageLayout::Millimeter, minimum));
    return printer;
}

bool isWhite(const QColor &p_colour)
{
    return p_colour.red() > 250 && p_colour.green() > 250 && p_colour.blue() > 250;
}

bool isBand(const QColor &p_colour)
{
    return p_colour.red() > 250 && std::abs(p_colour.green() - 223) < 6 && std::abs(p_colour.blue() - 193) < 6;
}

bool isDark(const QColor &p_colour)
{
    return p_colour.red() < 60 && p_colour.green() < 60 && p_colour.blue() < 60;
}

} // namespace

class TstZoPDFPrintSettingsWidget : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;
    QTemporaryDir dir;
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> view;
    std::unique_ptr<ZoPDFDocumentView> wideView;

    std::unique_ptr<ZoPDFDocumentView> squareView(const QString &p_name, int p_pages, double p_width,
                                                  double p_height)
    {
        const QString path = dir.filePath(p_name);
        if (!ZoTest::writeFile(path, squarePagesPdf(p_pages, p_width, p_height)))
            return nullptr;
        return std::make_unique<ZoPDFDocumentView>(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
    }

    template <typename T>
    static T *child(QWidget &p_dialog, const char *p_name)
    {
        return p_dialog.findChild<T *>(QString::fromLatin1(p_name));
    }

    // The sheet as the pane shows it.
    static QImage sheet(ZoPDFPrintSettingsWidget &p_dialog)
    {
        auto *label = child<QLabel>(p_dialog, "previewContainerLabel");
        return label->isVisible() ? label->pixmap(Qt::ReturnByValue).toImage() : QImage();
    }

    QLineEdit *rangeEdit(ZoPDFPrintSettingsWidget &p_dialog)
    {
        return p_dialog.findChild<QLineEdit *>(QStringLiteral("pageRangePagesLineEdit"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        view = squareView(QStringLiteral("ten.pdf"), 10, 300, 400);
        wideView = squareView(QStringLiteral("wide.pdf"), 2, 842, 595);
        QVERIFY(view && view->pdfDocument()->pageCount() == 10);
        QVERIFY(wideView && wideView->pdfDocument()->pageCount() == 2);
    }

    void init()
    {
        store()->resetToDefaults(ZoSettings::AllGroups);
        ZoApplication::instance()->setPrinter(a4Printer());
    }

    void previewSheetInThePane_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QRect>("placed");
        QTest::addColumn<QString>("paper");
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
        QCOMPARE(child<QLabel>(dialog, "docSizeLabel")->text(),
                 wide ? QStringLiteral("29.70 cm x 20.99 cm") : QStringLiteral("10.58 cm x 14.11 cm"));
        QCOMPARE(child<QLabel>(dialog, "zoomLabel")->text(), QStringLiteral("100%"));
        // The page's square sits in the middle of the sheet, as it will print.
        const QImage shown = sheet(dialog);
        QCOMPARE(shown.size(), placed.size());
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
        QVERIFY(!first->isEnabled() && !previous->isEnabled() && next->isEnabled() && last->isEnabled());
        QTest::mouseClick(last, Qt::LeftButton);
        QCOMPARE(pageNr->text(), QStringLiteral("Page 10 of 10"));
        QCOMPARE(slider->value(), 9);
        QVERIFY(first->isEnabled() && previous->isEnabled() && !next->isEnabled() && !last->isEnabled());
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(dialog.previewIndex(), 8);
        // Positions outside the list are ignored.
        emit slider->sliderMoved(10);
        emit slider->sliderMoved(-1);
        QCOMPARE(dialog.previewIndex(), 8);
        emit slider->sliderMoved(4);
        QCOMPARE(pageNr->text(), QStringLiteral("Page 5 of 10"));

        // A new range starts again at its first page.
        auto *edit = rangeEdit(dialog);
        edit->setText(QStringLiteral("3-5"));
        emit edit->editingFinished();
        QCOMPARE(dialog.pageList(), (QList<int>{2, 3, 4}));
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
        ZoApplication::instance()->setPrinter(a4Printer(10));
        ZoPDFPrintSettingsWidget dialog(nullptr, wide ? wideView.get() : view.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage shown = sheet(dialog);
        QVERIFY(!shown.isNull());
        // 10 mm of 297 mm.
        const int band = qRound((wide ? shown.width() : shown.height()) * 10.0 / 297.0);
        const auto at = [&shown, wide](int p_across, int p_along) {
            return wide ? shown.pixelColor(p_across, p_along) : shown.pixelColor(p_along, p_across);
        };
        const int along = wide ? shown.height() : shown.width();
        for (int k = 2; k < along - 2; k += 9) {
            QVERIFY2(isBand(at(band / 2, k)), qPrintable(QString::number(k)));
            QVERIFY(isWhite(at(band + 3, k)));
        }
        // No band on the other edges.
        const int across = wide ? shown.width() : shown.height();
        QVERIFY(isWhite(at(across - 2, along / 4)));
        QVERIFY(isWhite(wide ? shown.pixelColor(shown.width() / 4, 1) : shown.pixelColor(1, shown.height() / 4)));
        QVERIFY(isWhite(wide ? shown.pixelColor(shown.width() / 4, shown.height() - 2)
                             : shown.pixelColor(shown.width() - 2, shown.height() / 4)));
        if (!qEnvironmentVariableIsEmpty("ZO_PREVIEW_SHOT"))
            dialog.grab().save(qEnvironmentVariable("ZO_PREVIEW_SHOT") + (wide ? "-wide.png" : "-tall.png"));
    }

    // Margins that leave no print area show an empty sheet, never the whole page.
    void previewOfNothingDrawsNoPage()
    {
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        ZoPDFPrintSettings settings = dialog.printSettings();
        settings.setArea(ZoPDFPrintSettings::AreaCustomMargins);
        settings.setCustomMargins(QMarginsF(400, 0, 400, 0));
        settings.setScaleMode(ZoPDFPrintSettings::ScaleNone);
        dialog.setPrintSettings(settings);
        dialog.show();
        const QImage shown = sheet(dialog);
        QVERIFY(!shown.isNull());
        for (int y = 0; y < shown.height(); y += 3) {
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
        QCOMPARE(dialog.printSettings().copies(), 3);

        // Past the end of the document: clamped to its last page when editing ends.
        edit->setText(QStringLiteral("12"));
        emit edit->editingFinished();
        QCOMPARE(edit->text(), QStringLiteral("10"));
        QCOMPARE(dialog.printSettings().customPageRanges(), ZoPDFPrintSettings::PageRanges({{9, 9}}));
        QCOMPARE(dialog.printSettings().pageList(view.get()), QList<int>{9});

        dialog.show();
        QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
        QVERIFY(!dialog.isCancelled());
        QCOMPARE(store()->value(QStringLiteral("print/custom_page_ranges")).toString(), QStringLiteral("10"));
        QCOMPARE(store()->value(QStringLiteral("print/count_copies")).toInt(), 3);
        QCOMPARE(store()->value(QStringLiteral("print/page_range_type")).toInt(),
                 int(ZoPDFPrintSettings::PageRangeCustom));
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
        store()->setValue(QStringLiteral("measure/unit"), int(ZoLengthUnitPoint));
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        dialog.show();
        auto *link = dialog.findChild<QLabel *>(QStringLiteral("configPageMarginsHyperlinkLabel"));
        QVERIFY(link);

        bool suspended = false;
        bool seen = false;
        QTimer answerer;
        connect(&answerer, &QTimer::timeout, this, [&]() {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *editor = widget->findChild<ZoPDFPrintMarginsEditWidget *>();
                if (!editor || !widget->isVisible() || seen)
                    continue;
                seen = true;
                suspended = ZoPDFLibrary::instance()->isRenderingSuspended()
                            && ZoPDFLibrary::instance()->isScriptPumpSuspended();
                editor->findChild<QComboBox *>(QStringLiteral("areaComboBox"))
                    ->setCurrentIndex(ZoPDFPrintSettings::AreaCustomMargins);
                editor->findChild<QDoubleSpinBox *>(QStringLiteral("topMarginDoubleSpinBox"))->setValue(36);
                QTest::mouseClick(editor->findChild<QPushButton *>(button), Qt::LeftButton);
            }
        });
        answerer.start(20);
        emit link->linkActivated(QStringLiteral("margin.dlg"));
        QVERIFY(seen);
        QVERIFY(suspended);
        QVERIFY(!ZoPDFLibrary::instance()->isRenderingSuspended());
        const ZoPDFPrintSettings after = dialog.printSettings();
        QCOMPARE(after.area(), int(taken ? ZoPDFPrintSettings::AreaCustomMargins
                                         : ZoPDFPrintSettings::AreaPrinterMargins));
        QCOMPARE(after.customMargins(), taken ? QMarginsF(0, 36, 0, 0) : QMarginsF());
    }

    void refusesAnEmptyPageList()
    {
        ZoPDFPrintSettingsWidget dialog(nullptr, view.get());
        // Even pages of page 1 alone: nothing.
        ZoPDFPrintSettings nothing;
        nothing.setPageRangeType(ZoPDFPrintSettings::PageRangeCustom);
        nothing.setCustomPageRangesText(QStringLiteral("1"));
        nothing.setPageRangeSubset(ZoPDFPrintSettings::SubsetEvenPages);
        dialog.setPrintSettings(nothing);
        dialog.show();

        QStringList said;
        QTimer answerer;
        connect(&answerer, &QTimer::timeout, this, [&said]() {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                if (box && box->isVisible()) {
                    said << box->windowTitle();
                    box->close();
                }
            }
        });
        answerer.start(20);
        QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
        QCOMPARE(said, QStringList{QStringLiteral("Error")});
        QVERIFY(dialog.isCancelled());
        QVERIFY(dialog.isVisible());
        // Nothing was stored.
        QCOMPARE(store()->value(QStringLiteral("print/page_range_subset")).toInt(),
                 int(ZoPDFPrintSettings::SubsetAll));
    }
};

ZO_TEST_MAIN(TstZoPDFPrintSettingsWidget)

#include "tst_zopdfprintsettingswidget.moc"
