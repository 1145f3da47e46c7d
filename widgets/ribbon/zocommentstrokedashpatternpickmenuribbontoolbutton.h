// The ribbon's "Stroke style" button: a menu of preset dash patterns drawn as samples and a
// "Custom" button for a typed pattern; the choice runs the command with "pattern".
#pragma once

#include "app/commands/zocommandid.h"
#include "widgets/ribbon/zocommentstrokedashpatternitemdelegate.h"
#include "widgets/ribbon/zoribbontoolbutton.h"

#include <QVariantHash>
#include <QVector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class ZoCommandManager;
class ZoMenu;

class ZoCommentStrokeDashPatternPickMenuRibbonToolButton : public ZoRibbonToolButton
{
    Q_OBJECT

public:
    // p_manager is the root command manager; with command id -1 the button is inert.
    ZoCommentStrokeDashPatternPickMenuRibbonToolButton(QWidget *p_parent, ZoCommandId p_commandId,
                                                       ZoCommandManager *p_manager, const QString &p_iconPath,
                                                       const QString &p_text, const QString &p_whatsThis,
                                                       const QVector<float> &p_pattern);
    ~ZoCommentStrokeDashPatternPickMenuRibbonToolButton() override;

    QVector<float> pattern() const { return dashPattern; }
    ZoMenu *patternMenu() const { return menu; }
    QListWidget *patternList() const { return patternListWidget; }
    QPushButton *customButton() const { return customPushButton; }

    // A typed pattern as the "Custom" button takes it after its box: false when unreadable.
    bool enterTypedPattern(const QString &p_typed);

public slots:
    void onCommandActionCustomDataApplied(QVariantHash p_data);
    void onCustomButtomClicked();
    void onPatternListWidgetCurrentItemChanged(QListWidgetItem *p_current, QListWidgetItem *p_previous);

private:
    void choose(const QVector<float> &p_pattern);

    QVector<float> dashPattern;
    ZoMenu *menu = nullptr;
    QListWidget *patternListWidget = nullptr;
    ZoCommentStrokeDashPatternItemDelegate delegate;
    QPushButton *customPushButton = nullptr;
};
