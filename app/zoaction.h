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
};
