// Opens PDF documents as tabs of the main widget: id 100 opens the paths it is given, id
// 101 asks for them with a file dialog. An already open file only comes to the front.
// Files that cannot be opened are skipped for now; the error report, passwords, the
// progress window and the destinations come with the rest of the document commands.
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
    // Every path the command was asked for, opened or not.
    const QStringList &requestedPaths() const { return requested; }

protected:
    int execute() override;

private:
    const bool dialog;
    QStringList requested;
};
