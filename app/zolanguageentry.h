// One language whose translation file was found at start-up, with its two translators.
#pragma once

#include <QString>
#include <QTranslator>

class ZoLanguageEntry
{
public:
    QString code;
    QString languageName;
    QString nativeLanguageName;
    QTranslator textsTranslator;
    QTranslator qtTranslator;
    bool textsLoaded = false;
    bool qtLoaded = false;

    // "texts_de.qm" gives "de"; the code is what follows the last '_' of the base name,
    // so "texts_pt_BR.qm" gives "BR".
    static QString codeFromFileName(const QString &p_fileName);

    // The index of the entry to use: the stored code, else the system locale's language,
    // else "en", else the first entry; -1 for an empty list. Codes compare
    // case-sensitively.
    static int choose(const QStringList &p_codes, const QString &p_storedCode, const QString &p_systemLocaleName);
};
