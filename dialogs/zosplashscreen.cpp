// The splash screen shown while the program starts.
#include "dialogs/zosplashscreen.h"

#include "dialogs/zosplashwidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

ZoSplashScreen::ZoSplashScreen() : picture(std::make_unique<ZoSplashWidget>())
{
    setCursor(Qt::BusyCursor);
    // The pixmap only gives the window its size and place: the picture is drawn over all
    // of it. The picture's own opaque artwork serves, shared, so no second image is made.
    setPixmap(picture->artwork());
    // Closing the splash must never end the program: it closes before the main window
    // shows, and after a failed start-up with no window at all.
    setAttribute(Qt::WA_QuitOnClose, false);
}

ZoSplashScreen::~ZoSplashScreen() = default;

void ZoSplashScreen::showSplash()
{
    show();
}

void ZoSplashScreen::retranslate()
{
    picture->retranslateUi();
    repaint();
}

void ZoSplashScreen::showLoadingInfo(const QString &p_text)
{
    picture->setLoadingInfo(p_text);
    // No event loop runs while the application starts: paint now.
    repaint();
}

QString ZoSplashScreen::loadingInfo() const
{
    return picture->loadingInfo();
}

void ZoSplashScreen::drawContents(QPainter *p_painter)
{
    QSplashScreen::drawContents(p_painter);
    picture->render(p_painter, QPoint(0, 0), QRegion(),
                    QWidget::RenderFlags(QWidget::DrawWindowBackground | QWidget::DrawChildren));
}

void ZoSplashScreen::mousePressEvent(QMouseEvent *p_event)
{
    p_event->ignore();
}
