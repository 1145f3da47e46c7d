// What the application core asks of the main window's content widget. The widget lives
// in a higher layer; the core finds it among the top-level windows and talks to it only
// through this.
#pragma once

class QCommandLineParser;
class QKeySequence;
class QWidget;
class ZoDocumentView;
class ZoCommandManager;

class ZoMainWidgetInterface
{
public:
    ZoMainWidgetInterface() = default;
    virtual ~ZoMainWidgetInterface();

    ZoMainWidgetInterface(const ZoMainWidgetInterface &) = delete;
    ZoMainWidgetInterface &operator=(const ZoMainWidgetInterface &) = delete;

    // True when a command action fired for the sequence.
    virtual bool triggerShortcut(const QKeySequence &p_sequence) = 0;
    // Opens the parser's positional arguments as documents; nothing without any.
    virtual void openFilesFromParser(const QCommandLineParser &p_parser, bool p_bringToFront) = 0;

    // What the start page, one layer below the main window, asks of it.
    // The root command manager; null where there is none.
    virtual ZoCommandManager *commandManager() { return nullptr; }
    // Opens the application menu, or with openRecentFilesMenu the menu on its recent
    // documents; nothing without a ribbon.
    virtual void openMainMenu() {}
    virtual void openRecentFilesMenu() {}
    // Places the start page over the document area again (its width changed).
    virtual void placeLandingPage() {}

    // What the side menu's advert strip asks: the start page's advert banner, a child of
    // the main widget; null where there is none.
    virtual QWidget *startPageAdvert() const { return nullptr; }

    // What a quick access panel asks after it pinned or deleted a command: every other
    // document view's panel reloads the pinned list from the settings.
    virtual void reloadQuickAccessSideMenus(ZoDocumentView *p_except) { (void)p_except; }
};
