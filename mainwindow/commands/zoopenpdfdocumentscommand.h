// Opens PDF documents: id 100 opens the paths it is given, id 101 asks for them with a
// file dialog. Documents cannot be opened yet; the command keeps the paths it was asked
// for, so that what reaches it (command line, hand-over) can be seen.
#pragma once

#include "app/commands/zocommand.h"
#include "view/commands/zoopenpdfdocumentsarguments.h"

#include <QStringList>

class ZoOpenPDFDocumentsCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Declared with the view layer, which opens files with it too.
    using Arguments = ZoOpenPDFDocumentsArguments;

    ZoOpenPDFDocumentsCommand(ZoCommandContext *p_context, bool p_withDialog);
    ~ZoOpenPDFDocumentsCommand() override;

    bool withDialog() const { return dialog; }
    const QStringList &requestedPaths() const { return requested; }

protected:
    int execute() override;

private:
    const bool dialog;
    QStringList requested;
};
