// One external program run as a task: its process's life as task states, the progress a
// reader derives from its output, the captured output, a pause switch and the result
// with a failure text. The program is started with an argument list, never by a shell.
#pragma once

#include "app/zoasynctaskstate.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QTextDecoder;
class QTimer;
class ZoAsyncTaskProgressInterface;

class ZoAsyncTask : public QObject
{
    Q_OBJECT

public:
    // Each captured channel keeps only this many of its last characters.
    static constexpr int maxCapturedCharacters = 0x100000;

    ZoAsyncTask(const QString &p_program, const QStringList &p_arguments, QObject *p_parent = nullptr);
    // Kills a program that still runs and waits for it to end.
    ~ZoAsyncTask() override;

    QString program() const { return programPath; }
    QStringList arguments() const { return programArguments; }

    // Configuration; it takes effect at the start.
    void setWorkingDirectory(const QString &p_folder) { workingFolder = p_folder; }
    QString workingDirectory() const { return workingFolder; }
    // Exit codes other than 0 that count as success.
    void setAcceptedExitCodes(const QSet<int> &p_codes) { acceptedExitCodes = p_codes; }
    QSet<int> acceptedExitCodesSet() const { return acceptedExitCodes; }
    void setAcceptAnyNonNegativeExitCode(bool p_accept) { acceptAnyNonNegativeExitCode = p_accept; }
    bool acceptsAnyNonNegativeExitCode() const { return acceptAnyNonNegativeExitCode; }
    // Takes ownership of the reader (a former one is deleted); null removes it.
    void setProgressReader(ZoAsyncTaskProgressInterface *p_reader);
    ZoAsyncTaskProgressInterface *progressReader() const { return progressReaderImpl; }

    // A queue marks the tasks it holds before it starts them; only from the first state.
    void setQueued();
    // Starts the program; false when the task was started before. A program that cannot
    // start still finishes the task, with a failure, on a later turn of the event loop.
    bool start();
    // Stops (SIGSTOP) or continues (SIGCONT) the whole program. Set before the start,
    // the program is stopped as soon as it runs. Does nothing once finished.
    void setPaused(bool p_paused);
    // Ends the task: a waiting one at once, a running one by killing its program. Its
    // finish reports a failure with p_wasStopped set.
    void stop();

    ZoAsyncTaskState state() const { return taskState; }
    bool isPaused() const { return paused; }
    bool isFinished() const { return taskState == ZoAsyncTaskFinished; }
    bool hasSucceeded() const { return succeeded; }
    bool wasStopped() const { return stopRequested && taskState == ZoAsyncTaskFinished; }
    bool hasErrorOccurred() const { return errorOccurred; }
    int exitCode() const { return lastExitCode; }
    QString failureReason() const { return failure; }
    QString standardOutput() const { return capturedOutput; }
    QString standardError() const { return capturedError; }
    double progress() const { return progressValue; }
    // Milliseconds the program ran while not paused.
    qint64 runTime() const;
    // The program's process id while it runs, else 0.
    qint64 processId() const;

signals:
    void sProgressMade(const ZoAsyncTask *p_task, double p_progress);
    void sFinished(const ZoAsyncTask *p_task, bool p_success, QString p_failureReason, bool p_wasStopped);
    void sStateChanged(const ZoAsyncTask *p_task, ZoAsyncTaskState p_state);
    void sPauseChanged(const ZoAsyncTask *p_task, bool p_paused);

public slots:
    void onProgressImplProgressMade(double p_progress);
    void onProcessStateChanged(QProcess::ProcessState p_newState);
    void onProcessStarted();
    void onProcessErrorOccured(QProcess::ProcessError p_error);
    void onProcessFinished(int p_exitCode, QProcess::ExitStatus p_exitStatus);
    void onProcessStdout();
    void onProcessStderr();

private:
    void setState(ZoAsyncTaskState p_state);
    void applyPause();
    // The end of a task whose program never ran: QProcess reports the error but no finish.
    void finishUnstarted();
    // Reads output that QProcess holds but announced while the task was not running.
    void catchUpOutput();
    void concludeFinish(bool p_success, const QString &p_reason);
    void cleanup();
    void appendOutput(QString &p_captured, QTextDecoder *p_decoder, const QByteArray &p_bytes, bool p_error);

    QString programPath;
    QStringList programArguments;
    QString workingFolder;

    ZoAsyncTaskState taskState = ZoAsyncTaskCreated;
    QProcess *process = nullptr;
    bool errorOccurred = false;
    QString failure;
    QString capturedOutput;
    QString capturedError;
    ZoAsyncTaskProgressInterface *progressReaderImpl = nullptr;
    double progressValue = 0.0;
    bool paused = false;
    bool succeeded = false;
    int lastExitCode = 0;
    QSet<int> acceptedExitCodes;
    bool acceptAnyNonNegativeExitCode = false;
    QElapsedTimer runTimer;
    qint64 runTimeMs = 0;
    QTimer *cleanupTimer = nullptr;

    bool stopRequested = false;
    // Set while the program is held by a SIGSTOP of ours, so only that is undone.
    bool processStopped = false;
    // Multi-byte characters can be split between two reads.
    std::unique_ptr<QTextDecoder> outputDecoder;
    std::unique_ptr<QTextDecoder> errorDecoder;
};

Q_DECLARE_METATYPE(const ZoAsyncTask *)
