// The page-margins editor: the print area (entire paper, the printer's least margins or
// margins of one's own) and the custom margins in any length unit, over a picture of the
// paper with its margins shaded. It edits a copy of the print options; the print dialog
// takes the area and margins over when the editor is closed with Apply.
#pragma once

#include "app/zolengthunit.h"
#include "print/zopdfprintsettings.h"

#include <QMarginsF>
#include <QPixmap>
#include <QSizeF>
#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPrinter;
class QPushButton;

class ZoPDFPrintMarginsEditWidget : public QWidget
{
    Q_OBJECT

public:
    // p_printer may be null; it is read here and not kept.
    ZoPDFPrintMarginsEditWidget(QWidget *p_parent, const QPrinter *p_printer, const ZoPDFPrintSettings &p_settings,
                                bool p_landscape);
    ~ZoPDFPrintMarginsEditWidget() override;

    // Shows the editor in a modal window, with rendering and scripts held, and waits until
    // it closes. True when it was closed with Apply; p_result then takes the edited area
    // and margins, and is left alone otherwise.
    static bool edit(QWidget *p_parent, const QPrinter *p_printer, bool p_landscape, ZoPDFPrintSettings *p_result);

    bool isCancelled() const { return cancelled; }
    const ZoPDFPrintSettings &printSettings() const { return settings; }

    ZoLengthUnit lengthUnit() const { return unit; }
    bool isLandscape() const { return landscape; }
    QMarginsF printerMarginsPts() const { return printerMargins; }
    const QPixmap &previewPixmap() const { return pixmap; }

private slots:
    void on_orientationComboBox_currentIndexChanged(int p_index);
    void on_leftMarginUnitComboBox_currentIndexChanged(int p_index);
    void on_areaComboBox_currentIndexChanged(int p_index);
    void on_leftMarginDoubleSpinBox_valueChanged(double p_value);
    void on_rightMarginDoubleSpinBox_valueChanged(double p_value);
    void on_topMarginDoubleSpinBox_valueChanged(double p_value);
    void on_bottomMarginDoubleSpinBox_valueChanged(double p_value);
    void on_applyButton_clicked();
    void on_cancelButton_clicked();

private:
    enum Side
    {
        Left,
        Top,
        Right,
        Bottom
    };

    void setupUi();
    void retranslateUi();
    void updateControls();
    void renderPreview();
    // A margin typed on a side as shown, stored on the upright paper's side.
    void setShownMargin(Side p_side, double p_value);
    void closeWindow();

    ZoPDFPrintSettings settings;
    ZoLengthUnit unit = ZoLengthUnitPoint;
    QMarginsF printerMargins;
    int resolution = 0;
    QSizeF paperSize;
    bool cancelled = true;
    bool landscape = false;
    QPixmap pixmap;

    QWidget *previewWidget = nullptr;
    QLabel *previewLabel = nullptr;
    QComboBox *orientationComboBox = nullptr;
    QComboBox *areaComboBox = nullptr;
    QComboBox *unitComboBox = nullptr;
    QDoubleSpinBox *spinBoxes[4] = {};
    QLabel *unitLabels[3] = {};
    QLabel *sideLabels[4] = {};
    QWidget *areaGroup = nullptr;
    QWidget *marginsGroup = nullptr;
    QPushButton *applyButton = nullptr;
    QPushButton *cancelButton = nullptr;
};
