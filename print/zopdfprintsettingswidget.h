// The print dialog's content: the printer and the pages to print, with Print and Cancel.
// It closes its window when the user prints or cancels.
#pragma once

#include "print/zopdfprintsettings.h"

#include <QPointer>
#include <QPrinterInfo>
#include <QSharedPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSpinBox;
class ZoPDFDocumentView;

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
    QPrinterInfo printerInfo() const;

    QPushButton *printButton() const { return printBtn; }
    QPushButton *cancelButton() const { return cancelBtn; }

protected:
    void showEvent(QShowEvent *p_event) override;

private slots:
    void onPrintClicked();
    void onCancelClicked();
    void onConfigureMargins();

private:
    // The view may close while the dialog waits.
    QPointer<ZoPDFDocumentView> view;
    QComboBox *printerBox = nullptr;
    QSpinBox *copiesBox = nullptr;
    QLineEdit *rangeEdit = nullptr;
    QPushButton *printBtn = nullptr;
    QPushButton *cancelBtn = nullptr;
    ZoPDFPrintSettings settings;
    bool immediately = false;
    bool cancelled = true;
};
