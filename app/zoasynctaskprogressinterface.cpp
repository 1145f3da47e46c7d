// The base of the readers that derive a task's progress from its program's output.
#include "app/zoasynctaskprogressinterface.h"

ZoAsyncTaskProgressInterface::ZoAsyncTaskProgressInterface(QObject *p_parent) : QObject(p_parent) {}

ZoAsyncTaskProgressInterface::~ZoAsyncTaskProgressInterface() = default;

void ZoAsyncTaskProgressInterface::onStandardOutput(const ZoAsyncTask *, const QString &, const QString &)
{
}

void ZoAsyncTaskProgressInterface::onStandardError(const ZoAsyncTask *, const QString &, const QString &)
{
}
