// The dash-pattern button without a command.
#include "widgets/ribbon/zostrokedashpatternpickmenuwocribbontoolbutton.h"

#include "app/zoiconloader.h"
#include "widgets/misc/zomenu.h"
#include "widgets/ribbon/zodashpatternpick.h"

#include <QListWidget>
#include <QPushButton>

namespace {
// Offers dash patterns in a popup menu and reports the choice with sDashPatternChanged. A pick in
// the list goes through setDashPatternText, while the custom button asks for a text and hands it
// to enterTypedPattern. Both ways update dashPattern, then close the menu and emit the signal, so
// a receiver gets the pattern the button now holds. Calling setDashPatternText directly does not
// itself emit the signal.
const char *const Context = "ZoStrokeDashPatternPickMenuWOCRibbonToolButton";
}

ZoStrokeDashPatternPickMenuWOCRibbonToolButton::ZoStrokeDashPatternPickMenuWOCRibbonToolButton(
    QWidget *p_parent, const QString &p_iconPath, const QString &p_text, const QVector<float> &p_pattern)
    : ZoRibbonToolButton(p_parent, 2), dashPattern(p_pattern)
{
    menu = new ZoMenu(this);
    patternListWidget = ZoDashPatternPick::fillMenu(menu, &delegate, Context, &customPushButton);
    connect(patternListWidget, &QListWidget::currentItemChanged, this,
            &ZoStrokeDashPatternPickMenuWOCRibbonToolButton::onPatternListWidgetCurrentItemChanged);
    connect(customPushButton, &QPushButton::clicked, this,
            &ZoStrokeDashPatternPickMenuWOCRibbonToolButton::onCustomButtomClicked);
    // As the default action it gives the button its icon and caption as well as the menu.
    auto *action = new QAction(loadIcon(p_iconPath), p_text, this);
    action->setMenu(menu);
    setDefaultAction(action);
    setPopupMode(QToolButton::InstantPopup);
    updateCurrentItem();
}

ZoStrokeDashPatternPickMenuWOCRibbonToolButton::~ZoStrokeDashPatternPickMenuWOCRibbonToolButton()
{
    // The list refers to the delegate member, which goes before the children do.
    patternListWidget->setItemDelegate(nullptr);
}

void ZoStrokeDashPatternPickMenuWOCRibbonToolButton::setDashPatternText(const QString &p_text)
{
    QVector<float> lengths;
    if (!p_text.isEmpty() && !ZoDashPatternPick::readPatternText(p_text, &lengths))
        return;
    // A single length makes no pair of dash and gap, so a text read as just {3} ends as a solid
    // line, like an empty one.
    if (lengths.size() < 2)
        lengths.clear();
    dashPattern = lengths;
    updateCurrentItem();
}

void ZoStrokeDashPatternPickMenuWOCRibbonToolButton::updateCurrentItem()
{
    ZoDashPatternPick::showCurrent(patternListWidget, dashPattern);
}

void ZoStrokeDashPatternPickMenuWOCRibbonToolButton::onPatternListWidgetCurrentItemChanged(QListWidgetItem *p_current,
                                                                                           QListWidgetItem *p_previous)
{
    Q_UNUSED(p_previous);
    // A list also reports a change when it is left without a current item; there is no pattern to
    // take then.
    if (!p_current)
        return;
    setDashPatternText(p_current->data(Qt::UserRole).toString());
    menu->close();
    emit sDashPatternChanged(dashPattern);
}

void ZoStrokeDashPatternPickMenuWOCRibbonToolButton::enterTypedPattern(const QString &p_typed)
{
    if (ZoDashPatternPick::readTypedPattern(p_typed, &dashPattern))
        updateCurrentItem();
    menu->close();
    emit sDashPatternChanged(dashPattern);
}

void ZoStrokeDashPatternPickMenuWOCRibbonToolButton::onCustomButtomClicked()
{
    QString typed;
    // If askPattern returns false, the pattern stays, the menu is not closed here and no signal
    // goes out.
    if (ZoDashPatternPick::askPattern(this, Context, &typed))
        enterTypedPattern(typed);
}
