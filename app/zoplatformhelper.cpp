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
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both processes must derive the same names; the GUID keeps them apart from anything
// else that calls itself by the product's name.
const char *const instanceGuid = "ace1697d-77b4-4ba5-85fd-7c0c0b8e9eb0";

// A folder only this user can enter: owned by the user, a real folder (no symbolic
// link) and closed to group and others.
bool isPrivateFolder(const QString &p_path)
{
    struct stat info = {};
    if (p_path.isEmpty() || lstat(QFile::encodeName(p_path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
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

QString ZoPlatformHelper::handOverBlockKey()
{
    return instanceName() + QStringLiteral("_shared_") + QString::number(geteuid());
}

QString ZoPlatformHelper::instanceLockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return runtime + QLatin1Char('/') + instanceName() + QStringLiteral(".lock");
    return QDir::tempPath() + QLatin1Char('/') + instanceName() + QLatin1Char('-') + QString::number(geteuid())
           + QStringLiteral(".lock");
}

bool ZoPlatformHelper::isAnotherInstanceRunning() const
{
    if (lockDescriptor >= 0)
        return false;
    // Close-on-exec: a program this one starts must not keep the lock after it ends.
    // No following of symbolic links: in the shared temporary folder another user could
    // have put one in the file's place.
    const int fd = ::open(QFile::encodeName(instanceLockPath()).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    struct stat info = {};
    // A file someone else made in the temporary folder is not this user's lock.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        ::close(fd);
        return false;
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

QStringList ZoPlatformHelper::commandLineArguments() const
{
    // The kernel keeps the arguments the process was started with, NUL-separated.
    QFile file(QStringLiteral("/proc/self/cmdline"));
    QStringList arguments;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray all = file.readAll();
        int start = 0;
        while (start < all.size()) {
            int end = all.indexOf('\0', start);
            if (end < 0)
                end = all.size();
            arguments.append(QFile::decodeName(all.mid(start, end - start)));
            start = end + 1;
        }
    }
    // Without /proc the list Qt has is still better than none.
    if (arguments.isEmpty())
        arguments = QCoreApplication::arguments();
    return arguments;
}

bool ZoPlatformHelper::isPrivateSharedMemory(const QString &p_nativeKey)
{
    // QSharedMemory keys its System V segment with ftok on its key file and 'Q'. That
    // file lies in the shared temporary folder, where another user could have made the
    // segment first, open to all.
    const key_t key = ftok(QFile::encodeName(p_nativeKey).constData(), 'Q');
    if (key == -1)
        return false;
    const int id = shmget(key, 0, 0);
    if (id == -1)
        return false;
    struct shmid_ds info = {};
    if (shmctl(id, IPC_STAT, &info) != 0)
        return false;
    return info.shm_perm.uid == geteuid() && info.shm_perm.cuid == geteuid() && (info.shm_perm.mode & 077) == 0;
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
