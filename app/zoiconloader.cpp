// Icons of the compiled-in resources.
#include "app/zoiconloader.h"

#include "app/zodeferrediconengine.h"
#include "app/zofilepath.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPixmap>
#include <QRegularExpression>

namespace {

// The PNG files of a folder whose names start with p_baseName, by name. The compiled-in
// resources never change, so each of their folders is listed once: listing one per icon
// took much of the time the window needs to build its icons.
QStringList pngFilesOf(const QDir &p_dir, const QString &p_folder, const QString &p_baseName)
{
    const QDir::Filters filters = QDir::Files | QDir::Readable | QDir::NoSymLinks | QDir::NoDotAndDotDot;
    // Outside the resources each call reads the folder anew, narrowed to the base name by the
    // wildcard; only paths starting with ':' reach the cache below.
    if (!p_folder.startsWith(QLatin1Char(':')))
        return p_dir.entryList({p_baseName + QStringLiteral("*.png"), p_baseName + QStringLiteral("*.PNG")}, filters);
    static QMutex mutex;
    // Keyed by the folder exactly as the caller spelled it and holding every PNG name in it, so
    // icons with different base names share one entry. Entries are never dropped.
    static QHash<QString, QStringList> listed;
    QStringList all;
    {
        // Held across the lookup, the listing and the copy: an insert from another thread could
        // rehash the table and leave the iterator dangling.
        QMutexLocker locker(&mutex);
        auto found = listed.constFind(p_folder);
        if (found == listed.constEnd())
            found = listed.insert(p_folder, p_dir.entryList({QStringLiteral("*.png"), QStringLiteral("*.PNG")}, filters));
        all = *found;
    }
    QStringList files;
    for (const QString &file : qAsConst(all)) {
        // The names that do not start so exactly are refused by their suffix's check anyway.
        if (file.startsWith(p_baseName, Qt::CaseInsensitive))
            files << file;
    }
    return files;
}

} // namespace

// The results are gathered in locals and stored only at the end, so a false return leaves the
// caller's four variables as they were.
bool parseIconFileSuffix(const QString &p_prefix, const QString &p_filePath, int &p_width, int &p_height,
                         QIcon::Mode &p_mode, QIcon::State &p_state)
{
    if (!p_filePath.startsWith(p_prefix))
        return false;
    // Anchored at both ends, so a longer name is no variant of a shorter one: for the prefix
    // "comment", "comment_polyline_24x24.png" leaves "_polyline_24x24.png", which does not match.
    // "_16x16_d.png" gives 16, 16, Disabled and Off.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:_([0-9]+)x([0-9]+))?(?:_([ndasNDAS])([01])?)?\\.[pP][nN][gG]$"));
    const QRegularExpressionMatch match = pattern.match(p_filePath.mid(p_prefix.size()));
    if (!match.hasMatch())
        return false;

    int width = -1, height = -1;
    // The pattern admits any number of digits; one too large for an int fails in toInt and the
    // name is refused.
    if (match.capturedLength(1) > 0) {
        bool widthOk = false, heightOk = false;
        width = match.captured(1).toInt(&widthOk);
        height = match.captured(2).toInt(&heightOk);
        if (!widthOk || !heightOk)
            return false;
    }
    QIcon::Mode mode = QIcon::Normal;
    const QString modeLetter = match.captured(3).toLower();
    switch (modeLetter.isEmpty() ? 'n' : modeLetter.at(0).unicode()) {
    case 'd':
        mode = QIcon::Disabled;
        break;
    case 'a':
        mode = QIcon::Active;
        break;
    case 's':
        mode = QIcon::Selected;
        break;
    default:
        break;
    }
    p_width = width;
    p_height = height;
    p_mode = mode;
    // A missing state digit captures nothing and so counts as Off, like "0".
    p_state = match.captured(4) == QLatin1String("1") ? QIcon::On : QIcon::Off;
    return true;
}

QIcon loadIconDeferred(const QString &p_path)
{
    if (p_path.isEmpty())
        return QIcon();
    // QIcon takes ownership of the engine; no file is looked up here.
    return QIcon(new ZoDeferredIconEngine(p_path));
}

QIcon loadIcon(const QString &p_path)
{
    if (p_path.isEmpty())
        return QIcon();

    QString folder, baseName, extension;
    splitFilePath(p_path, folder, baseName, extension);
    const QDir dir(folder);
    // Built through the same QDir as each filePath below, so that both begin with the same folder
    // text and the prefix test compares like with like.
    const QString prefix = dir.filePath(baseName);
    const QStringList files = pngFilesOf(dir, folder, baseName);

    QIcon icon;
    bool added = false;
    for (const QString &file : files) {
        const QString filePath = dir.filePath(file);
        int width = -1, height = -1;
        QIcon::Mode mode = QIcon::Normal;
        QIcon::State state = QIcon::Off;
        if (!parseIconFileSuffix(prefix, filePath, width, height, mode, state))
            continue;
        const QPixmap pixmap(filePath);
        // A wrong size in the name is only reported: the pixmap is added at its real size.
        if (width >= 0 && pixmap.size() != QSize(width, height)) {
            qDebug().noquote().nospace()
                << "Warning: Icon size does not match filename ending. Loaded icon size: " << pixmap.width() << "x"
                << pixmap.height() << "  File ending size: " << width << "x" << height << "  File: " << filePath;
        }
        icon.addPixmap(pixmap, mode, state);
        added = true;
    }
    // One file with a fitting name is enough to leave the SVG out; the two kinds are never mixed
    // in one icon.
    if (added)
        return icon;
    // Without a folder the name stays relative instead of turning into "/name.svg".
    const auto svgPath = [&folder](const QString &p_baseName) {
        const QString svgName = p_baseName + QStringLiteral(".svg");
        return folder.isEmpty() ? svgName : QDir::cleanPath(folder + QDir::separator() + svgName);
    };
    const QString svg = svgPath(baseName);
    // A name of one PNG size ("close_24x24.png") stands for the drawing of every size.
    static const QRegularExpression sizeSuffix(QStringLiteral("_[0-9]+x[0-9]+$"));
    const QRegularExpressionMatch sized = sizeSuffix.match(baseName);
    // A drawing under the full name wins. For "close_24x24" without "close_24x24.svg" the match
    // starts at 5, which leaves "close" and tries "close.svg"; if that is missing too, the full
    // name is used after all.
    if (sized.hasMatch() && !QFile::exists(svg)) {
        const QString unsized = svgPath(baseName.left(sized.capturedStart()));
        if (QFile::exists(unsized))
            return QIcon(unsized);
    }
    return QIcon(svg);
}
