// The new-document dialog.
#include "dialogs/zopdfnewdocumentpagesdialog.h"

#include "app/zoapplication.h"
#include "app/zoiconloader.h"
#include "app/zolengthunit.h"
#include "app/zosettingvalue.h"
#include "app/zotextutils.h"
#include "dialogs/ui_zopdfnewdocumentpagesdialog.h"
#include "pdf/zopdfrendersuspender.h"
#include "pdf/zopdfscriptpumpsuspender.h"
#include "widgets/messagebox/zomessageboxes.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/window/zocustomtitlebar.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QEventLoop>
#include <QPageSize>
#include <QPointer>
#include <QRegExpValidator>

namespace {

// A4 in points, the size the A4 entry is preselected for.
const QSizeF a4InPoints(595.275590551181, 841.8897637795275);
// Compared with the id of each entry in fillStandardFormats(), which selects the one that matches.
const int a4PageSizeId = 0;
// The highest page-size id offered; the ids above it are not paper formats.
const int lastPageSizeId = 117;

// The length unit a standard format is defined in; -1 for units the dialog has not.
int lengthUnitOf(QPageSize::Unit p_unit)
{
    switch (p_unit) {
    case QPageSize::Millimeter: return ZoLengthUnitMillimetre;
    case QPageSize::Point: return ZoLengthUnitPoint;
    case QPageSize::Inch: return ZoLengthUnitInch;
    case QPageSize::Pica: return ZoLengthUnitPica;
    // Formats defined in other units, such as Didot or Cicero, end here and are left out of the
    // list.
    default: return -1;
    }
}

} // namespace

