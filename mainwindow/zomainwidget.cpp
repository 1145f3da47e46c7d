// The content of the program's main window.
#include "mainwindow/zomainwidget.h"

#include "app/commands/zocommandaction.h"
#include "app/zoapplication.h"
#include "dialogs/zosplashadwindow.h"
#include "mainwindow/commands/zoopenpdfdocumentscommand.h"
#include "widgets/window/zocustomtitlebar.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QCommandLineParser>
#include <QPalette>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr ZoCommandId openCommandId = 100;
constexpr ZoCommandId openWithDialogCommandId = 101;
constexpr ZoCommandId saveCommandId = 200;
constexpr ZoCommandId closeAllDocumentsCommandId = 301;
constexpr ZoCommandId printCommandId = 700;

} // namespace

ZoMainWidget::ZoMainWidget(QWidget *p_parent) : QWidget(p_parent), rootManager(nullptr)
{
    // The document area's own background, not the window frame's showing through.
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xfd, 0xfd, 0xfd));
    setPalette(background);
    setAutoFillBackground(true);
    for (bool withDialog : {true, false}) {
        auto *command = new ZoOpenPDFDocumentsCommand(this, withDialog);
        if (!rootManager.registerCommand(command))
            delete command;
    }
}

ZoMainWidget::~ZoMainWidget() = default;

void ZoMainWidget::addTitlebarQuickButtons()
{
    if (titlebarButtonsAdded)
        return;
    auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget());
    if (!window)
        return;
    titlebarButtonsAdded = true;
    const struct
    {
        ZoCommandId id;
        QStyle::StandardPixmap icon;
        const char *text;
    } buttons[] = {{openWithDialogCommandId, QStyle::SP_DialogOpenButton, QT_TR_NOOP("Open")},
                   {saveCommandId, QStyle::SP_DialogSaveButton, QT_TR_NOOP("Save")},
                   {printCommandId, QStyle::SP_FileIcon, QT_TR_NOOP("Print")}};
    for (const auto &entry : buttons) {
        ZoCommandAction *action =
            rootManager.createCommandAction(entry.id, style()->standardIcon(entry.icon), tr(entry.text), false, 0);
        auto *button = new QToolButton;
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        button->setFixedSize(24, 24);
        window->titleBar()->addCustomToolbarWidget(button);
    }
    rootManager.refreshCommandActions(false);
}

bool ZoMainWidget::triggerShortcut(const QKeySequence &p_sequence)
{
    return rootManager.triggerShortcut(p_sequence);
}

void ZoMainWidget::openFilesFromParser(const QCommandLineParser &p_parser, bool p_bringToFront)
{
    const QStringList paths = p_parser.positionalArguments();
    if (paths.isEmpty())
        return;
    ZoOpenPDFDocumentsCommand::Arguments arguments;
    arguments.filePaths = paths;
    arguments.bringToFront = p_bringToFront;
    rootManager.executeCommand(openCommandId, &arguments);
}

void ZoMainWidget::onCustomTitlebarWindowWindowClosing(bool &p_preventClose)
{
    // Asks about every modified document; with no document tabs left the window may close.
    rootManager.executeCommand(closeAllDocumentsCommandId);
    p_preventClose = false;
}

void ZoMainWidget::showEvent(QShowEvent *p_event)
{
    QWidget::showEvent(p_event);
    if (firstShowPending) {
        firstShowPending = false;
        QTimer::singleShot(0, this, &ZoMainWidget::onFirstShown);
    }
}

void ZoMainWidget::onFirstShown()
{
    // The paths named on the command line; the start-up left only them after the
    // program path.
    QCommandLineParser parser;
    parser.parse(QCoreApplication::arguments());
    openFilesFromParser(parser, false);

    const ZoApplication *app = ZoApplication::instance();
    if (app && app->startCount() % 10 == 1)
        showSplashAdWindow();
}
