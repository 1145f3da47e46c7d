// The settings store: seeding, repair of loaded values, the written file, groups, and
// that a save never destroys the previous file.
#include "app/zosettingdefinition.h"
#include "app/zosettings.h"
#include "tests/support/zotestsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

class TstZoSettings : public QObject
{
    Q_OBJECT

private:
    QString settingsPath() const { return dir->filePath(QStringLiteral("settings.json")); }
    QJsonObject writtenObject() const
    {
        return QJsonDocument::fromJson(ZoTest::readFile(settingsPath())).object();
    }
    QTimer *saveTimerOf(ZoSettings &p_settings) const { return p_settings.findChild<QTimer *>(); }

    std::unique_ptr<QTemporaryDir> dir;

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void keyTableShape()
    {
        QCOMPARE(settingDefinitions.size(), 73);
        QSet<QString> keys;
        int restorable = 0, hidden = 0;
        for (const ZoSettingDefinition &def : settingDefinitions) {
            keys.insert(def.key);
            QCOMPARE(def.defaultValue.userType(), def.type);
            restorable += (def.groupMask & ZoSettings::GroupRestorable) ? 1 : 0;
            hidden += def.groupMask == 0 ? 1 : 0;
        }
        QCOMPARE(keys.size(), 73);
        QCOMPARE(restorable, 32);
        QCOMPARE(hidden, 40);
        QCOMPARE(settingDefinitions.first().key, QStringLiteral("user/custom_username"));
        QCOMPARE(settingDefinitions.last().key, QStringLiteral("intern/as"));
    }

