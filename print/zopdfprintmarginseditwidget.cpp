// The page-margins editor.
#include "print/zopdfprintmarginseditwidget.h"

#include "app/zoapplication.h"
#include "app/zogeometry.h"
#include "app/zoiconloader.h"
#include "app/zosettings.h"
#include "pdf/zopdfrendersuspender.h"
#include "pdf/zopdfscriptpumpsuspender.h"
#include "print/zopdfprintmarginshading.h"
#include "print/zopdfprintpagelayout.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Pixels between the picture and the preview's border.
constexpr int PreviewInset = 5;

// Sides are numbered clockwise from the left: 0 left, 1 top, 2 right, and whatever else is the
// bottom. The same numbers index the spin boxes, and uprightSide relies on the clockwise order
// when it steps one side on.
double marginOf(const QMarginsF &p_margins, int p_side)
{
    switch (p_side) {
    case 0:
        return p_margins.left();
    case 1:
        return p_margins.top();
    case 2:
        return p_margins.right();
    default:
        return p_margins.bottom();
    }
}

// Must keep the numbering of marginOf; otherwise a margin typed into one field would be stored for
// one edge and read back for another.
void setMarginOf(QMarginsF &p_margins, int p_side, double p_value)
{
    switch (p_side) {
    case 0:
        p_margins.setLeft(p_value);
        break;
    case 1:
        p_margins.setTop(p_value);
        break;
    case 2:
        p_margins.setRight(p_value);
        break;
    default:
        p_margins.setBottom(p_value);
        break;
    }
}

} // namespace

ZoPDFPrintMarginsEditWidget::ZoPDFPrintMarginsEditWidget(QWidget *p_parent, const QPrinter *p_printer,
                                                         const ZoPDFPrintSettings &p_settings, bool p_landscape)
    : QWidget(p_parent), settings(p_settings), landscape(p_landscape)
{
    // The controls have to exist before the final updateControls, which writes to them without
    // testing for null. The printer and the stored unit are read in between, so the first update
    // already shows them.
    setupUi();
    if (p_printer) {
        resolution = p_printer->resolution();
        const QPageLayout layout = p_printer->pageLayout();
        // A page size is defined upright whatever the layout's orientation, so renderPreview does
        // the turning for landscape itself.
        paperSize = QSizeF(layout.pageSize().sizePoints());
        const QMarginsF minimum = layout.minimumMargins();
        // The layout reports its minimum margins in its own unit, while this widget keeps lengths
        // in points. Converting here lets the printer's and the custom margins share the code that
        // shows and draws them.
        const auto toPoints = [&layout](double p_value) {
            return pageLayoutUnitToLength(p_value, layout.units(), ZoLengthUnitPoint);
        };
        printerMargins = QMarginsF(toPoints(minimum.left()), toPoints(minimum.top()), toPoints(minimum.right()),
                                   toPoints(minimum.bottom()));
    }
    ZoApplication *app = ZoApplication::instance();
    if (ZoSettings *store = app ? app->settings() : nullptr) {
        bool ok = false;
        const int stored = store->value(QStringLiteral("measure/unit")).toInt(&ok);
        // The number is used as a combo box index and as a unit for conversions, so a missing,
        // unreadable or out-of-range setting leaves the initial unit in place.
        if (ok && stored >= 0 && stored < ZoLengthUnitCount)
            unit = stored;
    }
    updateControls();
}

ZoPDFPrintMarginsEditWidget::~ZoPDFPrintMarginsEditWidget() = default;

