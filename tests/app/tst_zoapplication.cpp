// The application object: start-up and shut-down with an engine of the test's own, the
// named cursors, sounds, author name, recent files, usage counters with the advert
// trigger, the main-window lookup, the shortcut route and the opening of hand-overs.
#include "app/zoapplication.h"
#include "app/zoenginelifecycleinterface.h"
#include "app/zoinstancehandover.h"
#include "app/zomainwidgetinterface.h"
#include "app/zoplatformhelper.h"
#include "app/zosettings.h"
#include "app/zotitlebarwindowinterface.h"
#include "app/zousagecounters.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestsupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWindow>
#include <QtEndian>
#include <QCommandLineParser>
#include <QtTest>

#include <future>
#include <memory>

namespace {

// An engine that counts its calls and notes, at the moment of shutdown, what of the application
// still exists. The two flags start with the values that cleanupTestCase rejects, so a shutdown
// that never ran cannot pass for one in the right order.
class TestEngine : public ZoEngineLifecycleInterface
{
public:
    bool initialize() override
    {
        ++initializeCalls;
        return true;
    }
    void shutdown() override
    {
        ++shutdownCalls;
        const ZoApplication *app = ZoApplication::instance();
        settingsAtShutdown = app && app->settings();
        // The second part of the result is the window, so the flag is false once no main window is
        // found.
        mainWindowAtShutdown = app && app->findMainWindow().second;
    }
    int initializeCalls = 0;
    int shutdownCalls = 0;
    bool settingsAtShutdown = false;
    bool mainWindowAtShutdown = true;
};

// A main widget that runs nothing: it records the shortcuts offered to it and the files it is told
// to open, for the tests to compare.
class FakeMainWidget : public QWidget, public ZoMainWidgetInterface
{
public:
    bool triggerShortcut(const QKeySequence &p_sequence) override
    {
        offered << p_sequence;
        // Claims one sequence only. Until a test sets accepted it is empty and matches no real
        // key.
        return p_sequence == accepted;
    }
    void openFilesFromParser(const QCommandLineParser &p_parser, bool p_bringToFront) override
    {
        // One entry per call, so a call without files still shows up, as an empty list.
        opened << p_parser.positionalArguments();
        bringToFrontFlags << p_bringToFront;
    }
    QList<QKeySequence> offered;
    QKeySequence accepted;
    QList<QStringList> opened;
    QList<bool> bringToFrontFlags;
};

// A top-level window in the role the application looks for: a title bar window that names its
// content widget. With a FakeMainWidget as content it is the main window, with any other widget it
// is not.
class FakeWindow : public QWidget, public ZoTitlebarWindowInterface
{
public:
    explicit FakeWindow(QWidget *p_content) : content(p_content)
    {
        auto *layout = new QVBoxLayout(this);
        // The layout makes the content a child of the window, which then deletes it; a content
        // pointer taken from the window must not be used after the window is gone.
        layout->addWidget(content);
    }
    QWidget *contentWidget() const override { return content; }
    void bringToFront() override { ++broughtToFront; }
    QWidget *content;
    int broughtToFront = 0;
};

// At file scope, so that the pointer given to setEngine stays valid until the program ends.
TestEngine engine;
// Grows over the whole run; runTimeTick compares the values before and after a tick instead of
// resetting it.
int advertWindowsOpened = 0;

} // namespace

// All tests share one application object and its settings, and Qt Test runs them in the order of
// declaration. Tests that change a setting write it first, but firstStartCountsOne relies on its
// early place, and cleanupTestCase on being last.
class TstZoApplication : public QObject
{
    Q_OBJECT

private:
    ZoApplication *app() const { return ZoApplication::instance(); }
    // Null before initTestCase has initialized the application and again after the shutdown.
    ZoSettings *settings() const { return app()->settings(); }

    // The caller owns the window. It has to die with its test, because findMainWindow expects that
    // no main window is left over. Showing it also creates the native window handle that
    // shortcutRoute needs.
    std::unique_ptr<FakeWindow> makeMainWindow()
    {
        auto window = std::make_unique<FakeWindow>(new FakeMainWidget);
        window->resize(200, 100);
        window->show();
        return window;
    }

