// The print dialog's content.
#include "print/zopdfprintsettingswidget.h"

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
#include "widgets/misc/zolineedit.h"
#include "widgets/misc/zoslider.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Pixels between the sheet and the preview's border.
constexpr int PreviewInset = 5;

// The zoom steps of the user-scale list.
constexpr double userScaleSteps[] = {0.01, 0.02, 0.04, 0.0625, 0.125, 0.25, 0.33, 0.5, 0.667, 0.75, 1,  1.25,
                                     1.5,  1.75, 2,    3,      4,     6,    8,    10,  20,    40,   60, 80};

// Null without an application object; the widget then keeps the record's defaults and stores
// nothing.
ZoSettings *settingsStore()
{
    ZoApplication *app = ZoApplication::instance();
    return app ? app->settings() : nullptr;
}

// The stored value counts only if it converts to a number and names an existing unit. With no
// store, no value or a number out of range, sizes are shown in centimetres.
ZoLengthUnit shownLengthUnit()
{
    ZoSettings *store = settingsStore();
    bool ok = false;
    const int unit = store ? store->value(QStringLiteral("measure/unit")).toInt(&ok) : 0;
    return ok && unit >= 0 && unit < ZoLengthUnitCount ? unit : ZoLengthUnitCentimetre;
}

// "21 cm x 29.70 cm" for a size in points, in the unit the user measures in.
QString sizeText(const QSizeF &p_points)
{
    const ZoLengthUnit unit = shownLengthUnit();
    // The three texts go in with one arg() call, which fills both %3 marks with the unit and does
    // not look for marks inside the inserted texts.
    return QStringLiteral("%1 %3 x %2 %3")
        .arg(numberToText(convertLength(p_points.width(), ZoLengthUnitPoint, unit), 'h', 2),
             numberToText(convertLength(p_points.height(), ZoLengthUnitPoint, unit), 'h', 2), lengthUnitName(unit));
}

// "12,50%": the list's own spelling, with a decimal comma.
QString userScaleText(double p_scale)
{
    return commaPercentText(p_scale);
}

// Whole points: paper sizes are named by them, and a fraction would make equal sizes differ.
QSize wholePoints(const QPageSize &p_size)
{
    return p_size.isValid() ? p_size.sizePoints() : QSize();
}

