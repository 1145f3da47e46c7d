// The action base of the widget kit.
#include "app/zoaction.h"

#include "app/zotooltip.h"

ZoAction::ZoAction(const QIcon &p_icon, const QString &p_text, QObject *p_parent)
    : QAction(p_icon, p_text, p_parent)
{
}

ZoAction::~ZoAction() = default;

void ZoAction::applyTooltip(QAction *p_action, const QString &p_title)
{
    applyActionTooltip(p_action, p_title);
}
