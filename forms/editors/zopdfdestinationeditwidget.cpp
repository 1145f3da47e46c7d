// The destination editor: page, view mode and parameters, or a named destination.
#include "forms/editors/zopdfdestinationeditwidget.h"

#include "app/zoiconloader.h"
#include "app/zolengthunit.h"
#include "app/zosettingvalue.h"
#include "app/zotextutils.h"
#include "forms/actions/zopdfnameddestselectionwidget.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdflinkhelper.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include "ui_zopdfdestinationeditwidget.h"

#include <QLineEdit>
#include <QMutexLocker>
#include <QTimer>

#include <cmath>

namespace {

// The spin box's range where no document limits it.
constexpr int UnlimitedPage = 999999999;

// Factors, not percentages: 1 is 100% and 0.0625 is 6.25%. The constructor stores each one as item
// data, but destination() reads the zoom back from the combo box text, so a typed value and a
// chosen preset take the same path.
const double zoomPresets[] = {0.01, 0.02, 0.04, 0.0625, 0.125, 0.25, 0.33, 0.5, 0.667, 0.75, 1,  1.25,
                              1.5,  1.75, 2,    3,      4,     6,    8,    10,  20,    40,   60, 80};

// Row order of the view mode combo box. A row is the view type minus one: setDestination()
// subtracts the one and destination() adds it back, so the rows in the form, these values and the
// ZoPDFDestination view types must stay in step.
enum ViewModeIndex
{
    IndexXYZ = 0,
    IndexFit = 1,
    IndexFitH = 2,
    IndexFitV = 3,
    IndexFitR = 4,
    IndexFitB = 5,
    IndexFitBH = 6,
    IndexFitBV = 7
};

// Read afresh on each call, so a newly chosen unit applies from the next conversion on. Text
// already in a field is not rewritten by this.
ZoLengthUnit settingUnit()
{
    return zoSettingValue(QStringLiteral("measure/unit")).toInt();
}

// The zoom field is an editable combo box and the offset fields are line edits, so the fill code
// can treat them alike. A widget of another type is left as it is.
void setFieldText(QWidget *p_field, const QString &p_text)
{
    if (auto *combo = qobject_cast<QComboBox *>(p_field))
        combo->setEditText(p_text);
    else if (auto *edit = qobject_cast<QLineEdit *>(p_field))
        edit->setText(p_text);
}

float toFloat(double p_value)
{
    return static_cast<float>(p_value);
}

} // namespace

// setupUi() connects the on_... slots by name, so filling the zoom list below can already start
// the timer. That is why the constructor ends by cancelling the pending announcement: a new editor
// must not report a change nobody made.
ZoPDFDestinationEditWidget::ZoPDFDestinationEditWidget(QWidget *p_parent)
    : QWidget(p_parent), ui(std::make_unique<Ui::ZoPDFDestinationEditWidget>())
{
    ui->setupUi(this);
    // One zero-delay shot per burst of edits: a restart while it waits merges them.
    changeTimer.setTimerType(Qt::PreciseTimer);
    changeTimer.setSingleShot(true);
    connect(&changeTimer, &QTimer::timeout, this, &ZoPDFDestinationEditWidget::sDelayedChangesMade);
    ui->destNameBrowseButton->setIcon(loadIcon(QStringLiteral(":/img/misc/browse_16x16.png")));
    const QString attention = ui->yCheckBox->toolTip();
    ui->rectTopLabel->setToolTip(attention);
    for (double factor : zoomPresets)
        ui->zoomComboBox->addItem(zoomToText(factor), factor);
    // The line edit inside the combo box is created by Qt and is not a named widget of the form,
    // so its slots need explicit connections. The form must keep the combo box editable, or
    // lineEdit() is null here.
    connect(ui->zoomComboBox->lineEdit(), &QLineEdit::editingFinished, this,
            &ZoPDFDestinationEditWidget::onZoomComboBoxLineEditEditingFinished);
    connect(ui->zoomComboBox->lineEdit(), &QLineEdit::textChanged, this,
            &ZoPDFDestinationEditWidget::onZoomComboBoxLineEditTextChanged);
    ui->destNameBrowseButton->setEnabled(false);
    // Until a caller fills it, the editor shows the empty destination of no kind.
    setUpdating(true);
    // The kind goes first because setDestination() reads it to decide whether the given
    // destination counts at all.
    setDestinationKind(KindNone);
    setDestination(ZoPDFDestination());
    setUpdating(false);
    cancelDelayedChanges();
}

