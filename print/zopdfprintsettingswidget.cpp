// The print dialog's content.
#include "print/zopdfprintsettingswidget.h"

#include "print/zoprintercatalog.h"

#include "app/zoapplication.h"
#include "app/zogeometry.h"
#include "app/zoiconloader.h"
#include "app/zolengthunit.h"
#include "app/zosettings.h"
#include "app/zotextutils.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "pdf/zopdfpage.h"
#include "print/zocustompagerangevalidator.h"
#include "print/zopdfprintmarginseditwidget.h"
#include "print/zopdfprintmarginshading.h"
#include "print/zopdfprintpagelayout.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessageboxes.h"
#include "widgets/misc/zoslider.h"
#include "widgets/misc/zouiscale.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Pixels between the sheet and the preview's border.
constexpr int PreviewInset = 5;

ZoLengthUnit shownLengthUnit()
{
    ZoApplication *app = ZoApplication::instance();
    ZoSettings *store = app ? app->settings() : nullptr;
    bool ok = false;
    const int unit = store ? store->value(QStringLiteral("measure/unit")).toInt(&ok) : 0;
    return ok && unit >= 0 && unit < ZoLengthUnitCount ? unit : ZoLengthUnitCentimetre;
}

// "21 cm x 29.70 cm" for a size in points, in the unit the user measures in.
QString sizeText(const QSizeF &p_points)
{
    const ZoLengthUnit unit = shownLengthUnit();
    return QStringLiteral("%1 %3 x %2 %3")
        .arg(numberToText(convertLength(p_points.width(), ZoLengthUnitPoint, unit), 'h', 2),
             numberToText(convertLength(p_points.height(), ZoLengthUnitPoint, unit), 'h', 2), lengthUnitName(unit));
}

} // namespace

ZoPDFPrintSettingsWidget::ZoPDFPrintSettingsWidget(QWidget *p_parent, ZoPDFDocumentView *p_documentView)
    : QWidget(p_parent), view(p_documentView)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    printerBox = new QComboBox(this);
    printerBox->setObjectName(QStringLiteral("printerComboBox"));
    for (const QString &name : ZoPrinterCatalog::printerNames())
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
        updatePageList();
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
    setUpPreview(layout);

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
    // A printer chosen earlier in this run is used again, with its paper and resolution.
    ZoApplication *app = ZoApplication::instance();
    outputPrinter = app ? app->printer() : QSharedPointer<QPrinter>();
    const auto printerFor = [](const ZoPrinterEntry &p_entry) {
        return p_entry.isNull() ? QSharedPointer<QPrinter>::create(QPrinter::HighResolution) : p_entry.makePrinter();
    };
    if (!outputPrinter)
        outputPrinter = printerFor(printerEntry());
    connect(printerBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, printerFor]() {
        outputPrinter = printerFor(printerEntry());
        updatePageList();
    });
    ZoPDFPrintSettings stored;
    stored.load(pageCount);
    setPrintSettings(stored);
}

void ZoPDFPrintSettingsWidget::setUpPreview(QLayout *p_layout)
{
    auto *group = new QGroupBox(tr("Preview"), this);
    group->setObjectName(QStringLiteral("previewGroupBox"));
    auto *grid = new QGridLayout(group);
    const auto addRow = [this, grid](const QString &p_headline, const QString &p_name) {
        auto *value = new QLabel(this);
        value->setObjectName(p_name);
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(p_headline, this), row, 0);
        grid->addWidget(value, row, 1);
        return value;
    };
    paperSizeLabel = addRow(tr("Paper size:"), QStringLiteral("paperSizeLabel"));
    docSizeLabel = addRow(tr("Document size:"), QStringLiteral("docSizeLabel"));
    zoomLabel = addRow(tr("Zoom:"), QStringLiteral("zoomLabel"));

    previewWidget = new QWidget(group);
    previewWidget->setObjectName(QStringLiteral("previewWidget"));
    previewWidget->setFixedSize(uiScaled(263, this), uiScaled(310, this));
    previewWidget->setAttribute(Qt::WA_StyledBackground, true);
    previewWidget->setStyleSheet(
        QStringLiteral("background-color: rgb(207, 207, 207);\nborder: 1px solid gray;"));
    previewContainerLabel = new QLabel(previewWidget);
    previewContainerLabel->setObjectName(QStringLiteral("previewContainerLabel"));
    // The sheet needs no border of its own; the pane's style would give it one.
    previewContainerLabel->setStyleSheet(QStringLiteral("border: none;"));
    previewContainerLabel->hide();
    grid->addWidget(previewWidget, grid->rowCount(), 0, 1, 2, Qt::AlignHCenter);

    auto *navigation = new QHBoxLayout;
    const auto navigationButton = [this, navigation](const char *p_name, const char *p_icon) {
        auto *button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(p_name));
        button->setIcon(loadIcon(QString::fromLatin1(p_icon)));
        navigation->addWidget(button);
        return button;
    };
    previewFirstPageButton = navigationButton("previewFirstPageButton", ":img/menu/page_first.svg");
    previewPrevPageButton = navigationButton("previewPrevPageButton", ":img/menu/page_prev.svg");
    previewPageSlider = new ZoSlider(Qt::Horizontal, this);
    previewPageSlider->setObjectName(QStringLiteral("previewPageSlider"));
    navigation->addWidget(previewPageSlider, 1);
    previewNextPageButton = navigationButton("previewNextPageButton", ":img/menu/page_next.svg");
    previewLastPageButton = navigationButton("previewLastPageButton", ":img/menu/page_last.svg");
    grid->addLayout(navigation, grid->rowCount(), 0, 1, 2);
    previewPageNrLabel = new QLabel(tr("Page"), this);
    previewPageNrLabel->setObjectName(QStringLiteral("previewPageNrLabel"));
    previewPageNrLabel->setAlignment(Qt::AlignCenter);
    grid->addWidget(previewPageNrLabel, grid->rowCount(), 0, 1, 2);
    p_layout->addWidget(group);

    connect(previewFirstPageButton, &QPushButton::clicked, this,
            &ZoPDFPrintSettingsWidget::on_previewFirstPageButton_clicked);
    connect(previewPrevPageButton, &QPushButton::clicked, this,
            &ZoPDFPrintSettingsWidget::on_previewPrevPageButton_clicked);
    connect(previewNextPageButton, &QPushButton::clicked, this,
            &ZoPDFPrintSettingsWidget::on_previewNextPageButton_clicked);
    connect(previewLastPageButton, &QPushButton::clicked, this,
            &ZoPDFPrintSettingsWidget::on_previewLastPageButton_clicked);
    connect(previewPageSlider, &QSlider::sliderMoved, this,
            &ZoPDFPrintSettingsWidget::on_previewPageSlider_sliderMoved);
}

