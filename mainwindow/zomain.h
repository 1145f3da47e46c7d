// The whole program run: the argument list Qt gets, the application's start-up, the
// main window, the event loop and the shut-down in order.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

class QWidget;
class ZoEngineLifecycleInterface;
class ZoResizeableTitlebarlessWindow;
class ZoSettings;

class ZoMain : public QObject
{
    Q_OBJECT

public:
    // Null runs the program's own engine; tests hand in one of their own.
    explicit ZoMain(ZoEngineLifecycleInterface *p_engine = nullptr);
    ~ZoMain() override;

    // -1 when the start-up fails (no window is shown), 0 when the main window did not
    // become visible, else the event loop's result.
    int run(int p_argc, char *p_argv[]);

    // The program path, then every argument that does not begin with '-': the program
    // takes no options, and Qt must not see any either (a "-platform" given here would
    // override the platform chosen by the environment).
    static QList<QByteArray> rebuildArguments(int p_argc, char *p_argv[]);

    // Sizes the window from window/rel_width and window/rel_height on the available area
    // of its screen (at least 100 x 100 pixels) and centres it there.
    static void placeWindow(QWidget *p_window, const ZoSettings *p_settings);
    // Stores the window's size relative to its screen and whether it was maximized.
    static void storeWindowGeometry(const ZoResizeableTitlebarlessWindow *p_window, ZoSettings *p_settings);

private:
    ZoEngineLifecycleInterface *engine = nullptr;
};
