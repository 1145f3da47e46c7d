// Loads style sheets and resolves include lines and variables.
#include "app/zostylesheetloader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace {

// One spelling per file, so that ":style/a.qss", ":/style/a.qss" and a disk path through
// "." or ".." are recognised as the same file when looking for a cycle.
QString includeKey(const QString &p_path)
{
    // Resource paths are normalised as text alone: ":style/a.qss" and ":/style/../style/a.qss"
    // both become ":/style/a.qss".
    if (p_path.startsWith(QLatin1Char(':'))) {
        QString inside = QDir::cleanPath(p_path.mid(1));
        while (inside.startsWith(QLatin1Char('/')))
            inside.remove(0, 1);
        return QStringLiteral(":/") + inside;
    }
    const QFileInfo info(p_path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so a missing file is keyed by
    // its cleaned absolute path instead.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The path of an include line, or a null string when the line is not a well-formed one.
QString includePath(const QString &p_trimmedLine)
{
    static const QString keyword = QStringLiteral("#include");
    if (!p_trimmedLine.startsWith(keyword, Qt::CaseInsensitive))
        return QString();
    int i = keyword.size();
    // At least one space must follow the keyword; "#includes" or a tab makes the line malformed.
    if (i >= p_trimmedLine.size() || p_trimmedLine.at(i) != QLatin1Char(' '))
        return QString();
    while (i < p_trimmedLine.size() && p_trimmedLine.at(i) == QLatin1Char(' '))
        ++i;
    if (i >= p_trimmedLine.size() || p_trimmedLine.at(i) != QLatin1Char('"'))
        return QString();
    const int close = p_trimmedLine.indexOf(QLatin1Char('"'), i + 1);
    if (close < 0)
        return QString();
    const QString path = p_trimmedLine.mid(i + 1, close - i - 1);
    // Null is what load() takes for a malformed line, so an empty pair of quotes has to give an
    // empty text that is not null.
    return path.isNull() ? QStringLiteral("") : path;
}

bool isNameCharacter(QChar p_c, bool p_first)
{
    const ushort u = p_c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '-' || (!p_first && u >= '0' && u <= '9');
}

// "@name=value;" (value trimmed, anything after ';' ignored) or "@name" alone; false for
// any other character between the name and '='.
bool parseDefinition(const QString &p_trimmedLine, QString &p_name, QString &p_value)
{
    // Starts behind the '@', so the character at index 1 is the one that may not be a digit.
    int i = 1;
    while (i < p_trimmedLine.size() && isNameCharacter(p_trimmedLine.at(i), i == 1))
        ++i;
    p_name = p_trimmedLine.mid(1, i - 1);
    if (i == p_trimmedLine.size()) {
        p_value.clear();
        return true;
    }
    if (p_trimmedLine.at(i) != QLatin1Char('='))
        return false;
    const int end = p_trimmedLine.indexOf(QLatin1Char(';'), i + 1);
    // For "@c= red ; note" the '=' is at 2 and the ';' at 8, so five characters are taken and
    // trimmed to "red". Without a ';' the value runs to the end of the line.
    p_value = p_trimmedLine.mid(i + 1, end < 0 ? -1 : end - i - 1).trimmed();
    return true;
}

} // namespace

QString ZoStyleSheetLoader::loadStyleSheet(const QString &p_path, bool p_resolveIncludes, bool p_resolveVariables) const
{
    QStringList includeChain;
    return load(p_path, p_resolveIncludes, p_resolveVariables, includeChain);
}

QString ZoStyleSheetLoader::load(const QString &p_path, bool p_resolveIncludes, bool p_resolveVariables,
                                 QStringList &p_includeChain) const
{
    QFile file(p_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();

    // Pushed only after the file opened and popped once its lines are read, so the chain holds
    // just the files now being nested. Two includes of one file side by side are therefore both
    // loaded; only a file inside itself is a cycle.
    p_includeChain.append(includeKey(p_path));
    QString included;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (p_resolveIncludes && trimmed.startsWith(QLatin1String("#include"), Qt::CaseInsensitive)) {
            const QString path = includePath(trimmed);
            if (path.isNull())
                continue;
            if (p_includeChain.contains(includeKey(path))) {
                // Loading it again would never end; the sheet is used without it.
                qWarning().noquote() << "Style sheet include cycle:"
                                     << (p_includeChain.join(QStringLiteral(" -> ")) + QStringLiteral(" -> ")
                                         + includeKey(path));
            } else {
                // The included text keeps its @ lines and lands at the place of the include line.
                // A file that cannot be opened adds only the line break below.
                included += load(path, true, false, p_includeChain);
            }
            included += QLatin1Char('\n');
            continue;
        }
        included += line;
        included += QLatin1Char('\n');
    }
    p_includeChain.removeLast();

    // A later definition of a name replaces an earlier one, so a sheet can override an include's
    // value by defining it after the include line.
    QMap<QString, QString> variables;
    QString result;
    for (const QString &line : included.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (p_resolveVariables && trimmed.startsWith(QLatin1Char('@'))) {
            QString name, value;
            if (parseDefinition(trimmed, name, value))
                variables.insert(name, value);
            // A line starting with '@' is left out of the result even when it does not parse as a
            // definition.
            continue;
        }
        result += line;
        result += QLatin1Char('\n');
    }

    if (p_resolveVariables) {
        // Names are substituted once each, in sorted order: a value of "a" containing "@b@" is
        // still resolved, but "@a@" inside the value of "b" stays. Undefined names stay as
        // written.
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            result.replace(QLatin1Char('@') + it.key() + QLatin1Char('@'), it.value());
    }
    return result;
}
