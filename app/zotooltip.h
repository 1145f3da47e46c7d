// The rich tooltips of buttons and actions: title, shortcut and the what's-this help in one
// small table.
#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QWidget;

// All three texts are plain text: they are escaped, so a title holding a file name or a
// shortcut such as "Ctrl+<" cannot break the markup. Line breaks of the help become
// "<br/>".
QString shortcutTooltipHtml(const QString &p_title, const QKeySequence &p_sequence, const QString &p_whatsThis);

// The title defaults to the action's own text when it is null or empty.
void applyActionTooltip(QAction *p_action, const QString &p_title = QString());

// Turns the widget's present (plain) tooltip into the rich one. Call it once per widget:
// a second call would take the rich text of the first as its title.
void applyWidgetTooltip(QWidget *p_widget, const QKeySequence &p_sequence);

// A tool tip that shows p_text as it stands, on one line per line of the text: Qt takes a
// tool tip that looks like markup for rich text, so a file named "<b>x</b>.pdf" would show
// bold without this.
QString plainTextToolTip(const QString &p_text);
