// What the application core asks of the main window's content widget. The widget lives
// in a higher layer; the core finds it among the top-level windows and talks to it only
// through this.
#pragma once

class QCommandLineParser;
class QKeySequence;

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
};
