// Calls into the operating system that the application core needs.
#include "app/zoplatformhelper.h"

#include "app/zokeyboardlayoutmapper.h"
#include "app/zosystemmenuwindowinterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both processes must derive the same names; the GUID keeps them apart from anything
// else that calls itself by the product's name.
const char *const instanceGuid = "ace1697d-77b4-4ba5-85fd-7c0c0b8e9eb0";

QString userRuntimeRoot = QStringLiteral("/run/user");
QString temporaryRoot = QStringLiteral("/tmp");
QString homeForTesting;

// A folder only this user can enter: owned by the user, a real folder (no symbolic
// link) and closed to group and others.
bool isPrivateFolder(const QString &p_path)
{
    struct stat info = {};
    if (p_path.isEmpty() || lstat(QFile::encodeName(p_path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// A lock file someone else could open and hold would keep the program from starting; one
// of another user's is not this user's lock.
bool isPrivateFile(const struct stat &p_info)
{
    return S_ISREG(p_info.st_mode) && p_info.st_uid == geteuid() && (p_info.st_mode & 077) == 0;
}

void say(const QString &p_message)
{
    fprintf(stderr, "%s\n", p_message.toLocal8Bit().constData());
    fflush(stderr);
}

} // namespace

ZoPlatformHelper::ZoPlatformHelper() = default;

ZoPlatformHelper::~ZoPlatformHelper()
{
    if (lockDescriptor >= 0)
        ::close(lockDescriptor);
}

QString ZoPlatformHelper::instanceName()
{
    return QStringLiteral("Paperlynx Viewer") + QLatin1String(instanceGuid);
}

QString ZoPlatformHelper::instanceFolder(QStringList *p_problems)
{
    const QString uid = QString::number(geteuid());
    // Not TMPDIR: two starts of the user's with different ones must still meet. The last
    // place is in the home folder, which another user cannot take first as they can the
    // one in /tmp; the account's home, not $HOME, for the same reason as TMPDIR.
    const QString temporaryFallback = temporaryRoot + QStringLiteral("/paperlynxviewer-") + uid;
    const struct passwd *account = homeForTesting.isEmpty() ? getpwuid(geteuid()) : nullptr;
    const QString home = !homeForTesting.isEmpty()          ? homeForTesting
                         : account && account->pw_dir ? QFile::decodeName(account->pw_dir)
                                                      : QString();
    const QString homeFallback =
        home.isEmpty() || home == QLatin1String("/") ? QString() : home + QStringLiteral("/.cache/paperlynxviewer");
    const QStringList candidates{qEnvironmentVariable("XDG_RUNTIME_DIR"), userRuntimeRoot + QLatin1Char('/') + uid,
                                 temporaryFallback, homeFallback};
    for (const QString &candidate : candidates) {
        const bool fallback = !candidate.isEmpty() && (candidate == temporaryFallback || candidate == homeFallback);
        // A fallback is made private from the start; one that exists already must prove
        // to be this user's.
        if (fallback) {
            if (candidate == homeFallback)
                ::mkdir(QFile::encodeName(home + QStringLiteral("/.cache")).constData(), 0700);
            ::mkdir(QFile::encodeName(candidate).constData(), 0700);
        }
        if (!isPrivateFolder(candidate)) {
            if (fallback && p_problems)
                p_problems->append(QCoreApplication::translate(
                                       "ZoPlatformHelper", "%1 is not used: it is not a folder of this user's alone.")
                                       .arg(candidate));
            continue;
        }
        const QString lock = candidate + QLatin1Char('/') + instanceName() + QStringLiteral(".lock");
        struct stat info = {};
        if (lstat(QFile::encodeName(lock).constData(), &info) == 0 && !isPrivateFile(info)) {
            if (p_problems)
                p_problems->append(QCoreApplication::translate("ZoPlatformHelper",
                                                               "The lock file %1 is not used: it is not a plain file "
                                                               "of this user's that no one else may open.")
                                       .arg(lock));
            continue;
        }
        return candidate;
    }
    return QString();
}

void ZoPlatformHelper::setInstanceFolderRootsForTesting(const QString &p_userRuntimeRoot,
                                                        const QString &p_temporaryRoot, const QString &p_home)
{
    homeForTesting = p_home;
    userRuntimeRoot = p_userRuntimeRoot.isEmpty() ? QStringLiteral("/run/user") : p_userRuntimeRoot;
    temporaryRoot = p_temporaryRoot.isEmpty() ? QStringLiteral("/tmp") : p_temporaryRoot;
}

QString ZoPlatformHelper::instanceLockPath()
{
    const QString folder = instanceFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + instanceName() + QStringLiteral(".lock");
}

QString ZoPlatformHelper::handOverBlockPath()
{
    const QString folder = instanceFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + instanceName() + QStringLiteral(".block");
}

bool ZoPlatformHelper::isAnotherInstanceRunning() const
{
    if (lockDescriptor >= 0)
        return false;
    // Asked again and again while a later start waits: the problems are said once.
    QStringList problems;
    const QString folder = instanceFolder(&problems);
    const bool sayProblems = !lockProblemsSaid;
    lockProblemsSaid = true;
    if (sayProblems) {
        for (const QString &problem : qAsConst(problems))
            say(QStringLiteral("Paperlynx Viewer: ") + problem);
    }
    const auto withoutLock = [sayProblems](const QString &p_reason) {
        if (sayProblems)
            say(QCoreApplication::translate("ZoPlatformHelper",
                                            "Paperlynx Viewer: %1 This start runs without the single-instance lock: "
                                            "a later start becomes a second instance.")
                    .arg(p_reason));
        return false;
    };
    if (folder.isEmpty())
        return withoutLock(QCoreApplication::translate("ZoPlatformHelper", "No folder of this user's alone was found."));
    const QString path = folder + QLatin1Char('/') + instanceName() + QStringLiteral(".lock");
    // Close-on-exec: a program this one starts must not keep the lock after it ends. No
    // link followed and nothing that blocks (a pipe).
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                          0600);
    if (fd < 0)
        return withoutLock(QCoreApplication::translate("ZoPlatformHelper", "The lock file %1 cannot be opened: %2.")
                               .arg(path, QString::fromLocal8Bit(strerror(errno))));
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !isPrivateFile(info)) {
        ::close(fd);
        return withoutLock(
            QCoreApplication::translate("ZoPlatformHelper", "The lock file %1 is not this user's alone.").arg(path));
    }
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        lockDescriptor = fd;
        return false;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

QList<QByteArray> ZoPlatformHelper::commandLineArgumentBytes() const
{
    // The kernel keeps the arguments the process was started with, NUL-separated.
    QFile file(QStringLiteral("/proc/self/cmdline"));
    QList<QByteArray> arguments;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray all = file.readAll();
        int start = 0;
        while (start < all.size()) {
            int end = all.indexOf('\0', start);
            if (end < 0)
                end = all.size();
            arguments.append(all.mid(start, end - start));
            start = end + 1;
        }
    }
    // Without /proc the list Qt has is still better than none.
    if (arguments.isEmpty()) {
        const QStringList fromQt = QCoreApplication::arguments();
        for (const QString &argument : fromQt)
            arguments.append(QFile::encodeName(argument));
    }
    return arguments;
}

QStringList ZoPlatformHelper::commandLineArguments() const
{
    QStringList arguments;
    const QList<QByteArray> bytes = commandLineArgumentBytes();
    for (const QByteArray &argument : bytes)
        arguments.append(QFile::decodeName(argument));
    return arguments;
}

QMenu *ZoPlatformHelper::createSystemMenu(QWidget *p_parent)
{
    auto *menu = new QMenu(p_parent);
    const struct
    {
        int command;
        const char *text;
    } items[] = {
        {ZoSystemMenuWindowInterface::SystemRestore, QT_TRANSLATE_NOOP("ZoPlatformHelper", "&Restore")},
        {ZoSystemMenuWindowInterface::SystemMove, QT_TRANSLATE_NOOP("ZoPlatformHelper", "&Move")},
        {ZoSystemMenuWindowInterface::SystemSize, QT_TRANSLATE_NOOP("ZoPlatformHelper", "&Size")},
        {ZoSystemMenuWindowInterface::SystemMinimize, QT_TRANSLATE_NOOP("ZoPlatformHelper", "Mi&nimize")},
        {ZoSystemMenuWindowInterface::SystemMaximize, QT_TRANSLATE_NOOP("ZoPlatformHelper", "Ma&ximize")},
        {ZoSystemMenuWindowInterface::SystemClose, QT_TRANSLATE_NOOP("ZoPlatformHelper", "&Close")},
    };
    for (const auto &item : items) {
        if (item.command == ZoSystemMenuWindowInterface::SystemClose)
            menu->addSeparator();
        QAction *action = menu->addAction(QCoreApplication::translate("ZoPlatformHelper", item.text));
        action->setData(item.command);
    }
    return menu;
}

void ZoPlatformHelper::showSystemMenu(QWidget *p_widget, const QPoint &p_globalPos)
{
    if (!p_widget)
        return;
    QWidget *window = p_widget->window();
    auto *owner = dynamic_cast<ZoSystemMenuWindowInterface *>(window);
    if (!window || !owner)
        return;
    QMenu *menu = createSystemMenu(window);
    owner->applySystemMenuState(menu);
    const QAction *chosen = menu->exec(p_globalPos);
    const int command = chosen ? chosen->data().toInt() : 0;
    delete menu;
    if (!command)
        return;
    // Carried out once the menu's own event handling is over, as a posted system
    // command would be; a window destroyed in the meantime gets nothing.
    QTimer::singleShot(0, window, [owner, command] { owner->executeSystemCommand(command); });
}

ZoUnshiftedKeyMapper ZoPlatformHelper::unshiftedKeyMapper() const
{
    if (!keyboardMapperTried) {
        keyboardMapperTried = true;
        // Only the X platform hands X key codes in its key events.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            auto mapper = std::make_unique<ZoKeyboardLayoutMapper>();
            if (mapper->isConnected())
                keyboardMapper = std::move(mapper);
        }
    }
    if (!keyboardMapper)
        return {};
    ZoKeyboardLayoutMapper *mapper = keyboardMapper.get();
    return [mapper](const QKeyEvent &p_event) { return mapper->unshiftedCharacter(p_event); };
}
