// Looking at windows on the tests' X server: the whole screen as pixels, a widget's place on
// it, and screenshots kept for a person to view. Header only, so that suites without Qt
// Widgets need not link it.
#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace ZoTest {

// What the X server shows, every window included, as opaque RGB.
inline QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// What the X server shows where p_window is, windows over it included, as ARGB.
inline QImage grabWindow(const QWidget *p_window)
{
    return QGuiApplication::primaryScreen()->grabWindow(p_window->winId()).toImage().convertToFormat(
        QImage::Format_ARGB32);
}

// Keeps p_image as p_name in the folder ZO_SCREENSHOT_DIR names; does nothing without it.
inline void saveShot(const QImage &p_image, const QString &p_name)
{
    const QString folder = qEnvironmentVariable("ZO_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        p_image.save(QDir(folder).filePath(p_name));
}

// Where p_widget stands on the screen.
inline QRect globalRect(const QWidget *p_widget)
{
    return QRect(p_widget->mapToGlobal(QPoint(0, 0)), p_widget->size());
}

// The object names of the visible widgets inside p_parent that show smaller than their
// minimum size or reach outside their own parent: text cut off or hidden.
inline QStringList clippedWidgets(const QWidget *p_parent)
{
    QStringList clipped;
    for (const QWidget *widget : p_parent->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->isWindow() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QSize need = widget->minimumSizeHint();
        const bool tooSmall = need.isValid() && (widget->width() < need.width() || widget->height() < need.height());
        const bool outside = !widget->parentWidget()->rect().contains(widget->geometry());
        if (tooSmall || outside)
            clipped << widget->objectName();
    }
    return clipped;
}

} // namespace ZoTest
