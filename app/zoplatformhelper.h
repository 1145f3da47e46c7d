// Calls into the operating system that the application core needs, kept in one place
// so the rest of the core stays portable: the single-instance lock, the process's own
// command line, shared-memory checks, the window system menu and the keyboard layout.
#pragma once

#include "app/zoshortcuts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QMenu;
class QPoint;
class QWidget;
class ZoKeyboardLayoutMapper;

class ZoPlatformHelper
{
public:
    ZoPlatformHelper();
    // Releases the single-instance lock, should this object hold it.
    ~ZoPlatformHelper();

    ZoPlatformHelper(const ZoPlatformHelper &) = delete;
    ZoPlatformHelper &operator=(const ZoPlatformHelper &) = delete;

    // The product's name followed by the program's fixed GUID: the name of the
    // single-instance lock and of the hand-over block.
    static QString instanceName();
    // The one per-user folder that holds both the lock and the hand-over block, so that
    // every start of the user's meets the same ones whatever its TMPDIR says and whether
    // it knows XDG_RUNTIME_DIR or not: the folder XDG_RUNTIME_DIR names, else
    // /run/user/<uid>, else /tmp/paperlynxviewer-<uid>, else ~/.cache/paperlynxviewer
    // of the account's home (the last two made when missing). Each is taken only when it
    // is a real folder of the user's that no one else may enter and does not hold a lock
    // file of someone else's or one others may open; each fallback or lock file passed
    // over for that reason adds a sentence to p_problems. Empty when none is fit.
    static QString instanceFolder(QStringList *p_problems = nullptr);
    // The lock file and the hand-over block in that folder; empty without one.
    static QString instanceLockPath();
    static QString handOverBlockPath();
    // Lets tests stand in for /run/user, /tmp and the home folder as the places of the
    // fallback folders; empty strings restore them.
    static void setInstanceFolderRootsForTesting(const QString &p_userRuntimeRoot, const QString &p_temporaryRoot,
                                                 const QString &p_home);

    // True when another instance of the program holds the lock for this user. Otherwise
    // this object takes the lock and keeps it while it lives; the kernel drops it when
    // the process ends in any way, so a crashed instance never blocks a later start.
    // False too when the lock cannot be had at all, which is said on standard error.
    bool isAnotherInstanceRunning() const;

    // The process's arguments as it was started, the program path first: not the list
    // the start-up rebuilt for Qt.
    QStringList commandLineArguments() const;

    // The process's arguments as the system gave them, bytes that need not be valid in
    // any encoding; the program path first.
    QList<QByteArray> commandLineArgumentBytes() const;

    // The window menu: Restore, Move, Size, Minimize, Maximize and Close, each action
    // carrying its ZoSystemMenuWindowInterface command as data.
    static QMenu *createSystemMenu(QWidget *p_parent);
    // Shows the system menu of p_widget's window at p_globalPos and carries out the
    // chosen command once the menu has closed. Nothing for a window that has no system
    // menu.
    static void showSystemMenu(QWidget *p_widget, const QPoint &p_globalPos);

    // The character a key gives without modifiers under the current keyboard layout,
    // for keyEventToShortcuts; empty for events without native key codes.
    ZoUnshiftedKeyMapper unshiftedKeyMapper() const;

private:
    mutable int lockDescriptor = -1;
    mutable bool lockProblemsSaid = false;
    mutable std::unique_ptr<ZoKeyboardLayoutMapper> keyboardMapper;
    mutable bool keyboardMapperTried = false;
};
