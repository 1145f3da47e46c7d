// Searches the document for the text of the ribbon search field: focus the field, next,
// previous, reset (203000 to 203003).
#pragma once

#include "app/commands/zocommand.h"

class ZoSearchTextCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    ZoSearchTextCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoSearchTextCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    const int variantValue;
};
