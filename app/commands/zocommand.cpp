// The command base: state changes announced once, and runs that lend their records.
#include "app/commands/zocommand.h"

#include <QMetaType>

ZoCommand::ZoCommand(ZoCommandId p_id, ZoCommandContext *p_context)
    : QObject(nullptr), commandId(p_id), commandContext(p_context)
{
    // Receivers may connect with queued connections, which need the pointer type known
    // to the meta-type system before the first emission.
    static const int registered = qRegisterMetaType<ZoCommand *>();
    Q_UNUSED(registered);
}

ZoCommand::~ZoCommand() = default;

void ZoCommand::setEnabled(bool p_on)
{
    if (enabled == p_on)
        return;
    enabled = p_on;
    emit sEnabledChanged(this, p_on);
}

void ZoCommand::setChecked(bool p_on)
{
    if (checked == p_on)
        return;
    checked = p_on;
    emit sCheckedChanged(this, p_on);
}

void ZoCommand::setCustomData(const QVariantHash &p_data)
{
    if (data == p_data)
        return;
    data = p_data;
    emit sCustomDataChanged(this);
}

void ZoCommand::setCustomDataValue(const QString &p_key, const QVariant &p_value)
{
    if (p_key.isEmpty())
        return;
    const auto it = data.constFind(p_key);
    if (it != data.constEnd() && it.value() == p_value)
        return;
    data.insert(p_key, p_value);
    emit sCustomDataChanged(this);
}

int ZoCommand::run(ZoCommandArguments *p_arguments, ZoCommandResults *p_results)
{
    // A command can run again while it runs: message boxes and progress windows spin
    // local event loops whose timers reach the same command. The inner run must hand the
    // outer run its own records back, not leave it with none.
    ZoCommandArguments *const outerArguments = runArguments;
    ZoCommandResults *const outerResults = runResults;
    runArguments = p_arguments;
    runResults = p_results;
    beforeExecute();
    const int code = execute();
    afterExecute();
    runArguments = outerArguments;
    runResults = outerResults;
    return code;
}

QString ZoCommand::resultText(int p_code)
{
    switch (p_code) {
    case ResultDone:
        return tr("Done");
    case ResultNothingDone:
        return tr("Nothing to do");
    case ResultNoCommand:
        return tr("No such command");
    case ResultWrongArguments:
        return tr("Wrong arguments");
    case ResultWrongContext:
        return tr("Wrong context");
    case ResultWrongResults:
        return tr("Wrong results");
    default:
        return tr("Unknown result %1").arg(p_code);
    }
}

void ZoCommand::beforeExecute() {}

int ZoCommand::execute()
{
    return ResultDone;
}

void ZoCommand::afterExecute() {}