ZoPDFDestinationEditWidget::~ZoPDFDestinationEditWidget()
{
    stopDelayedChangesTimer();
}

// A plain flag, not a counter: with nested fills the first call with false ends the suppression
// for the outer one too. It does not stop a shot that is already waiting; that takes
// cancelDelayedChanges().
void ZoPDFDestinationEditWidget::setUpdating(bool p_updating)
{
    updating = p_updating;
}

void ZoPDFDestinationEditWidget::setDocument(FPDF_DOCUMENT p_document)
{
    document = p_document;
    // -1 means that no document limits the page, while 0 is a document without pages.
    // destination() tests for the difference: it skips the range check at -1 but refuses page 1 at
    // 0.
    pageCount = -1;
    if (document) {
        // The lock covers only the engine call and is released before the widgets change, since
        // those changes run slots.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        pageCount = qMax(0, FPDF_GetPageCount(document));
    }
    ui->destNameBrowseButton->setEnabled(document != nullptr);
    setPageRange(ui->pageSpinBox->value());
}

void ZoPDFDestinationEditWidget::setPageRange(int p_shownPage)
{
    // A destination read from a file may name a page the document lacks: it is shown as it
    // is (never quietly moved to the last page) and refused by destination(); typed pages
    // stay within the document.
    const int limit = pageCount < 0 ? UnlimitedPage : qMax(1, pageCount);
    // The maximum is raised before the value is set, or the spin box would clamp the value to the
    // old maximum. In a document of 5 pages, a shown page 9 gives a maximum of 9, and a later
    // shown page 3 brings it back to 5.
    ui->pageSpinBox->setMaximum(qBound(limit, p_shownPage, UnlimitedPage));
    ui->pageSpinBox->setValue(p_shownPage);
}

// Call this before setNamedDestination() and setDestination(), which both act on the stored kind.
// It changes which fields show and are enabled, not what they contain.
void ZoPDFDestinationEditWidget::setDestinationKind(int p_kind)
{
    destinationKind = p_kind;
    updateFieldStates(p_kind);
}

// A changed text runs on_destNameLineEdit_textChanged(), which for a named destination looks the
// name up and fills the page fields. Setting the same text again emits nothing, so the page fields
// then stay as they were.
void ZoPDFDestinationEditWidget::setNamedDestination(const QString &p_name)
{
    ui->destNameLineEdit->setText(destinationKind == KindNamed ? p_name : QString());
}

