// The texts dictionary and the language code the program runs in.
#include "app/zotexts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

QString ZoTexts::text(const QString &p_group, const QString &p_key, const QString &p_fallback) const
{
    const auto group = texts.constFind(p_group);
    if (group == texts.constEnd())
        return p_fallback;
    // An entry whose text is empty is returned as it is; the fallback stands in only for a missing
    // key.
    return group->value(p_key, p_fallback);
}

void loadTextsDictionary(QHash<QString, QHash<QString, QString>> &p_dictionary, const QString &p_filePath)
{
    QFile file(p_filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QJsonParseError error;
    // Decoding and encoding again turns malformed UTF-8 into replacement characters, so a bad byte
    // does not make the parser reject the whole file.
    const QJsonDocument doc = QJsonDocument::fromJson(QString::fromUtf8(file.readAll()).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject top = doc.object();
    for (auto group = top.constBegin(); group != top.constEnd(); ++group) {
        if (!group.value().isObject())
            continue;
        const QJsonObject entries = group.value().toObject();
        // Creates the group on first sight and otherwise extends it, so loading a second file
        // replaces texts with the same key and keeps the others.
        QHash<QString, QString> &target = p_dictionary[group.key()];
        for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry) {
            if (entry.value().isString())
                target.insert(entry.key(), entry.value().toString());
        }
    }
}
