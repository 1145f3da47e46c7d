// The buttons of the toolbar over selected text (ids 100700 to 100708, none for 100706).
// Until the view operations it calls exist, it checks its context and arguments and reports
// that it did nothing.
#pragma once

#include "app/commands/zocommand.h"

class ZoTextSelectToolbarCommand : public ZoCommand
{
    Q_OBJECT

public:
    ZoTextSelectToolbarCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoTextSelectToolbarCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    const int variantValue;
};