// Fills every page field, falling back to page 1 and the XYZ view when the kind or the destination
// does not fit. The fill starts the change timer like a user's edit does, so a caller that wants
// silence must wrap it in setUpdating() or cancel afterwards.
void ZoPDFDestinationEditWidget::setDestination(const ZoPDFDestination &p_destination)
{
    const bool pageKind = destinationKind == KindPage || destinationKind == KindNamed;
    const bool valid = pageKind && p_destination.isValid();
    // The destination counts pages from 0 and the spin box from 1: page index 4 is shown as 5.
    const int page = valid ? p_destination.pageIndex() + 1 : 1;
    const int view = valid ? p_destination.viewType() : ZoPDFDestination::ViewXYZ;

    setPageRange(qBound(1, page, UnlimitedPage));
    const int index = qMax(0, view - 1);
    ui->viewModeComboBox->setCurrentIndex(index);
    // Applied here too: the index may not have changed.
    updateViewModeVisibility(index);

    const bool xyz = view == ZoPDFDestination::ViewXYZ;
    const auto fill = [&](QAbstractButton *p_box, QWidget *p_field, bool p_present, const QString &p_default,
                          const QString &p_text) {
        // setChecked() emits only when the state changes, so the rule is applied explicitly as
        // well. The rule writes the default text, so the real value has to be written after it.
        p_box->setChecked(p_present);
        applyCheckBoxRule(p_box, p_field, p_default);
        if (p_present)
            setFieldText(p_field, p_text);
    };
    fill(ui->zoomCheckBox, ui->zoomComboBox, valid && xyz && p_destination.hasZoom(), zoomToText(1),
         zoomToText(p_destination.zoom()));
    const bool xView = xyz || view == ZoPDFDestination::ViewFitV || view == ZoPDFDestination::ViewFitBV;
    fill(ui->xCheckBox, ui->xLineEdit, valid && xView && p_destination.hasLeft(), lengthToText(0),
         lengthToText(p_destination.left()));
    const bool yView = xyz || view == ZoPDFDestination::ViewFitH || view == ZoPDFDestination::ViewFitBH;
    fill(ui->yCheckBox, ui->yLineEdit, valid && yView && p_destination.hasTop(), lengthToText(0),
         lengthToText(p_destination.top()));

    // The rectangle is shown only when all four edges are present; if one is missing, all four
    // fields show zero. Page coordinates grow upwards, so the height is top minus bottom: left
    // 100, top 700, right 300 and bottom 500 give a width and a height of 200.
    const bool rect = valid && view == ZoPDFDestination::ViewFitR && p_destination.hasLeft() &&
                      p_destination.hasTop() && p_destination.hasRight() && p_destination.hasBottom();
    ui->rectLeftLineEdit->setText(lengthToText(rect ? p_destination.left() : 0));
    ui->rectTopLineEdit->setText(lengthToText(rect ? p_destination.top() : 0));
    ui->rectWidthLineEdit->setText(lengthToText(rect ? p_destination.right() - p_destination.left() : 0));
    ui->rectHeightLineEdit->setText(lengthToText(rect ? p_destination.top() - p_destination.bottom() : 0));
}

// Built from the widgets alone, whatever the kind is; for a named destination the caller gets the
// name from namedDestination(). A page beyond the document gives a default destination.
ZoPDFDestination ZoPDFDestinationEditWidget::destination() const
{
    const int page = ui->pageSpinBox->value();
    if (pageCount >= 0 && page > pageCount)
        return ZoPDFDestination();
    const int index = ui->viewModeComboBox->currentIndex();
    // Starts without parameters. An unticked box adds none, so its parameter stays absent and the
    // word shown in its field is never parsed as a number.
    ZoPDFDestination result(page - 1, index + 1, {});
    const auto offset = [&](ZoPDFDestination::Parameter p_parameter, QAbstractButton *p_box, QLineEdit *p_edit) {
        if (p_box->isChecked())
            result.set(p_parameter, textToPoints(p_edit->text()));
    };
    switch (index) {
    case IndexXYZ:
        offset(ZoPDFDestination::Left, ui->xCheckBox, ui->xLineEdit);
        offset(ZoPDFDestination::Top, ui->yCheckBox, ui->yLineEdit);
        if (ui->zoomCheckBox->isChecked())
            result.set(ZoPDFDestination::Zoom, parseZoomText(ui->zoomComboBox->currentText()));
        break;
    case IndexFitH:
    case IndexFitBH:
        offset(ZoPDFDestination::Top, ui->yCheckBox, ui->yLineEdit);
        break;
    case IndexFitV:
    case IndexFitBV:
        offset(ZoPDFDestination::Left, ui->xCheckBox, ui->xLineEdit);
        break;
    case IndexFitR: {
        // Single precision, as the engine stores the numbers.
        const float left = toFloat(textToPoints(ui->rectLeftLineEdit->text()));
        const float width = toFloat(textToPoints(ui->rectWidthLineEdit->text()));
        const float top = toFloat(textToPoints(ui->rectTopLineEdit->text()));
        const float height = toFloat(textToPoints(ui->rectHeightLineEdit->text()));
        result.set(ZoPDFDestination::Left, left);
        result.set(ZoPDFDestination::Top, top);
        // Turns the size back into edges, the reverse of setDestination(): left 100 with width 200
        // gives right 300, and top 700 with height 200 gives bottom 500.
        result.set(ZoPDFDestination::Right, toFloat(left + width));
        result.set(ZoPDFDestination::Bottom, toFloat(top - height));
        break;
    }
    // The two remaining modes, Fit and FitB, take no parameters.
    default:
        break;
    }
    return result;
}

