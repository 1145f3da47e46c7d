// The ribbon's search area: the field whose text the document's search commands look for.
// Return in the field searches forward.
#pragma once

#include "widgets/ribbon/zoribbonitem.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class ZoMainWidget;

class ZoSearchTextCustomRibbonToolButton : public QWidget, public ZoRibbonItem
{
    Q_OBJECT

public:
    ZoSearchTextCustomRibbonToolButton(QWidget *p_parent, ZoMainWidget *p_mainWidget);
    ~ZoSearchTextCustomRibbonToolButton() override;

    QWidget *widget() override { return this; }
    QLineEdit *lineEdit() const { return searchLineEdit; }

    QString searchText() const;
    // Empties the field and gives it the keyboard focus.
    void clearSearchText();
    // A field that already has the focus keeps its cursor and selection; otherwise it takes
    // the focus with its whole text selected.
    void focusSearchField();

private slots:
    void onSearchTextLineEditReturnPressed();

private:
    QPointer<ZoMainWidget> mainWidget;
    QLineEdit *searchLineEdit = nullptr;
};
