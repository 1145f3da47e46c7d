// The factor by which the widget kit enlarges its fixed pixel sizes (buttons, frames,
// icons, text widths): the text of a widget grows with the logical DPI of its screen,
// so sizes that hold text must grow with it, or text is clipped on dense screens.
#pragma once

#include <QSize>

class QString;
class QWidget;

// The widget's logical DPI over 96 in quarter steps, never below 1; 1 without a widget.
double uiScale(const QWidget *p_widget);
// p_pixels at the widget's scale, rounded.
int uiScaled(int p_pixels, const QWidget *p_widget);
QSize uiScaled(const QSize &p_size, const QWidget *p_widget);
// p_sheet with every length given in pixels ("4px") at the widget's scale, so that paddings,
// margins and lines keep their proportion to the text.
QString uiScaledStyleSheet(const QString &p_sheet, const QWidget *p_widget);
// The sheet at p_path through the application's loader, scaled as above; "" without an
// application object (tools and some tests), so widgets keep the platform look.
QString loadScaledStyleSheet(const QString &p_path, const QWidget *p_widget);
