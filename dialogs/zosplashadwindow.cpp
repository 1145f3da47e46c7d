// The advert window for the larger edition.
#include "dialogs/zosplashadwindow.h"

#include "dialogs/zoweblinks.h"
#include "widgets/misc/zouiscale.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

// Builds a parentless window that owns itself: showSplashAdWindow() creates it unless one exists,
// both buttons end in close(), and closing deletes it. Centring waits for a zero timer, because
// the size is not settled until the window has been laid out and shown. The timer is tied to the
// window, so it does nothing if the window is gone by then.
ZoSplashAdWindow::ZoSplashAdWindow() : QWidget(nullptr)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // An advert left open must not keep the program running once the main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The class selector keeps the colour off the label and buttons, which a bare rule would
    // reach.
    setStyleSheet(QStringLiteral(".ZoSplashAdWindow{background: #D45A0C;}"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *image = new QLabel(this);
    QPixmap advert(QStringLiteral(":img/advert/splash.png"));
    // On a dense screen the picture grows with the buttons' text.
    const QSize size = uiScaled(advert.size(), this);
    // At the unscaled size the picture is used as loaded, sparing it a resampling.
    if (size != advert.size())
        advert = advert.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image->setPixmap(advert);
    layout->addWidget(image);

    auto *buttons = new QHBoxLayout;
    const int margin = uiScaled(5, this);
    buttons->setContentsMargins(margin, margin, margin, margin);
    buttons->setSpacing(margin);
    // The expanding spacer pushes both buttons to the right.
    buttons->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Preferred));
    later = new QPushButton(tr("May be later"), this);
    later->setMinimumHeight(uiScaled(30, this));
    buy = new QPushButton(tr("Buy now"), this);
    buy->setMaximumHeight(uiScaled(30, this));
    buttons->addWidget(later);
    buttons->addWidget(buy);
    layout->addLayout(buttons);

    connect(later, &QPushButton::clicked, this, &QWidget::close);
    connect(buy, &QPushButton::clicked, this, &ZoSplashAdWindow::onBuyButtonClicked);
    QTimer::singleShot(0, this, &ZoSplashAdWindow::centerOnItsScreen);
}

ZoSplashAdWindow::~ZoSplashAdWindow() = default;

void ZoSplashAdWindow::centerOnItsScreen()
{
    QScreen *screen = this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without a screen the window stays where the system put it.
    if (!screen)
        return;
    // The available area leaves out task bars. For 1920 x 1040 at the origin the centre is (959,
    // 519), so a 600 x 500 window moves to (659, 269).
    const QPoint centre = screen->availableGeometry().center();
    move(centre - QPoint(width() / 2, height() / 2));
}

void ZoSplashAdWindow::onBuyButtonClicked()
{
    // A browser that does not start is not worth a message; the window closes all the same.
    ZoWebLinks::openWebAddress(ZoWebLinks::instance()->linksForCurrentLanguage().purchaseLink);
    close();
}

void showSplashAdWindow()
{
    // The list includes hidden windows, so one that exists unseen also blocks a second.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<ZoSplashAdWindow *>(window))
            return;
    }
    auto *window = new ZoSplashAdWindow;
    window->show();
}