// Runs the editor as a modal window and returns once it is closed. True means the user applied the
// changes, and only then is p_result written to.
bool ZoPDFPrintMarginsEditWidget::edit(QWidget *p_parent, const QPrinter *p_printer, bool p_landscape,
                                       ZoPDFPrintSettings *p_result)
{
    if (!p_result)
        return false;
    // Both objects live until the function returns, so they cover the whole nested event loop
    // below.
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
    // Allocated on the heap because the window deletes itself on closing, and a parent may delete
    // it earlier. Neither pointer may be used after the event loop has ended.
    auto *window = new ZoCustomTitlebarWindow(p_parent ? p_parent->window() : nullptr);
    auto *editor = new ZoPDFPrintMarginsEditWidget(window, p_printer, *p_result, p_landscape);
    window->setContentWidget(editor);
    window->setWindowTitle(tr("Configure page margins"));
    window->setMaximizeButtonVisible(false);
    window->setIconMenuButtonVisible(false);
    window->setFullScreenButtonVisible(false);
    window->setResizable(false);
    window->setWindowModality(Qt::ApplicationModal);
    window->setAttribute(Qt::WA_DeleteOnClose, true);

    bool applied = false;
    ZoPDFPrintSettings edited;
    QEventLoop loop;
    // The answer is copied out while the window is closing, since the editor may be gone once the
    // loop returns. If another handler has already prevented the close, the wait goes on. With the
    // loop as context the connection ends with it, so the captured locals are not touched after
    // this function returns.
    QObject::connect(window, &ZoResizeableTitlebarlessWindow::sClosing, &loop, [&](bool &p_preventClose) {
        if (p_preventClose)
            return;
        applied = !editor->isCancelled();
        edited = editor->printSettings();
        loop.quit();
    });
    // A parent deleted under the window takes it along; the wait must not outlive it.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    centerOnScreen(window);
    loop.exec();
    // If the window was destroyed without sClosing, applied is still false and the caller's
    // settings stay as they were. Otherwise the area and the custom margins alone are taken over;
    // the orientation chosen in the editor is a way of looking at the margins and is not handed
    // back.
    if (applied) {
        p_result->setArea(edited.area());
        p_result->setCustomMargins(edited.customMargins());
    }
    return applied;
}

void ZoPDFPrintMarginsEditWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZoPDFPrintMarginsEditWidget"));
    resize(uiScaled(420, this), uiScaled(582, this));

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));

    auto *previewColumn = new QVBoxLayout;
    previewColumn->setObjectName(QStringLiteral("verticalLayout_3"));
    previewColumn->setSpacing(0);
    const int defaultMargin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    previewColumn->setContentsMargins(defaultMargin, defaultMargin, defaultMargin, 0);
    previewWidget = new QWidget(this);
    previewWidget->setObjectName(QStringLiteral("previewWidget"));
    previewWidget->setFixedSize(uiScaled(400, this), uiScaled(300, this));
    previewWidget->setAttribute(Qt::WA_StyledBackground, true);
    previewWidget->setStyleSheet(
        QStringLiteral(".QWidget,.QLabel\n{\nbackground-color: rgb(207, 207, 207);\nborder: 1px solid gray;\n}"));
    previewLabel = new QLabel(previewWidget);
    previewLabel->setObjectName(QStringLiteral("previewLabel"));
    // A provisional place: the preview widget has no layout, so updateControls sizes and moves the
    // label by hand whenever it has a picture.
    previewLabel->setGeometry(9, 9, 16, 16);
    previewColumn->addWidget(previewWidget);

    auto *orientationRow = new QHBoxLayout;
    orientationRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    orientationRow->setContentsMargins(defaultMargin, defaultMargin, defaultMargin, 0);
    orientationRow->addStretch(1);
    orientationComboBox = new QComboBox(this);
    orientationComboBox->setObjectName(QStringLiteral("orientationComboBox"));
    orientationComboBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    orientationComboBox->setLayoutDirection(Qt::LeftToRight);
    // The entries are added blank and get their text in retranslateUi. Their order matters: index
    // 0 is read as portrait and any other as landscape.
    orientationComboBox->addItem(QString());
    orientationComboBox->addItem(QString());
    orientationRow->addWidget(orientationComboBox);
    previewColumn->addLayout(orientationRow);
    outer->addLayout(previewColumn);

    auto *areaBox = new QGroupBox(this);
    areaBox->setObjectName(QStringLiteral("areaGroupBox"));
    areaGroup = areaBox;
    auto *areaLayout = new QVBoxLayout(areaBox);
    areaLayout->setObjectName(QStringLiteral("verticalLayout"));
    areaComboBox = new QComboBox(areaBox);
    areaComboBox->setObjectName(QStringLiteral("areaComboBox"));
    areaComboBox->setMinimumWidth(uiScaled(200, this));
    // The index of an entry is passed to setArea as it is and comes back through setCurrentIndex,
    // so the order must follow the area constants of ZoPDFPrintSettings.
    for (int i = 0; i < 3; ++i)
        areaComboBox->addItem(QString());
    areaLayout->addWidget(areaComboBox);
    outer->addWidget(areaBox);

    auto *marginsBox = new QGroupBox(this);
    marginsBox->setObjectName(QStringLiteral("marginsGroupBox"));
    marginsGroup = marginsBox;
    auto *grid = new QGridLayout(marginsBox);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    // These names become part of the object names, such as "leftMarginDoubleSpinBox", by which
    // connectSlotsByName finds the on_..._valueChanged slots. Renaming one silently cuts its spin
    // box off from its slot.
    const char *const sideNames[4] = {"left", "top", "right", "bottom"};
    // Grid cells (row, column) of each side's label and spin box, as shown.
    const int cells[4][2] = {{0, 0}, {0, 4}, {1, 0}, {1, 4}};
    for (int side = 0; side < 4; ++side) {
        const QString name = QString::fromLatin1(sideNames[side]);
        sideLabels[side] = new QLabel(marginsBox);
        sideLabels[side]->setObjectName(name + QStringLiteral("Label"));
        auto *spin = new QDoubleSpinBox(marginsBox);
        spin->setObjectName(name + QStringLiteral("MarginDoubleSpinBox"));
        spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        spin->setDecimals(4);
        spin->setRange(0, 10000000);
        spinBoxes[side] = spin;
        // Each side takes three neighbouring columns: label, spin box, unit. The top margin starts
        // at column 4, so its spin box is in column 5 and its unit label in column 6; column 3
        // holds the stretching gap between the two halves.
        grid->addWidget(sideLabels[side], cells[side][0], cells[side][1]);
        grid->addWidget(spin, cells[side][0], cells[side][1] + 1);
    }
    unitComboBox = new QComboBox(marginsBox);
    unitComboBox->setObjectName(QStringLiteral("leftMarginUnitComboBox"));
    // Entries are added in unit order, so that the index of an entry is the unit's number.
    for (int u = 0; u < ZoLengthUnitCount; ++u)
        unitComboBox->addItem(lengthUnitName(u));
    grid->addWidget(unitComboBox, 0, 2);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    const char *const unitLabelNames[3] = {"topMarginUnitLabel", "rightMarginUnitLabel", "bottomMarginUnitLabel"};
    const int unitCells[3][2] = {{0, 6}, {1, 2}, {1, 6}};
    // One combo box sets the unit for all four sides; the other three sides carry a label that
    // repeats it. The "m" is replaced by the first updateControls.
    for (int i = 0; i < 3; ++i) {
        unitLabels[i] = new QLabel(QStringLiteral("m"), marginsBox);
        unitLabels[i]->setObjectName(QString::fromLatin1(unitLabelNames[i]));
        grid->addWidget(unitLabels[i], unitCells[i][0], unitCells[i][1]);
    }
    outer->addWidget(marginsBox);
    outer->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addStretch(1);
    const QSize iconSize(uiScaled(24, this), uiScaled(24, this));
    applyButton = new QPushButton(this);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    applyButton->setIcon(loadIcon(QStringLiteral(":img/misc/checkbox_tick.svg")));
    applyButton->setIconSize(iconSize);
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setIcon(loadIcon(QStringLiteral(":img/misc/close.svg")));
    cancelButton->setIconSize(iconSize);
    buttons->addWidget(applyButton);
    buttons->addWidget(cancelButton);
    outer->addLayout(buttons);

    // Texts are set before the slots are connected. Adding the first item to a combo box already
    // changes its current index; with the slots connected, that would overwrite the area and
    // orientation passed to the constructor.
    retranslateUi();
    QMetaObject::connectSlotsByName(this);
}

void ZoPDFPrintMarginsEditWidget::retranslateUi()
{
    setWindowTitle(tr("Configure page margins"));
    orientationComboBox->setItemText(0, tr("Portrait"));
    orientationComboBox->setItemText(1, tr("Landscape"));
    static_cast<QGroupBox *>(areaGroup)->setTitle(tr("Print area"));
    areaComboBox->setItemText(0, tr("Entire paper"));
    areaComboBox->setItemText(1, tr("Printer induced margins"));
    areaComboBox->setItemText(2, tr("Custom page margins"));
    static_cast<QGroupBox *>(marginsGroup)->setTitle(tr("Margins"));
    sideLabels[Left]->setText(tr("Left:"));
    sideLabels[Top]->setText(tr("Top:"));
    sideLabels[Right]->setText(tr("Right:"));
    sideLabels[Bottom]->setText(tr("Bottom:"));
    applyButton->setText(tr("Apply"));
    cancelButton->setText(tr("Cancel"));
}

