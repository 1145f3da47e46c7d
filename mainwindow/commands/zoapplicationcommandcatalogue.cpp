// The classes behind the application command ids.
#include "mainwindow/commands/zoapplicationcommandcatalogue.h"

#include "app/commands/zocommandids.h"
#include "mainwindow/commands/zoclosedocumentscommand.h"
#include "mainwindow/commands/zoeditsettingscommand.h"
#include "mainwindow/commands/zogetmagnifywindowcommand.h"
#include "mainwindow/commands/zomainsearchtextcommand.h"
#include "mainwindow/commands/zonewemptydocumentcommand.h"
#include "mainwindow/commands/zoopenaboutdialogcommand.h"
#include "mainwindow/commands/zoopenhelpwebsitecommand.h"
#include "mainwindow/commands/zoopenpdfdocumentscommand.h"
#include "mainwindow/commands/zoprintpdfdocumentscommand.h"
#include "mainwindow/commands/zoquitcommand.h"
#include "mainwindow/commands/zosavepdfdocumentcommand.h"
#include "mainwindow/commands/zoshowmagnifywindowcommand.h"

namespace {

namespace Id = ZoCommandIds;
using Row = ZoCommandConstruction;

// Builds the table that ties application command ids to the classes that carry them out, which
// entries() makes once and shares with its callers. A row gives the id, its context, how it treats
// arguments and, for many, a value that sets the variant, so several ids can share one class:
// NewEmptyDocument and NewDocumentWithDialog differ only in false and true. Rows for commands that
// hand something back, such as GetSearchText, are also marked withResults.
QVector<Row> buildEntries()
{
    using Save = ZoSavePDFDocumentCommand;
    using Print = ZoPrintPDFDocumentsCommand;
    using Search = ZoMainSearchTextCommand;
    using Close = ZoCloseDocumentsCommand;
    // Every row below shares this context, so changing it here would change all of them; a command
    // for another context needs a value of its own.
    const Row::Context main = Row::MainWidget;
    // Modes are cast to int, so the compiler no longer checks that a mode belongs to the row's
    // class: a Save mode in a Print row would still compile. The argument setting follows the
    // target: SaveActive finds its document itself and uses none, while SaveView needs to be given
    // its view.
    return {
        Row::of<ZoNewEmptyDocumentCommand>(Id::NewEmptyDocument, main, Row::ArgumentsOptional, false),
        Row::of<ZoNewEmptyDocumentCommand>(Id::NewDocumentWithDialog, main, Row::ArgumentsOptional, true),
        Row::of<ZoOpenPDFDocumentsCommand>(Id::OpenDocuments, main, Row::ArgumentsNeeded, false),
        Row::of<ZoOpenPDFDocumentsCommand>(Id::OpenDocumentsWithDialog, main, Row::ArgumentsOptional, true),
        Row::of<Save>(Id::SaveActive, main, Row::ArgumentsUnused, int(Save::ActiveInPlace)),
        Row::of<Save>(Id::SaveActiveToPath, main, Row::ArgumentsOptional, int(Save::ActiveToPath)),
        Row::of<Save>(Id::SaveActiveAs, main, Row::ArgumentsUnused, int(Save::ActiveThroughDialog)),
        Row::of<Save>(Id::SaveView, main, Row::ArgumentsNeeded, int(Save::ViewInPlace)),
        Row::of<Save>(Id::SaveViewToPath, main, Row::ArgumentsNeeded, int(Save::ViewToPath)),
        Row::of<Save>(Id::SaveViewAs, main, Row::ArgumentsNeeded, int(Save::ViewThroughDialog)),
        Row::of<Close>(Id::CloseCurrentTab, main, Row::ArgumentsUnused, int(Close::CurrentTab)),
        Row::of<Close>(Id::CloseAllTabs, main, Row::ArgumentsUnused, int(Close::AllTabs)),
        Row::of<Close>(Id::CloseOtherTabs, main, Row::ArgumentsUnused, int(Close::OtherTabs)),
        Row::of<ZoShowMagnifyWindowCommand>(Id::ShowMagnifyWindow, main, Row::ArgumentsUnused, true),
        Row::of<ZoShowMagnifyWindowCommand>(Id::HideMagnifyWindow, main, Row::ArgumentsUnused, false),
        Row::of<ZoGetMagnifyWindowCommand>(Id::GetMagnifyWindow, main, Row::ArgumentsUnused).withResults(),
        Row::of<ZoEditSettingsCommand>(Id::EditSettings, main, Row::ArgumentsUnused),
        Row::of<ZoQuitCommand>(Id::Quit, main, Row::ArgumentsUnused),
        Row::of<Print>(Id::PrintActive, main, Row::ArgumentsOptional, int(Print::ActiveDocument)),
        Row::of<Print>(Id::PrintView, main, Row::ArgumentsNeeded, int(Print::GivenView)),
        Row::of<Search>(Id::FocusSearchField, main, Row::ArgumentsUnused, int(Search::FocusField)),
        Row::of<Search>(Id::GetSearchText, main, Row::ArgumentsUnused, int(Search::HandOutText)).withResults(),
        Row::of<Search>(Id::ClearSearchText, main, Row::ArgumentsUnused, int(Search::ClearField)),
        Row::of<ZoOpenHelpWebsiteCommand>(Id::OpenHelpWebsite, main, Row::ArgumentsUnused),
        Row::of<ZoOpenAboutDialogCommand>(Id::OpenAboutDialog, main, Row::ArgumentsUnused),
    };
}

} // namespace

// The reference stays valid until the program's static objects are destroyed, so callers need not
// copy the table.
const QVector<ZoCommandConstruction> &ZoApplicationCommandCatalogue::entries()
{
    // Built on the first call, which keeps it independent of the order in which static objects of
    // other files are set up; the language makes this safe when several threads call at once.
    static const QVector<ZoCommandConstruction> table = buildEntries();
    return table;
}
