// The ribbon search field as commands: one focuses it, one hands out its text, one clears
// and focuses it. The document's search commands reach the field through these.
#pragma once

#include "app/commands/zocommand.h"
#include "app/commands/zomainsearchtextresults.h"

class ZoMainSearchTextCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Carries nothing; declared so that a record of another command is refused.
    class Arguments : public ZoCommandArguments
    {
    public:
    };
    using Results = ZoMainSearchTextResults;

    // The id is the search base plus the variant.
    enum Variant
    {
        FocusField = 0,
        HandOutText = 1,
        ClearField = 2
    };

    ZoMainSearchTextCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoMainSearchTextCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    const int variantValue;
};
