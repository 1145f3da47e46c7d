// Closes document tabs of the main widget's active group: the current tab, all tabs or all
// other tabs. Each modified document is asked about first.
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

    // Which tabs of the active group close; the id is the close base plus the variant.
    enum Variant
    {
        CurrentTab = 0,
        AllTabs = 1,
        OtherTabs = 2
    };

    ZoCloseDocumentsCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoCloseDocumentsCommand() override;

    int variant() const { return kind; }

protected:
    int execute() override;

private:
    const int kind;
};