void ZoPDFPrintMarginsEditWidget::on_orientationComboBox_currentIndexChanged(int p_index)
{
    // The stored margins stay tied to the upright paper. Turning it changes which field shows
    // which margin: an upright top margin of 30 points appears under "Left" in landscape.
    landscape = p_index != 0;
    updateControls();
}

void ZoPDFPrintMarginsEditWidget::on_leftMarginUnitComboBox_currentIndexChanged(int p_index)
{
    // A combo box reports -1 when nothing is selected, which is no unit.
    if (p_index < 0 || p_index >= ZoLengthUnitCount)
        return;
    // The margins remain in points, so changing the unit alters the numbers shown and not the
    // margins themselves.
    unit = p_index;
    updateControls();
}

void ZoPDFPrintMarginsEditWidget::on_areaComboBox_currentIndexChanged(int p_index)
{
    if (p_index < ZoPDFPrintSettings::AreaEntirePaper || p_index > ZoPDFPrintSettings::AreaCustomMargins)
        return;
    settings.setArea(p_index);
    updateControls();
}

void ZoPDFPrintMarginsEditWidget::on_leftMarginDoubleSpinBox_valueChanged(double p_value)
{
    // The value comes from the user and is in the unit shown, because updateControls blocks the
    // signals of the spin boxes while it fills them.
    setShownMargin(Left, p_value);
}

void ZoPDFPrintMarginsEditWidget::on_rightMarginDoubleSpinBox_valueChanged(double p_value)
{
    setShownMargin(Right, p_value);
}

void ZoPDFPrintMarginsEditWidget::on_topMarginDoubleSpinBox_valueChanged(double p_value)
{
    setShownMargin(Top, p_value);
}

void ZoPDFPrintMarginsEditWidget::on_bottomMarginDoubleSpinBox_valueChanged(double p_value)
{
    setShownMargin(Bottom, p_value);
}

void ZoPDFPrintMarginsEditWidget::on_applyButton_clicked()
{
    // The flag has to be set before closing, as the handler in edit reads it while the window
    // closes.
    cancelled = false;
    closeWindow();
}

void ZoPDFPrintMarginsEditWidget::on_cancelButton_clicked()
{
    cancelled = true;
    closeWindow();
}

void ZoPDFPrintMarginsEditWidget::closeWindow()
{
    // The loop in edit waits for the window, so closing the editor alone would leave it waiting.
    // Without such a window as parent, the editor closes itself.
    if (auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget()))
        window->close();
    else
        close();
}

// On the paper turned a quarter turn counter-clockwise the shown left edge is the upright
// top, the shown top the upright right, and so on round.
static int uprightSide(int p_shownSide, bool p_landscape)
{
    // The remainder brings the last side round to the first: the shown bottom is 3, and (3 + 1) %
    // 4 = 0 is the upright left. Without it, 4 would fall into the default case of marginOf and
    // give the bottom.
    return p_landscape ? (p_shownSide + 1) % 4 : p_shownSide;
}

void ZoPDFPrintMarginsEditWidget::setShownMargin(Side p_side, double p_value)
{
    // Stored as typed: the page layout and the picture clamp where the margins are used, so
    // a margin typed before its opposite one never shrinks on the way.
    QMarginsF margins = settings.customMargins();
    // With a unit of 72 points, 0.5 typed under "Left" becomes 36 points; in landscape uprightSide
    // turns side 0 into 1, so they are stored as the upright top margin.
    const double points = std::max(0.0, convertLength(p_value, unit, ZoLengthUnitPoint));
    setMarginOf(margins, uprightSide(p_side, landscape), points);
    settings.setCustomMargins(margins);
    updateControls();
}

