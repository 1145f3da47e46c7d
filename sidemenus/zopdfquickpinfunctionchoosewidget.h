// The chooser of commands to pin to the quick access panel: every pinnable command of the
// main widget's root command manager, once each, under its category, both in UTF-16
// order. Select hands the chosen actions on by a signal after closing the window.
#pragma once

#include <QList>
#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class ZoCommandAction;

class ZoPDFQuickPinFunctionChooseWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoPDFQuickPinFunctionChooseWidget(QWidget *p_parent);
    ~ZoPDFQuickPinFunctionChooseWidget() override;

    QTreeWidget *tree() const { return functionTree; }
    QPushButton *selectButton() const { return select; }
    QPushButton *cancelButton() const { return cancel; }

signals:
    void sQuickPinFunctionChoosen(QList<const ZoCommandAction *> p_selectedCommandActions);

public slots:
    void onSelectButtonClicked();
    void onCancelButtonClicked();
    void onExpandAllButtonClicked();
    void onCollapseAllButtonClicked();
    void onQuickPinFunctionListItemSelectionChanged();
    void onQuickPinFunctionListItemDoubleClicked(QTreeWidgetItem *p_item);

private:
    void fillTree();

    QTreeWidget *functionTree = nullptr;
    QPushButton *select = nullptr;
    QPushButton *cancel = nullptr;
    QList<const ZoCommandAction *> selected;
};
