// The ribbon's style sheets come from the program's loader; without an application object
// (tools, some tests) the widgets keep the platform look.
#pragma once

#include <QString>

class QWidget;

// The sheet at p_path with its pixel lengths at p_widget's screen scale.
QString loadRibbonStyleSheet(const QString &p_path, const QWidget *p_widget);
