// The ribbon's page navigation: first, previous, the page-number field over the page
// count, next and last. It shows what the active view publishes through the jump
// command's custom data and jumps when a number is typed.
#pragma once

#include "widgets/ribbon/zoribbonitem.h"

#include <QVariantHash>
#include <QWidget>

class QLabel;
class QLineEdit;
class ZoCommandManager;

class ZoPageNrCustomRibbonItem : public QWidget, public ZoRibbonItem
{
    Q_OBJECT

public:
    // p_manager is the root command manager (not null); the quick-access panel leaves out
    // the first and last buttons. p_premade, when given, holds the actions made ahead by
    // premakeActions.
    ZoPageNrCustomRibbonItem(QWidget *p_parent, ZoCommandManager *p_manager, bool p_showFirstLast,
                             QObject *p_premade = nullptr);
    // Makes the item's catalogue actions ahead under p_holder (see
    // premakeCatalogueCommandAction), for an item made later with p_holder as its p_premade.
    static void premakeActions(QWidget *p_holder, ZoCommandManager *p_manager);
    ~ZoPageNrCustomRibbonItem() override;

    void sizeChanged(int, int) override {}
    QWidget *widget() override { return this; }

    QLineEdit *pageNumberField() const { return pageNrLineEdit; }
    QLabel *pageCountField() const { return pageCountLabel; }

public slots:
    void onJumpToPageXCommandActionCustomDataApplied(QVariantHash p_data);
    void onPageNrLineEditEditingFinished();

private:
    // Widens the number field and the count to hold every page number up to p_pageCount.
    void fitNumberWidths(int p_pageCount);

    QLineEdit *pageNrLineEdit = nullptr;
    QLabel *pageCountLabel = nullptr;
};
