// The measure panel's form, its refreshes and what its inputs write into the tool.
#include "sidemenus/zopdfmeasuretoolsidemenu.h"

#include "app/zolengthunit.h"
#include "interaction/tools/zopdfmeasuretool.h"
#include "ui_zopdfmeasuretoolsidemenu.h"

ZoPDFMeasureToolSideMenu::ZoPDFMeasureToolSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView)
    : ZoPDFToolSideMenu(p_parent, p_documentView, ZoPDFSideMenu::Measure, ZoPDFMeasureTool::toolIds()),
      ui(std::make_unique<Ui::ZoPDFMeasureToolSideMenu>())
{
    // This runs first because it creates the widgets used below. It also connects the on_... slots
    // by object name, so a slot renamed on its own stops being called without a compile error.
    ui->setupUi(this);
    // The unit names are the ones the results are written with; the index is the unit.
    ui->scaleConvertFromUnitComboBox->addItems(lengthUnitNames());
    ui->scaleConvertToUnitComboBox->addItems(distanceUnitNames());
    updateResults(true);
    updateScaleConversion();
}

// Defined here, where the Ui class is complete, because the unique_ptr cannot delete a type that
// the header only forward declares.
ZoPDFMeasureToolSideMenu::~ZoPDFMeasureToolSideMenu() = default;

// qobject_cast gives null both when no tool is current and when the current one is of another
// class, so callers need one null test for the two cases.
ZoPDFMeasureTool *ZoPDFMeasureToolSideMenu::measureTool() const
{
    return qobject_cast<ZoPDFMeasureTool *>(currentTool());
}

// Moves the results connection from the old tool to the new one. A tool of another class, or null,
// fails the cast and is skipped.
void ZoPDFMeasureToolSideMenu::toolChanged(ZoPDFTool *p_oldTool, ZoPDFTool *p_newTool)
{
    if (auto *old = qobject_cast<ZoPDFMeasureTool *>(p_oldTool))
        disconnect(old, &ZoPDFMeasureTool::sMeasureResultsChanged, this,
                   &ZoPDFMeasureToolSideMenu::onMeasureResultsChanged);
    if (auto *tool = qobject_cast<ZoPDFMeasureTool *>(p_newTool))
        connect(tool, &ZoPDFMeasureTool::sMeasureResultsChanged, this,
                &ZoPDFMeasureToolSideMenu::onMeasureResultsChanged);
    // Both refreshes read currentTool() and not p_newTool, so it must already return the new tool
    // when this runs.
    updateResults(true);
    updateScaleConversion();
}

void ZoPDFMeasureToolSideMenu::onMeasureResultsChanged(ZoPDFMeasureResults)
{
    // The signal's argument is ignored and the texts are read again from the current tool. The
    // rows depend only on the kind of tool, so they are left alone.
    updateResults(false);
}

void ZoPDFMeasureToolSideMenu::updateResults(bool p_updateVisibility)
{
    const ZoPDFMeasureTool *tool = measureTool();
    ui->resultsGroupBox->setEnabled(tool != nullptr);
    const ZoPDFMeasureResults results = tool ? tool->results() : ZoPDFMeasureResults();
    ui->resultDistanceLineEdit->setText(tool ? results.distanceText() : QString());
    ui->resultWidthLineEdit->setText(tool ? results.widthText() : QString());
    ui->resultHeightLineEdit->setText(tool ? results.heightText() : QString());
    ui->resultAngle1LineEdit->setText(tool ? results.angle1Text() : QString());
    ui->resultAngle2LineEdit->setText(tool ? results.angle2Text() : QString());
    ui->resultAreaLineEdit->setText(tool ? results.areaText() : QString());
    // Without a tool the texts are now blank and the group disabled, but the rows stay as they
    // last were, since there is no kind to choose them by.
    if (!tool || !p_updateVisibility)
        return;
    // Distance shows one row; angles shows distance, width, height and both angles; area shows
    // width, height and area.
    const int id = tool->id();
    const auto showRow = [](QWidget *p_label, QWidget *p_edit, bool p_shown) {
        p_label->setVisible(p_shown);
        p_edit->setVisible(p_shown);
    };
    showRow(ui->resultDistanceLabel, ui->resultDistanceLineEdit,
            id == ZoPDFMeasureTool::DistanceTool || id == ZoPDFMeasureTool::AnglesTool);
    const bool legs = id == ZoPDFMeasureTool::AnglesTool || id == ZoPDFMeasureTool::AreaTool;
    showRow(ui->resultWidthLabel, ui->resultWidthLineEdit, legs);
    showRow(ui->resultHeightLabel, ui->resultHeightLineEdit, legs);
    showRow(ui->resultAngle1Label, ui->resultAngle1LineEdit, id == ZoPDFMeasureTool::AnglesTool);
    showRow(ui->resultAngle2Label, ui->resultAngle2LineEdit, id == ZoPDFMeasureTool::AnglesTool);
    showRow(ui->resultAreaLabel, ui->resultAreaLineEdit, id == ZoPDFMeasureTool::AreaTool);
}

