// Zooms the single view out, to a factor, in, or to 100 %.
#pragma once

#include "app/commands/zocommand.h"

class ZoScaleViewCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        double scale = -1.0;
    };

    ZoScaleViewCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoScaleViewCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    const int variantValue;
};
