// Activates a tool of the document view; unchecked, the fallback tool instead.
#pragma once

#include "app/commands/zocommand.h"
#include "view/zopdftool.h"

// Pairs a tool with its fallback so that one checkable command can switch between them; both ids
// are const, so an instance keeps its pair for life.
class ZoActivateToolCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        // Counts only when the caller supplies arguments; otherwise the checked state is used.
        bool activate = false;
    };

    ZoActivateToolCommand(ZoCommandContext *p_context, ZoPDFToolId p_toolId, ZoPDFToolId p_fallbackToolId);
    ~ZoActivateToolCommand() override;

    ZoPDFToolId toolId() const { return toolIdValue; }
    ZoPDFToolId fallbackToolId() const { return fallbackToolIdValue; }

protected:
    int execute() override;

private:
    const ZoPDFToolId toolIdValue;
    const ZoPDFToolId fallbackToolIdValue;
};
