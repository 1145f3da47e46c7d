// The whole program run.
#include "mainwindow/zomain.h"

#include "app/zoapplication.h"
#include "app/zofontconfigwarmup.h"
#include "app/zopdfgeneralprogressreporter.h"
#include "app/zosettings.h"
#include "app/zoterminationsignalwatcher.h"
#include "comments/zopdfcommentpopupmanager.h"
#include "comments/zopdfcommentssidemenu.h"
#include "dialogs/zoadvertising.h"
#include "dialogs/zosidemenuadwidget.h"
#include "dialogs/zosplashadwindow.h"
#include "dialogs/zosplashscreen.h"
#include "engine/fpdf_formfill.h"
#include "forms/zopdfactionsecuritycheckwidget.h"
#include "interaction/zopdfinteractioncreator.h"
#include "mainwindow/zomainwidget.h"
#include "pdf/zopdflibrary.h"
#include "sidemenus/zopdfsidemenucreator.h"
#include "view/zopdfactionsecuritygate.h"
#include "widgets/window/zocustomtitlebarwindow.h"
#include "widgets/window/zoprogresswindowfactory.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A relative size read from the settings, bounded to 0..1; anything that is not a
// positive number counts as 0.
double relativeSize(const QVariant &p_value)
{
    bool ok = false;
    const double value = p_value.toDouble(&ok);
    if (!ok || !(value > 0.0))
        return 0.0;
    return std::min(value, 1.0);
}

