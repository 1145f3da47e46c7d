// The texts dictionary read from texts.json (group, key, text) and the language code the
// program runs in.
#pragma once

#include <QHash>
#include <QString>

class ZoTexts
{
public:
    QHash<QString, QHash<QString, QString>> &dictionary() { return texts; }
    const QHash<QString, QHash<QString, QString>> &dictionary() const { return texts; }

    // The text of the entry, or p_fallback when the group or the key is missing.
    QString text(const QString &p_group, const QString &p_key, const QString &p_fallback = QString()) const;

    QString languageCode() const { return code; }
    void setLanguageCode(const QString &p_code) { code = p_code; }

private:
    QHash<QString, QHash<QString, QString>> texts;
    QString code = QStringLiteral("en");
};

// Merges the string members of the file's object members into the dictionary; a missing
// file, invalid JSON or a top level that is not an object change nothing.
void loadTextsDictionary(QHash<QString, QHash<QString, QString>> &p_dictionary, const QString &p_filePath);
