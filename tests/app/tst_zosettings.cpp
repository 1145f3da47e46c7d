// The settings store: seeding, repair of loaded values, the written file, groups, that a
// save never destroys the previous file (full disk, crash, links, pipes and foreign files
// in its place) and keeps the file's permissions, and that failures are said once on
// standard error.
#include "app/commands/zocommandids.h"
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
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks ZoSettings from outside: most tests put something at the settings path, construct a store
// on it, change a value, and then compare what lies on disk once save() or the destructor has run.
// Because the destructor writes too, inner scopes mark the moment from which the file may be
// inspected. Tests that could hang, kill the process or need other rights run in a child: a plain
// fork reports through its exit code, while the unprivileged one starts this same program again
// with the option below and reports through its last output line.
const char *const childOption = "--unprivileged-settings";
// Exit code of a child that lacks the rights for what it was to do.
constexpr int ChildCannot = 77;


// Runs p_child in a child process and returns its exit code, or -1 when it did not end
// within p_timeoutMs (it is killed then) or was killed by a signal.
int runInChild(const std::function<int()> &p_child, int p_timeoutMs = 30000)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    // _exit ends the child right here, so it neither returns into the test run it was forked from
    // nor destroys its copies of the parent's objects, such as the temporary folder.
    if (child == 0)
        ::_exit(p_child());
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, which lets the loop watch the
    // clock; a blocking wait would hang together with the child.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (clock.elapsed() > p_timeoutMs) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        QThread::msleep(20);
    }
    // The status is meaningful as an exit code only after a normal end; death by a signal becomes
    // -1, which no exit code (0 to 255) can be mistaken for.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Hidden and System make leftovers visible too: dot files, pipes and dangling links. Sorting by
// name allows comparison with a fixed list.
QStringList filesIn(const QString &p_folder)
{
    return QDir(p_folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                    QDir::Name);
}

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data supplies the rows for the slot of
// the same name without that ending, which then runs once per row.
class TstZoSettings : public QObject
{
    Q_OBJECT

private:
    QString settingsPath() const { return dir->filePath(QStringLiteral("settings.json")); }
    // Parses the file afresh instead of asking a ZoSettings, so the check does not depend on the
    // loader under test. Text that is not a JSON object gives an empty object, which fails the
    // size and value checks.
    QJsonObject writtenObject() const
    {
        return QJsonDocument::fromJson(ZoTest::readFile(settingsPath())).object();
    }
    // Reaches the private save timer as a QObject child of the store. This relies on the store
    // having a single QTimer child; with none the result is null and the callers would crash.
    QTimer *saveTimerOf(ZoSettings &p_settings) const { return p_settings.findChild<QTimer *>(); }

    std::unique_ptr<QTemporaryDir> dir;

private slots:
    // QtTest calls this before each test function and again before each data row, so a row starts
    // in an empty folder. Replacing the pointer deletes the previous folder with its content.
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void keyTableShape()
    {
        QCOMPARE(settingDefinitions.size(), 73);
        // A set drops duplicates, so its size equals the table's only when no key occurs twice.
        QSet<QString> keys;
        int restorable = 0, hidden = 0;
        for (const ZoSettingDefinition &def : settingDefinitions) {
            keys.insert(def.key);
            // A default of another type than the declared one, such as an int 1 for a double
            // setting, would be caught here.
            QCOMPARE(def.defaultValue.userType(), def.type);
            restorable += (def.groupMask & ZoSettings::GroupRestorable) ? 1 : 0;
            hidden += def.groupMask == 0 ? 1 : 0;
        }
        QCOMPARE(keys.size(), 73);
        QCOMPARE(restorable, 32);
        // 32 restorable and 40 without a group leave 73 - 32 - 40 = 1 setting that has a group but
        // is not restorable. Adding a setting means adjusting these counts.
        QCOMPARE(hidden, 40);
        QCOMPARE(settingDefinitions.first().key, QStringLiteral("user/custom_username"));
        QCOMPARE(settingDefinitions.last().key, QStringLiteral("intern/as"));
    }

