// Selects or deselects all text of the document.
#pragma once

#include "app/commands/zocommand.h"

// Declares one command class for both directions, told apart by a flag set at construction.
class ZoSelectDeselectAllTextCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Empty; it exists so that execute() can refuse another command's record.
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    ZoSelectDeselectAllTextCommand(ZoCommandContext *p_context, bool p_selectAll);
    ~ZoSelectDeselectAllTextCommand() override;

    bool selectAll() const { return selectAllValue; }

protected:
    int execute() override;

private:
    const bool selectAllValue;
};