    void firstStartWritesDefaultsOnDestruction()
    {
        {
            ZoSettings settings(settingsPath());
            QCOMPARE(settings.value("view/page_gap").toInt(), 10);
            QVERIFY(!saveTimerOf(settings)->isActive());
            QVERIFY(!QFile::exists(settingsPath()));
        }
        const QByteArray written = ZoTest::readFile(settingsPath());
        const QByteArray expected = ZoTest::readFile(ZoTest::dataPath("app/settings_defaults.json"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(written, expected);
    }

    void loadRepairsValues_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("int above maximum") << QByteArray("\"view/page_gap\": 150") << "view/page_gap" << QVariant(99);
        QTest::newRow("int below minimum") << QByteArray("\"view/page_gap\": 0") << "view/page_gap" << QVariant(1);
        QTest::newRow("int as string kept") << QByteArray("\"view/page_gap\": \"12\"") << "view/page_gap"
                                            << QVariant(QStringLiteral("12"));
        QTest::newRow("int as array") << QByteArray("\"view/page_gap\": [1]") << "view/page_gap" << QVariant(10);
        QTest::newRow("int as object") << QByteArray("\"view/page_gap\": {}") << "view/page_gap" << QVariant(10);
        QTest::newRow("null") << QByteArray("\"security/goto_action\": null") << "security/goto_action"
                              << QVariant(1);
        QTest::newRow("double below minimum") << QByteArray("\"print/user_scale\": -1") << "print/user_scale"
                                              << QVariant(0.0);
        QTest::newRow("margin below zero") << QByteArray("\"print/marging_left\": -5") << "print/marging_left"
                                           << QVariant(0.0);
        QTest::newRow("copies at maximum kept") << QByteArray("\"print/count_copies\": 1000000")
                                                << "print/count_copies" << QVariant(1000000);
        QTest::newRow("copies above maximum") << QByteArray("\"print/count_copies\": 1000001")
                                              << "print/count_copies" << QVariant(1000000);
        QTest::newRow("unbounded int kept") << QByteArray("\"print/contents\": -77") << "print/contents"
                                            << QVariant(-77);
        QTest::newRow("huge number for bounded int") << QByteArray("\"view/page_gap\": 1e30") << "view/page_gap"
                                                     << QVariant(99);
        QTest::newRow("huge number for unbounded int")
            << QByteArray("\"print/resolution\": 1e30") << "print/resolution" << QVariant(2147483647);
        QTest::newRow("huge negative for unbounded int")
            << QByteArray("\"print/resolution\": -1e30") << "print/resolution" << QVariant(-2147483647 - 1);
        QTest::newRow("bool from number kept") << QByteArray("\"view/render_async\": 0") << "view/render_async"
                                               << QVariant(0);
        QTest::newRow("string as array") << QByteArray("\"language/code\": [\"de\"]") << "language/code"
                                         << QVariant(QString());
        QTest::newRow("unknown key kept") << QByteArray("\"my/own\": [1, \"x\"]") << "my/own"
                                          << QVariant(QVariantList{1, QStringLiteral("x")});
        QTest::newRow("key case differs") << QByteArray("\"View/page_gap\": 50") << "view/page_gap"
                                          << QVariant(10);
    }

    void loadRepairsValues()
    {
        QFETCH(QByteArray, member);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        QVERIFY(ZoTest::writeFile(settingsPath(), "{\n" + member + "\n}\n"));
        ZoSettings settings(settingsPath());
        const QVariant actual = settings.value(key);
        if (expected.userType() == QMetaType::Double || actual.userType() == QMetaType::Double)
            QCOMPARE(actual.toDouble(), expected.toDouble());
        else
            QCOMPARE(actual, expected);
        // Keys missing from the file were repaired, so the repaired file follows in 10 s.
        QVERIFY(saveTimerOf(settings)->isActive());
    }

    void unknownKeysAndRepairsRoundTrip()
    {
        QVERIFY(ZoTest::writeFile(settingsPath(), "{ \"View/page_gap\": 50, \"view/page_gap\": 150 }"));
        { ZoSettings settings(settingsPath()); }
        const QJsonObject written = writtenObject();
        QCOMPARE(written.size(), 74);
        QCOMPARE(written.value("View/page_gap").toInt(), 50);
        QCOMPARE(written.value("view/page_gap").toInt(), 99);
    }

    void brokenOrForeignFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated") << QByteArray("{ \"view/page_gap\": 5,");
        QTest::newRow("not json") << QByteArray("\x00\x01garbage", 9);
        QTest::newRow("top-level array") << QByteArray("[1, 2, 3]");
        QTest::newRow("empty") << QByteArray();
    }

    void brokenOrForeignFiles()
    {
        QFETCH(QByteArray, content);
        QVERIFY(ZoTest::writeFile(settingsPath(), content));
        {
            ZoSettings settings(settingsPath());
            QCOMPARE(settings.value("view/page_gap").toInt(), 10);
            QCOMPARE(settings.value("quick_access/cmd_ids").toString(), QStringLiteral("200102;203000;700;206000;900"));
        }
        QCOMPARE(writtenObject().size(), 73);
    }

    void byteOrderMarkIsSkipped()
    {
        QVERIFY(ZoTest::writeFile(settingsPath(), "\xEF\xBB\xBF{ \"view/page_gap\": 42 }"));
        ZoSettings settings(settingsPath());
        QCOMPARE(settings.value("view/page_gap").toInt(), 42);
    }

