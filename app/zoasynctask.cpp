// An external program run as a task. Pausing stops the whole program with SIGSTOP and
// continues it with SIGCONT; a program that cannot start ends its task with a failure
// instead of leaving it (and the queue that waits for it) unfinished.
#include "app/zoasynctask.h"

#include "app/zoasynctaskprogressinterface.h"

#include <QTextCodec>
#include <QTextDecoder>
#include <QTimer>

#include <algorithm>

#include <signal.h>
#include <sys/types.h>

namespace {

void registerMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<ZoAsyncTaskState>("ZoAsyncTaskState");
        qRegisterMetaType<const ZoAsyncTask *>("const ZoAsyncTask*");
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace

ZoAsyncTask::ZoAsyncTask(const QString &p_program, const QStringList &p_arguments, QObject *p_parent)
    : QObject(p_parent), programPath(p_program), programArguments(p_arguments)
{
    registerMetaTypes();
}

ZoAsyncTask::~ZoAsyncTask()
{
    if (process) {
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            // SIGKILL also ends a program held by SIGSTOP.
            process->kill();
            process->waitForFinished(5000);
        }
        delete process;
    }
    delete progressReaderImpl;
}

void ZoAsyncTask::setProgressReader(ZoAsyncTaskProgressInterface *p_reader)
{
    if (p_reader == progressReaderImpl)
        return;
    delete progressReaderImpl;
    progressReaderImpl = p_reader;
    if (progressReaderImpl) {
        progressReaderImpl->setParent(this);
        connect(progressReaderImpl, &ZoAsyncTaskProgressInterface::sProgressMade, this,
                &ZoAsyncTask::onProgressImplProgressMade);
    }
}

void ZoAsyncTask::setQueued()
{
    if (taskState == ZoAsyncTaskCreated)
        setState(ZoAsyncTaskQueued);
}

bool ZoAsyncTask::start()
{
    if (process || taskState > ZoAsyncTaskQueued)
        return false;
    process = new QProcess(this);
    if (!workingFolder.isEmpty())
        process->setWorkingDirectory(workingFolder);
    const QTextCodec *codec = QTextCodec::codecForLocale();
    outputDecoder.reset(codec->makeDecoder());
    errorDecoder.reset(codec->makeDecoder());
    connect(process, &QProcess::stateChanged, this, &ZoAsyncTask::onProcessStateChanged);
    connect(process, &QProcess::started, this, &ZoAsyncTask::onProcessStarted);
    connect(process, &QProcess::errorOccurred, this, &ZoAsyncTask::onProcessErrorOccured);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &ZoAsyncTask::onProcessFinished);
    connect(process, &QProcess::readyReadStandardOutput, this, &ZoAsyncTask::onProcessStdout);
    connect(process, &QProcess::readyReadStandardError, this, &ZoAsyncTask::onProcessStderr);
    // The program and each argument go to exec as they are: no shell sees them.
    process->start(programPath, programArguments);
    // The program reads nothing from us: it sees the end of its input at once rather
    // than waiting for some.
    process->closeWriteChannel();
    return true;
}

void ZoAsyncTask::setPaused(bool p_paused)
{
    if (taskState == ZoAsyncTaskFinished || paused == p_paused)
        return;
    if (taskState == ZoAsyncTaskRunning) {
        if (p_paused)
            runTimeMs += runTimer.elapsed();
        else
            runTimer.restart();
    }
    paused = p_paused;
    applyPause();
    emit sPauseChanged(this, paused);
}

void ZoAsyncTask::stop()
{
    if (taskState == ZoAsyncTaskFinished || stopRequested)
        return;
    stopRequested = true;
    if (!process) {
        setState(ZoAsyncTaskFinished);
        concludeFinish(false, tr("Error: Task was stopped."));
        return;
    }
    // A program that never started finishes through its start error.
    if (process->state() != QProcess::NotRunning)
        process->kill();
}

qint64 ZoAsyncTask::runTime() const
{
    qint64 total = runTimeMs;
    if (taskState == ZoAsyncTaskRunning && !paused && runTimer.isValid())
        total += runTimer.elapsed();
    return total;
}

qint64 ZoAsyncTask::processId() const
{
    return process && process->state() != QProcess::NotRunning ? process->processId() : 0;
}

void ZoAsyncTask::setState(ZoAsyncTaskState p_state)
{
    taskState = p_state;
    emit sStateChanged(this, taskState);
}

void ZoAsyncTask::applyPause()
{
    if (taskState == ZoAsyncTaskCreated || taskState == ZoAsyncTaskQueued || taskState == ZoAsyncTaskFinished)
        return;
    const qint64 pid = processId();
    if (pid <= 0)
        return;
    // The child is not reaped while QProcess reports it running, so the id cannot belong
    // to another process yet.
    if (paused && !processStopped) {
        if (::kill(pid_t(pid), SIGSTOP) == 0)
            processStopped = true;
    } else if (!paused && processStopped) {
        ::kill(pid_t(pid), SIGCONT);
        processStopped = false;
    }
}

void ZoAsyncTask::onProgressImplProgressMade(double p_progress)
{
    progressValue = std::clamp(p_progress, 0.0, 1.0);
    emit sProgressMade(this, progressValue);
}

void ZoAsyncTask::onProcessStateChanged(QProcess::ProcessState p_newState)
{
    if (p_newState != QProcess::Starting)
        return;
    setState(ZoAsyncTaskStarting);
    applyPause();
}

