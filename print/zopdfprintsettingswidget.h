// The print dialog's content: the printer, the pages to print, the print area and a
// preview of each page on its sheet, laid out as it will print, with Print and Cancel.
// It closes its window when the user prints or cancels.
#pragma once

#include "print/zopdfprintsettings.h"

#include <QPixmap>
#include <QPointer>
#include "print/zoprintercatalog.h"

#include <QPrinterInfo>
#include <QSharedPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSpinBox;
class ZoPDFDocumentView;
class ZoSlider;

class ZoPDFPrintSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    ZoPDFPrintSettingsWidget(QWidget *p_parent, ZoPDFDocumentView *p_documentView);
    ~ZoPDFPrintSettingsWidget() override;

    void setPrintSettings(const ZoPDFPrintSettings &p_settings);
    // The dialog presses its Print button by itself once it is shown.
    void setPrintImmediately(bool p_on) { immediately = p_on; }
    bool printImmediately() const { return immediately; }

    // True until the user pressed Print.
    bool isCancelled() const { return cancelled; }
    ZoPDFPrintSettings printSettings() const;
    QSharedPointer<QPrinter> printer() const;
    ZoPrinterEntry printerEntry() const;

    QPushButton *printButton() const { return printBtn; }
    QPushButton *cancelButton() const { return cancelBtn; }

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
    void onPrintClicked();
    void onCancelClicked();
    void onConfigureMargins();
    void on_previewFirstPageButton_clicked();
    void on_previewPrevPageButton_clicked();
    void on_previewNextPageButton_clicked();
    void on_previewLastPageButton_clicked();
    void on_previewPageSlider_sliderMoved(int p_position);

private:
    void setUpPreview(QLayout *p_layout);
    // The page list anew from the options; the preview goes back to its first page.
    void updatePageList();
    void renderPreview();
    void updatePaperSizeLabel();
    void updateDocumentSizeLabel();
    bool hasPreviewPage() const;

    // The view may close while the dialog waits.
    QPointer<ZoPDFDocumentView> view;
    QComboBox *printerBox = nullptr;
    QSpinBox *copiesBox = nullptr;
    QLineEdit *rangeEdit = nullptr;
    QPushButton *printBtn = nullptr;
    QPushButton *cancelBtn = nullptr;
    QWidget *previewWidget = nullptr;
    QLabel *previewContainerLabel = nullptr;
    QLabel *paperSizeLabel = nullptr;
    QLabel *docSizeLabel = nullptr;
    QLabel *zoomLabel = nullptr;
    QLabel *previewPageNrLabel = nullptr;
    QPushButton *previewFirstPageButton = nullptr;
    QPushButton *previewPrevPageButton = nullptr;
    QPushButton *previewNextPageButton = nullptr;
    QPushButton *previewLastPageButton = nullptr;
    ZoSlider *previewPageSlider = nullptr;
    // Shared with the application's kept printer and with the print job.
    QSharedPointer<QPrinter> outputPrinter;
    ZoPDFPrintSettings settings;
    QList<int> pages;
    int previewPosition = -1;
    QPixmap previewPixmap;
    bool immediately = false;
    bool cancelled = true;
};
