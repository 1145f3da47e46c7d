// Copies the document's selected text to the clipboard.
#pragma once

#include "app/commands/zocommand.h"

class ZoCopySelectedTextToClipboardCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    explicit ZoCopySelectedTextToClipboardCommand(ZoCommandContext *p_context);
    ~ZoCopySelectedTextToClipboardCommand() override;

protected:
    int execute() override;
};
