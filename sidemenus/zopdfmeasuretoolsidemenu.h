// The page of the "tool" tab that belongs to the three measure tools (distance, angles,
// area): the current tool's results, read only, and its scale conversion A:B, which the
// panel writes into the tool. The tool measures and computes; the panel only shows.
#pragma once

#include "interaction/tools/zopdfmeasureresults.h"
#include "view/zopdftoolsidemenu.h"

#include <memory>

class ZoPDFMeasureTool;

namespace Ui {
class ZoPDFMeasureToolSideMenu;
}

class ZoPDFMeasureToolSideMenu : public ZoPDFToolSideMenu
{
    Q_OBJECT

public:
    ZoPDFMeasureToolSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView);
    ~ZoPDFMeasureToolSideMenu() override;

    // The result texts of the current measure tool (empty without one); with
    // p_updateVisibility also the rows its kind of measurement shows.
    void updateResults(bool p_updateVisibility);
    // The tool's conversion values into the inputs, which are enabled while it is active.
    void updateScaleConversion();

public slots:
    void onMeasureResultsChanged(ZoPDFMeasureResults p_results);

private slots:
    void on_scaleConvertActiveCheckBox_clicked(bool p_checked);
    void on_scaleConvertFromValueDoubleSpinBox_valueChanged(double p_v);
    void on_scaleConvertToValueDoubleSpinBox_valueChanged(double p_v);
    void on_scaleConvertFromUnitComboBox_currentIndexChanged(int p_index);
    void on_scaleConvertToUnitComboBox_currentIndexChanged(int p_index);

protected:
    void toolChanged(ZoPDFTool *p_oldTool, ZoPDFTool *p_newTool) override;

private:
    // The current tool when it is a measure tool.
    ZoPDFMeasureTool *measureTool() const;

    std::unique_ptr<Ui::ZoPDFMeasureToolSideMenu> ui;
};
