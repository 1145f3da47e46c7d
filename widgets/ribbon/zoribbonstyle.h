// The ribbon's style sheets come from the program's loader; without an application object
// (tools, some tests) the widgets keep the platform look.
#pragma once

#include <QString>

QString loadRibbonStyleSheet(const QString &p_path);