// The default runner. Page range, paper size and collating are switched off there because this
// window has its own controls for them. The result is true only when the user accepts, and
// p_printer then holds what was chosen.
bool runSystemPrinterDialog(QWidget *p_parent, QPrinter *p_printer)
{
    QPrintDialog dialog(p_printer, p_parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

// One runner for the whole program, made on first use. Returning a reference lets
// setPrinterDialogRunner() replace it for widgets that already exist as well.
ZoPDFPrintSettingsWidget::PrinterDialogRunner &printerDialogRunner()
{
    static ZoPDFPrintSettingsWidget::PrinterDialogRunner runner = runSystemPrinterDialog;
    return runner;
}

// Radio buttons of one group all unchecked: an exclusive group would keep one.
void uncheck(const QList<QRadioButton *> &p_buttons)
{
    for (QRadioButton *button : p_buttons) {
        // The order matters: Qt ignores unchecking the checked button of an exclusive group, so
        // exclusiveness goes off first and comes back once the button is clear, ready for the next
        // click.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

} // namespace

// An empty function brings the system dialog back, so the stored runner can be called without a
// test.
void ZoPDFPrintSettingsWidget::setPrinterDialogRunner(const PrinterDialogRunner &p_runner)
{
    printerDialogRunner() = p_runner ? p_runner : PrinterDialogRunner(runSystemPrinterDialog);
}

// The order counts. setupUi() creates the controls the rest writes to, the options are loaded
// before updateControls() shows them, and the default printer is set first as the fallback that
// choosePrinterAtStart() replaces if it finds a kept or stored one.
ZoPDFPrintSettingsWidget::ZoPDFPrintSettingsWidget(QWidget *p_parent, ZoPDFDocumentView *p_documentView)
    : QWidget(p_parent), view(p_documentView)
{
    setupUi();
    ZoPDFDocument *pdf = document();
    // -1 without a document: the ranges are then read without clamping to a last page.
    const int pageCount = pdf ? pdf->pageCount() : -1;
    settings.load(pageCount);

    currentEntry = ZoPrinterCatalog::defaultPrinter();
    currentPrinter = currentEntry.makePrinter();
    printerNameFrame->hide();
    pageRangePagesLineEdit->setValidator(new ZoCustomPageRangeValidator(this, pageCount));

    // Held to the end of the constructor. The first entry added to a combo box becomes its current
    // one, and the slot would then read 0.01 into the options just loaded. updateUserScaleText()
    // shows the loaded scale instead.
    const QSignalBlocker blocker(scaleUserDefinedComboBox);
    setUpUserScaleList();
    choosePrinterAtStart();
}

ZoPDFPrintSettingsWidget::~ZoPDFPrintSettingsWidget() = default;

// Builds the window from nested layouts: the printer row on top, three columns of group boxes
// below, the two buttons last. Texts come from retranslateUi(), state from updateControls(). Pixel
// sizes pass through uiScaled(), so new ones should too.
void ZoPDFPrintSettingsWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZoPDFPrintSettingsWidget"));
    resize(uiScaled(QSize(800, 589), this));
    // A click on empty ground takes the focus away from the page-range field, which ends the edit
    // there and brings the new range into the preview.
    setFocusPolicy(Qt::ClickFocus);
    // Object names are part of the wiring: connectSlotsByName() looks for slots such as
    // on_printButton_clicked(), so a renamed object loses its slot without a compile error. The
    // members printPushButton and cancelPushButton are named printButton and cancelButton for
    // this.
    const auto named = [](auto *p_object, const char *p_name) {
        p_object->setObjectName(QString::fromLatin1(p_name));
        return p_object;
    };
    const auto fixedWidth = [this](QWidget *p_widget, int p_width) {
        p_widget->setFixedWidth(uiScaled(p_width, this));
    };
    auto *outer = new QVBoxLayout(this);
    // Tight spacing: twelve groups share 800 x 589 pixels.
    const int gap = uiScaled(4, this);
    outer->setContentsMargins(gap, gap, gap, gap);
    outer->setSpacing(gap);
    // With a gap of 4 this gives margins of 6 at the sides and 2 above and below, and a spacing of
    // 2. The layout is returned so that the call can wrap a new one.
    const auto tighten = [gap](QLayout *p_layout) {
        p_layout->setContentsMargins(gap + gap / 2, gap / 2, gap + gap / 2, gap / 2);
        p_layout->setSpacing(gap / 2);
        return p_layout;
    };

    generalGroupBox = named(new QGroupBox(this), "generalGroupBox");
    auto *general = new QHBoxLayout(generalGroupBox);
    tighten(general);
    printerLabel = named(new QLabel(generalGroupBox), "printerLabel");
    printerLabel->setMinimumWidth(uiScaled(50, this));
    general->addWidget(printerLabel);
    // The name frame and the printer list share this row; the constructor hides the frame, so the
    // list takes the space.
    printerNameFrame = named(new QFrame(generalGroupBox), "printerNameFrame");
    printerNameFrame->setStyleSheet(QStringLiteral("background-color: white;"));
    printerNameFrame->setFrameShape(QFrame::StyledPanel);
    printerNameFrame->setFrameShadow(QFrame::Raised);
    auto *nameLayout = new QHBoxLayout(printerNameFrame);
    printerNameLabel = named(new QLabel(printerNameFrame), "printerNameLabel");
    nameLayout->addWidget(printerNameLabel);
    general->addWidget(printerNameFrame, 1);
    printerComboBox = named(new QComboBox(generalGroupBox), "printerComboBox");
    general->addWidget(printerComboBox, 1);
    printerPropertiesButton = named(new QPushButton(generalGroupBox), "printerPropertiesButton");
    printerPropertiesButton->setIconSize(uiScaled(QSize(16, 16), this));
    general->addWidget(printerPropertiesButton);
    outer->addWidget(generalGroupBox);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(gap);
    previewGroupBox = named(new QGroupBox(this), "previewGroupBox");
    auto *preview = new QGridLayout(previewGroupBox);
    tighten(preview);
    // Creates a caption and its value label and hands both back through the pointer references.
    // rowCount() is one past the last row, so the order of the calls is the order on screen.
    const auto sizeRow = [this, preview, named](QLabel *&p_headline, QLabel *&p_value, const char *p_headlineName,
                                                const char *p_valueName) {
        p_headline = named(new QLabel(previewGroupBox), p_headlineName);
        p_value = named(new QLabel(previewGroupBox), p_valueName);
        const int row = preview->rowCount();
        preview->addWidget(p_headline, row, 0);
        preview->addWidget(p_value, row, 1);
    };
    sizeRow(paperSizeHeadlineLabel, paperSizeLabel, "paperSizeHeadlineLabel", "paperSizeLabel");
    sizeRow(docSizeHeadlineLabel, docSizeLabel, "docSizeHeadlineLabel", "docSizeLabel");
    sizeRow(zoomHeadlineLabel, zoomLabel, "zoomHeadlineLabel", "zoomLabel");
    previewWidget = named(new QWidget(previewGroupBox), "previewWidget");
    // renderPreview() fits the sheet into this fixed pane, less PreviewInset on each side. At a UI
    // scale of 1 that leaves 253 x 300 pixels.
    previewWidget->setFixedSize(uiScaled(QSize(263, 310), this));
    previewWidget->setAttribute(Qt::WA_StyledBackground, true);
    previewWidget->setStyleSheet(QStringLiteral("background-color: rgb(207, 207, 207);\nborder: 1px solid gray;"));
    previewContainerLabel = named(new QLabel(previewWidget), "previewContainerLabel");
    // The sheet needs no border of its own; the pane's style would give it one.
    previewContainerLabel->setStyleSheet(QStringLiteral("border: none;"));
    previewContainerLabel->hide();
    preview->addWidget(previewWidget, preview->rowCount(), 0, 1, 2, Qt::AlignHCenter);
    auto *navigation = new QHBoxLayout;
    const auto navigationButton = [this, navigation, named](const char *p_name, const char *p_icon) {
        auto *button = named(new QPushButton(previewGroupBox), p_name);
        button->setIcon(loadIcon(QString::fromLatin1(p_icon)));
        button->setIconSize(uiScaled(QSize(24, 24), this));
        navigation->addWidget(button);
        return button;
    };
    previewFirstPageButton = navigationButton("previewFirstPageButton", ":img/menu/page_first.svg");
    previewPrevPageButton = navigationButton("previewPrevPageButton", ":img/menu/page_prev.svg");
    previewPageSlider = named(new ZoSlider(Qt::Horizontal, previewGroupBox), "previewPageSlider");
    navigation->addWidget(previewPageSlider, 1);
    previewNextPageButton = navigationButton("previewNextPageButton", ":img/menu/page_next.svg");
    previewLastPageButton = navigationButton("previewLastPageButton", ":img/menu/page_last.svg");
    preview->addLayout(navigation, preview->rowCount(), 0, 1, 2);
    previewPageNrLabel = named(new QLabel(previewGroupBox), "previewPageNrLabel");
    previewPageNrLabel->setAlignment(Qt::AlignCenter);
    preview->addWidget(previewPageNrLabel, preview->rowCount(), 0, 1, 2);
    preview->setRowStretch(preview->rowCount(), 1);
    columns->addWidget(previewGroupBox);

    auto *middle = new QVBoxLayout;
    middle->setSpacing(gap);
    pageRangeGroupBox = named(new QGroupBox(this), "pageRangeGroupBox");
    auto *range = new QGridLayout(pageRangeGroupBox);
    tighten(range);
    // Radio buttons exclude one another by parent, so the page range, scale and colour buttons
    // form separate sets through their group boxes.
    pageRangeAllRadioButton = named(new QRadioButton(pageRangeGroupBox), "pageRangeAllRadioButton");
    pageRangeActualRadioButton = named(new QRadioButton(pageRangeGroupBox), "pageRangeActualRadioButton");
    pageRangePagesRadioButton = named(new QRadioButton(pageRangeGroupBox), "pageRangePagesRadioButton");
    pageRangePagesLineEdit = named(new QLineEdit(pageRangeGroupBox), "pageRangePagesLineEdit");
    fixedWidth(pageRangePagesLineEdit, 150);
    pageSubsetLabel = named(new QLabel(pageRangeGroupBox), "pageSubsetLabel");
    pageSubsetComboBox = named(new QComboBox(pageRangeGroupBox), "pageSubsetComboBox");
    fixedWidth(pageSubsetComboBox, 150);
    // Three empty entries hold the places: the index is the PageRangeSubset value, and
    // retranslateUi() fills in the texts. The area and orientation lists work the same way.
    pageSubsetComboBox->addItems({QString(), QString(), QString()});
    pageOrderReversedLabel = named(new QLabel(pageRangeGroupBox), "pageOrderReversedLabel");
    pageOrderReversedCheckBox = named(new QCheckBox(pageRangeGroupBox), "pageOrderReversedCheckBox");
    range->addWidget(pageRangeAllRadioButton, 0, 0, 1, 2);
    range->addWidget(pageRangeActualRadioButton, 1, 0, 1, 2);
    range->addWidget(pageRangePagesRadioButton, 2, 0);
    range->addWidget(pageRangePagesLineEdit, 2, 1);
    range->addWidget(pageSubsetLabel, 3, 0);
    range->addWidget(pageSubsetComboBox, 3, 1);
    range->addWidget(pageOrderReversedLabel, 4, 0);
    range->addWidget(pageOrderReversedCheckBox, 4, 1);
    middle->addWidget(pageRangeGroupBox);

    areaGroupBox = named(new QGroupBox(this), "areaGroupBox");
    auto *area = new QGridLayout(areaGroupBox);
    tighten(area);
    areaComboBox = named(new QComboBox(areaGroupBox), "areaComboBox");
    areaComboBox->setMinimumWidth(uiScaled(200, this));
    areaComboBox->addItems({QString(), QString(), QString()});
    area->addWidget(areaComboBox, 0, 0, 1, 2);
    configPageMarginsHyperlinkLabel = named(new QLabel(areaGroupBox), "configPageMarginsHyperlinkLabel");
    configPageMarginsHyperlinkLabel->setTextFormat(Qt::RichText);
    area->addWidget(configPageMarginsHyperlinkLabel, 1, 1, Qt::AlignRight);
    // Shares a grid cell with the live link above; updateControls() shows one of the two, this
    // grey one while there is no printer.
    configPageMarginsDisabledHyperlinkLabel =
        named(new QLabel(areaGroupBox), "configPageMarginsDisabledHyperlinkLabel");
    configPageMarginsDisabledHyperlinkLabel->setTextFormat(Qt::RichText);
    configPageMarginsDisabledHyperlinkLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    area->addWidget(configPageMarginsDisabledHyperlinkLabel, 1, 1, Qt::AlignRight);
    middle->addWidget(areaGroupBox);

    scaleGroupBox = named(new QGroupBox(this), "scaleGroupBox");
    auto *scale = new QGridLayout(scaleGroupBox);
    tighten(scale);
    scaleNoneRadioButton = named(new QRadioButton(scaleGroupBox), "scaleNoneRadioButton");
    scaleToPrintAreaRadioButton = named(new QRadioButton(scaleGroupBox), "scaleToPrintAreaRadioButton");
    scaleToPrintAreaOnlyScaleDownRadioButton =
        named(new QRadioButton(scaleGroupBox), "scaleToPrintAreaOnlyScaleDownRadioButton");
    scaleUserDefinedRadioButton = named(new QRadioButton(scaleGroupBox), "scaleUserDefinedRadioButton");
    scaleUserDefinedComboBox = named(new QComboBox(scaleGroupBox), "scaleUserDefinedComboBox");
    scaleUserDefinedComboBox->setEditable(true);
    scaleUserDefinedComboBox->setInsertPolicy(QComboBox::NoInsert);
    fixedWidth(scaleUserDefinedComboBox, 100);
    scale->addWidget(scaleNoneRadioButton, 0, 0, 1, 2);
    scale->addWidget(scaleToPrintAreaRadioButton, 1, 0, 1, 2);
    scale->addWidget(scaleToPrintAreaOnlyScaleDownRadioButton, 2, 0, 1, 2);
    scale->addWidget(scaleUserDefinedRadioButton, 3, 0);
    scale->addWidget(scaleUserDefinedComboBox, 3, 1, Qt::AlignLeft);
    middle->addWidget(scaleGroupBox);

    posRotGroupBox = named(new QGroupBox(this), "posRotGroupBox");
    auto *posRot = new QVBoxLayout(posRotGroupBox);
    tighten(posRot);
    autoPosCenteredCheckBox = named(new QCheckBox(posRotGroupBox), "autoPosCenteredCheckBox");
    autoRotateCheckBox = named(new QCheckBox(posRotGroupBox), "autoRotateCheckBox");
    posRot->addWidget(autoPosCenteredCheckBox);
    posRot->addWidget(autoRotateCheckBox);
    middle->addWidget(posRotGroupBox);
    middle->addStretch(1);
    columns->addLayout(middle);

    auto *right = new QVBoxLayout;
    right->setSpacing(gap);
    copiesGroupBox = named(new QGroupBox(this), "copiesGroupBox");
    auto *copies = new QGridLayout(copiesGroupBox);
    tighten(copies);
    copiesCountLabel = named(new QLabel(copiesGroupBox), "copiesCountLabel");
    copiesCountSpinBox = named(new QSpinBox(copiesGroupBox), "copiesCountSpinBox");
    copiesCountSpinBox->setRange(1, 1000000);
    copiesCountSpinBox->setMaximumWidth(uiScaled(100, this));
    copiesInterleavedLabel = named(new QLabel(copiesGroupBox), "copiesInterleavedLabel");
    copiesInterleavedCheckBox = named(new QCheckBox(copiesGroupBox), "copiesInterleavedCheckBox");
    copies->addWidget(copiesCountLabel, 0, 0);
    copies->addWidget(copiesCountSpinBox, 0, 1);
    copies->addWidget(copiesInterleavedLabel, 1, 0);
    copies->addWidget(copiesInterleavedCheckBox, 1, 1);
    right->addWidget(copiesGroupBox);
    const auto comboGroup = [this, right, named, fixedWidth, tighten](QGroupBox *&p_group, QComboBox *&p_combo,
                                                                      const char *p_groupName,
                                                                      const char *p_comboName) {
        p_group = named(new QGroupBox(this), p_groupName);
        auto *layout = tighten(new QVBoxLayout(p_group));
        p_combo = named(new QComboBox(p_group), p_comboName);
        fixedWidth(p_combo, 200);
        layout->addWidget(p_combo);
        right->addWidget(p_group);
    };
    comboGroup(paperSizeGroupBox, paperSizeComboBox, "paperSizeGroupBox", "paperSizeComboBox");
    comboGroup(resolutionGroupBox, resolutionComboBox, "resolutionGroupBox", "resolutionComboBox");
    comboGroup(pageOrientationGroupBox, pageOrientationComboBox, "pageOrientationGroupBox", "pageOrientationComboBox");
    pageOrientationComboBox->addItems({QString(), QString(), QString()});
    colorModeGroupBox = named(new QGroupBox(this), "colorModeGroupBox");
    auto *colour = new QHBoxLayout(colorModeGroupBox);
    tighten(colour);
    colorModeColorRadioButton = named(new QRadioButton(colorModeGroupBox), "colorModeColorRadioButton");
    colorModeGrayScaleRadioButton = named(new QRadioButton(colorModeGroupBox), "colorModeGrayScaleRadioButton");
    colour->addWidget(colorModeColorRadioButton);
    colour->addWidget(colorModeGrayScaleRadioButton);
    right->addWidget(colorModeGroupBox);
    contentGroupBox = named(new QGroupBox(this), "contentGroupBox");
    auto *content = new QVBoxLayout(contentGroupBox);
    tighten(content);
    contentPageCheckBox = named(new QCheckBox(contentGroupBox), "contentPageCheckBox");
    // Shown for information only: the user cannot clear it, and setContents() adds the page flag
    // to whatever it is given.
    contentPageCheckBox->setEnabled(false);
    contentPageCheckBox->setChecked(true);
    contentAnnotsCheckBox = named(new QCheckBox(contentGroupBox), "contentAnnotsCheckBox");
    contentAnnotsCheckBox->setChecked(true);
    content->addWidget(contentPageCheckBox);
    content->addWidget(contentAnnotsCheckBox);
    right->addWidget(contentGroupBox);
    right->addStretch(1);
    columns->addLayout(right);
    outer->addLayout(columns, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    printPushButton = named(new QPushButton(this), "printButton");
    printPushButton->setIcon(loadIcon(QStringLiteral(":img/misc/checkbox_tick.svg")));
    printPushButton->setIconSize(uiScaled(QSize(24, 26), this));
    printPushButton->setDefault(true);
    cancelPushButton = named(new QPushButton(this), "cancelButton");
    cancelPushButton->setIcon(loadIcon(QStringLiteral(":img/misc/close.svg")));
    cancelPushButton->setIconSize(uiScaled(QSize(24, 24), this));
    buttons->addWidget(printPushButton);
    buttons->addWidget(cancelPushButton);
    outer->addLayout(buttons);

    retranslateUi();
    // Comes last, when the controls exist with their names. Filling the lists and setting ranges
    // above therefore reaches no slot.
    QMetaObject::connectSlotsByName(this);
}

// The lists must already have their entries, as setItemText() does not add any. The printer name
// and page number labels get placeholders that updateControls() replaces, so a later call needs
// that method after it.
void ZoPDFPrintSettingsWidget::retranslateUi()
{
    setWindowTitle(QString());
    generalGroupBox->setTitle(tr("General"));
    printerLabel->setText(tr("Printer:"));
    printerNameLabel->setText(tr("..."));
    printerPropertiesButton->setText(tr("Printer && properties"));
    previewGroupBox->setTitle(tr("Preview"));
    paperSizeHeadlineLabel->setText(tr("Paper size:"));
    docSizeHeadlineLabel->setText(tr("Document size:"));
    zoomHeadlineLabel->setText(tr("Zoom:"));
    previewPageNrLabel->setText(tr("Page"));
    pageRangeGroupBox->setTitle(tr("Page range"));
    pageRangeAllRadioButton->setText(tr("All pages"));
    pageRangeActualRadioButton->setText(tr("Actual page"));
    pageRangePagesRadioButton->setText(tr("Pages:"));
    pageRangePagesLineEdit->setToolTip(
        tr("<html><head/><body><p>Specifiy the pages to print, for example: &quot;1,3-5,7,10-20&quot;</p><p>If you "
           "intend to print pages 1,2 and 5 write: &quot;1,2,5&quot;.</p><p>If you want to print all pages between 3 "
           "and 15 write: &quot;3-15&quot;.</p><p><br/></p></body></html>"));
    pageSubsetLabel->setText(tr("Subset:"));
    pageSubsetComboBox->setItemText(ZoPDFPrintSettings::SubsetAll, tr("All pages in the range"));
    pageSubsetComboBox->setItemText(ZoPDFPrintSettings::SubsetOddPages, tr("Only odd pages"));
    pageSubsetComboBox->setItemText(ZoPDFPrintSettings::SubsetEvenPages, tr("Only even pages"));
    pageOrderReversedLabel->setText(tr("Reverse order:"));
    areaGroupBox->setTitle(tr("Print area"));
    areaComboBox->setItemText(ZoPDFPrintSettings::AreaEntirePaper, tr("Entire paper"));
    areaComboBox->setItemText(ZoPDFPrintSettings::AreaPrinterMargins, tr("Printer induced margins"));
    areaComboBox->setItemText(ZoPDFPrintSettings::AreaCustomMargins, tr("Custom page margins"));
    configPageMarginsHyperlinkLabel->setText(
        QStringLiteral(
            "<a href=\"margin.dlg\"><span style=\"text-decoration: underline; color:#007af4;\">%1</span></a>")
            .arg(tr("[ Configure ]")));
    configPageMarginsDisabledHyperlinkLabel->setText(
        QStringLiteral("<a href=\"\"><span style=\"text-decoration: underline; color:#a0a0a0;\">%1</span></a>")
            .arg(tr("[ Configure ]")));
    scaleGroupBox->setTitle(tr("Scale"));
    scaleNoneRadioButton->setText(tr("None"));
    scaleToPrintAreaRadioButton->setText(tr("To print area ( scale up or down )"));
    scaleToPrintAreaOnlyScaleDownRadioButton->setText(tr("To print area ( only scale down )"));
    scaleUserDefinedRadioButton->setText(tr("User defined:"));
    posRotGroupBox->setTitle(tr("Positioning / Rotating"));
    autoPosCenteredCheckBox->setText(tr("Automatically position at center"));
    autoRotateCheckBox->setText(tr("Automatically rotate"));
    copiesGroupBox->setTitle(tr("Copies"));
    copiesCountLabel->setText(tr("Count:"));
    copiesInterleavedLabel->setText(tr("Interleaved:"));
    paperSizeGroupBox->setTitle(tr("Paper size"));
    resolutionGroupBox->setTitle(tr("Resolution"));
    pageOrientationGroupBox->setTitle(tr("Paper orientation"));
    pageOrientationComboBox->setItemText(ZoPDFPrintSettings::OrientationAutomatic,
                                         tr("Automatic (Portrait/Landscape)"));
    pageOrientationComboBox->setItemText(ZoPDFPrintSettings::OrientationPortrait, tr("Portrait"));
    pageOrientationComboBox->setItemText(ZoPDFPrintSettings::OrientationLandscape, tr("Landscape"));
    colorModeGroupBox->setTitle(tr("Color mode"));
    colorModeColorRadioButton->setText(tr("Color"));
    colorModeGrayScaleRadioButton->setText(tr("Grayscale"));
    contentGroupBox->setTitle(tr("Content"));
    contentPageCheckBox->setText(tr("Page content"));
    contentAnnotsCheckBox->setText(tr("Annotations"));
    printPushButton->setText(tr("Print"));
    cancelPushButton->setText(tr("Cancel"));
}

// Gives the combo box a line edit of its own, so the validator is set on the new edit too. It runs
// once, under the constructor's signal blocker.
void ZoPDFPrintSettingsWidget::setUpUserScaleList()
{
    // Takes digits with one decimal comma, one space and a percent sign, each optional: '12,5 %'
    // passes, '12.5' does not. An empty text passes as well; readUserScale() then keeps the old
    // scale.
    const QRegExp pattern(QStringLiteral("^\\d*\\,?\\d*\\s?\\%?$"));
    scaleUserDefinedComboBox->setValidator(new QRegExpValidator(pattern, scaleUserDefinedComboBox));
    auto *edit = new ZoLineEdit(scaleUserDefinedComboBox);
    edit->setMaxLength(8);
    edit->setValidator(new QRegExpValidator(pattern, edit));
    edit->setCompleter(nullptr);
    scaleUserDefinedComboBox->setLineEdit(edit);
    // An editable combo box completes from its list by default, which could turn a half-typed
    // number into a list entry.
    scaleUserDefinedComboBox->setCompleter(nullptr);
    for (const double step : userScaleSteps)
        scaleUserDefinedComboBox->addItem(userScaleText(step), step);
    // Connected by hand: this edit has no object name and was made after connectSlotsByName() ran.
    connect(edit, &QLineEdit::editingFinished, this,
            &ZoPDFPrintSettingsWidget::onScaleUserDefinedLineEditEditingFinished);
}

// Null without a view or when the view has no PDF document; callers test for it.
ZoPDFDocument *ZoPDFPrintSettingsWidget::document() const
{
    return view ? view->pdfDocument() : nullptr;
}

// ---- the printer ----

void ZoPDFPrintSettingsWidget::choosePrinterAtStart()
{
    // Order of choice: the printer the application keeps, then the stored one, then the default
    // the constructor set. The stored one is tried only when the application keeps none; a kept
    // printer without a catalog entry leaves the default in place.
    fillPrinterList();
    ZoApplication *app = ZoApplication::instance();
    const QSharedPointer<QPrinter> kept = app ? app->printer() : QSharedPointer<QPrinter>();
    const ZoPrinterEntry keptEntry = kept ? ZoPrinterCatalog::entryFor(*kept) : ZoPrinterEntry();
    ZoSettings *store = settingsStore();
    const QString storedName = store ? store->value(QStringLiteral("print/printer_name")).toString() : QString();
    const ZoPrinterEntry storedEntry = storedName.isEmpty() ? ZoPrinterEntry() : ZoPrinterCatalog::printer(storedName);
    if (!keptEntry.isNull()) {
        // A copy: what this dialog changes reaches the kept printer only through Print.
        replacePrinter(keptEntry, keptEntry.copyPrinter(*kept));
    } else if (!kept && !storedEntry.isNull()) {
        // The stored paper, resolution and colour are put on the printer only if the catalog entry
        // lists them; otherwise it keeps what makePrinter() gave it.
        QSharedPointer<QPrinter> printer = storedEntry.makePrinter();
        const QString paperName = store->value(QStringLiteral("print/paper_size")).toString();
        if (!paperName.isEmpty()) {
            // Paper is looked up by name. Custom sizes are passed over, as storePrinterChoice()
            // writes an empty name for them.
            for (const QPageSize &size : storedEntry.paperSizes)
                if (size.name() == paperName && size.id() != QPageSize::Custom) {
                    storedEntry.setPaperSize(printer.data(), size);
                    break;
                }
        }
        const int resolution = store->value(QStringLiteral("print/resolution")).toInt();
        if (resolution != -1 && storedEntry.resolutions.contains(resolution))
            printer->setResolution(resolution);
        const int colour = store->value(QStringLiteral("print/color_mode")).toInt();
        if (colour != -1 && storedEntry.colorModes.contains(QPrinter::ColorMode(colour)))
            printer->setColorMode(QPrinter::ColorMode(colour));
        // Taken over only once it is set up, so updateControls() shows the stored paper,
        // resolution and colour.
        replacePrinter(storedEntry, printer);
    }
    updateControls();
}

// Keeps the two members in step: a missing printer or a null entry leaves both null, so testing
// currentPrinter is enough elsewhere. It does not touch the window; callers run updateControls()
// next.
void ZoPDFPrintSettingsWidget::replacePrinter(const ZoPrinterEntry &p_entry, const QSharedPointer<QPrinter> &p_printer)
{
    currentEntry = p_printer ? p_entry : ZoPrinterEntry();
    currentPrinter = currentEntry.isNull() ? QSharedPointer<QPrinter>() : p_printer;
}

// Needs a current printer, which the print slot checks first. The application gets the printer
// even without a settings store, and choosePrinterAtStart() looks for it there the next time.
void ZoPDFPrintSettingsWidget::storePrinterChoice()
{
    if (ZoApplication *app = ZoApplication::instance())
        app->setPrinter(currentPrinter);
    ZoSettings *store = settingsStore();
    if (!store)
        return;
    const QPageSize paper = currentPrinter->pageLayout().pageSize();
    store->setValue(QStringLiteral("print/printer_name"), currentEntry.name);
    store->setValue(QStringLiteral("print/paper_size"), paper.id() == QPageSize::Custom ? QString() : paper.name());
    store->setValue(QStringLiteral("print/resolution"), currentPrinter->resolution());
    store->setValue(QStringLiteral("print/color_mode"), int(currentPrinter->colorMode()));
}

void ZoPDFPrintSettingsWidget::fillPrinterList()
{
    // Clearing and refilling moves the current index, and the slot would answer by replacing the
    // current printer with a fresh one.
    const QSignalBlocker blocker(printerComboBox);
    printerComboBox->clear();
    int current = -1;
    const QList<ZoPrinterEntry> printers = ZoPrinterCatalog::printers();
    // The list shows the catalog in reverse order. The entry's name goes in as item data, which
    // the slot and updateControls() use for the lookup, while the description is only shown.
    for (int i = printers.size() - 1; i >= 0; --i) {
        const ZoPrinterEntry &entry = printers.at(i);
        if (entry.isNull())
            continue;
        printerComboBox->addItem(entry.description, entry.name);
        if (entry.name == currentEntry.name)
            current = printerComboBox->count() - 1;
    }
    printerComboBox->setCurrentIndex(current);
}

// Fills the list and also settles the paper. If the printer's size is not among the entries, the
// default size, where there is one, is selected and set on the printer, so that list and printer
// agree.
void ZoPDFPrintSettingsWidget::fillPaperSizeList()
{
    const QSignalBlocker blocker(paperSizeComboBox);
    paperSizeComboBox->clear();
    const bool usable = currentPrinter && !currentEntry.paperSizes.isEmpty();
    paperSizeComboBox->setEnabled(usable);
    if (!usable)
        return;
    const ZoLengthUnit unit = shownLengthUnit();
    const QPageSize defaultSize = currentEntry.defaultPaperSize;
    const bool hasDefault = !wholePoints(defaultSize).isEmpty();
    const QPageSize currentSize = currentPrinter->pageLayout().pageSize();
    const bool hasCurrent = !wholePoints(currentSize).isEmpty();
    // Both tests are needed: custom sizes share one id but differ in measure, and sizes with
    // different ids can measure the same.
    const auto matches = [](const QPageSize &p_size, const QPageSize &p_other) {
        return p_size.id() == p_other.id() && p_size.isEquivalentTo(p_other);
    };
    int currentRow = -1;
    int defaultRow = -1;
    for (const QPageSize &size : currentEntry.paperSizes) {
        const QSize points = wholePoints(size);
        if (!size.isValid() || points.isEmpty())
            continue;
        const bool isDefault = hasDefault && matches(size, defaultSize);
        const QString suffix = isDefault ? QStringLiteral(" [") + tr("Default") + QStringLiteral("]") : QString();
        paperSizeComboBox->addItem(
            QStringLiteral("%1 (%2 %4 x %3 %4)%5")
                .arg(size.name(), numberToText(convertLength(points.width(), ZoLengthUnitPoint, unit), 'h', 2),
                     numberToText(convertLength(points.height(), ZoLengthUnitPoint, unit), 'h', 2),
                     lengthUnitName(unit), suffix),
            int(size.id()));
        const int row = paperSizeComboBox->count() - 1;
        if (currentRow < 0 && hasCurrent && matches(size, currentSize))
            currentRow = row;
        if (defaultRow < 0 && isDefault)
            defaultRow = row;
    }
    paperSizeComboBox->setCurrentIndex(currentRow >= 0 ? currentRow : defaultRow);
    if (currentRow < 0 && hasDefault)
        currentEntry.setPaperSize(currentPrinter.data(), defaultSize);
}

// Unlike the paper list, this one changes nothing on the printer: a resolution that is not listed
// leaves the box without a selection.
void ZoPDFPrintSettingsWidget::fillResolutionList()
{
    const QSignalBlocker blocker(resolutionComboBox);
    resolutionComboBox->clear();
    const bool usable = currentPrinter && !currentEntry.resolutions.isEmpty();
    resolutionComboBox->setEnabled(usable);
    if (!usable)
        return;
    int current = -1;
    for (const int resolution : currentEntry.resolutions) {
        resolutionComboBox->addItem(QStringLiteral("%1 DPI%2").arg(resolution).arg(QString()), resolution);
        if (current < 0 && resolution == currentPrinter->resolution())
            current = resolutionComboBox->count() - 1;
    }
    resolutionComboBox->setCurrentIndex(current);
}

// The new printer starts with its own paper, resolution and colour; the old one's are not carried
// over. The options record stays as it is.
void ZoPDFPrintSettingsWidget::on_printerComboBox_currentIndexChanged(int p_index)
{
    const ZoPrinterEntry entry = ZoPrinterCatalog::printer(printerComboBox->itemData(p_index).toString());
    // A printer that has gone away since the list was filled changes nothing.
    if (entry.isNull())
        return;
    replacePrinter(entry, entry.makePrinter());
    updateControls();
}

// A cancelled dialog, an invalid printer and one without a catalog entry all leave the current
// printer untouched. Otherwise the edited copy becomes the current printer, and updateControls()
// shows its paper, resolution and colour.
void ZoPDFPrintSettingsWidget::on_printerPropertiesButton_clicked()
{
    if (!currentPrinter)
        return;
    // The system dialog works on a copy, so that a printer it leaves unusable changes nothing.
    const QSharedPointer<QPrinter> edited = currentEntry.copyPrinter(*currentPrinter);
    if (!printerDialogRunner()(this, edited.data()) || !edited->isValid())
        return;
    // The user may have picked another printer there.
    const ZoPrinterEntry entry = ZoPrinterCatalog::entryFor(*edited);
    if (entry.isNull())
        return;
    replacePrinter(entry, edited);
    updateControls();
}

// Finds the paper by the id kept as item data. The printer is changed through the catalog entry,
// and only when the id differs, so choosing the paper already in use draws nothing anew.
void ZoPDFPrintSettingsWidget::on_paperSizeComboBox_currentIndexChanged(int p_index)
{
    if (!currentPrinter || p_index < 0)
        return;
    const int id = paperSizeComboBox->itemData(p_index).toInt();
    for (const QPageSize &size : currentEntry.paperSizes) {
        if (int(size.id()) != id)
            continue;
        if (currentPrinter->pageLayout().pageSize().id() != size.id()) {
            currentEntry.setPaperSize(currentPrinter.data(), size);
            updatePreview();
        }
        return;
    }
}

// Only a resolution the entry lists is set. The preview follows because its layout is computed
// from printer pixels.
void ZoPDFPrintSettingsWidget::on_resolutionComboBox_currentIndexChanged(int p_index)
{
    if (!currentPrinter || p_index < 0)
        return;
    const int resolution = resolutionComboBox->itemData(p_index).toInt();
    if (currentEntry.resolutions.contains(resolution) && resolution != currentPrinter->resolution()) {
        currentPrinter->setResolution(resolution);
        updatePreview();
    }
}

// clicked() comes from the user and not from setChecked(), so updateControls() can set the buttons
// without coming back here. The colour mode belongs to the printer, not to the options record.
void ZoPDFPrintSettingsWidget::on_colorModeColorRadioButton_clicked()
{
    if (!currentPrinter)
        return;
    currentPrinter->setColorMode(QPrinter::Color);
    updatePreview();
}

void ZoPDFPrintSettingsWidget::on_colorModeGrayScaleRadioButton_clicked()
{
    if (!currentPrinter)
        return;
    currentPrinter->setColorMode(QPrinter::GrayScale);
    updatePreview();
}

// ---- the controls ----

void ZoPDFPrintSettingsWidget::updateControls()
{
    // Brings the window in line with currentPrinter and settings. Without a printer the controls
    // are emptied and disabled, which raises signals. The slots do nothing while currentPrinter is
    // null, so the blank values do not overwrite the options, which show again once a printer is
    // chosen.
    const bool has = !currentPrinter.isNull();
    {
        int index = -1;
        for (int i = 0; has && i < printerComboBox->count(); ++i)
            if (printerComboBox->itemData(i).toString() == currentEntry.name) {
                index = i;
                break;
            }
        if (index != printerComboBox->currentIndex()) {
            // Without the blocker the slot would make a new printer, and the paper, resolution and
            // colour of the current one would be lost.
            const QSignalBlocker blocker(printerComboBox);
            printerComboBox->setCurrentIndex(index);
        }
    }
    const QList<QRadioButton *> rangeButtons = {pageRangeAllRadioButton, pageRangeActualRadioButton,
                                                pageRangePagesRadioButton};
    const QList<QRadioButton *> scaleButtons = {scaleNoneRadioButton, scaleToPrintAreaRadioButton,
                                                scaleToPrintAreaOnlyScaleDownRadioButton, scaleUserDefinedRadioButton};
    const QList<QRadioButton *> colourButtons = {colorModeColorRadioButton, colorModeGrayScaleRadioButton};
    // The user-scale box and the rotate box are not in this list; they are set further down. The
    // page content box stays disabled.
    const QList<QWidget *> controls = {pageRangeAllRadioButton,
                                       pageRangeActualRadioButton,
                                       pageRangePagesRadioButton,
                                       pageRangePagesLineEdit,
                                       pageSubsetComboBox,
                                       pageOrderReversedCheckBox,
                                       areaComboBox,
                                       scaleNoneRadioButton,
                                       scaleToPrintAreaRadioButton,
                                       scaleToPrintAreaOnlyScaleDownRadioButton,
                                       scaleUserDefinedRadioButton,
                                       autoPosCenteredCheckBox,
                                       pageOrientationComboBox,
                                       colorModeColorRadioButton,
                                       colorModeGrayScaleRadioButton,
                                       contentAnnotsCheckBox,
                                       copiesCountSpinBox,
                                       copiesInterleavedCheckBox};
    if (has) {
        // The print area comes from the options, never from the printer.
        currentPrinter->setFullPage(true);
        // Repeated for each printer taken over, as a fresh or edited one brings its own margins.
        currentPrinter->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        printerNameLabel->setText(currentEntry.name);
        // Enabled wholesale first; the lines below then take back the range field and the colour
        // modes the printer does not offer.
        for (QWidget *control : controls)
            control->setEnabled(true);
        // The type is a plain integer that may come from the store, and at() needs a valid index
        // into the three buttons.
        const int rangeType = qBound(0, settings.pageRangeType(), 2);
        rangeButtons.at(rangeType)->setChecked(true);
        pageRangePagesLineEdit->setEnabled(rangeType == ZoPDFPrintSettings::PageRangeCustom);
        pageRangePagesLineEdit->setText(settings.customPageRangesText());
        pageSubsetComboBox->setCurrentIndex(settings.pageRangeSubset());
        pageOrderReversedCheckBox->setChecked(settings.pageOrderReversed());
        areaComboBox->setCurrentIndex(settings.area());
        scaleButtons.at(qBound(0, settings.scaleMode(), 3))->setChecked(true);
        autoPosCenteredCheckBox->setChecked(settings.autoCenter());
        pageOrientationComboBox->setCurrentIndex(settings.pageOrientationMode());
        colorModeColorRadioButton->setEnabled(currentEntry.colorModes.contains(QPrinter::Color));
        colorModeGrayScaleRadioButton->setEnabled(currentEntry.colorModes.contains(QPrinter::GrayScale));
        (currentPrinter->colorMode() == QPrinter::Color ? colorModeColorRadioButton : colorModeGrayScaleRadioButton)
            ->setChecked(true);
        contentPageCheckBox->setChecked(settings.contents() & ZoPDFPrintSettings::ContentPage);
        contentAnnotsCheckBox->setChecked(settings.contents() & ZoPDFPrintSettings::ContentAnnotations);
        copiesCountSpinBox->setValue(settings.copies());
        copiesInterleavedCheckBox->setChecked(settings.copiesInterleaved());
    } else {
        printerNameLabel->clear();
        for (QWidget *control : controls)
            control->setEnabled(false);
        uncheck(rangeButtons);
        uncheck(scaleButtons);
        uncheck(colourButtons);
        pageRangePagesLineEdit->clear();
        pageSubsetComboBox->setCurrentIndex(-1);
        areaComboBox->setCurrentIndex(-1);
        pageOrientationComboBox->setCurrentIndex(-1);
        for (QCheckBox *box :
             {pageOrderReversedCheckBox, autoPosCenteredCheckBox, contentAnnotsCheckBox, copiesInterleavedCheckBox})
            box->setChecked(false);
        copiesCountSpinBox->setValue(1);
    }
    // Stays usable without a current printer, so that one can be chosen.
    printerComboBox->setEnabled(printerComboBox->count() > 0);
    printerPropertiesButton->setEnabled(has);
    // This may change the printer's paper, so it has to come before updatePageList(), which draws
    // the preview from it.
    fillPaperSizeList();
    fillResolutionList();
    configPageMarginsHyperlinkLabel->setEnabled(has);
    configPageMarginsHyperlinkLabel->setVisible(has);
    configPageMarginsDisabledHyperlinkLabel->setVisible(!has);
    updateUserScaleText();
    autoRotateCheckBox->setEnabled(has);
    autoRotateCheckBox->setChecked(has && settings.autoRotate());
    updatePageList();
}

// pages holds one copy's 0-based pages in printing order; previewPosition is a place in that list,
// not a page index, and -1 stands for no page. A rebuilt list starts the preview at its first page
// again. Slots that change only the look of a page call updatePreview() instead and keep the
// position.
void ZoPDFPrintSettingsWidget::updatePageList()
{
    pages = currentPrinter && view ? settings.pageList(view) : QList<int>();
    previewPosition = currentPrinter && !pages.isEmpty() ? 0 : -1;
    updatePreview();
}

// Also tidies typed text: what the user wrote is replaced by the scale in force, in the list's
// spelling. setEditText() does not raise currentIndexChanged(), so this does not lead back into
// readUserScale().
void ZoPDFPrintSettingsWidget::updateUserScaleText()
{
    if (!currentPrinter) {
        scaleUserDefinedComboBox->setEnabled(false);
        scaleUserDefinedComboBox->setEditText(QString());
        return;
    }
    scaleUserDefinedComboBox->setEnabled(settings.scaleMode() == ZoPDFPrintSettings::ScaleUser);
    scaleUserDefinedComboBox->setEditText(userScaleText(settings.userScale()));
}

void ZoPDFPrintSettingsWidget::readUserScale()
{
    if (!currentPrinter)
        return;
    QString text = scaleUserDefinedComboBox->currentText();
    text.remove(QLatin1Char('%'));
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double percent = text.toDouble(&ok);
    // A scale of 0 would print blank sheets; the list's range is what can be printed.
    if (ok && std::isfinite(percent))
        settings.setUserScale(qBound(minimumUserScale, percent / 100.0, maximumUserScale));
    updateUserScaleText();
    updatePreview();
}

// The common path of the four scale buttons. updateUserScaleText() enables the percent box for
// ScaleUser and disables it for the others; the user scale itself is kept meanwhile.
void ZoPDFPrintSettingsWidget::setScaleMode(int p_mode)
{
    if (!currentPrinter)
        return;
    settings.setScaleMode(p_mode);
    updateUserScaleText();
    updatePreview();
}

// Replaces the whole record as given, without clamping its page ranges, and takes the preview back
// to the first page of the new list.
void ZoPDFPrintSettingsWidget::setPrintSettings(const ZoPDFPrintSettings &p_settings)
{
    settings = p_settings;
    updateControls();
}

// The custom ranges stay in the record and in the disabled field, ready for when the user comes
// back to them.
void ZoPDFPrintSettingsWidget::on_pageRangeAllRadioButton_clicked()
{
    if (!currentPrinter)
        return;
    settings.setPageRangeType(ZoPDFPrintSettings::PageRangeAll);
    pageRangePagesLineEdit->setEnabled(false);
    updatePageList();
}

// The current page is looked up when the list is built, so a page turned in the view later does
// not change the list by itself.
void ZoPDFPrintSettingsWidget::on_pageRangeActualRadioButton_clicked()
{
    if (!currentPrinter)
        return;
    settings.setPageRangeType(ZoPDFPrintSettings::PageRangeCurrent);
    pageRangePagesLineEdit->setEnabled(false);
    updatePageList();
}

void ZoPDFPrintSettingsWidget::on_pageRangePagesRadioButton_clicked()
{
    if (!currentPrinter)
        return;
    settings.setPageRangeType(ZoPDFPrintSettings::PageRangeCustom);
    pageRangePagesLineEdit->setEnabled(true);
    updatePageList();
}

// The corrected text goes back into the field so that it shows what is used. The ranges are read
// without a page count here; pageList() leaves out what lies past the end.
void ZoPDFPrintSettingsWidget::on_pageRangePagesLineEdit_editingFinished()
{
    if (!currentPrinter)
        return;
    QString text = pageRangePagesLineEdit->text();
    pageRangePagesLineEdit->validator()->fixup(text);
    pageRangePagesLineEdit->setText(text);
    settings.setCustomPageRangesText(text);
    updatePageList();
}

// Also runs when updateControls() sets the index, and then writes back the value it came from.
// Index -1, set while there is no printer, is turned away.
void ZoPDFPrintSettingsWidget::on_pageSubsetComboBox_currentIndexChanged(int p_index)
{
    if (!currentPrinter || p_index < 0 || p_index > 2)
        return;
    settings.setPageRangeSubset(p_index);
    updatePageList();
}

void ZoPDFPrintSettingsWidget::on_pageOrderReversedCheckBox_clicked(bool p_checked)
{
    if (!currentPrinter)
        return;
    settings.setPageOrderReversed(p_checked);
    updatePageList();
}

// The mode decides how the sheet lies, not which pages print, so the page list is kept and only
// the preview is renewed.
void ZoPDFPrintSettingsWidget::on_pageOrientationComboBox_currentIndexChanged(int p_index)
{
    if (!currentPrinter || p_index < 0 || p_index > 2)
        return;
    settings.setPageOrientationMode(p_index);
    autoRotateCheckBox->setEnabled(true);
    autoRotateCheckBox->setChecked(settings.autoRotate());
    updatePreview();
}

// Changes the one bit: 3 (page and annotations) becomes 1 when it is cleared and 3 again when it
// is set.
void ZoPDFPrintSettingsWidget::on_contentAnnotsCheckBox_clicked(bool p_checked)
{
    if (!currentPrinter)
        return;
    const int others = settings.contents() & ~ZoPDFPrintSettings::ContentAnnotations;
    settings.setContents(p_checked ? others | ZoPDFPrintSettings::ContentAnnotations : others);
    updatePreview();
}

// The margins can be configured in each of the three modes, so the live link is shown whichever is
// chosen.
void ZoPDFPrintSettingsWidget::on_areaComboBox_currentIndexChanged(int p_index)
{
    if (!currentPrinter || p_index < 0 || p_index > 2)
        return;
    settings.setArea(p_index);
    configPageMarginsHyperlinkLabel->setEnabled(true);
    configPageMarginsHyperlinkLabel->setVisible(true);
    configPageMarginsDisabledHyperlinkLabel->setVisible(false);
    updatePreview();
}

// The editor gets the options by pointer; when it returns true, the whole window is brought up to
// date, which also takes the preview back to the first page. Without a previewed page the sheet
// lies as a fixed mode says, or upright in automatic mode.
void ZoPDFPrintSettingsWidget::on_configPageMarginsHyperlinkLabel_linkActivated(const QString &)
{
    if (!currentPrinter)
        return;
    // The sheet is shown as the previewed page lies on it.
    const QPageLayout::Orientation orientation =
        hasPreviewPage() ? settings.bestPaperOrientation(document(), pages.at(previewPosition))
                         : settings.bestPaperOrientation(nullptr);
    // The editor raises both suspensions around its own wait.
    if (ZoPDFPrintMarginsEditWidget::edit(this, currentPrinter.data(), orientation == QPageLayout::Landscape,
                                          &settings))
        updateControls();
    setCursor(Qt::ArrowCursor);
}

void ZoPDFPrintSettingsWidget::on_scaleNoneRadioButton_clicked()
{
    setScaleMode(ZoPDFPrintSettings::ScaleNone);
}

void ZoPDFPrintSettingsWidget::on_scaleToPrintAreaRadioButton_clicked()
{
    setScaleMode(ZoPDFPrintSettings::ScaleToArea);
}

void ZoPDFPrintSettingsWidget::on_scaleToPrintAreaOnlyScaleDownRadioButton_clicked()
{
    setScaleMode(ZoPDFPrintSettings::ScaleDownToArea);
}

void ZoPDFPrintSettingsWidget::on_scaleUserDefinedRadioButton_clicked()
{
    setScaleMode(ZoPDFPrintSettings::ScaleUser);
}

// The index is ignored: by now the edit holds the chosen entry's text, so picked and typed scales
// take the same path.
void ZoPDFPrintSettingsWidget::on_scaleUserDefinedComboBox_currentIndexChanged(int)
{
    readUserScale();
}

void ZoPDFPrintSettingsWidget::onScaleUserDefinedLineEditEditingFinished()
{
    readUserScale();
}

void ZoPDFPrintSettingsWidget::on_autoPosCenteredCheckBox_clicked(bool p_checked)
{
    if (!currentPrinter)
        return;
    settings.setAutoCenter(p_checked);
    updatePreview();
}

void ZoPDFPrintSettingsWidget::on_autoRotateCheckBox_clicked(bool p_checked)
{
    if (!currentPrinter)
        return;
    settings.setAutoRotate(p_checked);
    autoRotateCheckBox->setChecked(settings.autoRotate());
    updatePreview();
}

// Needs no new preview, which shows a single copy. The test matters because updateControls() sets
// the box to 1 while there is no printer, and that must not reach the options.
void ZoPDFPrintSettingsWidget::on_copiesCountSpinBox_valueChanged(int p_count)
{
    if (currentPrinter)
        settings.setCopies(p_count);
}

// toggled() fires for setChecked() as well, so the same test is needed here.
void ZoPDFPrintSettingsWidget::on_copiesInterleavedCheckBox_toggled(bool p_checked)
{
    if (currentPrinter)
        settings.setCopiesInterleaved(p_checked);
}

// ---- Print and Cancel ----

bool ZoPDFPrintSettingsWidget::refuse(const QString &p_text)
{
    // The window stays open so that the user can correct the choice. The result is always false.
    execMessageBox(this, tr("Error"), p_text, ZoMessageBoxOk, ZoMessageBoxError);
    return false;
}

// Checks first, then saves, then closes, so a refused run stores nothing. The pages are not
// printed here: the slot ends by closing the window with cancelled set to false.
void ZoPDFPrintSettingsWidget::on_printButton_clicked()
{
    if (!currentPrinter) {
        refuse(tr("Could not print. No printer selected."));
        return;
    }
    if (pages.isEmpty()) {
        refuse(tr("No pages to print selected. Verify the page range is set up correctly."));
        return;
    }
    // Margins that meet would print empty sheets, or a corner of the page.
    if (!printAreaHasRoom(currentPrinter.data(), settings)) {
        refuse(tr("Could not print. The page margins leave no room to print on."));
        return;
    }
    settings.save();
    storePrinterChoice();
    cancelled = false;
    closeWindow();
}

// The options are not saved and the application keeps the printer it had, since changes were made
// to a separate one.
void ZoPDFPrintSettingsWidget::on_cancelButton_clicked()
{
    cancelled = true;
    closeWindow();
}

void ZoPDFPrintSettingsWidget::closeWindow()
{
    // Inside a title bar window that window has to close; closing only this widget would leave an
    // empty frame standing.
    if (auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget()))
        window->close();
    else
        close();
}

void ZoPDFPrintSettingsWidget::showEvent(QShowEvent *p_event)
{
    QWidget::showEvent(p_event);
    // Spontaneous events come from the window system, for instance when a minimised window
    // returns, and do not count as a first show.
    if (p_event->spontaneous())
        return;
    // The zero timer runs the print slot once control is back in the event loop, so the show event
    // is finished before the window closes or puts up a message. firstShow keeps a later show from
    // printing again.
    if (immediately && firstShow)
        QTimer::singleShot(0, this, &ZoPDFPrintSettingsWidget::on_printButton_clicked);
    firstShow = false;
}

// ---- the preview ----

bool ZoPDFPrintSettingsWidget::hasPreviewPage() const
{
    // Where this holds, currentPrinter can be used and pages.at(previewPosition) is in range; the
    // size labels and renderPreview() rely on it.
    return currentPrinter && previewPosition >= 0 && previewPosition < pages.size();
}

// With no pages the upper bound is -1, so the position becomes -1; with 5 pages an index of 7
// becomes 4. An unchanged position returns early and saves the rendering.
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
    if (!currentPrinter || pages.isEmpty() || previewPosition == 0)
        return;
    previewPosition = 0;
    updatePreview();
}

void ZoPDFPrintSettingsWidget::on_previewPrevPageButton_clicked()
{
    if (currentPrinter && !pages.isEmpty() && previewPosition > 0)
        setPreviewIndex(previewPosition - 1);
}

void ZoPDFPrintSettingsWidget::on_previewNextPageButton_clicked()
{
    if (currentPrinter && !pages.isEmpty() && previewPosition < pages.size() - 1)
        setPreviewIndex(previewPosition + 1);
}

void ZoPDFPrintSettingsWidget::on_previewLastPageButton_clicked()
{
    if (currentPrinter && !pages.isEmpty())
        setPreviewIndex(pages.size() - 1);
}

// sliderMoved() comes from dragging, not from setValue(), so updatePreview() can set the slider
// without coming back here. Slider positions are places in pages, counted from 0.
void ZoPDFPrintSettingsWidget::on_previewPageSlider_sliderMoved(int p_position)
{
    if (currentPrinter && p_position >= 0 && p_position < pages.size())
        setPreviewIndex(p_position);
}

// Redraws what depends on the previewed page: slider, number, buttons, both size labels and the
// picture. It reads settings and currentPrinter afresh, so a slot has to store its change before
// calling it.
void ZoPDFPrintSettingsWidget::updatePreview()
{
    const bool navigable = currentPrinter && !pages.isEmpty();
    {
        const QSignalBlocker blocker(previewPageSlider);
        previewPageSlider->setEnabled(navigable);
        // Range before value: the slider cuts a value to the range in force, so a position beyond
        // the old range would be lost the other way round.
        previewPageSlider->setRange(0, navigable ? pages.size() - 1 : 0);
        previewPageSlider->setValue(navigable ? qMax(previewPosition, 0) : 0);
    }
    // Counts places in the print list, not document pages: for the range 5-7 the first one reads
    // Page 1 of 3.
    previewPageNrLabel->setText(navigable ? QStringLiteral("Page %1 of %2").arg(previewPosition + 1).arg(pages.size())
                                          : QString());
    previewFirstPageButton->setEnabled(navigable && previewPosition > 0);
    previewPrevPageButton->setEnabled(navigable && previewPosition > 0);
    previewNextPageButton->setEnabled(navigable && previewPosition < pages.size() - 1);
    previewLastPageButton->setEnabled(navigable && previewPosition < pages.size() - 1);

    updatePaperSizeLabel();
    updateDocumentSizeLabel();
    // Releases the label's share of the pixmap. renderPreview() paints into previewPixmap again
    // when the size fits, and Qt would have to copy it first while the label still held it.
    previewContainerLabel->setPixmap(QPixmap());
    renderPreview();
    previewContainerLabel->setPixmap(previewPixmap);
    if (previewPixmap.isNull()) {
        previewContainerLabel->hide();
        return;
    }
    // The label takes the sheet's exact size and is placed within the same inset that
    // renderPreview() fitted the sheet to.
    previewContainerLabel->setFixedSize(previewPixmap.size());
    const QRect inner = previewWidget->rect().adjusted(PreviewInset, PreviewInset, -PreviewInset, -PreviewInset);
    previewContainerLabel->move(
        fitIntRect(QRect(QPoint(0, 0), previewPixmap.size()), inner, ZoFitInside, true).topLeft());
    previewContainerLabel->show();
}

// Lays the page out twice. The first pass, at printer scale, gives the zoom to show and the size
// of the turned sheet. From that come the preview's size and the extra scale for the second pass,
// whose layout is drawn. The page's strong reference has to live until the drawing is done.
void ZoPDFPrintSettingsWidget::renderPreview()
{
    ZoPDFDocument *pdf = document();
    if (!pdf || !hasPreviewPage()) {
        previewPixmap = QPixmap();
        zoomLabel->clear();
        return;
    }
    const QSharedPointer<ZoPDFPage> page = pdf->getPage(pages.at(previewPosition), true).toStrongRef();
    if (!page) {
        previewPixmap = QPixmap();
        return;
    }
    ZoPDFPrintPageLayout layout = computePrintPageLayout(currentPrinter.data(), settings, page.data(), 1.0);
    // Taken from the first pass, so it is the zoom on paper and does not include the shrinking to
    // the pane.
    zoomLabel->setText(numberToText(layout.zoom * 100.0, 'h', 2) + QStringLiteral("%"));

    const QRectF target =
        QRectF(previewWidget->rect()).adjusted(PreviewInset, PreviewInset, -PreviewInset, -PreviewInset);
    const QSizeF sheet = layout.fullPaperSizeOrientedPts;
    const QSize size = fitRect(QRectF(QPointF(0, 0), sheet), target, ZoFitInside, true).toAlignedRect().size();
    if (size.isEmpty() || sheet.height() <= 0 || currentPrinter->resolution() <= 0) {
        previewPixmap = QPixmap();
        return;
    }
    if (previewPixmap.isNull() || previewPixmap.size() != size)
        previewPixmap = QPixmap(size);
    // The extra scale turns the layout's printer pixels into preview pixels.
    const double extraScale = size.height() / (sheet.height() / 72.0 * currentPrinter->resolution());
    // For a sheet 842 points high at 600 DPI, 842 / 72 * 600 is about 7017 printer pixels. A
    // preview 300 pixels high then gives an extra scale of about 0.043, and the layout comes out
    // in preview pixels.
    layout = computePrintPageLayout(currentPrinter.data(), settings, page.data(), extraScale);

    ZoPDFDocumentFormFieldInterface *form = view->viewFormField();
    const bool grayscale = currentPrinter->colorMode() == QPrinter::GrayScale;
    const QImage image = renderPrintPageLayout(*page, layout, settings, grayscale, form ? form->formHandle() : nullptr);
    // Needed each time: a new pixmap has undefined content and a reused one still shows the last
    // page. The image is drawn only at the clipping rectangle; the rest stays white like paper, as
    // does the sheet if rendering gave no image.
    previewPixmap.fill(Qt::white);
    QPainter painter(&previewPixmap);
    if (!image.isNull())
        painter.drawImage(layout.clippingDstPx, image);
    // Drawn last, over the page. The sheet's size goes in upright, and the final argument tells
    // whether it lies in landscape.
    paintPrintMargins(&painter, layout.fullPaperSizePortaitPts * layout.factorPt2Px,
                      layout.usedMarginsPts * layout.factorPt2Px,
                      layout.bestPaperOrientation == QPageLayout::Landscape);
}

void ZoPDFPrintSettingsWidget::updatePaperSizeLabel()
{
    if (!hasPreviewPage()) {
        paperSizeLabel->clear();
        return;
    }
    // This size carries no orientation, so a landscape sheet needs its sides swapped: 595 x 842
    // points is shown as 842 x 595, converted to the user's unit.
    QSizeF paper(currentPrinter->pageLayout().pageSize().sizePoints());
    if (settings.bestPaperOrientation(document(), pages.at(previewPosition)) == QPageLayout::Landscape)
        paper.transpose();
    paperSizeLabel->setText(sizeText(paper));
}

// Cleared first, so a missing document or page leaves the label blank. The size is that of the
// previewed page and may change from page to page.
void ZoPDFPrintSettingsWidget::updateDocumentSizeLabel()
{
    docSizeLabel->clear();
    ZoPDFDocument *pdf = document();
    if (!pdf || !hasPreviewPage())
        return;
    const QSharedPointer<ZoPDFPage> page = pdf->getPage(pages.at(previewPosition), true).toStrongRef();
    if (page)
        docSizeLabel->setText(sizeText(QSizeF(page->width(), page->height())));
}
