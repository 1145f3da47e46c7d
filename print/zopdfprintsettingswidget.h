// The print dialog's content: the printer with its paper, resolution and colour mode, the
// pages to print, the print area, scaling, placing, copies, and a preview of each page on
// its sheet, laid out as it will print, with Print and Cancel. It closes its window when
// the user prints or cancels.
//
// The dialog edits a copy of the printer kept from the last print: only Print hands its
// printer back to the application, so a cancelled dialog changes nothing.
#pragma once

#include "print/zopdfprintsettings.h"
#include "print/zoprintercatalog.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ZoPDFDocument;
class ZoPDFDocumentView;
class ZoSlider;

class ZoPDFPrintSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    ZoPDFPrintSettingsWidget(QWidget *p_parent, ZoPDFDocumentView *p_documentView);
    ~ZoPDFPrintSettingsWidget() override;

    // The lowest and highest user scale, the ends of the scale list.
    static constexpr double minimumUserScale = 0.01;
    static constexpr double maximumUserScale = 80.0;

    // Shows the system's printer dialog on p_printer and tells whether it was accepted. The
    // dialog cannot be driven by a test (and needs CUPS here), so tests put their own in.
    using PrinterDialogRunner = std::function<bool(QWidget *p_parent, QPrinter *p_printer)>;
    // An empty runner puts the system's dialog back.
    static void setPrinterDialogRunner(const PrinterDialogRunner &p_runner);

    void setPrintSettings(const ZoPDFPrintSettings &p_settings);
    // The dialog presses its Print button by itself once it is first shown.
    void setPrintImmediately(bool p_on) { immediately = p_on; }
    bool printImmediately() const { return immediately; }

    // True until Print succeeded.
    bool isCancelled() const { return cancelled; }
    ZoPDFPrintSettings printSettings() const { return settings; }
    // Shared with the application once Print succeeded, and with the print job.
    QSharedPointer<QPrinter> printer() const { return currentPrinter; }
    // The printer's entry in the catalog; a null entry while there is no printer.
    ZoPrinterEntry printerEntry() const { return currentEntry; }

    QPushButton *printButton() const { return printPushButton; }
    QPushButton *cancelButton() const { return cancelPushButton; }

    // The pages to print in printing order, and the position in it of the previewed page
    // (-1 for none).
    const QList<int> &pageList() const { return pages; }
    int previewIndex() const { return previewPosition; }
    void setPreviewIndex(int p_index);
    // Redraws the preview pane: navigation, sizes, zoom and the sheet.
    void updatePreview();

protected:
    void showEvent(QShowEvent *p_event) override;

private slots:
    void on_cancelButton_clicked();
    void on_printButton_clicked();
    void on_printerComboBox_currentIndexChanged(int p_index);
    void on_printerPropertiesButton_clicked();
    void on_colorModeColorRadioButton_clicked();
    void on_colorModeGrayScaleRadioButton_clicked();
    void on_pageRangeAllRadioButton_clicked();
    void on_pageRangeActualRadioButton_clicked();
    void on_pageRangePagesRadioButton_clicked();
    void on_pageRangePagesLineEdit_editingFinished();
    void on_pageSubsetComboBox_currentIndexChanged(int p_index);
    void on_pageOrderReversedCheckBox_clicked(bool p_checked);
    void on_previewFirstPageButton_clicked();
    void on_previewPrevPageButton_clicked();
    void on_previewNextPageButton_clicked();
    void on_previewLastPageButton_clicked();
    void on_previewPageSlider_sliderMoved(int p_position);
    void on_pageOrientationComboBox_currentIndexChanged(int p_index);
    void on_contentAnnotsCheckBox_clicked(bool p_checked);
    void on_paperSizeComboBox_currentIndexChanged(int p_index);
    void on_resolutionComboBox_currentIndexChanged(int p_index);
    void on_areaComboBox_currentIndexChanged(int p_index);
    void on_configPageMarginsHyperlinkLabel_linkActivated(const QString &p_link);
    void on_scaleNoneRadioButton_clicked();
    void on_scaleToPrintAreaRadioButton_clicked();
    void on_scaleToPrintAreaOnlyScaleDownRadioButton_clicked();
    void on_scaleUserDefinedRadioButton_clicked();
    void on_scaleUserDefinedComboBox_currentIndexChanged(int p_index);
    void onScaleUserDefinedLineEditEditingFinished();
    void on_autoPosCenteredCheckBox_clicked(bool p_checked);
    void on_autoRotateCheckBox_clicked(bool p_checked);
    void on_copiesCountSpinBox_valueChanged(int p_count);
    void on_copiesInterleavedCheckBox_toggled(bool p_checked);