QString ZoPDFDestinationEditWidget::namedDestination() const
{
    return ui->destNameLineEdit->text();
}

void ZoPDFDestinationEditWidget::cancelDelayedChanges()
{
    stopDelayedChangesTimer();
}

void ZoPDFDestinationEditWidget::startDelayedChanges()
{
    // Suppresses only new shots while code fills the fields.
    if (!updating)
        changeTimer.start(0);
}

void ZoPDFDestinationEditWidget::stopDelayedChangesTimer()
{
    changeTimer.stop();
}

void ZoPDFDestinationEditWidget::updateFieldStates(int p_kind)
{
    // For any other kind the whole editor is disabled. For a named destination the page fields
    // stay visible but disabled, because they show where the name leads.
    setEnabled(p_kind == KindPage || p_kind == KindNamed);
    const bool named = p_kind == KindNamed;
    ui->destNameLabel->setVisible(named);
    ui->destNameLineEdit->setVisible(named);
    ui->destNameBrowseButton->setVisible(named);
    for (QWidget *widget : {static_cast<QWidget *>(ui->pageLabel), static_cast<QWidget *>(ui->pageSpinBox),
                            static_cast<QWidget *>(ui->viewModeLabel), static_cast<QWidget *>(ui->viewModeComboBox),
                            static_cast<QWidget *>(ui->zoomCheckBox), static_cast<QWidget *>(ui->xCheckBox),
                            static_cast<QWidget *>(ui->yCheckBox), static_cast<QWidget *>(ui->rectLeftLabel),
                            static_cast<QWidget *>(ui->rectLeftLineEdit), static_cast<QWidget *>(ui->rectTopLabel),
                            static_cast<QWidget *>(ui->rectTopLineEdit), static_cast<QWidget *>(ui->rectWidthLabel),
                            static_cast<QWidget *>(ui->rectWidthLineEdit), static_cast<QWidget *>(ui->rectHeightLabel),
                            static_cast<QWidget *>(ui->rectHeightLineEdit)})
        widget->setEnabled(!named);
    // These three also depend on their check boxes, so they are kept out of the loop above;
    // applyCheckBoxRule() applies the same condition when a box changes.
    ui->zoomComboBox->setEnabled(!named && ui->zoomCheckBox->isChecked());
    ui->xLineEdit->setEnabled(!named && ui->xCheckBox->isChecked());
    ui->yLineEdit->setEnabled(!named && ui->yCheckBox->isChecked());
}

// Touches visibility only. Hidden boxes keep their ticks and texts, which does no harm because
// destination() reads just the fields of the current mode.
void ZoPDFDestinationEditWidget::updateViewModeVisibility(int p_index)
{
    const bool zoom = p_index == IndexXYZ;
    const bool x = p_index == IndexXYZ || p_index == IndexFitV || p_index == IndexFitBV;
    const bool y = p_index == IndexXYZ || p_index == IndexFitH || p_index == IndexFitBH;
    const bool rect = p_index == IndexFitR;
    ui->zoomCheckBox->setVisible(zoom);
    ui->zoomComboBox->setVisible(zoom);
    ui->xCheckBox->setVisible(x);
    ui->xLineEdit->setVisible(x);
    ui->yCheckBox->setVisible(y);
    ui->yLineEdit->setVisible(y);
    for (QWidget *widget :
         {static_cast<QWidget *>(ui->rectLeftLabel), static_cast<QWidget *>(ui->rectLeftLineEdit),
          static_cast<QWidget *>(ui->rectTopLabel), static_cast<QWidget *>(ui->rectTopLineEdit),
          static_cast<QWidget *>(ui->rectWidthLabel), static_cast<QWidget *>(ui->rectWidthLineEdit),
          static_cast<QWidget *>(ui->rectHeightLabel), static_cast<QWidget *>(ui->rectHeightLineEdit)})
        widget->setVisible(rect);
}

