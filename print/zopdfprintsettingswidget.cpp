// The print dialog's content.
#include "print/zopdfprintsettingswidget.h"

#include "pdf/zopdfdocument.h"
#include "print/zocustompagerangevalidator.h"
#include "print/zopdfprintmarginseditwidget.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessageboxes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

ZoPDFPrintSettingsWidget::ZoPDFPrintSettingsWidget(QWidget *p_parent, ZoPDFDocumentView *p_documentView)
    : QWidget(p_parent), view(p_documentView)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    printerBox = new QComboBox(this);
    printerBox->setObjectName(QStringLiteral("printerComboBox"));
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        printerBox->addItem(name);
    if (printerBox->count() == 0)
        printerBox->addItem(tr("Default printer"));
    form->addRow(tr("Printer:"), printerBox);
    copiesBox = new QSpinBox(this);
    copiesBox->setRange(1, 1000000);
    form->addRow(tr("Copies:"), copiesBox);
    rangeEdit = new QLineEdit(this);
    rangeEdit->setObjectName(QStringLiteral("pageRangePagesLineEdit"));
    rangeEdit->setPlaceholderText(tr("All pages"));
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    const int pageCount = document ? document->pageCount() : -1;
    rangeEdit->setValidator(new ZoCustomPageRangeValidator(this, pageCount));
    connect(rangeEdit, &QLineEdit::editingFinished, this, [this]() {
        QString text = rangeEdit->text();
        rangeEdit->validator()->fixup(text);
        rangeEdit->setText(text);
    });
    form->addRow(tr("Pages:"), rangeEdit);
    auto *configureLabel = new QLabel(this);
    configureLabel->setObjectName(QStringLiteral("configPageMarginsHyperlinkLabel"));
    configureLabel->setTextFormat(Qt::RichText);
    configureLabel->setText(QStringLiteral("<a href=\"margin.dlg\"><span style=\"text-decoration: underline; "
                                           "color:#007af4;\">%1</span></a>")
                                .arg(tr("[ Configure ]")));
    connect(configureLabel, &QLabel::linkActivated, this, &ZoPDFPrintSettingsWidget::onConfigureMargins);
    form->addRow(tr("Page margins:"), configureLabel);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    printBtn = new QPushButton(tr("Print"), this);
    printBtn->setObjectName(QStringLiteral("printButton"));
    printBtn->setDefault(true);
    cancelBtn = new QPushButton(tr("Cancel"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(printBtn);
    buttons->addWidget(cancelBtn);
    layout->addLayout(buttons);
    connect(printBtn, &QPushButton::clicked, this, &ZoPDFPrintSettingsWidget::onPrintClicked);
    connect(cancelBtn, &QPushButton::clicked, this, &ZoPDFPrintSettingsWidget::onCancelClicked);
    ZoPDFPrintSettings stored;
    stored.load(pageCount);
    setPrintSettings(stored);
}

ZoPDFPrintSettingsWidget::~ZoPDFPrintSettingsWidget() = default;

void ZoPDFPrintSettingsWidget::setPrintSettings(const ZoPDFPrintSettings &p_settings)
{
    settings = p_settings;
    copiesBox->setValue(p_settings.copies());
    rangeEdit->setText(p_settings.pageRangeType() == ZoPDFPrintSettings::PageRangeCustom
                           ? p_settings.customPageRangesText()
                           : QString());
}

ZoPDFPrintSettings ZoPDFPrintSettingsWidget::printSettings() const
{
    ZoPDFPrintSettings current = settings;
    current.setCopies(copiesBox->value());
    QString text = rangeEdit->text();
    rangeEdit->validator()->fixup(text);
    if (!text.isEmpty()) {
        current.setPageRangeType(ZoPDFPrintSettings::PageRangeCustom);
        current.setCustomPageRangesText(text);
    } else if (current.pageRangeType() == ZoPDFPrintSettings::PageRangeCustom) {
        current.setPageRangeType(ZoPDFPrintSettings::PageRangeAll);
    }
    return current;
}

QPrinterInfo ZoPDFPrintSettingsWidget::printerInfo() const
{
    const QPrinterInfo chosen = QPrinterInfo::printerInfo(printerBox->currentText());
    return chosen.isNull() ? QPrinterInfo::defaultPrinter() : chosen;
}

QSharedPointer<QPrinter> ZoPDFPrintSettingsWidget::printer() const
{
    const QPrinterInfo info = printerInfo();
    // Copies are the record's: the print run repeats the page list itself.
    return info.isNull() ? QSharedPointer<QPrinter>::create(QPrinter::HighResolution)
                         : QSharedPointer<QPrinter>::create(info, QPrinter::HighResolution);
}

void ZoPDFPrintSettingsWidget::showEvent(QShowEvent *p_event)
{
    QWidget::showEvent(p_event);
    if (immediately)
        QTimer::singleShot(0, this, &ZoPDFPrintSettingsWidget::onPrintClicked);
}

void ZoPDFPrintSettingsWidget::onPrintClicked()
{
    const ZoPDFPrintSettings chosen = printSettings();
    // Nothing to print is refused here, not found out by the print run.
    if (view && chosen.pageList(view).isEmpty()) {
        execMessageBox(this, tr("Error"), tr("No pages to print selected. Verify the page range is set up correctly."),
                       ZoMessageBoxOk, ZoMessageBoxError);
        return;
    }
    chosen.save();
    cancelled = false;
    window()->close();
}

void ZoPDFPrintSettingsWidget::onConfigureMargins()
{
    const QSharedPointer<QPrinter> chosen = printer();
    // The sheet is shown as the first page to print will lie on it.
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    const QList<int> pages = document ? printSettings().pageList(view) : QList<int>();
    const QPageLayout::Orientation orientation = pages.isEmpty()
                                                     ? settings.bestPaperOrientation(nullptr)
                                                     : settings.bestPaperOrientation(document, pages.first());
    ZoPDFPrintMarginsEditWidget::edit(this, chosen.data(), orientation == QPageLayout::Landscape, &settings);
}

void ZoPDFPrintSettingsWidget::onCancelClicked()
{
    cancelled = true;
    window()->close();
}