QRect availableGeometryOf(const QWidget *p_widget)
{
    const QScreen *screen = p_widget->screen() ? p_widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

ZoMain::ZoMain(ZoEngineLifecycleInterface *p_engine) : engine(p_engine)
{
}

ZoMain::~ZoMain() = default;

QList<QByteArray> ZoMain::rebuildArguments(int p_argc, char *p_argv[])
{
    QList<QByteArray> arguments;
    if (p_argc < 1 || !p_argv)
        return arguments;
    arguments << QByteArray(p_argv[0] ? p_argv[0] : "");
    for (int i = 1; i < p_argc; ++i) {
        if (p_argv[i] && p_argv[i][0] != '-')
            arguments << QByteArray(p_argv[i]);
    }
    return arguments;
}

void ZoMain::placeWindow(QWidget *p_window, const ZoSettings *p_settings)
{
    if (!p_window || !p_settings)
        return;
    const QRect available = availableGeometryOf(p_window);
    const double fw = relativeSize(p_settings->value(QStringLiteral("window/rel_width")));
    const double fh = relativeSize(p_settings->value(QStringLiteral("window/rel_height")));
    const int width = int(std::max(available.width() * fw, 100.0));
    const int height = int(std::max(available.height() * fh, 100.0));
    p_window->resize(width, height);
    p_window->move(available.center().x() - width / 2, available.center().y() - height / 2);
}

void ZoMain::storeWindowGeometry(const ZoResizeableTitlebarlessWindow *p_window, ZoSettings *p_settings)
{
    if (!p_window || !p_settings)
        return;
    const QRect geometry = p_window->geometry();
    const QRect available = availableGeometryOf(p_window);
    // Full screen counts as maximized: stored as a normal window it would come back as a
    // window of the whole screen's size with its title bar off the available area.
    const bool maximized =
        p_window->customWindowState() & (ZoCustomWindowMaximized | ZoCustomWindowFullScreen);
    p_settings->setValue(QStringLiteral("window/maximized"), maximized);
    double relWidth = 0.7, relHeight = 0.7;
    if (!maximized) {
        relWidth = available.width() > 0 ? relativeSize(double(geometry.width()) / available.width()) : 0.7;
        relHeight = available.height() > 0 ? relativeSize(double(geometry.height()) / available.height()) : 0.7;
    }
    p_settings->setValue(QStringLiteral("window/rel_width"), relWidth);
    p_settings->setValue(QStringLiteral("window/rel_height"), relHeight);
}

int ZoMain::run(int p_argc, char *p_argv[])
{
    ZoFontConfigWarmUp fontConfigWarmUp;
    QList<QByteArray> arguments = rebuildArguments(p_argc, p_argv);
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = int(arguments.size());

    // Page sizes are computed from the physical screen resolution and drawn in device
    // pixels; Qt's own scaling would scale them a second time. Text keeps the screen's
    // logical resolution: no window system here enlarges a program's window on a dense
    // screen, so the program does it itself, its text through the resolution and the
    // widget kit's fixed sizes with it (uiScale).
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, false);
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    // Everything is drawn with QPainter. Qt's OpenGL integration on X11 would load Mesa and
    // its shader compiler at start for nothing: tens of megabytes and much of the start time.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");

    ZoProgressWindowFactory progressWindowFactory;
    ZoPDFGeneralProgressReporter::setWindowFactory(&progressWindowFactory);
    ZoPDFActionSecurityGate::setCheckFunction(&ZoPDFActionSecurityCheckWidget::checkAction);
    ZoPDFSideMenuCreator::install();
    ZoPDFSideMenuCreator::setCommentsPanelCreator(&ZoPDFCommentsSideMenu::create);
    ZoPDFInteractionCreator::install();
    ZoSidemenuAdWidget::install();
    ZoPDFCommentPopupManager::install();
    int exitCode = 0;
    auto app = std::make_unique<ZoApplication>(argc, argv.data());
    // The splash's text is the first; the configuration has been read by now, or nearly.
    fontConfigWarmUp.wait();
    // Timer scripts of open forms run from the library's pump.
    ZoPDFLibrary::instance()->setScriptTaskRunner([]() { return FORM_ZoRunPendingScriptTask() != 0; });
    FORM_ZoSetScriptTaskNotifier([]() { ZoPDFLibrary::instance()->wakeScriptPump(); });
    {
        ZoTerminationSignalWatcher terminationWatcher;
        app->setWindowIcon(app->applicationFileIcon());
        app->setEngine(engine ? engine : ZoPDFLibrary::instance());
        app->setAdvertisingFactory([]() -> QObject * { return new ZoAdvertising; });
        app->setAdvertWindowOpener(&showSplashAdWindow);

        auto splash = std::make_unique<ZoSplashScreen>();
        if (!app->initialize(splash.get())) {
            exitCode = -1;
        } else {
            auto window = std::make_unique<ZoCustomTitlebarWindow>(nullptr);
            placeWindow(window.get(), app->settings());
            window->setWindowTitle(QStringLiteral("Paperlynx Viewer"));

            // Made in its window, so that its widgets are styled once.
            auto *mainWidget = new ZoMainWidget(window.get());
            window->setContentWidget(mainWidget);
            mainWidget->addTitlebarQuickButtons();
            connect(window.get(), &ZoResizeableTitlebarlessWindow::sClosing, mainWidget,
                    &ZoMainWidget::onCustomTitlebarWindowWindowClosing);
            // A termination request closes the window as the user would.
            connect(&terminationWatcher, &ZoTerminationSignalWatcher::sTerminationRequested, window.get(),
                    &QWidget::close);

            window->show();
            if (app->settings()->value(QStringLiteral("window/maximized")).toBool())
                window->maximize(QRect());

            // Gone, not only hidden: its picture is no use once the window shows.
            splash->close();
            splash.reset();
            if (window->isVisible()) {
                // A request that came while starting up is carried out once the loop runs.
                if (terminationWatcher.wasRequested())
                    QMetaObject::invokeMethod(window.get(), "close", Qt::QueuedConnection);
                exitCode = app->exec();
            }
            storeWindowGeometry(window.get(), app->settings());
            window.reset();
            app->shutdown();
        }
        splash.reset();
    }
    app.reset();
    ZoPDFGeneralProgressReporter::setWindowFactory(nullptr);
    return exitCode;
}
