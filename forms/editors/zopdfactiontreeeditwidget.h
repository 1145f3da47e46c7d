// The editor of what a bookmark or link does: one action with its chain of follow-up
// actions, shown as a tree with a property page for the selected action. It edits a private
// copy and never the document; the bookmark and link panels write the copy back on Apply.
// Every burst of edits is announced once per turn of the event loop.
#pragma once

#include "engine/fpdf_view.h"

#include <QWidget>

#include <QTimer>

#include <memory>

class QAction;
class QLineEdit;
class QTimer;
class QTreeWidgetItem;
class QVBoxLayout;
class ZoPDFAcroFormFieldSelectionWidget;
class ZoPDFAction;

namespace Ui {
class ZoPDFActionTreeEditWidget;
}

class ZoPDFActionTreeEditWidget : public QWidget
{
    Q_OBJECT

public:
    // The pages of the property stack, by the kind of the current action.
    enum PropertyPage
    {
        EmptyPage = 0,
        UnsupportedPage = 1,
        UriPage = 2,
        LaunchPage = 3,
        DestinationPage = 4,
        NamedPage = 5,
        FormResetPage = 6,
        FormSubmitPage = 7,
        JavaScriptPage = 8
    };

    explicit ZoPDFActionTreeEditWidget(QWidget *p_parent = nullptr, bool p_showTreeLabel = true);
    ~ZoPDFActionTreeEditWidget() override;

    // Shows a copy of the action and its chain; the caller keeps its own. The document is
    // borrowed until the next setAction or clear; its page count feeds the field choosers.
    // The caller holds the engine lock.
    void setAction(FPDF_DOCUMENT p_document, int p_pageCount, const ZoPDFAction *p_action);
    // Forgets the document and the copy.
    void clear();
    // The edited copy, owned by the editor; null when it holds none.
    const ZoPDFAction *action() const { return rootAction.get(); }
    // Drops the announcement of the edits made so far (after filling by code).
    void cancelDelayedChanges();

signals:
    void sDelayedChangesMade();

private slots:
    void on_newActionButton_triggered(QAction *p_action);
    void on_deleteActionButton_clicked();
    void on_moveActionUpButton_clicked();
    void on_moveActionDownButton_clicked();
    void on_actionsTreeWidget_currentItemChanged(QTreeWidgetItem *p_current, QTreeWidgetItem *p_previous);
    void on_uriLineEdit_textChanged(QString p_text);
    void on_uriOpenButton_clicked();
    void on_fileLineEdit_textChanged(QString p_text);
    void on_fileBrowseButton_clicked();
    void on_remoteFileLineEdit_textChanged(QString p_text);
    void on_remoteFileBrowseButton_clicked();
    void on_destTypeComboBox_currentIndexChanged(int p_index);
    void onDestEditWidgetDelayedChangesMade();
    void on_namedActionComboBox_currentIndexChanged(int p_index);
    void onFormResetPageFieldSelectWidgetChanged();
    void on_formSubmitUrlFileLineEdit_textChanged(QString p_text);
    void on_formSubmitFormatComboBox_currentIndexChanged(int p_index);
    void onFormSubmitPageFieldSelectWidgetChanged();
    void on_javaScriptEditButton_clicked();

private:
    void startDelayedChanges();
    void stopDelayedChangesTimer();
    void updateButtons();
    void rebuildFormResetPage();
    void rebuildFormSubmitPage();
    // Empties the page's layout and, with a document of pages, gives it a new field chooser.
    void rebuildFieldSelectionPage(QWidget *p_page, QVBoxLayout *p_layout, const QString &p_allText,
                                   const QString &p_selectedText, const QString &p_allButSelectedText,
                                   void (ZoPDFActionTreeEditWidget::*p_changed)());
    static ZoPDFAcroFormFieldSelectionWidget *fieldSelectionWidget(const QWidget *p_page);
    QTreeWidgetItem *createActionItem(ZoPDFAction *p_action) const;
    void addActionItem(ZoPDFAction *p_action, QTreeWidgetItem *p_parent);
    // Empties the tree and shows the empty page (clearing it announces no current item).
    void clearTree();
    void fillDestinationPage(ZoPDFAction *p_action);
    void chooseFile(QLineEdit *p_lineEdit, const QString &p_filter);
    QString lineCountText(const QString &p_script) const;
    // The action an item stands for; null for null.
    static ZoPDFAction *itemAction(const QTreeWidgetItem *p_item);
    ZoPDFAction *currentAction() const;

    std::unique_ptr<Ui::ZoPDFActionTreeEditWidget> ui;
    FPDF_DOCUMENT document = nullptr;
    int pageCount = 0;
    std::unique_ptr<ZoPDFAction> rootAction;
    QTimer changeTimer;
    bool updating = false;
};