// Shared by the check box slots and setDestination(). It overwrites the field in both directions,
// so unticking and ticking a box again brings back the default and not the number typed before.
void ZoPDFDestinationEditWidget::applyCheckBoxRule(QAbstractButton *p_checkBox, QWidget *p_field,
                                                   const QString &p_defaultText)
{
    const bool checked = p_checkBox->isChecked();
    p_field->setEnabled(checked && destinationKind == KindPage);
    setFieldText(p_field, checked ? p_defaultText : tr("unchanged"));
    startDelayedChanges();
}

void ZoPDFDestinationEditWidget::normaliseLength(QWidget *p_lineEdit)
{
    // The cast is unchecked, so pass line edits only. Text that cannot be read as a length comes
    // back as zero in the current unit.
    auto *edit = static_cast<QLineEdit *>(p_lineEdit);
    edit->setText(lengthToText(textToPoints(edit->text())));
}

// The unit name is part of the text, so textToPoints() can read a length back in the unit it was
// written in, even after the setting has changed.
QString ZoPDFDestinationEditWidget::lengthToText(double p_points)
{
    const ZoLengthUnit unit = settingUnit();
    const double value = convertLength(p_points, ZoLengthUnitPoint, unit);
    return commaNumberText(value, 4) + QLatin1Char(' ') + lengthUnitName(unit);
}

double ZoPDFDestinationEditWidget::textToPoints(const QString &p_text)
{
    ZoParsedLength parsed = parseLength(p_text);
    if (parsed.unit == ZoLengthUnitNone) {
        // A bare number is a length in the unit the fields show ("72" with points chosen is
        // 72 points), not 0.
        bool ok = false;
        const double value = p_text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return 0.0;
        parsed.value = value;
        parsed.unit = settingUnit();
    }
    return convertLength(parsed.value, parsed.unit, ZoLengthUnitPoint);
}

QString ZoPDFDestinationEditWidget::zoomToText(double p_factor)
{
    return commaPercentText(p_factor);
}

// The number is always a percentage, with or without the sign: "66,7 %" becomes 66.7 and then
// 0.667, and "150" becomes 1.5. Unreadable text gives 1.0, which is 100%.
double ZoPDFDestinationEditWidget::parseZoomText(const QString &p_text)
{
    QString text = p_text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.endsWith(QLatin1Char('%'))) {
        text.chop(1);
        text = text.trimmed();
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value / 100.0 : 1.0;
}

void ZoPDFDestinationEditWidget::on_viewModeComboBox_currentIndexChanged(int p_index)
{
    updateViewModeVisibility(p_index);
    startDelayedChanges();
}

void ZoPDFDestinationEditWidget::on_destNameBrowseButton_clicked()
{
    if (!document)
        return;
    // The chooser opens without blocking this method: show() returns at once and the choice
    // arrives later through onDestNameBrowseDialogSelectRequest(). The window deletes itself on
    // closing, so no pointer to it is kept.
    auto *window = new ZoCustomTitlebarWindow(this->window());
    auto *chooser = new ZoPDFNamedDestSelectionWidget(window, document);
    window->setContentWidget(chooser);
    window->setWindowTitle(tr("Select named destination"));
    connect(window, &ZoResizeableTitlebarlessWindow::sClosing, chooser,
            &ZoPDFNamedDestSelectionWidget::onCustomTitlebarWindowWindowClosing);
    connect(chooser, &ZoPDFNamedDestSelectionWidget::sSelectRequest, this,
            &ZoPDFDestinationEditWidget::onDestNameBrowseDialogSelectRequest);
    window->setMaximizeButtonVisible(false);
    window->setIconMenuButtonVisible(false);
    window->setFullScreenButtonVisible(false);
    window->setResizable(false);
    window->setWindowModality(Qt::ApplicationModal);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    centerOnScreen(window);
}

void ZoPDFDestinationEditWidget::onDestNameBrowseDialogSelectRequest(QString p_selectedDestName)
{
    // Enough on its own: the text change resolves the name, fills the page fields and announces
    // the edit.
    ui->destNameLineEdit->setText(p_selectedDestName);
}

