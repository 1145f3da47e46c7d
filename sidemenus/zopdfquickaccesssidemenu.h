// The "quick" tab of the right side menu: the main tools as six tiles with their menus,
// the page number and the zoom, and the commands the user pinned. The pinned list is one
// setting shared by every document view; a panel that adds or deletes an entry makes the
// other views' panels reload it.
#pragma once

#include "app/commands/zocommandid.h"
#include "view/zopdfsidemenu.h"

#include <QList>
#include <QStringList>

class QToolButton;
class QVBoxLayout;
class ZoCommandAction;
class ZoCommandManager;
class ZoPDFQuickPinFunctionEntry;
class ZoPDFQuickPinFunctionScrollArea;
class ZoRibbonToolButton;

class ZoPDFQuickAccessSideMenu : public ZoPDFSideMenu
{
    Q_OBJECT

public:
    enum Tile
    {
        HandTile,
        BlackenTile,
        MarkupTile,
        MarkupPopupTile,
        InkPenTile,
        InkRubberTile,
        TileCount
    };

    // The pinned list starts empty; the creating view loads it.
    ZoPDFQuickAccessSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView);
    ~ZoPDFQuickAccessSideMenu() override;

    // Rebuilds the list from the setting. The setting is not written: an id whose action
    // is not there (yet) stays stored, and a later save keeps it after the shown ones.
    void loadQuickPinFunctionsFromSettings() override;

    // The entries in list order.
    QList<ZoPDFQuickPinFunctionEntry *> entries() const;
    ZoRibbonToolButton *tile(Tile p_tile) const { return tiles[p_tile]; }
    QToolButton *pinFunctionButton() const { return pinButton; }
    ZoPDFQuickPinFunctionScrollArea *listArea() const { return scrollArea; }

public slots:
    void addQuickPinFunctionToList(const ZoCommandAction *p_prefabCommandAction);
    void saveQuickPinFunctionsToSettings();
    bool isQuickPinFunctionsInList(ZoCommandId p_cmdId);
    void clearQuickPinFunctionsList();
    void onAddToQuickListButtonClicked();
    void onQuickPinFunctionChoosen(QList<const ZoCommandAction *> p_prefabCommandActions);
    void onQuickPinFunctionEntryDeleteRequest(ZoPDFQuickPinFunctionEntry *p_entry);
    void onQuickListSwapEntriesRequest(ZoPDFQuickPinFunctionEntry *p_entry1, ZoPDFQuickPinFunctionEntry *p_entry2);
    void onStdTileMenuAboutToShow();
    void onMarkupTileMenuAboutToShow();
    void onMarkupPlusPopupTileMenuAboutToShow();
    void onInkPenTileMenuAboutToShow();
    void onInkRubberTileMenuAboutToShow();

private:
    void buildTiles(QWidget *p_area);
    void triggerTileUnlessChecked(Tile p_tile);
    void listChanged();
    void tellOtherViews();
    QVBoxLayout *listLayout() const;
    // The main widget's root command manager; null without one.
    ZoCommandManager *rootManager() const;

    ZoRibbonToolButton *tiles[TileCount] = {};
    QToolButton *pinButton = nullptr;
    ZoPDFQuickPinFunctionScrollArea *scrollArea = nullptr;
    // Stored ids the last load could not show, in stored order; saves keep them.
    QStringList unshownIds;
};
