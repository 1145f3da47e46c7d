// Turns the single view by a quarter turn either way or to a fixed angle.
#pragma once

#include "app/commands/zocommand.h"

class ZoRotateViewCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Carries nothing; declared so that a record of another command is refused.
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    ZoRotateViewCommand(ZoCommandContext *p_context, bool p_relative, bool p_counterClockwise, int p_angleIndex);
    ~ZoRotateViewCommand() override;

    bool relative() const { return relativeValue; }
    bool counterClockwise() const { return counterClockwiseValue; }
    int angleIndex() const { return angleIndexValue; }

protected:
    int execute() override;

private:
    const bool relativeValue;
    const bool counterClockwiseValue;
    const int angleIndexValue;
};
