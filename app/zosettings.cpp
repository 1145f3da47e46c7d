// The settings store and its file settings.json.
#include "app/zosettings.h"

#include "app/zosettingdefinition.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int SaveDelayMs = 10000;
// Far above anything the program writes; a larger file in the settings' place is not
// read into memory whole.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

void (*beforeCommitHook)() = nullptr;

// The number a reader of p_def's setting gets from p_value: readers convert a string
// for an int setting with toInt, which gives 0 for "2.5"; false when it is no number at
// all. p_readsAsStored tells whether an int setting's string reads as the number it shows.
bool readNumber(const ZoSettingDefinition &p_def, const QVariant &p_value, double &p_number, bool &p_readsAsStored)
{
    bool ok = false;
    p_readsAsStored = true;
    if (p_value.userType() == QMetaType::QString) {
        const QString text = p_value.toString();
        if (p_def.type == QMetaType::Int) {
            p_number = text.toInt(&ok);
            if (ok)
                return true;
            p_readsAsStored = false;
        }
        p_number = text.toDouble(&ok);
        return ok;
    }
    p_number = p_value.toDouble(&ok);
    return ok;
}

// The value a numeric setting is replaced by, or an invalid variant when it stays. The
// comparison runs on doubles: a hand-edited 1e30 for an int setting must be caught
// before anything converts it to int, where it would overflow.
QVariant repairedNumber(const ZoSettingDefinition &p_def, const QVariant &p_value)
{
    double value = 0.0;
    bool readsAsStored = true;
    // Infinity passes every lower bound and unbounded settings have no upper one; sizes
    // and margins computed from it would be nonsense.
    if (!readNumber(p_def, p_value, value, readsAsStored) || !std::isfinite(value))
        return p_def.defaultValue;
    if (p_def.type == QMetaType::Int) {
        // Rounded as the conversion to int rounds, so that 0.6 for a minimum of 1 stays.
        const double rounded = std::round(value);
        if (p_def.minimum.isValid() && rounded < p_def.minimum.toInt())
            return p_def.minimum;
        if (p_def.maximum.isValid() && rounded > p_def.maximum.toInt())
            return p_def.maximum;
        // Unbounded int settings still have to fit an int for their readers.
        if (rounded < std::numeric_limits<int>::min())
            return QVariant(std::numeric_limits<int>::min());
        if (rounded > std::numeric_limits<int>::max())
            return QVariant(std::numeric_limits<int>::max());
        if (!readsAsStored)
            return QVariant(int(rounded));
    } else {
        if (p_def.minimum.isValid() && value < p_def.minimum.toDouble())
            return p_def.minimum;
        if (p_def.maximum.isValid() && value > p_def.maximum.toDouble())
            return p_def.maximum;
    }
    return QVariant();
}

QString errnoText(int p_errno)
{
    return QString::fromLocal8Bit(strerror(p_errno));
}