    // Turns null by itself when the object is deleted, which is how cleanupTestCase sees that the
    // shutdown removed it.
    QPointer<QObject> advertising;

private slots:
    // The engine, the advert opener and the advertising factory are set before initialize, which
    // calls the engine's own initialize. Settings must appear through that call and not earlier.
    void initTestCase()
    {
        QVERIFY(app());
        QVERIFY(!app()->settings());
        app()->setEngine(&engine);
        app()->setAdvertWindowOpener([] { ++advertWindowsOpened; });
        app()->setAdvertisingFactory([]() -> QObject * { return new QObject; });
        QVERIFY(app()->initialize(nullptr));
        QCOMPARE(engine.initializeCalls, 1);
        QVERIFY(settings());
    }

    void settingsLiveInTheDataFolder()
    {
        const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QCOMPARE(app()->applicationDataFolder(), expected);
        QVERIFY(QFileInfo(expected).isDir());
        // Saved explicitly, because the next check needs the file on disk now.
        QVERIFY(settings()->save());
        QVERIFY(QFileInfo(expected + "/settings.json").isFile());
    }

    // Needs a data folder without counters from an earlier run, and has to come before
    // countersRoundTrip, which overwrites both values.
    void firstStartCountsOne()
    {
        QCOMPARE(app()->startCount(), 1);
        QCOMPARE(app()->storedRunTime(), qint64(0));
    }

