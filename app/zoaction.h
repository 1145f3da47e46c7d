// The action base of the widget kit. It lives in the application core because command
// actions derive from it and the core may not reach up into the widget layer.
#pragma once

#include <QAction>
#include <QIcon>
#include <QString>

class ZoAction : public QAction
{
    Q_OBJECT

public:
    ZoAction(const QIcon &p_icon, const QString &p_text, QObject *p_parent);
    ~ZoAction() override;

    // A view's context menu leaves out an action whose flag is off; on by default.
    bool isShownInContextMenu() const { return showInContextMenu; }
    void setShownInContextMenu(bool p_on) { showInContextMenu = p_on; }

    // Gives p_action the rich tooltip of the program: the title (the action's text when
    // p_title is empty), its shortcut and its what's-this text.
    static void applyTooltip(QAction *p_action, const QString &p_title = QString());

private:
    bool showInContextMenu = true;
};
