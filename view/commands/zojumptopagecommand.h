// Goes to the first, previous, given, next or last page.
#pragma once

#include "app/commands/zocommand.h"

class ZoJumpToPageCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        int pageNr = -1;
        int pageCount = -1;
    };

    ZoJumpToPageCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoJumpToPageCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    const int variantValue;
};