// Brings the controls and the picture in line with the settings, orientation and unit. The slots
// change one of these and then call this, so no control has to know about the others.
void ZoPDFPrintMarginsEditWidget::updateControls()
{
    // The blockers hold until the function returns. Without them the setters below would call the
    // slots, which call this function again, and the spin boxes would write their rounded numbers
    // back: 10 points in a unit of 72 points shows as 0.1389, which reads back as 10.0008.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QObject *object : {static_cast<QObject *>(orientationComboBox), static_cast<QObject *>(areaComboBox),
                            static_cast<QObject *>(unitComboBox)})
        blockers.push_back(std::make_unique<QSignalBlocker>(object));
    for (QDoubleSpinBox *spin : spinBoxes)
        blockers.push_back(std::make_unique<QSignalBlocker>(spin));

    orientationComboBox->setCurrentIndex(landscape ? 1 : 0);
    areaComboBox->setCurrentIndex(settings.area());
    unitComboBox->setCurrentIndex(unit);
    for (QLabel *label : unitLabels)
        label->setText(lengthUnitName(unit));

    const int area = settings.area();
    // Stays zero on all sides when the entire paper is printed.
    QMarginsF shownPts;
    if (area == ZoPDFPrintSettings::AreaPrinterMargins)
        shownPts = printerMargins;
    else if (area == ZoPDFPrintSettings::AreaCustomMargins)
        shownPts = settings.customMargins();
    for (int side = 0; side < 4; ++side) {
        // Printer margins and zeros are shown for information; typing is possible only where the
        // value goes into the custom margins.
        spinBoxes[side]->setEnabled(area == ZoPDFPrintSettings::AreaCustomMargins);
        spinBoxes[side]->setValue(
            convertLength(marginOf(shownPts, uprightSide(side, landscape)), ZoLengthUnitPoint, unit));
    }

    previewLabel->clear();
    renderPreview();
    // Without a usable paper size there is nothing to draw, and the label is hidden so that no
    // empty frame remains.
    if (pixmap.isNull()) {
        previewLabel->hide();
        return;
    }
    previewLabel->setPixmap(pixmap);
    previewLabel->setFixedSize(pixmap.size());
    const QRect inner = previewWidget->rect().adjusted(PreviewInset, PreviewInset, -PreviewInset, -PreviewInset);
    previewLabel->move(fitIntRect(QRect(QPoint(0, 0), pixmap.size()), inner, ZoFitInside, true).topLeft());
    previewLabel->show();
}

// Draws the paper and its margins into pixmap, or leaves it null when the paper size is unknown.
// updateControls then shows the result.
void ZoPDFPrintMarginsEditWidget::renderPreview()
{
    // Also keeps the division by the paper's height below from meeting zero.
    if (!paperSize.isValid() || paperSize.isEmpty()) {
        pixmap = QPixmap();
        return;
    }
    const QSizeF shown = landscape ? paperSize.transposed() : paperSize;
    const QRectF target =
        QRectF(previewWidget->rect()).adjusted(PreviewInset, PreviewInset, -PreviewInset, -PreviewInset);
    // Rounded outwards to whole pixels, so a fractional size does not lose its last row or column.
    const QSize size = fitRect(QRectF(QPointF(0, 0), shown), target, ZoFitInside, true).toAlignedRect().size();
    // The pixmap is kept between updates and replaced when its size changes, for instance when the
    // paper is turned; the fill then wipes the previous drawing.
    if (pixmap.size() != size)
        pixmap = QPixmap(size);
    pixmap.fill(Qt::white);

    QMarginsF marginsPts;
    if (settings.area() == ZoPDFPrintSettings::AreaPrinterMargins)
        marginsPts = printerMargins;
    else if (settings.area() == ZoPDFPrintSettings::AreaCustomMargins)
        marginsPts = settings.customMargins();
    // Pixels per point, taken from the paper as shown. A picture 290 pixels high for paper 800
    // points high gives 0.3625, so a margin of 40 points is drawn 14.5 pixels wide.
    const double scale = size.height() / shown.height();
    QPainter painter(&pixmap);
    // Paper and margins are passed upright together with the landscape flag, unlike the size of
    // the picture, which comes from the turned paper.
    paintPrintMargins(&painter, paperSize * scale, marginsPts * scale, landscape);
}
