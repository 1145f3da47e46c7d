// The ribbon's search area: the search field with its reset button above previous, next
// and a menu of the four search options, which are settings read by the next search.
#pragma once

#include "widgets/ribbon/zoribbonitem.h"

#include <QWidget>

class QLineEdit;
class QToolButton;
class ZoCommandManager;

class ZoSearchTextCustomRibbonToolButton : public QWidget, public ZoRibbonItem
{
    Q_OBJECT

public:
    // p_manager is the root command manager (not null); p_premade, when given, holds the
    // actions made ahead by premakeActions.
    ZoSearchTextCustomRibbonToolButton(QWidget *p_parent, ZoCommandManager *p_manager, QObject *p_premade = nullptr);
    // Makes the item's catalogue actions ahead under p_holder (see
    // premakeCatalogueCommandAction), for an item made later with p_holder as its p_premade.
    static void premakeActions(QWidget *p_holder, ZoCommandManager *p_manager);
    ~ZoSearchTextCustomRibbonToolButton() override;

    void sizeChanged(int, int) override {}
    QWidget *widget() override { return this; }

    void clearSearchText();
    // A field that has the focus already keeps its cursor and selection.
    void focusSearchField();
    QString searchText() const;

    QLineEdit *lineEdit() const { return searchLineEdit; }
    QToolButton *optionsButton() const { return options; }

public slots:
    void onOptionMatchWholeWordsToggled(bool p_checked);
    void onOptionMatchCaseToggled(bool p_checked);
    void onOptionSearchDocTextToggled(bool p_checked);
    void onOptionSearchAnnotTextToggled(bool p_checked);
    void onSearchTextLineEditReturnPressed();

private:
    ZoCommandManager *manager = nullptr;
    QLineEdit *searchLineEdit = nullptr;
    QToolButton *options = nullptr;
};
