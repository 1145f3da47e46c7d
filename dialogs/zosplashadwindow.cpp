// The advert window for the larger edition.
#include "dialogs/zosplashadwindow.h"
#include "widgets/misc/zouiscale.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

ZoSplashAdWindow::ZoSplashAdWindow() : ZoCustomTitlebarWindow(nullptr)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setAttribute(Qt::WA_DeleteOnClose);
    // An advert left open must not keep the program running once the main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setMaximizeButtonVisible(false);
    setFullScreenButtonVisible(false);
    setMinimizeButtonVisible(false);
    setIconMenuButtonVisible(false);
    setResizable(false);
    setWindowTitle(tr("Paperlynx PRO"));

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *label = new QLabel(tr("More tools for your PDF documents: Paperlynx PRO."), content);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    setContentWidget(content);
    resize(uiScaled(QSize(480, 270), this));
    centerOnScreen(this);
}

ZoSplashAdWindow::~ZoSplashAdWindow() = default;

void showSplashAdWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<ZoSplashAdWindow *>(window))
            return;
    }
    auto *window = new ZoSplashAdWindow;
    window->show();
}
