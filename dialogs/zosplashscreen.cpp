// The splash screen shown while the program starts.
#include "dialogs/zosplashscreen.h"

#include <QPainter>
#include <QPixmap>

ZoSplashScreen::ZoSplashScreen() : loading(tr("Loading ..."))
{
    QPixmap pixmap(550, 385);
    pixmap.fill(QColor(0xfd, 0xfd, 0xfd));
    setPixmap(pixmap);
    setCursor(Qt::BusyCursor);
    // Closing the splash must never end the program: it closes before the main window
    // shows, and after a failed start-up with no window at all.
    setAttribute(Qt::WA_QuitOnClose, false);
    retranslate();
}

ZoSplashScreen::~ZoSplashScreen() = default;

void ZoSplashScreen::showSplash()
{
    show();
}

void ZoSplashScreen::retranslate()
{
    productName = QStringLiteral("Paperlynx Viewer");
    update();
}

void ZoSplashScreen::showLoadingInfo(const QString &p_text)
{
    loading = p_text;
    repaint();
}

void ZoSplashScreen::drawContents(QPainter *p_painter)
{
    QSplashScreen::drawContents(p_painter);
    const QRect area = rect().adjusted(24, 24, -24, -24);
    QFont title = p_painter->font();
    title.setPointSize(24);
    title.setBold(true);
    p_painter->setPen(QColor(0x40, 0x40, 0x40));
    p_painter->setFont(title);
    p_painter->drawText(area, Qt::AlignHCenter | Qt::AlignVCenter, productName);
    QFont info = p_painter->font();
    info.setPointSize(9);
    info.setBold(false);
    p_painter->setFont(info);
    p_painter->drawText(area, Qt::AlignLeft | Qt::AlignBottom, loading);
}

void ZoSplashScreen::mousePressEvent(QMouseEvent *)
{
}
