// The settings store: values by slash-separated key, seeded, repaired and compared by the
// key table, and kept in one JSON file.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class QTimer;

class ZoSettings : public QObject
{
    Q_OBJECT

public:
    enum Group
    {
        GroupDialog = 1,
        GroupRestorable = 2,
        AllGroups = -1
    };

    explicit ZoSettings(const QString &p_filePath);
    ZoSettings();
    ZoSettings(const ZoSettings &p_other);
    ~ZoSettings() override;

    ZoSettings &operator=(const ZoSettings &) = delete;

    QVariant value(const QString &p_key) const;
    bool contains(const QString &p_key) const;
    void setValue(const QString &p_key, const QVariant &p_value);

    void resetToDefaults(int p_groupMask);
    bool equals(const ZoSettings *p_other, int p_groupMask) const;

    bool load();
    bool save();
    void validate();

    // Called after the new content is complete in the temporary file and before it
    // replaces the settings file; lets tests interrupt a save at its most fragile point.
    static void setBeforeCommitHookForTesting(void (*p_hook)());

    // The name under which a file that was in the settings file's place and could not be
    // read as settings is kept when the next save replaces it.
    static QString keptAsidePath(const QString &p_filePath);

private:
    void restartSaveTimer();
    // Says p_message on standard error, unless it was the last thing said: a save that
    // fails every ten seconds for the same reason is reported once.
    void report(const QString &p_message);
    bool failSave(const QString &p_reason);

    QMap<QString, QVariant> values;
    QString filePath;
    QTimer *saveTimer = nullptr;
    // Something is in the file's place that was not read as settings (a link, a pipe, an
    // unreadable or foreign file): the next save keeps it aside instead of destroying it.
    bool keepAsideOnSave = false;
    QString lastReport;
};
