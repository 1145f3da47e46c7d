// The tab button.
#include "widgets/ribbon/zoribbontabbutton.h"

#include "widgets/ribbon/zoribbonstyle.h"

// Builds one checkable button of the tab row, whose object name doubles as the name() it is found
// by, and turns a click into sTabButtonClicked with the button itself and its new checked state.
ZoRibbonTabButton::ZoRibbonTabButton(QWidget *p_parent, const QString &p_name, const QString &p_text)
    : QPushButton(p_parent)
{
    setObjectName(p_name);
    setStyleSheet(loadRibbonStyleSheet(QStringLiteral(":style/ribbon/tabbutton.qss"), this));
    setCheckable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(p_text);
    connect(this, &QPushButton::clicked, this, &ZoRibbonTabButton::onClicked);
}

ZoRibbonTabButton::~ZoRibbonTabButton() = default;

void ZoRibbonTabButton::onClicked(bool p_checked)
{
    emit sTabButtonClicked(this, p_checked);
}
