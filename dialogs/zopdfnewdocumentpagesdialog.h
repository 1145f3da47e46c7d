// The new-document dialog: the title, the page size (a standard paper format or values of
// the user's own in a chosen length unit, portrait or landscape) and the number of empty
// pages of a new document.
#pragma once

#include <QSizeF>
#include <QString>
#include <QWidget>

class Ui_ZoPDFNewDocumentPagesDialog;

struct ZoNewDocumentPagesResult
{
    // As the user left it, not trimmed.
    QString title;
    // Points; invalid when cancelled.
    QSizeF pageSize;
    int pageCount = 0;
    // True unless the user confirmed with Create and every check passed.
    bool cancelled = true;
};

class ZoPDFNewDocumentPagesDialog : public QWidget
{
    Q_OBJECT

public:
    // The largest page width and height the dialog accepts, in points: common readers
    // refuse larger pages, and their renders could not be allocated.
    static constexpr double MaxPageSide = 14400.0;

    ZoPDFNewDocumentPagesDialog(QWidget *p_parent, const QSizeF &p_pageSize, int p_pageCount, const QString &p_title);
    ~ZoPDFNewDocumentPagesDialog() override;

    // The two values converted from the current unit, width first.
    QSizeF pageSizeInPoints() const;
    int pageCount() const;
    QString title() const;
    // False until Create passed its checks.
    bool isCancelled() const { return cancelled; }
    int unit() const { return currentUnit; }

    // Converts both values to p_unit and shows it in both unit combos; the setting is
    // never written.
    void setUnit(int p_unit);
    // Swaps width and height where they disagree with the checked orientation.
    void applyOrientation();
    // Checks the orientation the values have.
    void updateOrientationButtons();
    // "User defined", then every standard format; p_preselectId -1 for none.
    void fillStandardFormats(int p_preselectId);

private slots:
    void on_stdDINFormatsComboBox_currentIndexChanged(int p_index);
    void on_portraitRadioButton_clicked();
    void on_landscapeRadioButton_clicked();
    void on_widthUnitComboBox_currentIndexChanged(int p_index);
    void on_heightUnitComboBox_currentIndexChanged(int p_index);
    void on_widthDoubleSpinBox_valueChanged(double p_value);
    void on_heightDoubleSpinBox_valueChanged(double p_value);
    void on_cancelButton_clicked();
    void on_createButton_clicked();

private:
    void onOrientationClicked();
    void onUnitChosen(int p_index);
    void onValueEdited();
    void setValues(double p_width, double p_height);
    void showError(const QString &p_text);

    Ui_ZoPDFNewDocumentPagesDialog *ui = nullptr;
    int currentUnit = 1;
    bool cancelled = true;
    // While one is set, the handler it guards does nothing: the code that set it is
    // changing the widgets itself.
    bool unitChanging = false;
    bool orientationChanging = false;
    bool valuesChanging = false;
    bool listFilling = false;
};

// Shows the dialog application-modal in its own title-bar window over p_parent's window and
// waits until it closes, with page rendering and form scripts suspended meanwhile.
ZoNewDocumentPagesResult execNewDocumentPagesDialog(QWidget *p_parent, const QSizeF &p_pageSize, int p_pageCount,
                                                    const QString &p_title);