void ZoPDFPrintSettingsWidget::updatePageList()
{
    pages = outputPrinter && view ? printSettings().pageList(view) : QList<int>();
    previewPosition = outputPrinter && !pages.isEmpty() ? 0 : -1;
    updatePreview();
}

bool ZoPDFPrintSettingsWidget::hasPreviewPage() const
{
    return outputPrinter && previewPosition >= 0 && previewPosition < pages.size();
}

void ZoPDFPrintSettingsWidget::setPreviewIndex(int p_index)
{
    const int index = qBound(-1, p_index, pages.size() - 1);
    if (index == previewPosition)
        return;
    previewPosition = index;
    updatePreview();
}

void ZoPDFPrintSettingsWidget::on_previewFirstPageButton_clicked()
{
    if (!outputPrinter || pages.isEmpty() || previewPosition == 0)
        return;
    previewPosition = 0;
    updatePreview();
}

void ZoPDFPrintSettingsWidget::on_previewPrevPageButton_clicked()
{
    if (outputPrinter && !pages.isEmpty() && previewPosition > 0)
        setPreviewIndex(previewPosition - 1);
}

void ZoPDFPrintSettingsWidget::on_previewNextPageButton_clicked()
{
    if (outputPrinter && !pages.isEmpty() && previewPosition < pages.size() - 1)
        setPreviewIndex(previewPosition + 1);
}

void ZoPDFPrintSettingsWidget::on_previewLastPageButton_clicked()
{
    if (outputPrinter && !pages.isEmpty())
        setPreviewIndex(pages.size() - 1);
}

void ZoPDFPrintSettingsWidget::on_previewPageSlider_sliderMoved(int p_position)
{
    if (outputPrinter && p_position >= 0 && p_position < pages.size())
        setPreviewIndex(p_position);
}

void ZoPDFPrintSettingsWidget::updatePreview()
{
    const bool navigable = outputPrinter && !pages.isEmpty();
    {
        const QSignalBlocker blocker(previewPageSlider);
        previewPageSlider->setEnabled(navigable);
        previewPageSlider->setRange(0, navigable ? pages.size() - 1 : 0);
        previewPageSlider->setValue(navigable ? qMax(previewPosition, 0) : 0);
    }
    previewPageNrLabel->setText(navigable ? QStringLiteral("Page %1 of %2").arg(previewPosition + 1).arg(pages.size())
                                          : QString());
    previewFirstPageButton->setEnabled(navigable && previewPosition > 0);
    previewPrevPageButton->setEnabled(navigable && previewPosition > 0);
    previewNextPageButton->setEnabled(navigable && previewPosition < pages.size() - 1);
    previewLastPageButton->setEnabled(navigable && previewPosition < pages.size() - 1);

    updatePaperSizeLabel();
    updateDocumentSizeLabel();
    previewContainerLabel->setPixmap(QPixmap());
    renderPreview();
    previewContainerLabel->setPixmap(previewPixmap);
    if (previewPixmap.isNull()) {
        previewContainerLabel->hide();
        return;
    }
    previewContainerLabel->setFixedSize(previewPixmap.size());
    const QRect inner = previewWidget->rect().adjusted(PreviewInset, PreviewInset, -PreviewInset, -PreviewInset);
    previewContainerLabel->move(
        fitIntRect(QRect(QPoint(0, 0), previewPixmap.size()), inner, ZoFitInside, true).topLeft());
    previewContainerLabel->show();
}