// Also runs when setDestination() changes the tick; that method then applies the rule again and
// writes the real value over the default.
void ZoPDFDestinationEditWidget::on_zoomCheckBox_stateChanged(int)
{
    applyCheckBoxRule(ui->zoomCheckBox, ui->zoomComboBox, zoomToText(1));
}

void ZoPDFDestinationEditWidget::on_xCheckBox_stateChanged(int)
{
    applyCheckBoxRule(ui->xCheckBox, ui->xLineEdit, lengthToText(0));
}

void ZoPDFDestinationEditWidget::on_yCheckBox_stateChanged(int)
{
    applyCheckBoxRule(ui->yCheckBox, ui->yLineEdit, lengthToText(0));
}

// Tidies the text only once editing has finished, because rewriting it at each keystroke would
// disturb the typing. Until then destination() parses the raw text with the same parseZoomText().
void ZoPDFDestinationEditWidget::onZoomComboBoxLineEditEditingFinished()
{
    ui->zoomComboBox->setEditText(zoomToText(parseZoomText(ui->zoomComboBox->currentText())));
}

void ZoPDFDestinationEditWidget::on_xLineEdit_editingFinished()
{
    normaliseLength(ui->xLineEdit);
}

void ZoPDFDestinationEditWidget::on_yLineEdit_editingFinished()
{
    normaliseLength(ui->yLineEdit);
}

void ZoPDFDestinationEditWidget::on_rectLeftLineEdit_editingFinished()
{
    normaliseLength(ui->rectLeftLineEdit);
}

void ZoPDFDestinationEditWidget::on_rectTopLineEdit_editingFinished()
{
    normaliseLength(ui->rectTopLineEdit);
}

void ZoPDFDestinationEditWidget::on_rectWidthLineEdit_editingFinished()
{
    normaliseLength(ui->rectWidthLineEdit);
}

void ZoPDFDestinationEditWidget::on_rectHeightLineEdit_editingFinished()
{
    normaliseLength(ui->rectHeightLineEdit);
}

// One edit of the page can fire both this slot and the valueChanged one; the shared timer merges
// them into one announcement.
void ZoPDFDestinationEditWidget::on_pageSpinBox_textChanged(QString)
{
    startDelayedChanges();
}

void ZoPDFDestinationEditWidget::on_pageSpinBox_valueChanged(int)
{
    startDelayedChanges();
}

// Picking a preset changes the index and the text, so it too reaches the timer twice and is
// announced once.
void ZoPDFDestinationEditWidget::on_zoomComboBox_currentIndexChanged(int)
{
    startDelayedChanges();
}

void ZoPDFDestinationEditWidget::onZoomComboBoxLineEditTextChanged(QString)
{
    startDelayedChanges();
}

void ZoPDFDestinationEditWidget::on_xLineEdit_textChanged(QString)
{
    startDelayedChanges();
}

void ZoPDFDestinationEditWidget::on_yLineEdit_textChanged(QString)
{
    startDelayedChanges();
}

// The size fields stay as they are, so a new left edge moves the whole rectangle: from 100 to 150
// with width 200, the right edge goes from 300 to 350.
void ZoPDFDestinationEditWidget::on_rectLeftLineEdit_textChanged(QString)
{
    startDelayedChanges();
}

void ZoPDFDestinationEditWidget::on_rectTopLineEdit_textChanged(QString)
{
    startDelayedChanges();
}

void ZoPDFDestinationEditWidget::on_rectWidthLineEdit_textChanged(QString)
{
    startDelayedChanges();
}

void ZoPDFDestinationEditWidget::on_rectHeightLineEdit_textChanged(QString)
{
    startDelayedChanges();
}

void ZoPDFDestinationEditWidget::on_destNameLineEdit_textChanged(QString p_text)
{
    if (destinationKind == KindNamed) {
        // The disabled page fields show where the name leads (page 1, "Normal" for a name
        // the document lacks).
        ZoPDFDestination resolved;
        if (document)
            resolved = ZoPDFLinkHelper::findNamedDestination(document, p_text);
        // setDestination() does not write the name field, so this slot cannot trigger itself.
        setDestination(resolved);
    }
    startDelayedChanges();
}
