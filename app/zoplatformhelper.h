// Calls into the operating system that the application core needs, kept in one place
// so the rest of the core stays portable: the single-instance lock, the process's own
// command line, shared-memory checks, the window system menu and the keyboard layout.
#pragma once

#include "app/zoshortcuts.h"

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
    // single-instance lock and the base of the hand-over block's name.
    static QString instanceName();
    // The hand-over block's key; it holds the user id, so that two users never meet.
    static QString handOverBlockKey();
    // The lock file: in the user's private runtime folder, else in the temporary folder
    // with the user id in its name.
    static QString instanceLockPath();

    // True when another instance of the program holds the lock for this user. Otherwise
    // this object takes the lock and keeps it while it lives; the kernel drops it when
    // the process ends in any way, so a crashed instance never blocks a later start.
    // False too when the lock cannot be had at all.
    bool isAnotherInstanceRunning() const;

    // The process's arguments as it was started, the program path first: not the list
    // the start-up rebuilt for Qt.
    QStringList commandLineArguments() const;

    // True when the shared-memory segment behind a QSharedMemory's native key belongs to
    // this user and no one else may read or write it.
    static bool isPrivateSharedMemory(const QString &p_nativeKey);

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
    mutable std::unique_ptr<ZoKeyboardLayoutMapper> keyboardMapper;
    mutable bool keyboardMapperTried = false;
};