// The value slots fire while this method is still filling the form, so each of them sets only its
// own value. A slot that stored all four would overwrite the tool with inputs not loaded yet.
void ZoPDFMeasureToolSideMenu::updateScaleConversion()
{
    // Setting a shown value makes its input write the same value back into the tool,
    // which is harmless; the check box's clicked signal does not fire from code.
    ZoPDFMeasureTool *tool = measureTool();
    ui->scaleConvertGroupBox->setEnabled(tool != nullptr);
    ui->scaleConvertActiveCheckBox->setChecked(tool && tool->isScaleConvertActive());
    ui->scaleConvertFromValueDoubleSpinBox->setValue(tool ? tool->scaleConvertFromValue() : 1.0);
    ui->scaleConvertFromUnitComboBox->setCurrentIndex(tool ? tool->scaleConvertFromUnit() : -1);
    ui->scaleConvertToValueDoubleSpinBox->setValue(tool ? tool->scaleConvertToValue() : 1.0);
    ui->scaleConvertToUnitComboBox->setCurrentIndex(tool ? tool->scaleConvertToUnit() : -1);
    const bool active = ui->scaleConvertActiveCheckBox->isChecked();
    for (QWidget *input : {static_cast<QWidget *>(ui->scaleConvertFromValueDoubleSpinBox),
                           static_cast<QWidget *>(ui->scaleConvertFromUnitComboBox),
                           static_cast<QWidget *>(ui->scaleConvertToValueDoubleSpinBox),
                           static_cast<QWidget *>(ui->scaleConvertToUnitComboBox)})
        input->setEnabled(active);
}

void ZoPDFMeasureToolSideMenu::on_scaleConvertActiveCheckBox_clicked(bool p_checked)
{
    if (ZoPDFMeasureTool *tool = measureTool())
        tool->setScaleConvertActive(p_checked);
    // Reloading from the tool enables or disables the four inputs to match what it now reports,
    // and unticks the box again if there is no tool.
    updateScaleConversion();
}

void ZoPDFMeasureToolSideMenu::on_scaleConvertFromValueDoubleSpinBox_valueChanged(double p_v)
{
    if (ZoPDFMeasureTool *tool = measureTool())
        tool->setScaleConvertFromValue(p_v);
}

void ZoPDFMeasureToolSideMenu::on_scaleConvertToValueDoubleSpinBox_valueChanged(double p_v)
{
    if (ZoPDFMeasureTool *tool = measureTool())
        tool->setScaleConvertToValue(p_v);
}

void ZoPDFMeasureToolSideMenu::on_scaleConvertFromUnitComboBox_currentIndexChanged(int p_index)
{
    ZoPDFMeasureTool *tool = measureTool();
    // The combo box reports -1 when its selection is cleared; that is no unit, so it is not passed
    // on.
    if (tool && p_index >= 0)
        tool->setScaleConvertFromUnit(p_index);
}

void ZoPDFMeasureToolSideMenu::on_scaleConvertToUnitComboBox_currentIndexChanged(int p_index)
{
    ZoPDFMeasureTool *tool = measureTool();
    if (tool && p_index >= 0)
        tool->setScaleConvertToUnit(p_index);
}