    void setValueSchedulesSaveOnlyOnChange()
    {
        QVERIFY(ZoTest::writeFile(settingsPath(), ZoTest::readFile(ZoTest::dataPath("app/settings_defaults.json"))));
        ZoSettings settings(settingsPath());
        QTimer *timer = saveTimerOf(settings);
        QVERIFY(!timer->isActive());
        settings.setValue("view/page_gap", 10);
        QVERIFY(!timer->isActive());
        settings.setValue("view/page_gap", 10.0); // equal by value across numeric types
        QVERIFY(!timer->isActive());
        settings.setValue("view/page_gap", 11);
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 10000);
        timer->stop();
        settings.setValue("brand/new", true);
        QVERIFY(timer->isActive());
    }

    void copiesAndDefaultsWriteNothing()
    {
        ZoSettings defaults;
        QCOMPARE(defaults.value("print/count_copies").toInt(), 1);
        {
            ZoSettings original(settingsPath());
            original.setValue("custom/key", 5);
            auto copy = std::make_unique<ZoSettings>(original);
            QVERIFY(copy->equals(&original, ZoSettings::AllGroups));
            copy->setValue("view/page_gap", 20);
            QVERIFY(!copy->equals(&original, ZoSettings::AllGroups));
            QVERIFY(!copy->equals(&original, ZoSettings::GroupDialog));
            QVERIFY(copy->equals(&original, 4));
            QVERIFY(!copy->save());
            copy.reset();
            QVERIFY(!QFile::exists(settingsPath()));
            QVERIFY(!defaults.equals(&original, ZoSettings::AllGroups));
            QVERIFY(defaults.equals(&original, ZoSettings::GroupDialog));
        }
        QVERIFY(QFile::exists(settingsPath()));
        QCOMPARE(writtenObject().value("view/page_gap").toInt(), 10);
    }

    void equalsWithMissingKeysAndNull()
    {
        ZoSettings a;
        QVERIFY(ZoTest::writeFile(settingsPath(), "{}"));
        ZoSettings b(settingsPath());
        QVERIFY(!a.equals(nullptr, ZoSettings::AllGroups));
        QVERIFY(!a.equals(nullptr, 0));
        QVERIFY(a.equals(&b, ZoSettings::GroupDialog));
        QVERIFY(a.equals(&b, ZoSettings::AllGroups));
        b.setValue("extra", 1);
        QVERIFY(!a.equals(&b, ZoSettings::AllGroups));
        QVERIFY(a.equals(&b, ZoSettings::GroupDialog | ZoSettings::GroupRestorable));
    }

    void resetRestorableLeavesOthers()
    {
        ZoSettings settings;
        settings.setValue("language/code", "de");
        settings.setValue("window/rel_width", 0.5);
        settings.setValue("view/page_gap", 30);
        settings.setValue("security/javascript", 2);
        settings.setValue("unknown/key", "kept");
        settings.resetToDefaults(ZoSettings::GroupRestorable);
        QCOMPARE(settings.value("language/code").toString(), QStringLiteral("de"));
        QCOMPARE(settings.value("window/rel_width").toDouble(), 0.5);
        QCOMPARE(settings.value("view/page_gap").toInt(), 10);
        QCOMPARE(settings.value("security/javascript").toInt(), 0);
        QCOMPARE(settings.value("unknown/key").toString(), QStringLiteral("kept"));
        settings.resetToDefaults(ZoSettings::AllGroups);
        QCOMPARE(settings.value("language/code").toString(), QString());
        QCOMPARE(settings.value("window/rel_width").toDouble(), 0.7);
    }

    void saveIsAtomicWhenWriterDies()
    {
        const QByteArray before = "{\n    \"view/page_gap\": 33\n}\n";
        QVERIFY(ZoTest::writeFile(settingsPath(), before));
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ZoSettings::setBeforeCommitHookForTesting([] { ::raise(SIGKILL); });
            ZoSettings settings(settingsPath());
            settings.setValue("view/page_gap", 44);
            settings.save();
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGKILL);
        QCOMPARE(ZoTest::readFile(settingsPath()), before);
    }

    void saveFailsWhenTargetCannotBeReplaced()
    {
        // A folder in the file's place cannot be replaced by a rename, even by root.
        QVERIFY(QDir().mkpath(settingsPath()));
        ZoSettings settings(settingsPath());
        settings.setValue("view/page_gap", 44);
        QVERIFY(!settings.save());
        QVERIFY(QFileInfo(settingsPath()).isDir());
    }
};

QTEST_GUILESS_MAIN(TstZoSettings)
#include "tst_zosettings.moc"
