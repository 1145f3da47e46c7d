// The base of every user action: an id, the object it acts on, enabled and checked flags
// and custom data that command actions exchange with the user interface.
#pragma once

#include "app/commands/zocommandarguments.h"
#include "app/commands/zocommandcontext.h"
#include "app/commands/zocommandid.h"
#include "app/commands/zocommandresults.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantHash>

class ZoCommand : public QObject
{
    Q_OBJECT

public:
    // What run and ZoCommandManager::executeCommand return.
    enum ResultCode
    {
        ResultDone = 0,
        ResultNothingDone = 1,
        ResultNoCommand = 2,
        ResultWrongArguments = 3,
        ResultWrongContext = 4,
        ResultWrongResults = 5
    };

    ZoCommand(ZoCommandId p_id, ZoCommandContext *p_context);
    ~ZoCommand() override;

    ZoCommandId id() const { return commandId; }
    ZoCommandContext *context() const { return commandContext; }
    ZoCommandArguments *arguments() const { return runArguments; }
    ZoCommandResults *results() const { return runResults; }
    bool isEnabled() const { return enabled; }
    bool isChecked() const { return checked; }
    const QVariantHash &customData() const { return data; }

    void setEnabled(bool p_on);
    void setChecked(bool p_on);
    void setCustomData(const QVariantHash &p_data);
    void setCustomDataValue(const QString &p_key, const QVariant &p_value);

    // Both records stay the caller's; the command borrows them for this run only.
    int run(ZoCommandArguments *p_arguments, ZoCommandResults *p_results);

    static QString resultText(int p_code);

signals:
    void sEnabledChanged(ZoCommand *p_command, bool p_on);
    void sCheckedChanged(ZoCommand *p_command, bool p_on);
    void sCustomDataChanged(ZoCommand *p_command);

protected:
    virtual void beforeExecute();
    virtual int execute();
    virtual void afterExecute();

    // The typed views an execute override checks, in this order: arguments (only when a
    // record was given), context, results (only when the command hands data back).
    template <class T>
    T *argumentsAs() const
    {
        return dynamic_cast<T *>(runArguments);
    }
    // The record the caller gave, or p_fromData when none was given (the command then fills
    // it from its custom data); null when a record of another type was given.
    template <class T>
    T *argumentsOr(T *p_fromData) const
    {
        return runArguments ? argumentsAs<T>() : p_fromData;
    }
    template <class T>
    T *contextAs() const
    {
        return dynamic_cast<T *>(commandContext);
    }
    template <class T>
    T *resultsAs() const
    {
        return dynamic_cast<T *>(runResults);
    }

private:
    const ZoCommandId commandId;
    ZoCommandContext *const commandContext;
    ZoCommandArguments *runArguments = nullptr;
    ZoCommandResults *runResults = nullptr;
    bool enabled = true;
    bool checked = false;
    QVariantHash data;
};
