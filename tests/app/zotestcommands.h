// Contexts and a recording command shared by the command-framework suites. The command
// checks its records the way every real command must and remembers how each run saw it.
#pragma once

#include "app/commands/zocommand.h"

#include <QList>
#include <QVariantHash>

#include <functional>

class ZoTestContext : public ZoCommandContext
{
};

class ZoOtherTestContext : public ZoCommandContext
{
};

class ZoRecordingCommand : public ZoCommand
{
public:
    class Arguments : public ZoCommandArguments
    {
    public:
        explicit Arguments(int p_value = 0) : value(p_value) {}
        int value;
    };

    class Results : public ZoCommandResults
    {
    public:
        int value = 0;
    };

    struct Run
    {
        bool checked;
        QVariantHash customData;
        ZoCommandArguments *arguments;
        ZoCommandResults *results;
    };

    ZoRecordingCommand(ZoCommandId p_id, ZoCommandContext *p_context, bool p_deliversResults = false)
        : ZoCommand(p_id, p_context), deliversResults(p_deliversResults)
    {
    }

    QList<Run> runs;
    int code = ResultDone;
    // Extra work done inside execute, after the checks passed and the run was recorded.
    std::function<void(ZoRecordingCommand *)> work;

protected:
    int execute() override
    {
        Arguments *args = nullptr;
        if (arguments() && !(args = argumentsAs<Arguments>()))
            return ResultWrongArguments;
        if (!contextAs<ZoTestContext>())
            return ResultWrongContext;
        Results *res = nullptr;
        if (deliversResults && !(res = resultsAs<Results>()))
            return ResultWrongResults;
        runs.append({isChecked(), customData(), arguments(), results()});
        // Without arguments the command works from its own custom data.
        const int input = args ? args->value : customData().value(QStringLiteral("value")).toInt();
        if (res)
            res->value = input * 2;
        if (work)
            work(this);
        return code;
    }

private:
    const bool deliversResults;
};
