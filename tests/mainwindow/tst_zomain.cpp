// The program run: the argument list Qt gets, the window's size and place at start and
// what it stores at the end, a start-up whose engine fails, and an orderly run from
// start to shut-down with an engine of the test's own.
#include "app/zoapplication.h"
#include "app/zoenginelifecycleinterface.h"
#include "app/zosettings.h"
#include "dialogs/zosplashscreen.h"
#include "mainwindow/commands/zoopenpdfdocumentscommand.h"
#include "mainwindow/zomain.h"
#include "mainwindow/zomainwidget.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"
#include "widgets/messagebox/zomessagebox.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

const char *const failingEngineOption = "--failing-engine-program";
QByteArray selfPath;

// Counts windows of the program's window class that become visible.
class ShowCounter : public QObject
{
public:
    bool eventFilter(QObject *p_watched, QEvent *p_event) override
    {
        if (p_event->type() == QEvent::Show && qobject_cast<ZoCustomTitlebarWindow *>(p_watched))
            ++shown;
        return false;
    }
    int shown = 0;
};

class TestEngine : public ZoEngineLifecycleInterface
{
public:
    explicit TestEngine(bool p_starts) : starts(p_starts) {}
    bool initialize() override
    {
        ++initializeCalls;
        // The splash says what is being loaded while the engine starts.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *splash = qobject_cast<ZoSplashScreen *>(widget))
                splashInfo = splash->isVisible() ? splash->loadingInfo() : QString();
        }
        qApp->installEventFilter(&showCounter);
        if (onStarted)
            onStarted();
        return starts;
    }
    void shutdown() override
    {
        ++shutdownCalls;
        const ZoApplication *app = ZoApplication::instance();
        settingsAtShutdown = app && app->settings();
        mainWindowAtShutdown = app && app->findMainWindow().second;
    }

    const bool starts;
    std::function<void()> onStarted;
    ShowCounter showCounter;
    QString splashInfo;
    int initializeCalls = 0;
    int shutdownCalls = 0;
    bool settingsAtShutdown = false;
    bool mainWindowAtShutdown = true;
};

// Notes whether a message box is still on screen when the application takes its first
// request to quit.
class QuitWatcher : public QObject
{
public:
    bool eventFilter(QObject *p_watched, QEvent *p_event) override
    {
        if (p_watched == qApp && p_event->type() == QEvent::Quit && !quitAsked) {
            quitAsked = true;
            for (QWidget *widget : QApplication::topLevelWidgets())
                boxAtQuit = boxAtQuit || (qobject_cast<ZoMessageBox *>(widget) && widget->isVisible());
        }
        return false;
    }
    bool quitAsked = false;
    bool boxAtQuit = false;
};