    void firstStartWritesDefaultsOnDestruction()
    {
        {
            ZoSettings settings(settingsPath());
            QCOMPARE(settings.value("view/page_gap").toInt(), 10);
            // With no file there is nothing to repair in a hurry: the timer stays idle and the
            // defaults reach the disk when the scope ends.
            QVERIFY(!saveTimerOf(settings)->isActive());
            QVERIFY(!QFile::exists(settingsPath()));
        }
        const QByteArray written = ZoTest::readFile(settingsPath());
        const QByteArray expected = ZoTest::readFile(ZoTest::dataPath("app/settings_defaults.json"));
        QVERIFY(!expected.isEmpty());
        // Compared byte for byte, so key order, indentation and number format are pinned as well
        // as the values; a new or changed default needs the reference file updated.
        QCOMPARE(written, expected);
    }

    void loadRepairsValues_data()
    {
        // One JSON member, put between braces by the test to form the whole file.
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");

        // The range of this setting is 1 to 99: 150 is pulled down to 99, and 0 in the next row up
        // to 1.
        QTest::newRow("int above maximum") << QByteArray("\"view/page_gap\": 150") << "view/page_gap" << QVariant(99);
        QTest::newRow("int below minimum") << QByteArray("\"view/page_gap\": 0") << "view/page_gap" << QVariant(1);
        // A string that reads as a whole number within the range is left as a string, not turned
        // into an int.
        QTest::newRow("int as string kept") << QByteArray("\"view/page_gap\": \"12\"") << "view/page_gap"
                                            << QVariant(QStringLiteral("12"));
        // An array or object has no numeric reading, so there is nothing to clamp and the default
        // 10 is taken.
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
        // A setting without bounds keeps even a negative number; the limits of int still hold for
        // it, as the rows with 1e30 show.
        QTest::newRow("unbounded int kept") << QByteArray("\"print/contents\": -77") << "print/contents"
                                            << QVariant(-77);
        // 1e30 does not fit an int, so the bound has to be applied before the conversion;
        // converting first would give an undefined result.
        QTest::newRow("huge number for bounded int") << QByteArray("\"view/page_gap\": 1e30") << "view/page_gap"
                                                     << QVariant(99);
        QTest::newRow("huge number for unbounded int")
            << QByteArray("\"print/resolution\": 1e30") << "print/resolution" << QVariant(2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, so its negation would
        // have a wider type than the setting's.
        QTest::newRow("huge negative for unbounded int")
            << QByteArray("\"print/resolution\": -1e30") << "print/resolution" << QVariant(-2147483647 - 1);
        // A number in place of a bool stays a number; 0 is not rewritten as false.
        QTest::newRow("bool from number kept") << QByteArray("\"view/render_async\": 0") << "view/render_async"
                                               << QVariant(0);
        QTest::newRow("string as array") << QByteArray("\"language/code\": [\"de\"]") << "language/code"
                                         << QVariant(QString());
        QTest::newRow("unknown key kept") << QByteArray("\"my/own\": [1, \"x\"]") << "my/own"
                                          << QVariant(QVariantList{1, QStringLiteral("x")});
        // Keys are case-sensitive: the 50 belongs to an unknown key, and the real one is missing
        // and gets its default.
        QTest::newRow("key case differs") << QByteArray("\"View/page_gap\": 50") << "view/page_gap"
                                          << QVariant(10);
        // Readers convert a string for an int setting with toInt: "2.5" would read as 0,
        // below every minimum.
        QTest::newRow("fraction as string for int") << QByteArray("\"view/page_gap\": \"2.5\"") << "view/page_gap"
                                                    << QVariant(3);
        QTest::newRow("fraction for copies") << QByteArray("\"print/count_copies\": \"0.7\"") << "print/count_copies"
                                             << QVariant(1);
        // Strings are held to the limits of int like numbers: 99999999999 ends at 2147483647.
        QTest::newRow("string beyond int for unbounded int")
            << QByteArray("\"print/resolution\": \"99999999999\"") << "print/resolution" << QVariant(2147483647);
        QTest::newRow("text for int") << QByteArray("\"view/page_gap\": \"wide\"") << "view/page_gap"
                                      << QVariant(10);
        // Infinity passes every lower bound; sizes computed from it are nonsense.
        QTest::newRow("infinite margin") << QByteArray("\"print/marging_left\": \"inf\"") << "print/marging_left"
                                         << QVariant(0.0);
        // 1e999 is beyond what a double can hold. It is replaced by the default instead of being
        // clamped, unlike the finite 1e30 above.
        QTest::newRow("overflowing user scale") << QByteArray("\"print/user_scale\": \"1e999\"") << "print/user_scale"
                                                << QVariant(1.0);
        QTest::newRow("overflowing window width as string")
            << QByteArray("\"window/rel_width\": \"1e999\"") << "window/rel_width" << QVariant(0.7);
        // Minus infinity gives the default 10, not the minimum 1, so it is treated as no number
        // rather than as a very small one.
        QTest::newRow("negative infinity for int") << QByteArray("\"view/page_gap\": \"-inf\"") << "view/page_gap"
                                                   << QVariant(10);
        QTest::newRow("text for double") << QByteArray("\"print/user_scale\": \"big\"") << "print/user_scale"
                                         << QVariant(1.0);
        QTest::newRow("double as string kept") << QByteArray("\"print/user_scale\": \"0.5\"") << "print/user_scale"
                                               << QVariant(QStringLiteral("0.5"));
    }

    void loadRepairsValues()
    {
        QFETCH(QByteArray, member);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        QVERIFY(ZoTest::writeFile(settingsPath(), "{\n" + member + "\n}\n"));
        ZoSettings settings(settingsPath());
        const QVariant actual = settings.value(key);
        // If either side is a double, both are compared as doubles, so a whole number and its
        // double form count as equal; otherwise the comparison stays on the variants, which tells
        // a kept string from a converted one.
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
        // The 73 known settings plus the one key with different case, which is carried through
        // untouched at 50 although the known key would be limited to 99.
        QCOMPARE(written.size(), 74);
        QCOMPARE(written.value("View/page_gap").toInt(), 50);
        QCOMPARE(written.value("view/page_gap").toInt(), 99);
    }

    void brokenOrForeignFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated") << QByteArray("{ \"view/page_gap\": 5,");
        // The length is given because the data begins with a zero byte, where a plain C string
        // would end: 2 control bytes and 7 letters make 9.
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
            // The truncated file names 5 for this key, yet 10 is expected: a file that does not
            // parse is given up as a whole, without saving the readable part.
            QCOMPARE(settings.value("view/page_gap").toInt(), 10);
            namespace Id = ZoCommandIds;
            // The default is checked through the command ids themselves, joined in this order with
            // semicolons, the form in which the setting stores them.
            const QStringList pinned = {
                QString::number(Id::ToolZoomArea), QString::number(Id::SearchFocus), QString::number(Id::PrintActive),
                QString::number(Id::QuickAccessDefaultWithoutCommand), QString::number(Id::OpenHelpWebsite)};
            QCOMPARE(settings.value("quick_access/cmd_ids").toString(), pinned.join(QLatin1Char(';')));
        }
        // The scope above has ended, so a full set of defaults has replaced the unusable content.
        QCOMPARE(writtenObject().size(), 73);
        // Whatever was there and was not settings is kept; an empty file holds nothing.
        const QString kept = ZoSettings::keptAsidePath(settingsPath());
        QCOMPARE(QFile::exists(kept), !content.isEmpty());
        if (!content.isEmpty())
            QCOMPARE(ZoTest::readFile(kept), content);
    }

    void byteOrderMarkIsSkipped()
    {
        QVERIFY(ZoTest::writeFile(settingsPath(), "\xEF\xBB\xBF{ \"view/page_gap\": 42 }"));
        ZoSettings settings(settingsPath());
        // 42 shows that the text after the three bytes of the UTF-8 mark was parsed; a rejected
        // file would give the default 10.
        QCOMPARE(settings.value("view/page_gap").toInt(), 42);
    }

    void setValueSchedulesSaveOnlyOnChange()
    {
        // A complete file with the default values needs no repair, so the timer starts out idle
        // and what follows can be put down to setValue alone.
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
        // Stopped by hand so that the next check shows the new key starting the timer, not the
        // change before it. A key unknown to the table counts as a change as well.
        timer->stop();
        settings.setValue("brand/new", true);
        QVERIFY(timer->isActive());
    }

    void copiesAndDefaultsWriteNothing()
    {
        // Built without a path, this store holds the defaults and serves as a reference for the
        // comparisons.
        ZoSettings defaults;
        QCOMPARE(defaults.value("print/count_copies").toInt(), 1);
        {
            ZoSettings original(settingsPath());
            original.setValue("custom/key", 5);
            auto copy = std::make_unique<ZoSettings>(original);
            QVERIFY(copy->equals(&original, ZoSettings::AllGroups));
            // The copy now differs from the original in a key that GroupDialog covers and the mask
            // 4 does not, so the same pair is unequal or equal depending on the mask.
            copy->setValue("view/page_gap", 20);
            QVERIFY(!copy->equals(&original, ZoSettings::AllGroups));
            QVERIFY(!copy->equals(&original, ZoSettings::GroupDialog));
            QVERIFY(copy->equals(&original, 4));
            // A copy refuses to save, and destroying it writes nothing either; otherwise a
            // discarded copy could overwrite the file of the store it came from.
            QVERIFY(!copy->save());
            copy.reset();
            QVERIFY(!QFile::exists(settingsPath()));
            // The original differs from the defaults just by custom/key. An unknown key belongs to
            // no group, so AllGroups notices it and GroupDialog does not.
            QVERIFY(!defaults.equals(&original, ZoSettings::AllGroups));
            QVERIFY(defaults.equals(&original, ZoSettings::GroupDialog));
        }
        QVERIFY(QFile::exists(settingsPath()));
        // 10 and not 20: the change made to the copy did not reach the original, which wrote the
        // file when its scope ended.
        QCOMPARE(writtenObject().value("view/page_gap").toInt(), 10);
    }

    void equalsWithMissingKeysAndNull()
    {
        ZoSettings a;
        QVERIFY(ZoTest::writeFile(settingsPath(), "{}"));
        ZoSettings b(settingsPath());
        QVERIFY(!a.equals(nullptr, ZoSettings::AllGroups));
        // A null store is unequal even for mask 0, where no group is left that could differ.
        QVERIFY(!a.equals(nullptr, 0));
        QVERIFY(a.equals(&b, ZoSettings::GroupDialog));
        // The empty object was filled up with defaults on loading, so a store from a file without
        // keys equals one that has no file.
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
        // Puts back just the settings marked restorable, here the page gap and the JavaScript
        // choice; language, window width and the unknown key keep their values.
        settings.resetToDefaults(ZoSettings::GroupRestorable);
        QCOMPARE(settings.value("language/code").toString(), QStringLiteral("de"));
        QCOMPARE(settings.value("window/rel_width").toDouble(), 0.5);
        QCOMPARE(settings.value("view/page_gap").toInt(), 10);
        QCOMPARE(settings.value("security/javascript").toInt(), 0);
        QCOMPARE(settings.value("unknown/key").toString(), QStringLiteral("kept"));
        // AllGroups also reaches settings outside the restorable group, so language and window
        // width fall back now.
        settings.resetToDefaults(ZoSettings::AllGroups);
        QCOMPARE(settings.value("language/code").toString(), QString());
        QCOMPARE(settings.value("window/rel_width").toDouble(), 0.7);
    }

    void savedFileKeepsItsPermissions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("expected");

        QTest::newRow("readable by everyone") << 0644 << 0644;
        QTest::newRow("readable by the group") << 0640 << 0640;
        QTest::newRow("the user's alone") << 0600 << 0600;
        // A mode of -1 stands for no file beforehand; the saved file must then be created with
        // 0600.
        QTest::newRow("no file before: the user's alone") << -1 << 0600;
    }

    // The file is replaced by a new one at every save; the user's choice of who may read it
    // stays.
    void savedFileKeepsItsPermissions()
    {
        QFETCH(int, mode);
        QFETCH(int, expected);

        const QByteArray path = QFile::encodeName(settingsPath());
        if (mode >= 0) {
            QVERIFY(ZoTest::writeFile(settingsPath(), "{}"));
            // Set explicitly because the mode of a newly created file depends on the umask of
            // whoever runs the tests.
            QCOMPARE(::chmod(path.constData(), static_cast<mode_t>(mode)), 0);
        }
        {
            ZoSettings settings(settingsPath());
            settings.setValue("view/page_gap", 44);
            QVERIFY(settings.save());
        }
        struct stat written = {};
        QCOMPARE(::stat(path.constData(), &written), 0);
        // st_mode also holds the file type; 07777 keeps the permission bits together with
        // set-user, set-group and sticky, so an unexpected one of those fails too.
        QCOMPARE(int(written.st_mode & 07777), expected);
        QCOMPARE(writtenObject().value(QStringLiteral("view/page_gap")).toInt(), 44);
    }

    void fullDiskKeepsTheOldFile()
    {
        const QString small = dir->filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkpath(small));
        const QString path = small + QStringLiteral("/settings.json");
        const QByteArray before = "{\n    \"view/page_gap\": 33\n}\n";
        // In a mount namespace of its own, so that the small file system goes with the
        // child whatever happens.
        const int code = runInChild([&]() -> int {
            // MS_PRIVATE is applied to the whole tree first, since a shared mount would carry the
            // tmpfs over to the parent's namespace. A refusal at any of the three steps makes the
            // test skip instead of fail.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("zotest", QFile::encodeName(small).constData(), "tmpfs", 0, "size=64k") != 0)
                return ChildCannot;
            if (!ZoTest::writeFile(path, before))
                return 2;
            // Filled up to the last block: the new settings (about 3 KB) cannot be written.
            const int filler = ::open(QFile::encodeName(small + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
            const QByteArray chunk(512, 'x');
            // Writes until the file system takes nothing more. The settings file was written
            // before, so it is whole and the space for a second one is gone.
            while (::write(filler, chunk.constData(), size_t(chunk.size())) > 0) {
            }
            ::close(filler);
            bool saved = true;
            // The store lives and dies inside the captured block, so a message from its destructor
            // is caught as well.
            const QByteArray said = ZoTest::standardErrorOf([&] {
                ZoSettings settings(path);
                settings.setValue("view/page_gap", 44);
                saved = settings.save();
            });
            if (saved)
                return 3;
            if (ZoTest::readFile(path) != before)
                return 4;
            // Just the two files made here may remain; a half-written temporary file would show up
            // as a third name.
            if (filesIn(small) != QStringList({"filler", "settings.json"}))
                return 5;
            if (!said.contains("could not be saved"))
                return 6;
            return 0;
        });
        if (code == ChildCannot)
            QSKIP("No small file system can be mounted here: mounting needs root's rights in a mount namespace");
        // 3: reported as saved, 4: the old file lost, 5: a temporary file left, 6: not said.
        QCOMPARE(code, 0);
    }

    void linkInTheFilesPlaceIsNotFollowed_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("someone's notes") << QByteArray("my notes\n");
        // The target is valid settings on purpose: reading through the link would give 42, while
        // the test expects the default 10.
        QTest::newRow("settings elsewhere") << QByteArray("{ \"view/page_gap\": 42 }");
        QTest::newRow("dangling") << QByteArray();
    }

    void linkInTheFilesPlaceIsNotFollowed()
    {
        QFETCH(QByteArray, target);
        const QString targetPath = dir->filePath(QStringLiteral("target"));
        if (!target.isEmpty())
            QVERIFY(ZoTest::writeFile(targetPath, target));
        // For the dangling row no target was written, so the link points at a name that does not
        // exist.
        QVERIFY(QFile::link(targetPath, settingsPath()));
        {
            ZoSettings settings(settingsPath());
            QCOMPARE(settings.value("view/page_gap").toInt(), 10);
            settings.setValue("view/page_gap", 44);
            QVERIFY(settings.save());
        }
        // In the dangling row this also shows that saving did not create the target through the
        // link.
        QCOMPARE(QFile::exists(targetPath), !target.isEmpty());
        if (!target.isEmpty())
            QCOMPARE(ZoTest::readFile(targetPath), target);
        QVERIFY(!QFileInfo(settingsPath()).isSymLink());
        QCOMPARE(writtenObject().value("view/page_gap").toInt(), 44);
        // The link itself is kept aside, still pointing where it did.
        const QFileInfo kept(ZoSettings::keptAsidePath(settingsPath()));
        QVERIFY(kept.isSymLink());
        QCOMPARE(kept.symLinkTarget(), targetPath);
    }

    void pipeInTheFilesPlaceDoesNotBlock()
    {
        QVERIFY(::mkfifo(QFile::encodeName(settingsPath()).constData(), 0600) == 0);
        // Opening a pipe for reading waits for a writer: before, start-up hung here.
        const int code = runInChild([&]() -> int {
            ZoSettings settings(settingsPath());
            settings.setValue("view/page_gap", 44);
            return settings.save() ? 0 : 1;
        });
        QCOMPARE(code, 0);
        QVERIFY(QFileInfo(settingsPath()).isFile());
        QCOMPARE(writtenObject().value("view/page_gap").toInt(), 44);
        struct stat info = {};
        // lstat looks at the entry itself without opening it, so checking the pipe cannot block
        // the test.
        QCOMPARE(::lstat(QFile::encodeName(ZoSettings::keptAsidePath(settingsPath())).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    void failedSavesAreSaidOnce()
    {
        // A file where the data folder should be: nothing can be written below it.
        const QString folder = dir->filePath(QStringLiteral("data"));
        QVERIFY(ZoTest::writeFile(folder, "a file"));
        int failures = 0;
        const QByteArray said = ZoTest::standardErrorOf([&] {
            ZoSettings settings(folder + QStringLiteral("/settings.json"));
            settings.setValue("view/page_gap", 44);
            failures += settings.save() ? 0 : 1;
            // A different value gives the second save a fresh change to write, so the message is
            // held back although there is something new to lose.
            settings.setValue("view/page_gap", 45);
            failures += settings.save() ? 0 : 1;
        });
        // Twice explicitly and once more on destruction, said once.
        QCOMPARE(failures, 2);
        QCOMPARE(said.count("could not be saved"), 1);
        // The message has to name the place, so that the user can find out what stands in the way.
        QVERIFY2(said.contains(QFile::encodeName(folder)), said.constData());
        QCOMPARE(ZoTest::readFile(folder), QByteArray("a file"));
    }

    void unprivilegedFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        // An unreadable file is kept aside and replaced, as the README says.
        QTest::newRow("unreadable file") << "unreadable" << "saved 1 kept 1 page_gap 44 reports 1";
        // Reading still works in this case and the folder refuses new entries, so the file keeps
        // its 33 and nothing is moved aside.
        QTest::newRow("read-only folder") << "readonly" << "saved 0 kept 0 page_gap 33 reports 1";
    }

    void unprivilegedFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // Root passes over file permissions, so the failures can be provoked only under another
        // user.
        if (!ZoTest::canRunUnprivileged())
            QSKIP("File permissions cannot be tested: root's rights cannot be dropped here (setpriv failed)");
        const QString shared = ZoTest::makeSharedFolder();
        QVERIFY(!shared.isEmpty());
        // QVERIFY returns from the function on failure; the guard removes the shared folder on
        // those paths too.
        const auto removeShared = qScopeGuard([&] { ZoTest::removeSharedFolder(shared); });
        const QString program = ZoTest::testProgramForEveryone(shared);
        QVERIFY(!program.isEmpty());
        QByteArray output;
        // With the program name these make the four arguments that main looks for before it leaves
        // the normal test run.
        const int code = ZoTest::runUnprivileged(program, {QString::fromLatin1(childOption), kind, shared}, &output);
        QVERIFY2(code == 0, output.constData());
        // Only the end is compared, because the captured messages of the store come before the
        // result line.
        QVERIFY2(output.trimmed().endsWith(expected.toUtf8()), output.constData());
    }

    void saveIsAtomicWhenWriterDies()
    {
        const QByteArray before = "{\n    \"view/page_gap\": 33\n}\n";
        QVERIFY(ZoTest::writeFile(settingsPath(), before));
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Set after the fork, so the hook exists in the child alone. It kills the process just
            // before the new file takes the old one's place, with no chance to clean up.
            ZoSettings::setBeforeCommitHookForTesting([] { ::raise(SIGKILL); });
            ZoSettings settings(settingsPath());
            settings.setValue("view/page_gap", 44);
            settings.save();
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // If the hook were not reached, the child would end through _exit and this check would
        // fail, so the test cannot pass without the crash.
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
        // The folder must still be there: a failed save may not clear the way by removing it.
        QVERIFY(QFileInfo(settingsPath()).isDir());
    }
};