void ZoAsyncTask::onProcessStarted()
{
    runTimeMs = 0;
    runTimer.start();
    setState(ZoAsyncTaskRunning);
    applyPause();
    // Output can be announced before the start is (a quick program has written and
    // ended by then); it is read only while running, and announced only once.
    catchUpOutput();
}

void ZoAsyncTask::catchUpOutput()
{
    if (!process || taskState != ZoAsyncTaskRunning)
        return;
    const QByteArray output = process->readAllStandardOutput();
    if (!output.isEmpty())
        appendOutput(capturedOutput, outputDecoder.get(), output, false);
    const QByteArray error = process->readAllStandardError();
    if (!error.isEmpty())
        appendOutput(capturedError, errorDecoder.get(), error, true);
}

void ZoAsyncTask::onProcessErrorOccured(QProcess::ProcessError p_error)
{
    errorOccurred = true;
    failure.clear();
    switch (p_error) {
    case QProcess::FailedToStart:
        failure = tr("Error: Task failed to start.");
        break;
    case QProcess::Crashed:
        failure = tr("Error: Task crashed unexpectedly.");
        break;
    case QProcess::Timedout:
        failure = tr("Error: Task timed out.");
        break;
    case QProcess::ReadError:
        failure = tr("Error: Task read error.");
        break;
    case QProcess::WriteError:
        failure = tr("Error: Task write error.");
        break;
    case QProcess::UnknownError:
        failure = tr("Error: Task had an unknown error.");
        break;
    }
    // No finish follows a failed start. Finishing on the next turn keeps the task's
    // finish out of the caller's start(), which may be reporting it right now, and lets
    // QProcess settle its own state first.
    if (p_error == QProcess::FailedToStart)
        QMetaObject::invokeMethod(this, &ZoAsyncTask::finishUnstarted, Qt::QueuedConnection);
}

void ZoAsyncTask::finishUnstarted()
{
    if (taskState == ZoAsyncTaskFinished || !process || process->state() != QProcess::NotRunning)
        return;
    lastExitCode = -1;
    setState(ZoAsyncTaskFinished);
    concludeFinish(false, stopRequested ? tr("Error: Task was stopped.") : failure);
}

void ZoAsyncTask::onProcessFinished(int p_exitCode, QProcess::ExitStatus p_exitStatus)
{
    if (taskState == ZoAsyncTaskFinished || !process)
        return;
    catchUpOutput();
    lastExitCode = p_exitCode;
    if (taskState == ZoAsyncTaskRunning && !paused)
        runTimeMs += runTimer.elapsed();
    processStopped = false;
    setState(ZoAsyncTaskFinished);

    bool success = false;
    QString reason;
    if (stopRequested) {
        reason = tr("Error: Task was stopped.");
    } else if (p_exitStatus != QProcess::NormalExit) {
        reason = p_exitStatus == QProcess::CrashExit ? tr("Error: Task crashed unexpectedly.")
                                                     : tr("Error: Task exited in an unknown way.");
    } else if (errorOccurred) {
        reason = failure;
    } else if (p_exitCode == 0 || acceptedExitCodes.contains(p_exitCode)
               || (acceptAnyNonNegativeExitCode && p_exitCode >= 0)) {
        success = true;
    } else {
        reason = QStringLiteral("%1: %2").arg(tr("Error: Task exited with exit code")).arg(p_exitCode);
    }
    concludeFinish(success, reason);
}

void ZoAsyncTask::concludeFinish(bool p_success, const QString &p_reason)
{
    if (p_success)
        progressValue = 1.0;
    succeeded = p_success;
    failure = p_reason;
    if (process) {
        cleanupTimer = new QTimer(this);
        cleanupTimer->setSingleShot(true);
        cleanupTimer->setInterval(0);
        connect(cleanupTimer, &QTimer::timeout, this, &ZoAsyncTask::cleanup);
        cleanupTimer->start();
    }
    emit sFinished(this, p_success, p_reason, stopRequested);
}

void ZoAsyncTask::cleanup()
{
    if (cleanupTimer) {
        cleanupTimer->stop();
        cleanupTimer->disconnect(this);
        // Deleted later: this runs inside the timer's own timeout.
        cleanupTimer->deleteLater();
        cleanupTimer = nullptr;
    }
    if (progressReaderImpl) {
        progressReaderImpl->disconnect(this);
        delete progressReaderImpl;
        progressReaderImpl = nullptr;
    }
    if (process) {
        process->disconnect(this);
        delete process;
        process = nullptr;
    }
}

void ZoAsyncTask::appendOutput(QString &p_captured, QTextDecoder *p_decoder, const QByteArray &p_bytes, bool p_error)
{
    const QString chunk = p_decoder ? p_decoder->toUnicode(p_bytes) : QString::fromLocal8Bit(p_bytes);
    p_captured += chunk;
    if (p_captured.size() > maxCapturedCharacters)
        p_captured = p_captured.right(maxCapturedCharacters);
    if (!progressReaderImpl)
        return;
    if (p_error)
        progressReaderImpl->onStandardError(this, p_captured, chunk);
    else
        progressReaderImpl->onStandardOutput(this, p_captured, chunk);
}

void ZoAsyncTask::onProcessStdout()
{
    if (!process || taskState != ZoAsyncTaskRunning)
        return;
    appendOutput(capturedOutput, outputDecoder.get(), process->readAllStandardOutput(), false);
}

void ZoAsyncTask::onProcessStderr()
{
    if (!process || taskState != ZoAsyncTaskRunning)
        return;
    appendOutput(capturedError, errorDecoder.get(), process->readAllStandardError(), true);
}