    // The names are asked for without hot spot numbers. Where none are given, the centre of the 32
    // by 32 pixmap is expected, which is (16, 16).
    void cursors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("hotSpot");
        QTest::newRow("interact") << "interact" << QPoint(1, 2);
        QTest::newRow("interactMove") << "interactMove" << QPoint(1, 2);
        QTest::newRow("interactResize") << "interactResize" << QPoint(1, 2);
        QTest::newRow("commentInkPen") << "commentInkPen" << QPoint(0, 32);
        QTest::newRow("commentInkRubber") << "commentInkRubber" << QPoint(0, 32);
        QTest::newRow("magnify, centred") << "magnify" << QPoint(16, 16);
        QTest::newRow("rotate, centred") << "rotate" << QPoint(16, 16);
        QTest::newRow("snapshotView, centred") << "snapshotView" << QPoint(16, 16);
        QTest::newRow("zoomToArea, centred") << "zoomToArea" << QPoint(16, 16);
    }

    void cursors()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, hotSpot);
        const QCursor cursor = app()->cursor(name);
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
        // An SVG that did not render gives a fully transparent pixmap.
        const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        // Counts the pixels that are not fully transparent; more than 20 of the 1024 must be
        // drawn.
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        QVERIFY2(drawn > 20, qPrintable(QString::number(drawn)));
        QCOMPARE(cursor.hotSpot(), hotSpot);
        // Drawn at the first ask, kept for the next.
        QCOMPARE(app()->cursor(name).pixmap().cacheKey(), cursor.pixmap().cacheKey());
    }

    // An unknown name has to give a usable cursor and not an empty bitmap.
    void unknownCursorIsTheArrow()
    {
        QCOMPARE(app()->cursor("noSuchCursor").shape(), Qt::ArrowCursor);
    }

    // A base name may end in two parts split off by underscores, the hot spot: "grab_3_4" gives
    // "grab" at (3, 4). With one such part, as in "grab_3", the whole text is the name. If either
    // part is no number, both coordinates become -1, which QCursor takes as the centre, yet the
    // parts are still cut off the name. Negative numbers pass through unchanged.
    void cursorFileNames_data()
    {
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("hotSpot");
        QTest::newRow("no hot spot") << "pointer" << "pointer" << QPoint(-1, -1);
        QTest::newRow("hot spot") << "grab_3_4" << "grab" << QPoint(3, 4);
        QTest::newRow("one number is part of the name") << "grab_3" << "grab_3" << QPoint(-1, -1);
        QTest::newRow("a number that is none centres") << "grab_a_4" << "grab" << QPoint(-1, -1);
        QTest::newRow("negative numbers") << "x_-2_-3" << "x" << QPoint(-2, -3);
        QTest::newRow("empty second number") << "x_2_" << "x" << QPoint(-1, -1);
    }

    void cursorFileNames()
    {
        QFETCH(QString, baseName);
        QFETCH(QString, name);
        QFETCH(QPoint, hotSpot);
        QString parsedName;
        // Started at 0, so that an expected -1 must have been written by the parser.
        int x = 0, y = 0;
        ZoApplication::parseCursorFileName(baseName, parsedName, x, y);
        QCOMPARE(parsedName, name);
        QCOMPARE(QPoint(x, y), hotSpot);
    }

    // The factor depends on the screen, so bounds are checked and not a value: at least 1 and at
    // most 500 / 72, about 6.94, with a little room for rounding. Multiplied by its inverse it
    // must give 1.
    void dpiFactorsAreBoundedInverses()
    {
        const double factor = app()->dpiScaleFactor();
        QVERIFY(factor >= 1.0);
        QVERIFY(factor <= 500.0 / 72.0 + 1e-9);
        QVERIFY(qFuzzyCompare(factor * app()->inverseDpiScaleFactor(), 1.0));
    }

    // The index is what callers pass to playSound, so the order of the rows is part of the
    // contract. The table ends at 5.
    void sounds_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("path");
        QTest::newRow("default") << 0 << ":sound/beeps/default.wav";
        QTest::newRow("error") << 1 << ":sound/beeps/error.wav";
        QTest::newRow("warning") << 2 << ":sound/beeps/warning.wav";
        QTest::newRow("information") << 3 << ":sound/beeps/info.wav";
        QTest::newRow("question") << 4 << ":sound/beeps/question.wav";
        QTest::newRow("snapshot") << 5 << ":sound/snapshot.wav";
    }

    void sounds()
    {
        QFETCH(int, index);
        QFETCH(QString, path);
        QCOMPARE(app()->soundPath(index), path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray wav = file.readAll();
        // A PCM WAV file the sound effect can play: RIFF/WAVE, "fmt " format 1, and a
        // short sound (under a second).
        QVERIFY(wav.size() > 44);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        // Offsets from the start of the file, little-endian: after 12 bytes of RIFF header and 8
        // of chunk header the format code stands at 20 and the byte rate at 28. The size check
        // above makes these reads valid.
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 20), quint16(1));
        const quint32 byteRate = qFromLittleEndian<quint32>(wav.constData() + 28);
        // The data chunk is searched for, as other chunks may stand between it and the format. Its
        // size follows its four-letter name.
        const int dataAt = wav.indexOf("data");
        QVERIFY(dataAt > 0);
        const quint32 dataSize = qFromLittleEndian<quint32>(wav.constData() + dataAt + 4);
        QVERIFY(dataSize > 0);
        // The byte rate is the number of bytes played in one second, so fewer bytes mean a shorter
        // sound.
        QVERIFY(dataSize < byteRate);
        // Without an audio device playing stays silent; it must not fail either way.
        app()->playSound(index);
        // The effect comes from the sound module, which the first sound loaded.
        const QList<QObject *> children = app()->findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly);
        // The effect is recognised by its class name and read through its property, so the test
        // needs no multimedia header. The path loses its colon for the URL: ":sound/snapshot.wav"
        // becomes "qrc:/sound/snapshot.wav".
        QVERIFY(std::any_of(children.begin(), children.end(), [&](QObject *p_child) {
            const QVariant source = p_child->property("source");
            return qstrcmp(p_child->metaObject()->className(), "QSoundEffect") == 0 &&
                   source.toUrl() == QUrl(QStringLiteral("qrc:/") + path.mid(1));
        }));
    }

    // The values just outside the range 0 to 5 on both sides; playing them must return quietly,
    // and there is no path for 6.
    void soundIndexOutsideTheTablePlaysNothing()
    {
        app()->playSound(-1);
        app()->playSound(6);
        QCOMPARE(app()->soundPath(6), QString());
    }

    // Type 1 takes the custom name and does not fall back to the environment when that is empty.
    // Type 0 ignores the custom name and asks USER first, then USERNAME.
    void userName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QString>("expected"); // "" for the translated "unknown"
        QTest::newRow("custom name") << 1 << "Bea" << QByteArray("max") << QByteArray() << "Bea";
        QTest::newRow("custom but empty") << 1 << "" << QByteArray("max") << QByteArray() << "";
        QTest::newRow("USER") << 0 << "Bea" << QByteArray("max") << QByteArray("anna") << "max";
        QTest::newRow("USERNAME when USER is empty") << 0 << "" << QByteArray() << QByteArray("anna") << "anna";
        QTest::newRow("neither") << 0 << "" << QByteArray() << QByteArray() << "";
    }

    void userName()
    {
        QFETCH(int, type);
        QFETCH(QString, custom);
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, username);
        QFETCH(QString, expected);
        // The process's own environment stays untouched: other threads (Qt's, the sound
        // system's) may call getenv while this runs, and setenv under them can crash.
        QStringList asked;
        // The lookup holds references to this function's locals, so it must not stay installed
        // after the test.
        app()->setEnvironmentForTesting([&](const char *p_name) {
            asked << QString::fromLatin1(p_name);
            const QByteArray name(p_name);
            return QString::fromLocal8Bit(name == "USER" ? user : name == "USERNAME" ? username : QByteArray());
        });
        settings()->setValue("user/username_type", type);
        settings()->setValue("user/custom_username", custom);
        const QString name = app()->userName();
        // Removed before the first check, because a failing QCOMPARE leaves the function at once.
        app()->setEnvironmentForTesting(nullptr);
        QCOMPARE(name, expected.isEmpty() ? QCoreApplication::translate("ZoApplication", "unknown") : expected);
        // A custom name never looks at the environment.
        if (type != 0)
            QVERIFY(asked.isEmpty());
    }

    // The counterpart with the real lookup. The expected name is worked out in the same order,
    // USER, USERNAME, "unknown", so the test holds on a machine that sets neither variable.
    void userNameComesFromTheProcessEnvironment()
    {
        settings()->setValue("user/username_type", 0);
        QString expected = qEnvironmentVariable("USER");
        if (expected.isEmpty())
            expected = qEnvironmentVariable("USERNAME");
        if (expected.isEmpty())
            expected = QCoreApplication::translate("ZoApplication", "unknown");
        QCOMPARE(app()->userName(), expected);
    }

    // The list is stored as one text, joined by "|" with the newest path first. An added path
    // moves to the front, and empty parts and later duplicates drop out.
    void addRecentFile_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");

        // Twenty is the normal limit of the list; the rows below stand at it, and two above it.
        QStringList twenty;
        for (int i = 1; i <= 20; ++i)
            twenty << QStringLiteral("/d/%1.pdf").arg(i);
        QStringList twentyTwo = twenty;
        twentyTwo << "/d/21.pdf" << "/d/22.pdf";

        QTest::newRow("into an empty list") << "" << "/a.pdf" << "/a.pdf";
        QTest::newRow("newest first") << "/a.pdf|/b.pdf" << "/c.pdf" << "/c.pdf|/a.pdf|/b.pdf";
        QTest::newRow("third moves to the front")
            << "/a.pdf|/b.pdf|/c.pdf|/d.pdf" << "/c.pdf" << "/c.pdf|/a.pdf|/b.pdf|/d.pdf";
        // The first "a" stays and the second goes, so "a|b||a" with "c" added gives "c|a|b".
        QTest::newRow("empty parts and duplicates go") << "a|b||a" << "c" << "c|a|b";
        QTest::newRow("comparison is case-sensitive") << "/A.pdf" << "/a.pdf" << "/a.pdf|/A.pdf";
        // Twenty-one paths would be one too many: the new one and the first nineteen stay, and
        // "/d/20.pdf" falls out.
        QTest::newRow("twenty plus one drops the oldest")
            << twenty.join('|') << "/new.pdf" << (QStringList{"/new.pdf"} + twenty.mid(0, 19)).join('|');
        // The path was the last of the twenty, so the other nineteen follow it and nothing is
        // lost.
        QTest::newRow("re-adding within twenty keeps them all")
            << twenty.join('|') << "/d/20.pdf" << (QStringList{"/d/20.pdf"} + twenty.mid(0, 19)).join('|');
        // Twenty-two stored paths stay twenty-two: the new one and the first twenty-one. The list
        // is not cut down to twenty, but it does not grow either.
        QTest::newRow("a longer hand-edited list keeps its length")
            << twentyTwo.join('|') << "/new.pdf" << (QStringList{"/new.pdf"} + twentyTwo.mid(0, 21)).join('|');
    }

    // The stored text is written directly, so each row starts from its own list, whatever ran
    // before it.
    void addRecentFile()
    {
        QFETCH(QString, stored);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        settings()->setValue("doc_history/list", stored);
        app()->addRecentFile(path);
        QCOMPARE(settings()->value("doc_history/list").toString(), expected);
    }

    // Removal takes out all copies of the path and tidies the rest as adding does, so the text can
    // change even when the path is not in the list.
    void removeRecentFile_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every occurrence") << "a|b|a|c" << "a" << "b|c";
        QTest::newRow("absent path: only duplicates go") << "a|b||a" << "x" << "a|b";
        QTest::newRow("case-sensitive") << "A|a" << "a" << "A";
        QTest::newRow("last one") << "a" << "a" << "";
    }

    void removeRecentFile()
    {
        QFETCH(QString, stored);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        settings()->setValue("doc_history/list", stored);
        app()->removeRecentFile(path);
        QCOMPARE(settings()->value("doc_history/list").toString(), expected);
    }

    // Works through recentFiles and not the stored text while such a path is in the list, because
    // the plain joined form could not hold it.
    void pathsHoldingTheSeparatorRoundTrip()
    {
        // "|" is legal in a file name here: before, such a path became two wrong entries
        // (one of them relative) that could not be removed.
        settings()->setValue("doc_history/list", "/old.pdf|/older.pdf");
        app()->addRecentFile("/scans/a|b.pdf");
        QCOMPARE(app()->recentFiles(), QStringList({"/scans/a|b.pdf", "/old.pdf", "/older.pdf"}));
        app()->addRecentFile("/old.pdf");
        // The path with the separator keeps its place as a single entry when another one moves to
        // the front.
        QCOMPARE(app()->recentFiles(), QStringList({"/old.pdf", "/scans/a|b.pdf", "/older.pdf"}));
        app()->removeRecentFile("/scans/a|b.pdf");
        QCOMPARE(app()->recentFiles(), QStringList({"/old.pdf", "/older.pdf"}));
        // Without such a path the list is stored joined, as older lists are.
        QCOMPARE(settings()->value("doc_history/list").toString(), QStringLiteral("/old.pdf|/older.pdf"));
    }

    // Clearing has to empty both the stored text and the list read from it.
    void clearRecentFiles()
    {
        settings()->setValue("doc_history/list", "a|b");
        app()->clearRecentFiles();
        QCOMPARE(settings()->value("doc_history/list").toString(), QString());
        QVERIFY(app()->recentFiles().isEmpty());
    }

    // Text that is no counter must read as 0 and not fail. Each row gets one step further or fails
    // differently: the last one is valid Base64, but what it decodes to is not a number.
    void countersSurviveAndRejectGarbage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("not Base64") << "%%%%" << qint64(0);
        QTest::newRow("a plain number") << "12345" << qint64(0);
        QTest::newRow("Base64 of no number") << QString::fromLatin1(QByteArray("hello").toBase64()) << qint64(0);
    }

    void countersSurviveAndRejectGarbage()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, expected);
        settings()->setValue(runTimeCounterKey, stored);
        QCOMPARE(app()->storedRunTime(), expected);
    }

    // Values are seconds: 36000 is ten hours. The last row is above 4294967295, the largest
    // unsigned 32-bit value, so a counter cut to 32 bits would fail.
    void countersRoundTrip_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("ten hours") << qint64(36000);
        QTest::newRow("beyond 32 bits") << qint64(5000000000LL);
    }

    // Zero is exempt from two of the checks: a single "0" may turn up in any encoded text, and a
    // text that cannot be read gives 0 as well.
    void countersRoundTrip()
    {
        QFETCH(qint64, value);
        writeUsageCounter(settings(), runTimeCounterKey, value);
        QCOMPARE(app()->storedRunTime(), value);
        // Not readable in the file as the number itself.
        QVERIFY(!settings()->value(runTimeCounterKey).toString().contains(QString::number(value)) || value == 0);
        // One counter's text does not read as the other counter's value.
        settings()->setValue(startCountCounterKey, settings()->value(runTimeCounterKey));
        // The text was copied from the other key unchanged, so equal values would mean that the
        // encoding does not depend on the key. The start counter stays overwritten after this.
        QVERIFY(value == 0 || app()->startCount() != value);
    }

    // A tick stores atStart plus elapsed as the new run time. The advert opens when a multiple of
    // 36000 seconds lies above the previously stored value and not above the new one, provided
    // there is a main window.
    void runTimeTick_data()
    {
        QTest::addColumn<qint64>("previous");
        QTest::addColumn<qint64>("atStart");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<bool>("withMainWindow");
        QTest::addColumn<bool>("advert");

        // 35990 + 60 = 36050, which passes 36000.
        QTest::newRow("crossing ten hours opens the advert") << qint64(35990) << qint64(35990) << qint64(60) << true
                                                             << true;
        // The stored 36050 and the new 35990 + 120 = 36110 both lie past 36000, so the same
        // boundary does not count twice.
        QTest::newRow("the tick after does not") << qint64(36050) << qint64(35990) << qint64(120) << true << false;
        // 35999 + 1 is exactly 36000, and the boundary itself counts as reached.
        QTest::newRow("landing exactly on the boundary") << qint64(35999) << qint64(35999) << qint64(1) << true
                                                         << true;
        // 71000 + 1000 = 72000, the second multiple, reached from a stored 71990.
        QTest::newRow("twenty hours") << qint64(71990) << qint64(71000) << qint64(1000) << true << true;
        QTest::newRow("no main window, no advert") << qint64(35990) << qint64(35990) << qint64(60) << false
                                                   << false;
        QTest::newRow("well inside an interval") << qint64(100) << qint64(100) << qint64(60) << true << false;
    }

    // The clock is replaced by a fixed elapsed time, so the tick needs no waiting and the sums are
    // exact.
    void runTimeTick()
    {
        QFETCH(qint64, previous);
        QFETCH(qint64, atStart);
        QFETCH(qint64, elapsed);
        QFETCH(bool, withMainWindow);
        QFETCH(bool, advert);
        std::unique_ptr<FakeWindow> window;
        if (withMainWindow)
            window = makeMainWindow();
        writeUsageCounter(settings(), runTimeCounterKey, previous);
        app()->setRunClockForTesting(atStart, [elapsed] { return elapsed; });
        const int before = advertWindowsOpened;
        // Called by name through the meta-object, which reaches the slot without the timer; the
        // check also fails if no such slot exists.
        QVERIFY(QMetaObject::invokeMethod(app(), "onAppRuntimeUpdateTimerTimeout"));
        // The test clock goes before the checks, since a failing one leaves the function.
        app()->setRunClockForTesting(0, {});
        // The sum starts from atStart and not from the previous value: the second row gives 36110,
        // not 36050 + 120.
        QCOMPARE(app()->storedRunTime(), atStart + elapsed);
        QCOMPARE(advertWindowsOpened - before, advert ? 1 : 0);
    }

    // The result is a pair, the main widget first and its window second; both are null when there
    // is none.
    void findMainWindow()
    {
        QCOMPARE(app()->findMainWindow().first, nullptr);
        // A titled window whose content is something else is not the main window.
        FakeWindow other(new QWidget);
        other.show();
        QCOMPARE(app()->findMainWindow().second, nullptr);
        auto window = makeMainWindow();
        QCOMPARE(app()->findMainWindow().second, window.get());
        QCOMPARE(app()->findMainWindow().first, window->content);
        QCOMPARE(app()->mainWidget(), window->content);
        // After the window is destroyed the lookup must give null again, so no stale pointer may
        // be kept.
        window.reset();
        QCOMPARE(app()->mainWidget(), nullptr);
    }

    // A shortcut is consumed when three things come together: it is a first press and not a
    // repeat, it goes to the main window, and the main widget has a command for it. Each further
    // row takes one of them away.
    void shortcutRoute_data()
    {
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<bool>("toMainWindow");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("consumed");
        QTest::newRow("first press fires") << false << true << true << true;
        QTest::newRow("a held key never fires") << true << true << true << false;
        QTest::newRow("other windows are not routed") << false << false << true << false;
        QTest::newRow("no command for it: goes on normally") << false << true << false << false;
    }

    void shortcutRoute()
    {
        QFETCH(bool, autoRepeat);
        QFETCH(bool, toMainWindow);
        QFETCH(bool, accepted);
        QFETCH(bool, consumed);
        auto window = makeMainWindow();
        auto *mainWidget = static_cast<FakeMainWidget *>(window->content);
        // The key sent below is Ctrl+O, so a widget that accepts Ctrl+P has no command for it.
        mainWidget->accepted = accepted ? QKeySequence("Ctrl+O") : QKeySequence("Ctrl+P");
        QWidget otherWindow;
        otherWindow.show();
        // The filter is given the native window, which exists once the widget has been shown.
        QWindow *target = toMainWindow ? window->windowHandle() : otherWindow.windowHandle();
        QVERIFY(target);

        QKeyEvent event(QEvent::ShortcutOverride, Qt::Key_O, Qt::ControlModifier, "o", autoRepeat);
        // A key event starts out accepted. Ignoring it first means that an accepted event
        // afterwards was accepted by the filter.
        event.ignore();
        // The filter is called directly, so keyboard focus and the window system have no part in
        // the result.
        const bool result = app()->eventFilter(target, &event);
        QCOMPARE(result, consumed);
        QCOMPARE(event.isAccepted(), consumed);
        // The offer does not depend on whether the widget then accepts: a repeat or another
        // window's key is not offered at all.
        QCOMPARE(mainWidget->offered.contains(QKeySequence("Ctrl+O")), !autoRepeat && toMainWindow);

        // The key's own press follows its override: it is never offered as a shortcut,
        // and once the override ran a command it is swallowed, so the focused widget
        // does not act on it as well.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier, "o", autoRepeat);
        // Emptied, so that the check below sees only what the press itself would add.
        mainWidget->offered.clear();
        QCOMPARE(app()->eventFilter(target, &press), consumed);
        QVERIFY(mainWidget->offered.isEmpty());
        // Its release goes on normally and ends the key's hold.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_O, Qt::ControlModifier, "o");
        QVERIFY(!app()->eventFilter(target, &release));
        // A new press without an override before it passes through, which shows that the
        // swallowing ended with the release.
        QKeyEvent again(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier, "o");
        QVERIFY(!app()->eventFilter(target, &again));
    }

    void runningInstanceHoldsTheLock()
    {
        // Started after this one: it finds the running instance and its block.
        ZoPlatformHelper laterStart;
        QVERIFY(laterStart.isAnotherInstanceRunning());
        QVERIFY(app()->hasHandOverBlock());
    }

    // The first argument is the program's own path and is not opened. What remains are the paths,
    // with their spaces kept.
    void handOverOpensPaths_data()
    {
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("two paths") << QStringList{"/usr/bin/viewer", "/a.pdf", "/b c.pdf"}
                                   << QStringList{"/a.pdf", "/b c.pdf"};
        // Nothing in the block can set an option: whatever looks like one is dropped,
        // as on the program's own command line, also after "--".
        QTest::newRow("options dropped") << QStringList{"/usr/bin/viewer", "-x", "/a.pdf", "--", "-b.pdf", "/c.pdf"}
                                         << QStringList{"/a.pdf", "/c.pdf"};
        QTest::newRow("no files: to the front only") << QStringList{"/usr/bin/viewer"} << QStringList();
    }

    void handOverOpensPaths()
    {
        QFETCH(QStringList, commandLine);
        QFETCH(QStringList, opened);
        auto window = makeMainWindow();
        auto *mainWidget = static_cast<FakeMainWidget *>(window->content);
        // The hand-over waits for the receiver, so it runs on a thread of its own while this one
        // keeps its event loop going. The arguments are captured by copy, as the thread must not
        // share this function's variables.
        auto writer = std::async(std::launch::async, [commandLine] {
            QList<QByteArray> bytes;
            for (const QString &argument : commandLine)
                bytes.append(argument.toUtf8());
            return ZoInstanceHandOver::handOver(ZoPlatformHelper::handOverBlockPath(), bytes, 10000);
        });
        // Processes events until the hand-over has arrived. Asking the writer for its result first
        // would block the very loop that has to take the block in.
        QTRY_COMPARE(window->broughtToFront, 1);
        QCOMPARE(writer.get(), int(ZoInstanceHandOver::ResultDelivered));
        // Exactly one call is expected. Without files that is one call with an empty list, not no
        // call.
        QCOMPARE(mainWidget->opened, QList<QStringList>{opened});
        QCOMPARE(mainWidget->bringToFrontFlags, QList<bool>{true});
    }

    // The block is written while no main window exists. It must be kept until there is one,
    // neither dropped nor reported as failed.
    void handOverWaitsForTheMainWindow()
    {
        auto writer = std::async(std::launch::async, [] {
            return ZoInstanceHandOver::handOver(ZoPlatformHelper::handOverBlockPath(), {"/p", "/early.pdf"}, 10000);
        });
        // Several polls pass while the program is still building its window.
        QTest::qWait(400);
        auto window = makeMainWindow();
        auto *mainWidget = static_cast<FakeMainWidget *>(window->content);
        QTRY_COMPARE(mainWidget->opened, QList<QStringList>{QStringList{"/early.pdf"}});
        QCOMPARE(writer.get(), int(ZoInstanceHandOver::ResultDelivered));
    }

    // The factory makes a new object at each call, so two equal pointers show that it was asked
    // once.
    void advertisingIsOneObject()
    {
        QObject *first = app()->advertising();
        QVERIFY(first);
        QCOMPARE(app()->advertising(), first);
        advertising = first;
    }

    void cleanupTestCase()
    {
        // Read now instead of expecting 1, because countersRoundTrip has overwritten the start
        // counter.
        const int startCount = app()->startCount();
        // The final run time is fixed at 123 + 7 = 130 seconds, which the written file is checked
        // for below.
        app()->setRunClockForTesting(123, [] { return qint64(7); });
        app()->shutdown();
        app()->setRunClockForTesting(0, {});
        QCOMPARE(engine.shutdownCalls, 1);
        // The engine stops before the settings go and after the main window is gone.
        QVERIFY(engine.settingsAtShutdown);
        QVERIFY(!engine.mainWindowAtShutdown);
        QVERIFY(!app()->settings());
        QVERIFY(!app()->hasHandOverBlock());
        // Nobody else deletes the advertising object, so a null pointer here means the shutdown
        // did.
        QVERIFY(advertising.isNull());
        // The store's destruction wrote the counters: the last tick's run time and the
        // start count of this run.
        ZoSettings written(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/settings.json");
        QCOMPARE(readUsageCounter(&written, runTimeCounterKey), qint64(130));
        QCOMPARE(readUsageCounter(&written, startCountCounterKey), qint64(startCount));
        // Nothing runs twice.
        app()->shutdown();
        QCOMPARE(engine.shutdownCalls, 1);
    }
};

// The macro has to provide the application object: initTestCase expects it to exist already, not
// yet initialized.
ZO_TEST_MAIN(TstZoApplication)

#include "tst_zoapplication.moc"
