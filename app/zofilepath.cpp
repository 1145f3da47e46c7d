// Splitting and joining file paths and mail recipients.
#include "app/zofilepath.h"

#include <QDir>

#include <algorithm>

// Takes paths and mail recipients apart and puts paths together, purely as text: the file system
// is never asked. The splitting functions clear their results first, so a part that is absent
// comes back empty.
void splitNameAndAddress(const QString &p_text, QString &p_address, QString &p_name)
{
    p_address.clear();
    p_name.clear();
    const int open = p_text.indexOf(QLatin1Char('<'));
    if (open < 0) {
        p_address = p_text.trimmed();
        return;
    }
    p_name = p_text.left(open).trimmed();
    QString address = p_text.mid(open + 1);
    const int close = address.indexOf(QLatin1Char('>'));
    // Without a closing '>' the rest of the text is the address.
    if (close >= 0)
        address.truncate(close);
    p_address = address.trimmed();
}

bool splitFilePath(const QString &p_path, QString &p_folder, QString &p_baseName, QString &p_extension)
{
    p_folder.clear();
    p_baseName.clear();
    p_extension.clear();
    // lastIndexOf gives -1 for a separator that is absent, so the larger index is the last
    // separator of either kind, or -1 for a bare file name.
    const int separator = std::max(p_path.lastIndexOf(QLatin1Char('/')), p_path.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = separator < 0 ? p_path : p_path.mid(separator + 1);
    if (separator >= 0)
        p_folder = p_path.left(separator);
    // Searched in the file name only, so a dot in a folder name does not count. "a.tar.gz" gives
    // "a.tar" and "gz".
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        p_baseName = fileName;
    } else {
        p_baseName = fileName.left(dot);
        p_extension = fileName.mid(dot + 1);
    }
    return true;
}

QString joinFilePath(const QString &p_folder, const QString &p_baseName, const QString &p_extension)
{
    const int slash = p_folder.lastIndexOf(QLatin1Char('/'));
    const int backslash = p_folder.lastIndexOf(QLatin1Char('\\'));
    QChar separator = QDir::separator();
    // The separator nearest the end wins: in "C:\a/b" the '/' at 4 beats the '\' at 2. With
    // neither, both are -1 and the native one stays.
    if (slash > backslash)
        separator = QLatin1Char('/');
    else if (backslash > slash)
        separator = QLatin1Char('\\');

    QString path = p_folder;
    // An empty folder gets no separator, which would turn a relative name into an absolute path.
    if (!path.isEmpty() && !path.endsWith(separator))
        path += separator;
    path += p_baseName;
    if (!p_extension.isEmpty())
        path += QLatin1Char('.') + p_extension;
    return path;
}
