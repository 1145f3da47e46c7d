// What the open command (100, 101) is given: the files, the action whose destination each
// file opens at, and whether the window comes to the front. Declared down here because
// the single view opens the file of a remote go-to action with it.
#pragma once

#include "app/commands/zocommandarguments.h"
#include "engine/fpdf_view.h"

#include <QList>
#include <QStringList>

class ZoOpenPDFDocumentsArguments : public ZoCommandArguments
{
public:
    QStringList filePaths;
    // Entry i belongs to filePaths entry i; may be shorter.
    QList<FPDF_ACTION> destinationActions;
    bool bringToFront = false;
};
