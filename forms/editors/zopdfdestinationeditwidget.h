// The editor of one destination: a page with its view mode and the mode's parameters, or the
// name of a named destination. Its fields are its state; every burst of edits is announced
// once per turn of the event loop.
#pragma once

#include "engine/fpdf_view.h"
#include "pdf/zopdfdestination.h"

#include <QString>
#include <QWidget>

#include <QTimer>

#include <memory>

class QAbstractButton;
class QTimer;

namespace Ui {
class ZoPDFDestinationEditWidget;
}

class ZoPDFDestinationEditWidget : public QWidget
{
    Q_OBJECT

public:
    // What the editor edits: the link types of the properties side menus.
    enum DestinationKind
    {
        KindNone = 0,
        KindPage = 1,
        KindNamed = 2,
        KindAction = 3
    };

    explicit ZoPDFDestinationEditWidget(QWidget *p_parent = nullptr);
    ~ZoPDFDestinationEditWidget() override;

    // While true, edits announce nothing.
    void setUpdating(bool p_updating);
    // The document whose names are browsed and resolved and whose pages limit the page
    // field; borrowed until the next call (callers pass null when they let it go).
    void setDocument(FPDF_DOCUMENT p_document);
    void setDestinationKind(int p_kind);
    void setNamedDestination(const QString &p_name);
    void setDestination(const ZoPDFDestination &p_destination);
    // The page destination the fields describe; invalid for a page the document lacks.
    ZoPDFDestination destination() const;
    QString namedDestination() const;
    // Drops the announcement of the edits made so far (after filling the fields by code).
    void cancelDelayedChanges();

signals:
    void sDelayedChangesMade();

private slots:
    void on_viewModeComboBox_currentIndexChanged(int p_index);
    void on_destNameBrowseButton_clicked();
    void onDestNameBrowseDialogSelectRequest(QString p_selectedDestName);
    void on_zoomCheckBox_stateChanged(int p_state);
    void on_xCheckBox_stateChanged(int p_state);
    void on_yCheckBox_stateChanged(int p_state);
    void onZoomComboBoxLineEditEditingFinished();
    void on_xLineEdit_editingFinished();
    void on_yLineEdit_editingFinished();
    void on_rectLeftLineEdit_editingFinished();
    void on_rectTopLineEdit_editingFinished();
    void on_rectWidthLineEdit_editingFinished();
    void on_rectHeightLineEdit_editingFinished();
    void on_pageSpinBox_textChanged(QString p_text);
    void on_pageSpinBox_valueChanged(int p_value);
    void on_zoomComboBox_currentIndexChanged(int p_index);
    void onZoomComboBoxLineEditTextChanged(QString p_text);
    void on_xLineEdit_textChanged(QString p_text);
    void on_yLineEdit_textChanged(QString p_text);
    void on_rectLeftLineEdit_textChanged(QString p_text);
    void on_rectTopLineEdit_textChanged(QString p_text);
    void on_rectWidthLineEdit_textChanged(QString p_text);
    void on_rectHeightLineEdit_textChanged(QString p_text);
    void on_destNameLineEdit_textChanged(QString p_text);

private:
    void startDelayedChanges();
    void stopDelayedChangesTimer();
    void updateFieldStates(int p_kind);
    void updateViewModeVisibility(int p_index);
    // The rule of the zoom and offset check boxes: a checked box of a page destination makes
    // its field editable with the default value; otherwise the field shows the default or
    // "unchanged" and cannot be edited.
    void applyCheckBoxRule(QAbstractButton *p_checkBox, QWidget *p_field, const QString &p_defaultText);
    void normaliseLength(QWidget *p_lineEdit);
    void setPageRange(int p_shownPage);

    // Lengths are shown and typed in the unit of the setting "measure/unit".
    static QString lengthToText(double p_points);
    static double textToPoints(const QString &p_text);
    static QString zoomToText(double p_factor);
    static double parseZoomText(const QString &p_text);

    std::unique_ptr<Ui::ZoPDFDestinationEditWidget> ui;
    FPDF_DOCUMENT document = nullptr;
    // The document's page count, -1 without a document.
    int pageCount = -1;
    int destinationKind = KindNone;
    QTimer changeTimer;
    bool updating = false;
};
