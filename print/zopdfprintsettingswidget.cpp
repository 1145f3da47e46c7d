// The print dialog's content.
#include "print/zopdfprintsettingswidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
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
    copiesBox->setRange(1, 999);
    form->addRow(tr("Copies:"), copiesBox);
    rangeEdit = new QLineEdit(this);
    rangeEdit->setPlaceholderText(tr("All pages"));
    form->addRow(tr("Pages:"), rangeEdit);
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
    setPrintSettings(ZoPDFPrintSettings());
}

ZoPDFPrintSettingsWidget::~ZoPDFPrintSettingsWidget() = default;

void ZoPDFPrintSettingsWidget::setPrintSettings(const ZoPDFPrintSettings &p_settings)
{
    settings = p_settings;
    const int index = printerBox->findText(p_settings.printerName);
    if (index >= 0)
        printerBox->setCurrentIndex(index);
    copiesBox->setValue(p_settings.copies);
    rangeEdit->setText(p_settings.pageRange);
}

ZoPDFPrintSettings ZoPDFPrintSettingsWidget::printSettings() const
{
    ZoPDFPrintSettings current = settings;
    current.printerName = printerInfo().printerName();
    current.copies = copiesBox->value();
    current.pageRange = rangeEdit->text().trimmed();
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
    auto printer = info.isNull() ? QSharedPointer<QPrinter>::create(QPrinter::HighResolution)
                                 : QSharedPointer<QPrinter>::create(info, QPrinter::HighResolution);
    printer->setCopyCount(copiesBox->value());
    return printer;
}

void ZoPDFPrintSettingsWidget::showEvent(QShowEvent *p_event)
{
    QWidget::showEvent(p_event);
    if (immediately)
        QTimer::singleShot(0, this, &ZoPDFPrintSettingsWidget::onPrintClicked);
}

void ZoPDFPrintSettingsWidget::onPrintClicked()
{
    cancelled = false;
    window()->close();
}

void ZoPDFPrintSettingsWidget::onCancelClicked()
{
    cancelled = true;
    window()->close();
}
