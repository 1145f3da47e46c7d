// The form fields of a document as a tree with check boxes, turned into the field selection
// of a reset-form or submit-form action: all fields, the checked ones or all but the checked
// ones, each checked field addressed by reference or by its full name. Embedded in the
// action editor, or the content of a dialog with OK and Cancel.
#pragma once

#include "engine/fpdf_view.h"
#include "forms/zopdfformfieldselection.h"

#include <QIcon>
#include <QString>
#include <QWidget>

#include <array>

class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class ZoPDFAcroFormFieldSelectionWidget : public QWidget
{
    Q_OBJECT

public:
    // The fields are read once, here; the document is borrowed for the widget's lifetime. A
    // null option text gives the general one ("Use all fields", ...).
    ZoPDFAcroFormFieldSelectionWidget(QWidget *p_parent, FPDF_DOCUMENT p_document, int p_pageCount,
                                      const QString &p_allFieldsText = QString(),
                                      const QString &p_selectedFieldsText = QString(),
                                      const QString &p_allButSelectedFieldsText = QString(),
                                      bool p_showReferenceColumn = false, bool p_showReferenceLegend = false,
                                      bool p_embedded = false, const QString &p_warningText = QString());
    ~ZoPDFAcroFormFieldSelectionWidget() override;

    // Shows the selection without announcing it. Fields the tree lacks are not shown.
    void setSelection(const ZoPDFFormFieldSelection &p_selection);
    ZoPDFFormFieldSelection selection() const;
    // As a dialog: false once closed by OK.
    bool isCancelled() const { return cancelled; }

signals:
    // After every change the user makes.
    void sChanged();

protected:
    void showEvent(QShowEvent *p_event) override;

private slots:
    void onFirstShown();
    void onSelectAllRadioButtonClicked(bool p_checked);
    void onSelectIncludeRadioButtonClicked(bool p_checked);
    void onSelectExcludeRadioButtonClicked(bool p_checked);
    void onTreeWidgetItemChanged(QTreeWidgetItem *p_item, int p_column);
    void onTreeWidgetItemByRefOrNameCheckBoxClicked(bool p_checked);
    void onOKButtonClicked();
    void onCancelButtonClicked();

private:
    void fillTree();
    QTreeWidgetItem *addFieldItem(QTreeWidgetItem *p_parent, const QString &p_text, FPDF_ZOACROFORMFIELD p_widget,
                                  int p_pageIndex);
    void addReferenceBox(QTreeWidgetItem *p_item);
    QString widgetItemText(FPDF_ZOACROFORMFIELD p_widget, int p_pageIndex) const;
    QIcon typeIcon(FPDF_ZOACROFORMFIELD p_widget) const;
    void closeDialog();

    bool firstShown = false;
    bool embedded = false;
    bool cancelled = true;
    FPDF_DOCUMENT document = nullptr;
    int pageCount = 0;
    QIcon formIcon;
    // By the engine's field type, FPDF_FORMFIELD_UNKNOWN .. FPDF_FORMFIELD_SIGNATURE.
    std::array<QIcon, 8> fieldTypeIcons;
    QRadioButton *allFieldsRadioButton = nullptr;
    QRadioButton *selectedFieldsRadioButton = nullptr;
    QRadioButton *allButSelectedFieldsRadioButton = nullptr;
    QTreeWidget *treeWidget = nullptr;
    // Set while the widget changes the tree itself, so that its handlers ignore the changes.
    bool updating = false;
};
