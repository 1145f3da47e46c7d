// Closes document tabs of the main widget's active group: id 300 the current tab, 301 all
// tabs, 302 all other tabs. Each modified document is asked about first.
#pragma once

#include "app/commands/zocommand.h"
#include "app/commands/zocommandarguments.h"

class ZoCloseDocumentsCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    };

    ZoCloseDocumentsCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoCloseDocumentsCommand() override;

    int variant() const { return kind; }

protected:
    int execute() override;

private:
    const int kind;
};
