// Fits the whole page, the page width or the page height into the view (ids 100500 to
// 100502).
// Until the view operations it calls exist, it checks its context and arguments and reports
// that it did nothing.
#pragma once

#include "app/commands/zocommand.h"

class ZoConstrainViewCommand : public ZoCommand
{
    Q_OBJECT

public:
    ZoConstrainViewCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoConstrainViewCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    const int variantValue;
};
