// One language whose translation file was found at start-up.
#include "app/zolanguageentry.h"

#include <QStringList>

QString ZoLanguageEntry::codeFromFileName(const QString &p_fileName)
{
    QString base = p_fileName;
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    // Without an underscore lastIndexOf gives -1, so the cut starts at 0 and the whole base name
    // is the code: "de.qm" gives "de".
    return base.mid(base.lastIndexOf(QLatin1Char('_')) + 1);
}

int ZoLanguageEntry::choose(const QStringList &p_codes, const QString &p_storedCode, const QString &p_systemLocaleName)
{
    // A stored code that is no longer in the list is not an error; the choice falls through to the
    // locale.
    if (!p_storedCode.isEmpty()) {
        const int stored = p_codes.indexOf(p_storedCode);
        if (stored >= 0)
            return stored;
    }
    // A locale name without '_' ("C") names no language.
    const int underscore = p_systemLocaleName.indexOf(QLatin1Char('_'));
    // "de_AT" has its underscore at 2, so "de" is looked up.
    if (underscore > 0) {
        const int system = p_codes.indexOf(p_systemLocaleName.left(underscore));
        if (system >= 0)
            return system;
    }
    const int english = p_codes.indexOf(QStringLiteral("en"));
    if (english >= 0)
        return english;
    // Callers must check for -1 before indexing.
    return p_codes.isEmpty() ? -1 : 0;
}
