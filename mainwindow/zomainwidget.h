// The content of the program's main window: the context of the application commands and
// the holder of the root command manager, under which every document view's manager
// hangs. Documents, the ribbon and the start page are not built into it yet.
#pragma once

#include "app/commands/zocommandcontext.h"
#include "app/commands/zocommandmanager.h"
#include "app/zomainwidgetinterface.h"

#include <QWidget>

class ZoMainWidget : public QWidget, public ZoCommandContext, public ZoMainWidgetInterface
{
    Q_OBJECT

public:
    explicit ZoMainWidget(QWidget *p_parent = nullptr);
    ~ZoMainWidget() override;

    ZoCommandManager *commandManager() { return &rootManager; }

    // Once per widget, when its window is a titled window: open, save and print buttons
    // in the title bar.
    void addTitlebarQuickButtons();

    bool triggerShortcut(const QKeySequence &p_sequence) override;
    void openFilesFromParser(const QCommandLineParser &p_parser, bool p_bringToFront) override;

public slots:
    void onCustomTitlebarWindowWindowClosing(bool &p_preventClose);

private slots:
    void onFirstShown();

protected:
    void showEvent(QShowEvent *p_event) override;

private:
    bool titlebarButtonsAdded = false;
    ZoCommandManager rootManager;
    bool firstShowPending = true;
};
