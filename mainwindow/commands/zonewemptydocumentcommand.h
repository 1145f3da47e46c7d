// Makes a new document of empty pages and shows it as a tab: id 0 at once, one A4 page
// titled "Unnamed" (or the page size it is given); id 1 asks for title, size and count.
#pragma once

#include "app/commands/zocommand.h"
#include "app/commands/zocommandarguments.h"

#include <QSizeF>

class ZoNewEmptyDocumentCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        // Points.
        QSizeF pageSize;
    };

    ZoNewEmptyDocumentCommand(ZoCommandContext *p_context, bool p_withDialog);
    ~ZoNewEmptyDocumentCommand() override;

    bool withDialog() const { return dialog; }

protected:
    int execute() override;

private:
    const bool dialog;
};
