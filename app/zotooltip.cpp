// The rich tooltips of buttons and actions.
#include "app/zotooltip.h"

#include <QAction>
#include <QWidget>

// Builds tooltip markup from plain texts and sets it on actions and widgets. Both setters go
// through the one table builder and differ in where the title and shortcut come from; for a null
// target they do nothing.
QString shortcutTooltipHtml(const QString &p_title, const QKeySequence &p_sequence, const QString &p_whatsThis)
{
    const QString shortcut = p_sequence.toString(QKeySequence::PortableText);
    // Without a shortcut the second cell stays, but holds no spacing.
    const QString spacer = shortcut.isEmpty() ? QString() : QStringLiteral("&nbsp;&nbsp;&nbsp;");

    QString html = QStringLiteral("<table><tr><td><b>") + p_title.toHtmlEscaped()
                   + QStringLiteral("</b></td><td><p style=\"text-align: right;\">") + spacer + QStringLiteral("<b>")
                   + shortcut.toHtmlEscaped() + QStringLiteral("</b></p></td></tr>");
    if (!p_whatsThis.isEmpty()) {
        QString help = p_whatsThis.toHtmlEscaped();
        // The breaks go in after the escaping; the other way round their angle brackets would be
        // escaped and show as text.
        help.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
        html += QStringLiteral("<tr><td colspan=\"2\">") + help + QStringLiteral("</td></tr>");
    }
    html += QStringLiteral("</table>");
    return html;
}

void applyActionTooltip(QAction *p_action, const QString &p_title)
{
    if (!p_action)
        return;
    const QString title = p_title.isEmpty() ? p_action->text() : p_title;
    p_action->setToolTip(shortcutTooltipHtml(title, p_action->shortcut(), p_action->whatsThis()));
}

void applyWidgetTooltip(QWidget *p_widget, const QKeySequence &p_sequence)
{
    if (!p_widget)
        return;
    p_widget->setToolTip(shortcutTooltipHtml(p_widget->toolTip(), p_sequence, p_widget->whatsThis()));
}

QString plainTextToolTip(const QString &p_text)
{
    // With white-space:pre, runs of spaces and line breaks are kept.
    return QStringLiteral("<p style=\"white-space:pre\">") + p_text.toHtmlEscaped() + QStringLiteral("</p>");
}