private:
    void setupUi();
    void retranslateUi();
    void setUpUserScaleList();
    // The printer to start on: a copy of the one kept from the last print, else the one the
    // settings name, else the default printer.
    void choosePrinterAtStart();
    void storePrinterChoice();
    void replacePrinter(const ZoPrinterEntry &p_entry, const QSharedPointer<QPrinter> &p_printer);

    // Sets every control from the printer and the record.
    void updateControls();
    // The page list anew from the record; the preview goes back to its first page.
    void updatePageList();
    void updateUserScaleText();
    void readUserScale();
    void setScaleMode(int p_mode);
    void fillPrinterList();
    void fillPaperSizeList();
    void fillResolutionList();

    void renderPreview();
    void updatePaperSizeLabel();
    void updateDocumentSizeLabel();
    bool hasPreviewPage() const;
    ZoPDFDocument *document() const;
    bool refuse(const QString &p_text);
    void closeWindow();

    // The view may close while the dialog waits.
    QPointer<ZoPDFDocumentView> view;
    ZoPrinterEntry currentEntry;
    QSharedPointer<QPrinter> currentPrinter;
    ZoPDFPrintSettings settings;
    bool cancelled = true;
    QList<int> pages;
    int previewPosition = -1;
    QPixmap previewPixmap;
    bool immediately = false;
    bool firstShow = true;

    // The form; every control is a child of the dialog.
    QGroupBox *generalGroupBox = nullptr;
    QLabel *printerLabel = nullptr;
    QFrame *printerNameFrame = nullptr;
    QLabel *printerNameLabel = nullptr;
    QComboBox *printerComboBox = nullptr;
    QPushButton *printerPropertiesButton = nullptr;
    QGroupBox *previewGroupBox = nullptr;
    QLabel *paperSizeHeadlineLabel = nullptr;
    QLabel *paperSizeLabel = nullptr;
    QLabel *docSizeHeadlineLabel = nullptr;
    QLabel *docSizeLabel = nullptr;
    QLabel *zoomHeadlineLabel = nullptr;
    QLabel *zoomLabel = nullptr;
    QWidget *previewWidget = nullptr;
    QLabel *previewContainerLabel = nullptr;
    QPushButton *previewFirstPageButton = nullptr;
    QPushButton *previewPrevPageButton = nullptr;
    ZoSlider *previewPageSlider = nullptr;
    QPushButton *previewNextPageButton = nullptr;
    QPushButton *previewLastPageButton = nullptr;
    QLabel *previewPageNrLabel = nullptr;
    QGroupBox *pageRangeGroupBox = nullptr;
    QRadioButton *pageRangeAllRadioButton = nullptr;
    QRadioButton *pageRangeActualRadioButton = nullptr;
    QRadioButton *pageRangePagesRadioButton = nullptr;
    QLineEdit *pageRangePagesLineEdit = nullptr;
    QLabel *pageSubsetLabel = nullptr;
    QComboBox *pageSubsetComboBox = nullptr;
    QLabel *pageOrderReversedLabel = nullptr;
    QCheckBox *pageOrderReversedCheckBox = nullptr;
    QGroupBox *areaGroupBox = nullptr;
    QComboBox *areaComboBox = nullptr;
    QLabel *configPageMarginsHyperlinkLabel = nullptr;
    QLabel *configPageMarginsDisabledHyperlinkLabel = nullptr;
    QGroupBox *scaleGroupBox = nullptr;
    QRadioButton *scaleNoneRadioButton = nullptr;
    QRadioButton *scaleToPrintAreaRadioButton = nullptr;
    QRadioButton *scaleToPrintAreaOnlyScaleDownRadioButton = nullptr;
    QRadioButton *scaleUserDefinedRadioButton = nullptr;
    QComboBox *scaleUserDefinedComboBox = nullptr;
    QGroupBox *posRotGroupBox = nullptr;
    QCheckBox *autoPosCenteredCheckBox = nullptr;
    QCheckBox *autoRotateCheckBox = nullptr;
    QGroupBox *copiesGroupBox = nullptr;
    QLabel *copiesCountLabel = nullptr;
    QSpinBox *copiesCountSpinBox = nullptr;
    QLabel *copiesInterleavedLabel = nullptr;
    QCheckBox *copiesInterleavedCheckBox = nullptr;
    QGroupBox *paperSizeGroupBox = nullptr;
    QComboBox *paperSizeComboBox = nullptr;
    QGroupBox *resolutionGroupBox = nullptr;
    QComboBox *resolutionComboBox = nullptr;
    QGroupBox *pageOrientationGroupBox = nullptr;
    QComboBox *pageOrientationComboBox = nullptr;
    QGroupBox *colorModeGroupBox = nullptr;
    QRadioButton *colorModeColorRadioButton = nullptr;
    QRadioButton *colorModeGrayScaleRadioButton = nullptr;
    QGroupBox *contentGroupBox = nullptr;
    QCheckBox *contentPageCheckBox = nullptr;
    QCheckBox *contentAnnotsCheckBox = nullptr;
    QPushButton *printPushButton = nullptr;
    QPushButton *cancelPushButton = nullptr;
};
