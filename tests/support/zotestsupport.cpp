// Helpers shared by the test suites.
#include "tests/support/zotestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace ZoTest {

// Gives the suites file access, child processes and captured error output, with failures reported
// as false, an empty value or -1 instead of a test assertion. External commands go through
// runProgram, which runUnprivileged calls with setpriv in front when the tests run as root. For
// such a process a suite first asks canRunUnprivileged, then passes the folder from
// makeSharedFolder to testProgramForEveryone and ends with removeSharedFolder. No state is kept
// between calls, but standardErrorOf redirects standard error for the whole process while its
// action runs.
QString dataPath(const QString &p_relative)
{
    return QDir(QStringLiteral(ZO_TEST_DATA_DIR)).filePath(p_relative);
}

bool writeFile(const QString &p_path, const QByteArray &p_bytes)
{
    QDir().mkpath(QFileInfo(p_path).absolutePath());
    QFile file(p_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(p_bytes) == p_bytes.size();
}

QByteArray readFile(const QString &p_path)
{
    QFile file(p_path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QByteArray standardErrorOf(const std::function<void()> &p_action)
{
    // Text still buffered from before must go to the real standard error, or it would end up in
    // the capture.
    fflush(stderr);
    FILE *capture = tmpfile();
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    p_action();
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    ::close(saved);
    QFile file;
    file.open(capture, QIODevice::ReadOnly);
    // The capture shares its file position with the redirected descriptor, so it stands behind the
    // last byte written until it is moved back.
    file.seek(0);
    const QByteArray said = file.readAll();
    file.close();
    // QFile does not close a FILE handle it was given; closing it here also deletes the temporary
    // file.
    fclose(capture);
    return said;
}

// The time limit applies to starting and to finishing separately, so a call can take about twice
// p_timeoutMs. p_output stays untouched after a failed start or a timeout, but is filled when the
// program crashes, although the result is then -1.
int runProgram(const QString &p_program, const QStringList &p_arguments, QByteArray *p_output, int p_timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(p_program, p_arguments);
    if (!process.waitForStarted(p_timeoutMs))
        return -1;
    if (!process.waitForFinished(p_timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (p_output)
        *p_output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int pdfinfoPageCount(const QString &p_path)
{
    QByteArray output;
    if (runProgram(QStringLiteral("pdfinfo"), {p_path}, &output) != 0)
        return -1;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

bool waitForSignalHandler(qint64 p_pid, int p_signal, int p_timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Signal n is bit n - 1 of the mask: signal 15 gives 1 << 14, which is 4000 in the hexadecimal
    // SigCgt line.
    const quint64 bit = quint64(1) << (p_signal - 1);
    do {
        QFile status(QStringLiteral("/proc/%1/status").arg(p_pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:")) {
                bool ok = false;
                const quint64 caught = line.mid(7).trimmed().toULongLong(&ok, 16);
                if (ok && (caught & bit))
                    return true;
            }
        }
        QThread::msleep(20);
    } while (timer.elapsed() < p_timeoutMs);
    return false;
}

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

int runUnprivileged(const QString &p_program, const QStringList &p_arguments, QByteArray *p_output, int p_timeoutMs)
{
    if (!runsAsRoot())
        return runProgram(p_program, p_arguments, p_output, p_timeoutMs);
    return runProgram(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups"), QStringLiteral("--"), p_program} +
                          p_arguments,
                      p_output, p_timeoutMs);
}

bool canRunUnprivileged()
{
    return runUnprivileged(QStringLiteral("true"), {}) == 0;
}

QString makeSharedFolder()
{
    QTemporaryDir dir(QStringLiteral("/tmp/zotest-shared-XXXXXX"));
    if (!dir.isValid())
        return QString();
    // The folder must outlive dir, which would otherwise delete it on return; the failure path
    // below therefore removes it by hand.
    dir.setAutoRemove(false);
    const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!QFile::setPermissions(dir.path(), all)) {
        dir.remove();
        return QString();
    }
    return dir.path();
}

bool removeSharedFolder(const QString &p_path)
{
    // An empty path would make QDir mean the current directory, which would then be deleted with
    // its content.
    if (p_path.isEmpty())
        return false;
    // Sub-folders a test closed must be opened again to be emptied.
    QDir folder(p_path);
    const QFileInfoList entries = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries)
        QFile::setPermissions(entry.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder.removeRecursively();
}

QString testProgramForEveryone(const QString &p_folder)
{
    const QString self = QCoreApplication::applicationFilePath();
    bool reachable = QFileInfo(self).permission(QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Other users need the execute right on the folders above the program to reach it: for
    // /tmp/a/test this checks /tmp/a and then /tmp, and stops at the first closed one.
    for (QDir folder = QFileInfo(self).absoluteDir(); reachable && !folder.isRoot(); folder.cdUp())
        reachable = QFileInfo(folder.absolutePath()).permission(QFileDevice::ExeOther);
    if (reachable)
        return self;
    const QString copy = QDir(p_folder).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // QFile::copy does not overwrite, so a copy left by an earlier call must go first.
    QFile::remove(copy);
    if (!QFile::copy(QCoreApplication::applicationFilePath(), copy))
        return QString();
    const QFileDevice::Permissions readAndRun = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther;
    return QFile::setPermissions(copy, readAndRun) ? copy : QString();
}

} // namespace ZoTest