std::unique_ptr<QApplication> makeApplication()
{
    static int argc = 1;
    static char name[] = "tst_zomain";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

class TstZoMain : public QObject
{
    Q_OBJECT

private slots:
    void rebuildArguments_data()
    {
        QTest::addColumn<QList<QByteArray>>("given");
        QTest::addColumn<QList<QByteArray>>("expected");
        using L = QList<QByteArray>;
        QTest::newRow("program path only") << L{"/p/viewer"} << L{"/p/viewer"};
        QTest::newRow("options dropped, paths kept in order")
            << L{"/p/viewer", "-x", "a.pdf", "--y", "b.pdf"} << L{"/p/viewer", "a.pdf", "b.pdf"};
        // An option's value is no option: it stays as a path, and the platform chosen by
        // the environment stays in force.
        QTest::newRow("no platform option reaches Qt")
            << L{"/p/viewer", "-platform", "xcb", "c.pdf"} << L{"/p/viewer", "xcb", "c.pdf"};
        QTest::newRow("a lone dash is an option") << L{"/p/viewer", "-", "d.pdf"} << L{"/p/viewer", "d.pdf"};
        QTest::newRow("empty argument kept") << L{"/p/viewer", ""} << L{"/p/viewer", ""};
        QTest::newRow("the program path is kept even as an option")
            << L{"-odd", "-x", "e.pdf"} << L{"-odd", "e.pdf"};
        QTest::newRow("no arguments at all") << L{} << L{};
    }

    void rebuildArguments()
    {
        QFETCH(QList<QByteArray>, given);
        QFETCH(QList<QByteArray>, expected);
        ZoTest::Arguments arguments(given);
        QCOMPARE(ZoMain::rebuildArguments(arguments.argc(), arguments.argv()), expected);
    }

    void placeWindow_data()
    {
        QTest::addColumn<QVariant>("relWidth");
        QTest::addColumn<QVariant>("relHeight");
        QTest::addColumn<QSize>("size");
        // The offscreen screen is 800 x 600.
        QTest::newRow("half by half") << QVariant(0.5) << QVariant(0.5) << QSize(400, 300);
        QTest::newRow("truncated, not rounded") << QVariant(0.333) << QVariant(0.999) << QSize(266, 599);
        QTest::newRow("above one is the whole area") << QVariant(1.5) << QVariant(2.0) << QSize(800, 600);
        QTest::newRow("zero gives the minimum") << QVariant(0.0) << QVariant(0.0) << QSize(100, 100);
        QTest::newRow("negative gives the minimum") << QVariant(-1.0) << QVariant(-0.5) << QSize(100, 100);
        QTest::newRow("not a number gives the minimum") << QVariant("wide") << QVariant("tall") << QSize(100, 100);
        QTest::newRow("tiny is raised to the minimum") << QVariant(0.01) << QVariant(0.1) << QSize(100, 100);
    }

    void placeWindow()
    {
        QFETCH(QVariant, relWidth);
        QFETCH(QVariant, relHeight);
        QFETCH(QSize, size);
        auto app = makeApplication();
        ZoSettings settings;
        settings.setValue("window/rel_width", relWidth);
        settings.setValue("window/rel_height", relHeight);
        QWidget window;
        window.setMinimumSize(1, 1);
        ZoMain::placeWindow(&window, &settings);
        QCOMPARE(window.size(), size);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(area.size(), QSize(800, 600));
        // Centred: the same room on both sides, give or take the halving of odd sizes.
        const QRect placed = window.geometry();
        QVERIFY(qAbs(placed.left() - area.left() - (area.right() - placed.right())) <= 2);
        QVERIFY(qAbs(placed.top() - area.top() - (area.bottom() - placed.bottom())) <= 2);
    }

    void storeWindowGeometry_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<double>("relWidth");
        QTest::addColumn<double>("relHeight");
        QTest::newRow("normal") << 0 << QSize(400, 150) << false << 0.5 << 0.25;
        QTest::newRow("maximized") << int(ZoCustomWindowMaximized) << QSize(400, 150) << true << 0.7 << 0.7;
        // Stored as a normal window it would come back covering the whole screen.
        QTest::newRow("full screen counts as maximized")
            << int(ZoCustomWindowFullScreen) << QSize(400, 150) << true << 0.7 << 0.7;
        QTest::newRow("full screen entered from maximized")
            << int(ZoCustomWindowMaximized | ZoCustomWindowFullScreen) << QSize(400, 150) << true << 0.7 << 0.7;
    }

    void storeWindowGeometry()
    {
        QFETCH(int, state);
        QFETCH(QSize, size);
        QFETCH(bool, maximized);
        QFETCH(double, relWidth);
        QFETCH(double, relHeight);
        auto app = makeApplication();
        ZoCustomTitlebarWindow window;
        window.resize(size);
        window.show();
        if (state & ZoCustomWindowMaximized)
            window.showCustomMaximized(QRect());
        if (state & ZoCustomWindowFullScreen)
            window.showCustomFullScreen();
        QCOMPARE(int(window.customWindowState()), state);
        ZoSettings settings;
        ZoMain::storeWindowGeometry(&window, &settings);
        QCOMPARE(settings.value("window/maximized").toBool(), maximized);
        QCOMPARE(settings.value("window/rel_width").toDouble(), relWidth);
        QCOMPARE(settings.value("window/rel_height").toDouble(), relHeight);
    }

    void engineThatCannotStartEndsWithoutWindow()
    {
        QVERIFY(!QCoreApplication::instance());
        TestEngine engine(false);
        ZoTest::Arguments arguments({selfPath, "a.pdf"});
        ZoMain program(&engine);
        QCOMPARE(program.run(arguments.argc(), arguments.argv()), -1);
        QCOMPARE(engine.initializeCalls, 1);
        QCOMPARE(engine.splashInfo, QStringLiteral("Loading libraries ..."));
        QCOMPARE(engine.showCounter.shown, 0);
        // No shut-down after a failed start-up: the engine is not stopped.
        QCOMPARE(engine.shutdownCalls, 0);
        QVERIFY(!QCoreApplication::instance());
    }

    void failingEngineProgramExitsWith255()
    {
        // The process exit code -1 as a shell sees it.
        QCOMPARE(ZoTest::runProgram(QString::fromLocal8Bit(selfPath), {QString::fromLatin1(failingEngineOption)}),
                 255);
    }

    void orderlyRun()
    {
        QVERIFY(!QCoreApplication::instance());
        TestEngine engine(true);
        QString title;
        QStringList arguments;
        QStringList opened;
        bool mainWidgetInWindow = false;
        bool windowShown = false;
        bool splashLeft = true;
        engine.onStarted = [&] {
            // Once the main window has had its first show, look at it and close it as
            // the user would.
            QTimer::singleShot(300, [&] {
                ZoApplication *app = ZoApplication::instance();
                const auto main = app->findMainWindow();
                auto *window = qobject_cast<ZoCustomTitlebarWindow *>(main.second);
                auto *mainWidget = qobject_cast<ZoMainWidget *>(main.first);
                mainWidgetInWindow = window && mainWidget && window->contentWidget() == mainWidget;
                if (!mainWidgetInWindow)
                    return app->exit(99);
                windowShown = window->isVisible();
                // The splash is gone with the window's show, not kept until the program ends.
                const QWidgetList topLevels = QApplication::topLevelWidgets();
                splashLeft = std::any_of(topLevels.cbegin(), topLevels.cend(),
                                         [](QWidget *p_widget) { return qobject_cast<ZoSplashScreen *>(p_widget); });
                title = window->windowTitle();
                arguments = QCoreApplication::arguments();
                auto *open = qobject_cast<ZoOpenPDFDocumentsCommand *>(mainWidget->commandManager()->findCommand(100));
                if (open)
                    opened = open->requestedPaths();
                window->close();
            });
            // Should closing the window not end the loop, fail instead of hanging.
            QTimer::singleShot(20000, [] { QCoreApplication::exit(98); });
        };
        // Relative paths of files that open, taken from the working folder.
        QTemporaryDir folder;
        for (const char *name : {"one.pdf", "two.pdf"}) {
            ZoTestPdfBuilder builder;
            builder.addPage();
            QVERIFY(builder.writeTo(QDir(folder.path()).filePath(QString::fromLatin1(name))));
        }
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        ZoTest::Arguments given({selfPath, "-x", "one.pdf", "--flag", "two.pdf"});
        ZoMain program(&engine);
        const int code = program.run(given.argc(), given.argv());
        QDir::setCurrent(working);
        QCOMPARE(code, 0);
        QVERIFY(mainWidgetInWindow);
        QVERIFY(windowShown);
        QVERIFY(!splashLeft);
        QVERIFY2(title.endsWith(QStringLiteral("Paperlynx Viewer")), qPrintable(title));
        QCOMPARE(arguments, QStringList({QString::fromLocal8Bit(selfPath), "one.pdf", "two.pdf"}));
        // The command line's paths reach the open command at the first show.
        QCOMPARE(opened, QStringList({"one.pdf", "two.pdf"}));
        QCOMPARE(engine.shutdownCalls, 1);
        // The engine stops after the window is gone and before the settings are.
        QVERIFY(!engine.mainWindowAtShutdown);
        QVERIFY(engine.settingsAtShutdown);
        QVERIFY(!QCoreApplication::instance());
    }

    // The open command's error box waits over the window when the window ends, closed as
    // the user closes it or by a termination signal: the box goes with the window, not
    // only once the application quits (and never where nothing quits).
    void endingTheWindowTakesItsBox_data()
    {
        QTest::addColumn<bool>("bySignal");
        QTest::newRow("window closed") << false;
        QTest::newRow("SIGTERM") << true;
    }

    void endingTheWindowTakesItsBox()
    {
        QFETCH(bool, bySignal);
        TestEngine engine(true);
        bool boxSeen = false;
        QuitWatcher watcher;
        QTimer look;
        engine.onStarted = [&] {
            look.setInterval(20);
            QObject::connect(&look, &QTimer::timeout, [&] {
                QWidget *window = ZoApplication::instance()->findMainWindow().second;
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    if (boxSeen || !qobject_cast<ZoMessageBox *>(widget) || !widget->isVisible() || !window)
                        continue;
                    boxSeen = true;
                    qApp->installEventFilter(&watcher);
                    if (bySignal)
                        ::kill(::getpid(), SIGTERM);
                    else
                        window->close();
                }
            });
            look.start();
            // Should ending the window not end the run, fail instead of hanging.
            QTimer::singleShot(20000, [] { QCoreApplication::exit(98); });
        };
        QTemporaryDir folder;
        ZoTest::Arguments given({selfPath, QDir(folder.path()).filePath("missing.pdf").toLocal8Bit()});
        ZoMain program(&engine);
        QCOMPARE(program.run(given.argc(), given.argv()), 0);
        QVERIFY(boxSeen);
        QVERIFY(watcher.quitAsked);
        QVERIFY(!watcher.boxAtQuit);
    }
};

int main(int argc, char *argv[])
{
    selfPath = QByteArray(argv[0]);
    // The test's own program run with an engine that cannot start, for the exit code a
    // shell sees; the shipped program has no such switch.
    if (argc > 1 && std::strcmp(argv[1], failingEngineOption) == 0) {
        TestEngine engine(false);
        ZoMain program(&engine);
        return program.run(argc, argv);
    }
    TstZoMain test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zomain.moc"