void ZoPDFPrintSettingsWidget::renderPreview()
{
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    if (!document || !hasPreviewPage()) {
        previewPixmap = QPixmap();
        zoomLabel->clear();
        return;
    }
    const QSharedPointer<ZoPDFPage> page = document->getPage(pages.at(previewPosition), true).toStrongRef();
    if (!page) {
        previewPixmap = QPixmap();
        return;
    }
    const ZoPDFPrintSettings current = printSettings();
    ZoPDFPrintPageLayout layout = computePrintPageLayout(outputPrinter.data(), current, page.data(), 1.0);
    zoomLabel->setText(numberToText(layout.zoom * 100.0, 'h', 2) + QStringLiteral("%"));

    const QRectF target =
        QRectF(previewWidget->rect()).adjusted(PreviewInset, PreviewInset, -PreviewInset, -PreviewInset);
    const QSizeF sheet = layout.fullPaperSizeOrientedPts;
    const QSize size = fitRect(QRectF(QPointF(0, 0), sheet), target, ZoFitInside, true).toAlignedRect().size();
    if (size.isEmpty() || sheet.height() <= 0 || outputPrinter->resolution() <= 0) {
        previewPixmap = QPixmap();
        return;
    }
    if (previewPixmap.isNull() || previewPixmap.size() != size)
        previewPixmap = QPixmap(size);
    // The extra scale turns the layout's printer pixels into preview pixels.
    const double extraScale = size.height() / (sheet.height() / 72.0 * outputPrinter->resolution());
    layout = computePrintPageLayout(outputPrinter.data(), current, page.data(), extraScale);

    ZoPDFDocumentFormFieldInterface *form = view->viewFormField();
    const bool grayscale = outputPrinter->colorMode() == QPrinter::GrayScale;
    const QImage image =
        renderPrintPageLayout(*page, layout, current, grayscale, form ? form->formHandle() : nullptr);
    previewPixmap.fill(Qt::white);
    QPainter painter(&previewPixmap);
    if (!image.isNull())
        painter.drawImage(layout.clippingDstPx, image);
    paintPrintMargins(&painter, layout.fullPaperSizePortaitPts * layout.factorPt2Px,
                      layout.usedMarginsPts * layout.factorPt2Px,
                      layout.bestPaperOrientation == QPageLayout::Landscape);
}

void ZoPDFPrintSettingsWidget::updatePaperSizeLabel()
{
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    if (!hasPreviewPage()) {
        paperSizeLabel->clear();
        return;
    }
    QSizeF paper(outputPrinter->pageLayout().pageSize().sizePoints());
    if (printSettings().bestPaperOrientation(document, pages.at(previewPosition)) == QPageLayout::Landscape)
        paper.transpose();
    paperSizeLabel->setText(sizeText(paper));
}

void ZoPDFPrintSettingsWidget::updateDocumentSizeLabel()
{
    docSizeLabel->clear();
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    if (!document || !hasPreviewPage())
        return;
    const QSharedPointer<ZoPDFPage> page = document->getPage(pages.at(previewPosition), true).toStrongRef();
    if (page)
        docSizeLabel->setText(sizeText(QSizeF(page->width(), page->height())));
}

ZoPDFPrintSettingsWidget::~ZoPDFPrintSettingsWidget() = default;

void ZoPDFPrintSettingsWidget::setPrintSettings(const ZoPDFPrintSettings &p_settings)
{
    settings = p_settings;
    copiesBox->setValue(p_settings.copies());
    rangeEdit->setText(p_settings.pageRangeType() == ZoPDFPrintSettings::PageRangeCustom
                           ? p_settings.customPageRangesText()
                           : QString());
    updatePageList();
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

ZoPrinterEntry ZoPDFPrintSettingsWidget::printerEntry() const
{
    const ZoPrinterEntry chosen = ZoPrinterCatalog::printer(printerBox->currentText());
    return chosen.isNull() ? ZoPrinterCatalog::fromPrinterInfo(QPrinterInfo::defaultPrinter()) : chosen;
}

// Copies are the record's: the print run repeats the page list itself.
QSharedPointer<QPrinter> ZoPDFPrintSettingsWidget::printer() const
{
    return outputPrinter;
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
    // The sheet is shown as the previewed page lies on it.
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    const QPageLayout::Orientation orientation =
        hasPreviewPage() ? settings.bestPaperOrientation(document, pages.at(previewPosition))
                         : settings.bestPaperOrientation(nullptr);
    if (ZoPDFPrintMarginsEditWidget::edit(this, chosen.data(), orientation == QPageLayout::Landscape, &settings))
        updatePageList();
}

void ZoPDFPrintSettingsWidget::onCancelClicked()
{
    cancelled = true;
    window()->close();
}