// Writes all of p_bytes to p_fd; false with errno set on the first failed write.
bool writeAll(int p_fd, const QByteArray &p_bytes)
{
    const char *data = p_bytes.constData();
    qint64 left = p_bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(p_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

ZoSettings::ZoSettings(const QString &p_filePath) : filePath(p_filePath)
{
    for (const ZoSettingDefinition &def : settingDefinitions)
        setValue(def.key, def.defaultValue);
    if (!filePath.isEmpty()) {
        // Parented only so that tests can observe it; it is still deleted explicitly first.
        saveTimer = new QTimer(this);
        saveTimer->setSingleShot(true);
        saveTimer->setTimerType(Qt::VeryCoarseTimer);
        connect(saveTimer, &QTimer::timeout, this, &ZoSettings::save);
    }
    load();
}

ZoSettings::ZoSettings()
{
    validate();
}

ZoSettings::ZoSettings(const ZoSettings &p_other) : QObject(), values(p_other.values)
{
}

ZoSettings::~ZoSettings()
{
    if (saveTimer) {
        disconnect(saveTimer, nullptr, this, nullptr);
        saveTimer->stop();
        delete saveTimer;
        saveTimer = nullptr;
    }
    save();
}

QVariant ZoSettings::value(const QString &p_key) const
{
    return values.value(p_key);
}

bool ZoSettings::contains(const QString &p_key) const
{
    return values.contains(p_key);
}

void ZoSettings::setValue(const QString &p_key, const QVariant &p_value)
{
    auto it = values.find(p_key);
    if (it != values.end()) {
        const bool unchanged = (it.value() == p_value);
        it.value() = p_value;
        if (unchanged)
            return;
    } else {
        values.insert(p_key, p_value);
    }
    restartSaveTimer();
}

void ZoSettings::restartSaveTimer()
{
    if (saveTimer) {
        saveTimer->stop();
        saveTimer->start(SaveDelayMs);
    }
}

void ZoSettings::resetToDefaults(int p_groupMask)
{
    for (const ZoSettingDefinition &def : settingDefinitions) {
        if (p_groupMask == AllGroups || (def.groupMask & p_groupMask) != 0)
            setValue(def.key, def.defaultValue);
    }
    restartSaveTimer();
}

bool ZoSettings::equals(const ZoSettings *p_other, int p_groupMask) const
{
    if (!p_other)
        return false;
    if (p_groupMask == AllGroups)
        return values == p_other->values;
    for (const ZoSettingDefinition &def : settingDefinitions) {
        if ((def.groupMask & p_groupMask) == 0)
            continue;
        auto mine = values.constFind(def.key);
        auto theirs = p_other->values.constFind(def.key);
        if (mine == values.constEnd() || theirs == p_other->values.constEnd() || mine.value() != theirs.value())
            return false;
    }
    return true;
}

void ZoSettings::validate()
{
    for (const ZoSettingDefinition &def : settingDefinitions) {
        const QVariant stored = values.value(def.key);
        const bool usable = stored.isValid() && !stored.isNull() && stored.canConvert(def.type);
        if (!usable) {
            setValue(def.key, def.defaultValue);
            continue;
        }
        if (def.type == QMetaType::Int || def.type == QMetaType::Double) {
            const QVariant repaired = repairedNumber(def, stored);
            if (repaired.isValid())
                setValue(def.key, repaired);
        }
    }
}

bool ZoSettings::load()
{
    if (filePath.isEmpty())
        return false;
    keepAsideOnSave = false;
    const QByteArray nativePath = QFile::encodeName(filePath);
    // Never through a symbolic link, and never blocking: a pipe in the file's place would
    // hold the start-up for ever.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return false;
        struct stat info = {};
        const bool isFolder = ::lstat(nativePath.constData(), &info) == 0 && S_ISDIR(info.st_mode);
        if (!isFolder) {
            keepAsideOnSave = true;
            report(tr("Paperlynx Viewer: the settings file %1 cannot be read (%2); the defaults are used, and the "
                      "file is kept as %3 when the settings are next saved.")
                       .arg(filePath, error == ELOOP ? tr("it is a symbolic link") : errnoText(error),
                            keptAsidePath(filePath)));
        }
        return false;
    }
    struct stat info = {};
    QByteArray bytes;
    bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MaxFileSize;
    if (regular) {
        QFile file;
        regular = file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
        if (regular)
            bytes = file.read(MaxFileSize + 1);
        regular = regular && file.error() == QFileDevice::NoError && bytes.size() <= MaxFileSize;
    }
    ::close(fd);
    if (!regular) {
        if (!S_ISDIR(info.st_mode)) {
            keepAsideOnSave = true;
            report(tr("Paperlynx Viewer: %1 is not a settings file; the defaults are used, and it is kept as %2 when "
                      "the settings are next saved.")
                       .arg(filePath, keptAsidePath(filePath)));
        }
        return false;
    }
    // Decoding and re-encoding turns invalid byte sequences into replacement characters
    // and drops a byte-order mark, so that a damaged file still parses where it can.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QString::fromUtf8(bytes).toUtf8(), &error);
    const bool isObject = error.error == QJsonParseError::NoError && doc.isObject();
    // An empty file holds nothing worth keeping; anything else that is not a settings
    // object may be someone's file and is not destroyed by the next save.
    if (!isObject && !bytes.trimmed().isEmpty()) {
        keepAsideOnSave = true;
        report(tr("Paperlynx Viewer: %1 does not hold settings; the defaults are used, and the file is kept as %2 "
                  "when the settings are next saved.")
                   .arg(filePath, keptAsidePath(filePath)));
    }
    if (error.error != QJsonParseError::NoError)
        return false;
    values = doc.object().toVariantMap();
    validate();
    return true;
}

QString ZoSettings::keptAsidePath(const QString &p_filePath)
{
    return p_filePath + QStringLiteral(".bad");
}

void ZoSettings::report(const QString &p_message)
{
    if (p_message == lastReport)
        return;
    lastReport = p_message;
    fprintf(stderr, "%s\n", p_message.toLocal8Bit().constData());
    fflush(stderr);
}

bool ZoSettings::failSave(const QString &p_reason)
{
    report(tr("Paperlynx Viewer: the settings could not be saved to %1 (%2); the previous file is kept.")
               .arg(filePath, p_reason));
    return false;
}

bool ZoSettings::save()
{
    if (filePath.isEmpty())
        return false;
    const QByteArray nativePath = QFile::encodeName(filePath);
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Indented);

    struct stat old = {};
    bool exists = ::lstat(nativePath.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return failSave(tr("a folder is in its place"));
    if (exists && keepAsideOnSave) {
        // The link itself, the pipe itself or the foreign file is moved, never written to.
        if (::rename(nativePath.constData(), QFile::encodeName(keptAsidePath(filePath)).constData()) != 0)
            return failSave(tr("the file in its place cannot be kept as %1: %2")
                                .arg(keptAsidePath(filePath), errnoText(errno)));
        keepAsideOnSave = false;
        exists = false;
        report(tr("Paperlynx Viewer: the former %1 was kept as %2.").arg(filePath, keptAsidePath(filePath)));
    }

    // Written beside the file and renamed over it, so that a crash or a full disk in the
    // middle of a save never costs the settings, the recent files and the counters. Every
    // write and the flush to the disk are checked: a full disk may only show there.
    QByteArray temporary = nativePath + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failSave(errnoText(errno));
    const auto discard = [&](int p_errno) {
        ::close(fd);
        ::unlink(temporary.constData());
        return failSave(errnoText(p_errno));
    };
    // A replaced file keeps its permissions; a new one is the user's alone.
    if (exists && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        return discard(errno);
    if (!writeAll(fd, json) || ::fsync(fd) != 0)
        return discard(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failSave(errnoText(error));
    }
    if (beforeCommitHook)
        beforeCommitHook();
    if (::rename(temporary.constData(), nativePath.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failSave(errnoText(error));
    }
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(QFile::encodeName(QFileInfo(filePath).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    lastReport.clear();
    return true;
}

void ZoSettings::setBeforeCommitHookForTesting(void (*p_hook)())
{
    beforeCommitHook = p_hook;
}
