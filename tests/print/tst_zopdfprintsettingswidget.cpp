// The print dialog's hold on the print options: it starts from the stored record, turns a
// typed range into its canonical form, stores the record on Print and refuses to print
// nothing.
#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "print/zopdfprintmarginseditwidget.h"
#include "print/zopdfprintsettings.h"
#include "print/zopdfprintsettingswidget.h"
#include "tests/pdf/pdftesthelpers.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessagebox.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

ZoSettings *store()
{
    return ZoApplication::instance()->settings();
}

} // namespace

class TstZoPDFPrintSettingsWidget : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> view;

    QLineEdit *rangeEdit(ZoPDFPrintSettingsWidget &p_dialog)
    {
        return p_dialog.findChild<QLineEdit *>(QStringLiteral("pageRangePagesLineEdit"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        view = std::make_unique<ZoPDFDocumentView>(nullptr, new ZoPDFDocument(QStringLiteral("ten"), 300, 400, 10),
                                                   &root);
    }

    void init() { store()->resetToDefaults(ZoSettings::AllGroups); }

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

int main(int argc, char *argv[])
{
    ZoApplication app(argc, argv);
    TstZoPDFPrintSettingsWidget test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zopdfprintsettingswidget.moc"
