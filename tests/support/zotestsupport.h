// Helpers shared by the test suites: files in temporary folders, bounded waits, the
// locations of checked-in data, and command lines as main receives them.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace ZoTest {

// argv as main receives it, backed by the list.
struct Arguments
{
    explicit Arguments(const QList<QByteArray> &p_list) : list(p_list)
    {
        for (QByteArray &argument : list)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return int(list.size()); }
    char **argv() { return pointers.data(); }
    QList<QByteArray> list;
    std::vector<char *> pointers;
};

// Path of a checked-in file under tests/data.
QString dataPath(const QString &p_relative);

// Writes p_bytes to p_path (creating parent folders); false on any failure.
bool writeFile(const QString &p_path, const QByteArray &p_bytes);

// The whole content of p_path, or an empty array when it cannot be read.
QByteArray readFile(const QString &p_path);

// What p_action writes to standard error (through the descriptor, so C and Qt output alike).
QByteArray standardErrorOf(const std::function<void()> &p_action);

// Waits until p_sender emits p_signal (a SIGNAL() string or a pointer to member), at most
// p_timeoutMs; true when it was emitted, also when it already was during p_trigger.
template <typename Func, typename Trigger>
bool waitForSignal(const typename QtPrivate::FunctionPointer<Func>::Object *p_sender, Func p_signal,
                   Trigger p_trigger, int p_timeoutMs = 5000)
{
    QSignalSpy spy(p_sender, p_signal);
    p_trigger();
    return !spy.isEmpty() || spy.wait(p_timeoutMs);
}

// Runs a program with arguments (never through a shell) and returns its exit code, or -1
// when it cannot start or does not finish within p_timeoutMs. Its standard output goes
// to p_output when given.
int runProgram(const QString &p_program, const QStringList &p_arguments, QByteArray *p_output = nullptr,
               int p_timeoutMs = 60000);

// The page count pdfinfo reads from the file; -1 when it cannot read it.
int pdfinfoPageCount(const QString &p_path);

// Waits until process p_pid has a handler installed for p_signal (read from
// /proc/<pid>/status), at most p_timeoutMs; false when it did not within that time or
// the process is gone. Lets a test send a signal only once the program can catch it.
bool waitForSignalHandler(qint64 p_pid, int p_signal, int p_timeoutMs = 30000);

// Whether the tests run as root, whom file permissions do not stop.
bool runsAsRoot();

// Runs a program without root's rights, so that file permissions apply to it: as root
// through setpriv as the user and group nobody (65534) without supplementary groups,
// otherwise as the current user. Returns as runProgram does. The program and every file it
// needs must be reachable by that user (see makeSharedFolder).
int runUnprivileged(const QString &p_program, const QStringList &p_arguments, QByteArray *p_output = nullptr,
                    int p_timeoutMs = 60000);

// Whether runUnprivileged works here: as root it needs setpriv and the right to change the
// user (a container may lack it). Tests that need it skip, saying why, when it does not.
bool canRunUnprivileged();

// Makes a new folder under /tmp that every user may enter and write to, for files a test
// hands to an unprivileged process (the private TMPDIR of a test is closed to others).
// Returns its path, or an empty string on failure; removeSharedFolder deletes it again.
QString makeSharedFolder();
bool removeSharedFolder(const QString &p_path);

// The running test program as every user can run it, for runUnprivileged: its own path
// when every user may reach and run it, else a copy in p_folder. Empty on failure.
QString testProgramForEveryone(const QString &p_folder);

} // namespace ZoTest
