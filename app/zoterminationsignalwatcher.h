// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the GUI thread, so that a session
// logout, a closed terminal, a service manager or Ctrl+C close the program the same
// orderly way as closing its window: settings, recent files and counters are stored.
#pragma once

#include <QObject>

class QSocketNotifier;

class ZoTerminationSignalWatcher : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers. One watcher at a time: a second one fails to install and
    // never signals.
    explicit ZoTerminationSignalWatcher(QObject *p_parent = nullptr);
    ~ZoTerminationSignalWatcher() override;

    bool isInstalled() const { return notifier != nullptr; }
    // Set once a signal arrived, so a request made before the event loop runs is not lost.
    bool wasRequested() const { return requested; }
    // Set by the signal handler itself, for code that waits outside the event loop (a
    // later start waiting for the running instance): true once a signal arrived while a
    // watcher was installed.
    static bool signalArrived();

signals:
    void sTerminationRequested(int p_signal);

private:
    void onReadable();

    QSocketNotifier *notifier = nullptr;
    bool requested = false;
};