// The unprivileged half of unprivilegedFailures, run as a user whom file permissions
// stop: makes its settings file or folder inaccessible, saves twice and prints what
// happened, its standard error included.
static int runUnprivilegedSettings(int p_argc, char *p_argv[])
{
    QCoreApplication app(p_argc, p_argv);
    const QString kind = QString::fromLocal8Bit(p_argv[2]);
    const QString folder = QString::fromLocal8Bit(p_argv[3]) + QStringLiteral("/data");
    // Sends standard error to standard output, so messages outside the captured block also reach
    // the parent in the output it shows on failure.
    dup2(STDOUT_FILENO, STDERR_FILENO);
    const QString path = folder + QStringLiteral("/settings.json");
    if (!QDir().mkpath(folder) || !ZoTest::writeFile(path, "{ \"view/page_gap\": 33 }"))
        return 2;
    if (kind == QLatin1String("unreadable"))
        QFile::setPermissions(path, QFileDevice::WriteOwner);
    else
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    bool saved = false;
    const QByteArray said = ZoTest::standardErrorOf([&] {
        ZoSettings settings(path);
        settings.setValue("view/page_gap", 44);
        saved = settings.save();
        // Going to 45 and back to 44 changes the value twice, so the second save follows new
        // changes while the expected content remains 44.
        settings.setValue("view/page_gap", 45);
        settings.setValue("view/page_gap", 44);
        settings.save();
    });
    // Printed first so that the summary below stays the last line, which is the one the parent
    // compares.
    fputs(said.constData(), stdout);
    const QByteArray content = ZoTest::readFile(path);
    // Both kinds of message are added up: the unreadable file and the failed save must each lead
    // to one report in total, despite two saves and the destructor.
    const int reports = said.count("could not be saved") + said.count("cannot be read");
    printf("saved %d kept %d page_gap %d reports %d\n", saved ? 1 : 0,
           QFile::exists(ZoSettings::keptAsidePath(path)) ? 1 : 0,
           QJsonDocument::fromJson(content).object().value("view/page_gap").toInt(), reports);
    // Gives the write permission back, without which the entries of the folder could not be
    // deleted afterwards.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return 0;
}

int main(int argc, char *argv[])
{
    // Decided before QtTest sees the arguments, which it would otherwise take for its own options
    // and test names.
    if (argc == 4 && std::strcmp(argv[1], childOption) == 0)
        return runUnprivilegedSettings(argc, argv);
    QCoreApplication app(argc, argv);
    TstZoSettings test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_zosettings.moc"