ZoPDFNewDocumentPagesDialog::ZoPDFNewDocumentPagesDialog(QWidget *p_parent, const QSizeF &p_pageSize,
                                                         int p_pageCount, const QString &p_title)
    : QWidget(p_parent), ui(new Ui_ZoPDFNewDocumentPagesDialog)
{
    // The steps below depend on their order: currentUnit has to be known before the size is
    // converted into it, and the values have to be in place before the orientation is derived from
    // them.
    ui->setupUi(this);
    // The form's pixel sizes hold text, which grows with the screen's density.
    for (QWidget *widget : {static_cast<QWidget *>(ui->titleLabel), static_cast<QWidget *>(ui->widthLabel),
                            static_cast<QWidget *>(ui->heightLabel), static_cast<QWidget *>(ui->countPagesLabel),
                            static_cast<QWidget *>(ui->countPagesSpinBox)})
        widget->setMinimumWidth(uiScaled(50, this));
    const QSize iconSize = uiScaled(QSize(24, 24), this);
    ui->createButton->setIcon(loadIcon(QStringLiteral(":img/misc/checkbox_tick.svg")));
    ui->createButton->setIconSize(iconSize);
    ui->cancelButton->setIcon(loadIcon(QStringLiteral(":img/misc/close.svg")));
    ui->cancelButton->setIconSize(iconSize);
    resize(uiScaled(QSize(306, 420), this));
    setAttribute(Qt::WA_StyledBackground);
    if (const ZoApplication *app = ZoApplication::instance())
        setStyleSheet(app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/wnd/dialog.qss")));

    // The comparison is relative and very tight, so a rounded 595 x 842 does not count as A4, nor
    // does A4 turned to landscape. In both cases the list stays on its first entry, the
    // user-defined one.
    const bool isA4 = qFuzzyCompare(p_pageSize.width(), a4InPoints.width()) &&
                      qFuzzyCompare(p_pageSize.height(), a4InPoints.height());
    fillStandardFormats(isA4 ? a4PageSizeId : -1);

    // A stored number outside the known units is pulled to the nearest one, and text that is no
    // number reads as 0, so currentUnit is always a valid index.
    currentUnit = qBound(0, zoSettingValue(QStringLiteral("measure/unit")).toInt(), ZoLengthUnitCount - 1);
    // Keeps the two index changes away from setUnit(): the page size has not been entered yet, so
    // there is nothing to convert.
    unitChanging = true;
    ui->widthUnitComboBox->setCurrentIndex(currentUnit);
    ui->heightUnitComboBox->setCurrentIndex(currentUnit);
    unitChanging = false;

    // The caller's size is in points: with millimetres chosen, a height of 841.89 points is shown
    // as about 297.
    setValues(convertLength(p_pageSize.width(), ZoLengthUnitPoint, currentUnit),
              convertLength(p_pageSize.height(), ZoLengthUnitPoint, currentUnit));
    updateOrientationButtons();

    // Zero and negative counts become 1.
    ui->countPagesSpinBox->setValue(p_pageCount > 1 ? p_pageCount : 1);

    // Restricts typing to letters, digits, hyphen, underscore and space. The field can still be
    // emptied or hold only spaces, which is why on_createButton_clicked() tests it again.
    ui->titleLineEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^[a-zA-Z0-9-_ ]+$"), Qt::CaseSensitive, QRegExp::RegExp), this));
    ui->titleLineEdit->setText(p_title.isEmpty() ? tr("Unnamed") : p_title);
}

ZoPDFNewDocumentPagesDialog::~ZoPDFNewDocumentPagesDialog()
{
    delete ui;
}

QSizeF ZoPDFNewDocumentPagesDialog::pageSizeInPoints() const
{
    // Converted from the unit on display, so callers get points whatever unit the user picked.
    return QSizeF(convertLength(ui->widthDoubleSpinBox->value(), currentUnit, ZoLengthUnitPoint),
                  convertLength(ui->heightDoubleSpinBox->value(), currentUnit, ZoLengthUnitPoint));
}

int ZoPDFNewDocumentPagesDialog::pageCount() const
{
    return ui->countPagesSpinBox->value();
}

QString ZoPDFNewDocumentPagesDialog::title() const
{
    return ui->titleLineEdit->text();
}

void ZoPDFNewDocumentPagesDialog::setUnit(int p_unit)
{
    // Also turns away -1, the index a combo box reports when nothing is selected.
    if (p_unit == currentUnit || p_unit < 0 || p_unit >= ZoLengthUnitCount)
        return;
    // Stays set while both combo boxes are moved to the new unit; their change signals would
    // otherwise come back here through onUnitChosen().
    unitChanging = true;
    // Done while currentUnit still names the old unit, the one the numbers are in: 210 millimetres
    // become about 8.27 inches. Setting currentUnit first would turn this into a conversion from a
    // unit to itself.
    setValues(convertLength(ui->widthDoubleSpinBox->value(), currentUnit, p_unit),
              convertLength(ui->heightDoubleSpinBox->value(), currentUnit, p_unit));
    valuesChanging = true;
    if (ui->widthUnitComboBox->currentIndex() != p_unit)
        ui->widthUnitComboBox->setCurrentIndex(p_unit);
    if (ui->heightUnitComboBox->currentIndex() != p_unit)
        ui->heightUnitComboBox->setCurrentIndex(p_unit);
    currentUnit = p_unit;
    valuesChanging = false;
    unitChanging = false;
}

void ZoPDFNewDocumentPagesDialog::applyOrientation()
{
    const double width = ui->widthDoubleSpinBox->value();
    const double height = ui->heightDoubleSpinBox->value();
    // Nothing to do when the checked button already fits the sides. With portrait checked and 297
    // x 210 the test compares true with false, so the sides are swapped to 210 x 297. For a square
    // the swap changes nothing.
    if (ui->portraitRadioButton->isChecked() == !(width > height))
        return;
    // setValues() mutes the edit handler, so a chosen standard format stays selected when the page
    // is turned.
    setValues(height, width);
}

void ZoPDFNewDocumentPagesDialog::updateOrientationButtons()
{
    orientationChanging = true;
    // Equal sides count as portrait, as in applyOrientation().
    if (ui->widthDoubleSpinBox->value() > ui->heightDoubleSpinBox->value())
        ui->landscapeRadioButton->setChecked(true);
    else
        ui->portraitRadioButton->setChecked(true);
    orientationChanging = false;
}

void ZoPDFNewDocumentPagesDialog::fillStandardFormats(int p_preselectId)
{
    // Clearing, adding the first entry and preselecting one all change the current index; the flag
    // keeps the slot from taking that for a choice by the user.
    listFilling = true;
    QComboBox *combo = ui->stdDINFormatsComboBox;
    combo->clear();
    // Has to stay at index 0: the selection slot ignores that index, and onValueEdited() returns
    // to it.
    combo->addItem(tr("User defined"), -1);
    for (int id = 0; id <= lastPageSizeId; ++id) {
        const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
        // Ids without a valid size or a supported unit are skipped, so an entry's position does
        // not equal its id. The id therefore travels as the entry's data.
        const int unit = size.isValid() ? lengthUnitOf(size.definitionUnits()) : -1;
        if (unit < 0)
            continue;
        const QSizeF defined = size.definitionSize();
        combo->addItem(QStringLiteral("%1  [ %2%4 x %3%4 ]")
                           .arg(QPageSize::key(static_cast<QPageSize::PageSizeId>(id)),
                                numberToText(defined.width(), 'h', 6), numberToText(defined.height(), 'h', 6),
                                lengthUnitName(unit)),
                       id);
        // The entry just added is the last one, hence count() - 1.
        if (id == p_preselectId)
            combo->setCurrentIndex(combo->count() - 1);
    }
    listFilling = false;
}

void ZoPDFNewDocumentPagesDialog::on_stdDINFormatsComboBox_currentIndexChanged(int p_index)
{
    // Index 0 keeps the numbers as they are, so falling back to the user-defined entry does not
    // disturb what was typed.
    if (listFilling || p_index <= 0)
        return;
    const auto id = static_cast<QPageSize::PageSizeId>(ui->stdDINFormatsComboBox->itemData(p_index).toInt());
    const QPageSize size(id);
    const int unit = lengthUnitOf(size.definitionUnits());
    if (unit < 0)
        return;
    // The unit comes first, because setUnit() converts whatever the boxes hold. For Letter, 8.5 x
    // 11 inches, values entered while millimetres were active would be converted as 8.5
    // millimetres and end up near 0.33 inches.
    setUnit(unit);
    const QSizeF defined = size.definitionSize();
    setValues(defined.width(), defined.height());
    // Needed here because setValues() keeps the edit handler, which normally does this, from
    // running.
    updateOrientationButtons();
}

void ZoPDFNewDocumentPagesDialog::on_portraitRadioButton_clicked()
{
    onOrientationClicked();
}

void ZoPDFNewDocumentPagesDialog::on_landscapeRadioButton_clicked()
{
    onOrientationClicked();
}

void ZoPDFNewDocumentPagesDialog::on_widthUnitComboBox_currentIndexChanged(int p_index)
{
    // Width and height share one unit: either combo box leads to setUnit(), which moves the other
    // one along.
    onUnitChosen(p_index);
}

void ZoPDFNewDocumentPagesDialog::on_heightUnitComboBox_currentIndexChanged(int p_index)
{
    onUnitChosen(p_index);
}

void ZoPDFNewDocumentPagesDialog::on_widthDoubleSpinBox_valueChanged(double)
{
    onValueEdited();
}

void ZoPDFNewDocumentPagesDialog::on_heightDoubleSpinBox_valueChanged(double)
{
    onValueEdited();
}

void ZoPDFNewDocumentPagesDialog::on_cancelButton_clicked()
{
    // Leaves the cancelled flag alone; on_createButton_clicked() is what clears it.
    closeContentWindow(this);
}

void ZoPDFNewDocumentPagesDialog::on_createButton_clicked()
{
    // Trimming serves the test only: title() returns the text with its outer spaces. Each failed
    // check leaves the window open so that the entry can be corrected.
    if (ui->titleLineEdit->text().trimmed().isEmpty()) {
        showError(tr("Title can not be empty."));
        return;
    }
    const QSizeF size = pageSizeInPoints();
    // Written as a negated comparison, which also turns down a value that is not a number.
    if (!(size.width() > 0.0) || !(size.height() > 0.0)) {
        showError(tr("Page width and height must be greater zero."));
        return;
    }
    // The spin boxes take far larger values than a page may have. The limit itself passes
    // in every unit, whatever the conversion's last bit.
    const double tolerance = 1e-9 * MaxPageSide;
    if (size.width() > MaxPageSide + tolerance || size.height() > MaxPageSide + tolerance) {
        // The limit is given in the unit on display, so it can be compared directly with the
        // numbers in the boxes.
        const double limit = convertLength(MaxPageSide, ZoLengthUnitPoint, currentUnit);
        showError(tr("Page width and height must not be greater than %1 %2.")
                      .arg(QString::number(limit, 'g', 10), lengthUnitName(currentUnit)));
        return;
    }
    if (pageCount() <= 0) {
        showError(tr("Page count must have at least 1."));
        return;
    }
    // Cleared before closing, since the closing handler asks isCancelled() to decide whether to
    // take the values.
    cancelled = false;
    closeContentWindow(this);
}

void ZoPDFNewDocumentPagesDialog::onOrientationClicked()
{
    if (!orientationChanging)
        applyOrientation();
}

void ZoPDFNewDocumentPagesDialog::onUnitChosen(int p_index)
{
    if (!unitChanging)
        setUnit(p_index);
}

void ZoPDFNewDocumentPagesDialog::onValueEdited()
{
    // Set while the program itself changes the numbers, so only edits by the user get past this
    // point.
    if (valuesChanging)
        return;
    updateOrientationButtons();
    // A size typed by hand is no longer the chosen format. The selection slot ignores index 0, so
    // the typed numbers stay.
    ui->stdDINFormatsComboBox->setCurrentIndex(0);
}

void ZoPDFNewDocumentPagesDialog::setValues(double p_width, double p_height)
{
    // The earlier state is restored instead of simply cleared, so a call made while the handler is
    // already muted does not switch it on again.
    const bool wasChanging = valuesChanging;
    valuesChanging = true;
    // Without the mute, the handler would run between the two calls and judge the orientation from
    // the new width and the old height.
    ui->widthDoubleSpinBox->setValue(p_width);
    ui->heightDoubleSpinBox->setValue(p_height);
    valuesChanging = wasChanging;
}

void ZoPDFNewDocumentPagesDialog::showError(const QString &p_text)
{
    execMessageBox(window(), tr("Error"), p_text, ZoMessageBoxOk, ZoMessageBoxError);
}

ZoNewDocumentPagesResult execNewDocumentPagesDialog(QWidget *p_parent, const QSizeF &p_pageSize, int p_pageCount,
                                                    const QString &p_title)
{
    // Both suspenders are declared first and so are released last, after the window has been
    // deleted.
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
    // The guarded pointer turns null when the window is destroyed during the loop, for example
    // along with its owner, and the delete at the end then has no effect.
    QPointer<ZoCustomTitlebarWindow> window(new ZoCustomTitlebarWindow(p_parent ? p_parent->window() : nullptr));
    auto *dialog = new ZoPDFNewDocumentPagesDialog(nullptr, p_pageSize, p_pageCount, p_title);
    window->setContentWidget(dialog);
    window->setWindowTitle(ZoPDFNewDocumentPagesDialog::tr("Create new document"));
    window->setMaximizeButtonVisible(false);
    window->setIconMenuButtonVisible(false);
    window->setFullScreenButtonVisible(false);
    window->setResizable(false);
    window->setWindowModality(Qt::ApplicationModal);

    // Starts out as cancelled, which is what the caller gets if the window disappears without a
    // closing signal.
    ZoNewDocumentPagesResult result;
    QEventLoop loop;
    // The loop is the connection's context object, so the handler, which refers to local
    // variables, is disconnected once the loop is gone.
    QObject::connect(window, &ZoResizeableTitlebarlessWindow::sClosing, &loop, [&](bool &p_preventClose) {
        if (p_preventClose)
            return;
        result.cancelled = dialog->isCancelled();
        // A cancelled dialog returns only the flag, with the title, size and count left at their
        // defaults.
        if (!result.cancelled) {
            result.title = dialog->title();
            result.pageSize = dialog->pageSizeInPoints();
            result.pageCount = dialog->pageCount();
        }
        loop.quit();
    });
    // Should the window go away without closing (its owner deleted under it), the loop
    // must not wait for it forever.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    centerOnScreen(window);
    window->raise();
    window->activateWindow();
    loop.exec();
    delete window.data();
    return result;
}
