// What both dash-pattern buttons share: the pattern text, the preset list in their menu,
// the current entry that mirrors a pattern, and reading a typed pattern. A pattern is a
// list of lengths in points, dash, gap, dash, ...; the empty list is a solid line.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QAbstractItemDelegate;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;

namespace ZoDashPatternPick {

// "|5|3|3|3" for 5, 3, 3, 3; the empty text for a solid line.
QString patternText(const QVector<float> &p_pattern);

// The eight presets' texts, the solid line first.
const QStringList &presetTexts();

// A pattern text as lengths; false when it is not one (the pattern stays).
bool readPatternText(const QString &p_text, QVector<float> *p_pattern);

// Typed lengths separated by blanks, tabs or line breaks, ',' as the decimal point
// ("6,2 7,2"). A single length is a solid line. False, leaving p_pattern alone, for
// anything that is no list of numbers, and for negative or all-zero lengths, which no
// PDF reader can draw.
bool readTypedPattern(const QString &p_typed, QVector<float> *p_pattern);

// The menu's content: the preset list drawn by p_delegate and the "Custom" button
// (translated in p_context). The list is returned, the button through p_customButton.
QListWidget *fillMenu(QMenu *p_menu, QAbstractItemDelegate *p_delegate, const char *p_context,
                      QPushButton **p_customButton);

// The first preset equal to p_pattern becomes current, none for another pattern; the
// list's signals are blocked meanwhile, so that this is no choice.
void showCurrent(QListWidget *p_list, const QVector<float> &p_pattern);

// Asks for a typed pattern over p_owner's window. False when the box was cancelled.
bool askPattern(QWidget *p_owner, const char *p_context, QString *p_typed);

} // namespace ZoDashPatternPick
