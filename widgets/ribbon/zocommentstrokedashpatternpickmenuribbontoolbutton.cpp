// The ribbon's dash-pattern button.
#include "widgets/ribbon/zocommentstrokedashpatternpickmenuribbontoolbutton.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommanddatakeys.h"
#include "app/zoiconloader.h"
#include "widgets/misc/zomenu.h"
#include "widgets/ribbon/zocommandbounditem.h"
#include "widgets/ribbon/zodashpatternpick.h"

#include <QListWidget>
#include <QPushButton>

namespace {
// Keeps one dash pattern in step between a menu list, a typed text and a command. A choice in the
// list and a typed pattern both end in choose(), which stores the pattern, runs the command with
// its text and closes the menu. Data published by the command takes the other way, through
// onCommandActionCustomDataApplied() into dashPattern and the list, and runs nothing. Without a
// command the menu and its controls are not built, so the slots ask for the action first.
const char *const Context = "ZoCommentStrokeDashPatternPickMenuRibbonToolButton";
}

ZoCommentStrokeDashPatternPickMenuRibbonToolButton::ZoCommentStrokeDashPatternPickMenuRibbonToolButton(
    QWidget *p_parent, ZoCommandId p_commandId, ZoCommandManager *p_manager, const QString &p_iconPath,
    const QString &p_text, const QString &p_whatsThis, const QVector<float> &p_pattern)
    : ZoRibbonToolButton(p_parent, 2), dashPattern(p_pattern)
{
    // The pattern is already stored here, but menu, list and custom button stay null; code that
    // uses them has to allow for that.
    if (p_commandId == ZoCommandBoundItem::NoCommand || !p_manager)
        return;
    ZoCommandAction *action =
        ZoCommandBoundItem::createAction(p_manager, p_commandId, loadIcon(p_iconPath), p_text, p_whatsThis);
    connect(action, &ZoCommandAction::sCustomDataApplied, this,
            &ZoCommentStrokeDashPatternPickMenuRibbonToolButton::onCommandActionCustomDataApplied);
    menu = new ZoMenu(this);
    // The view does not take ownership of its delegate, so the member is lent to the list and the
    // destructor has to detach it.
    patternListWidget = ZoDashPatternPick::fillMenu(menu, &delegate, Context, &customPushButton);
    connect(patternListWidget, &QListWidget::currentItemChanged, this,
            &ZoCommentStrokeDashPatternPickMenuRibbonToolButton::onPatternListWidgetCurrentItemChanged);
    connect(customPushButton, &QPushButton::clicked, this,
            &ZoCommentStrokeDashPatternPickMenuRibbonToolButton::onCustomButtomClicked);
    ZoCommandBoundItem::attachToToolButton(this, action, menu);
    // Showing the initial pattern runs no command, although the list is already connected:
    // showCurrent() blocks its signals.
    ZoDashPatternPick::showCurrent(patternListWidget, dashPattern);
}

ZoCommentStrokeDashPatternPickMenuRibbonToolButton::~ZoCommentStrokeDashPatternPickMenuRibbonToolButton()
{
    // The list refers to the delegate member, which goes before the children do.
    if (patternListWidget)
        patternListWidget->setItemDelegate(nullptr);
}

void ZoCommentStrokeDashPatternPickMenuRibbonToolButton::choose(const QVector<float> &p_pattern)
{
    // Stored before the command runs, so that data published during the run meets the new pattern
    // and may replace it.
    dashPattern = p_pattern;
    ZoCommandBoundItem::runWith(ZoCommandBoundItem::findAction(this),
                                {{ZoCommandDataKeys::Pattern, ZoDashPatternPick::patternText(dashPattern)}}, false);
    if (menu)
        menu->close();
    // Reads the member, not p_pattern, and so shows what holds after the run. It also matters for
    // typed input: "3 3" makes the preset "|3|3" current, while "4 2" matches none and clears the
    // selection.
    ZoDashPatternPick::showCurrent(patternListWidget, dashPattern);
}

void ZoCommentStrokeDashPatternPickMenuRibbonToolButton::onPatternListWidgetCurrentItemChanged(
    QListWidgetItem *p_current, QListWidgetItem *p_previous)
{
    Q_UNUSED(p_previous);
    // The current item is null when the list loses its current entry; that is no choice of a
    // pattern.
    if (!p_current || !ZoCommandBoundItem::findAction(this))
        return;
    QVector<float> lengths;
    if (ZoDashPatternPick::readPatternText(p_current->data(Qt::UserRole).toString(), &lengths))
        choose(lengths);
}

bool ZoCommentStrokeDashPatternPickMenuRibbonToolButton::enterTypedPattern(const QString &p_typed)
{
    QVector<float> lengths;
    // The lengths go into a local list, so a refused text leaves dashPattern as it was and the
    // command is not run. False also means that there is no command.
    if (!ZoCommandBoundItem::findAction(this) || !ZoDashPatternPick::readTypedPattern(p_typed, &lengths))
        return false;
    choose(lengths);
    return true;
}

void ZoCommentStrokeDashPatternPickMenuRibbonToolButton::onCustomButtomClicked()
{
    QString typed;
    // The action is looked up before the box opens, so a button without a command does not ask for
    // a pattern it could not apply.
    if (ZoCommandBoundItem::findAction(this) && ZoDashPatternPick::askPattern(this, Context, &typed))
        enterTypedPattern(typed);
}

void ZoCommentStrokeDashPatternPickMenuRibbonToolButton::onCommandActionCustomDataApplied(QVariantHash p_data)
{
    const QVariant published = p_data.value(ZoCommandDataKeys::Pattern);
    // Data without a pattern yields an invalid variant and stops here; otherwise publishing some
    // other value would disturb the pattern shown.
    if (published.type() != QVariant::String)
        return;
    // An unreadable text leaves dashPattern unchanged, and the next line then shows the old
    // pattern again.
    ZoDashPatternPick::readPatternText(published.toString(), &dashPattern);
    ZoDashPatternPick::showCurrent(patternListWidget, dashPattern);
}
