// Switches the single view's view mode (ids 100000 to 100005).
// Until the view operations it calls exist, it checks its context and arguments and reports
// that it did nothing.
#pragma once

#include "app/commands/zocommand.h"

class ZoSwitchViewModeCommand : public ZoCommand
{
    Q_OBJECT

public:
    ZoSwitchViewModeCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoSwitchViewModeCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    const int variantValue;
};
