// The ribbon's search field.
#include "mainwindow/zosearchtextcustomribbontoolbutton.h"

#include "app/commands/zocommandids.h"
#include "mainwindow/zomainwidget.h"

#include <QLineEdit>
#include <QVBoxLayout>

// Keeps one line edit in a fixed-height widget and turns Return into the SearchNext command, sent
// through the main widget's command manager. The typed text is not passed along with the command;
// it stays in the field, where searchText() or lineEdit() gives access to it.
ZoSearchTextCustomRibbonToolButton::ZoSearchTextCustomRibbonToolButton(QWidget *p_parent,
                                                                       ZoMainWidget *p_mainWidget)
    : QWidget(p_parent), ZoRibbonItem(Large), mainWidget(p_mainWidget)
{
    setFixedHeight(78);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    searchLineEdit = new QLineEdit(this);
    connect(searchLineEdit, &QLineEdit::returnPressed, this,
            &ZoSearchTextCustomRibbonToolButton::onSearchTextLineEditReturnPressed);
    layout->addWidget(searchLineEdit);
    // The stretch takes the height left over below the field, so the field stays at the top of the
    // 78 pixels.
    layout->addStretch(1);
}

ZoSearchTextCustomRibbonToolButton::~ZoSearchTextCustomRibbonToolButton() = default;

QString ZoSearchTextCustomRibbonToolButton::searchText() const
{
    return searchLineEdit ? searchLineEdit->text() : QString();
}

void ZoSearchTextCustomRibbonToolButton::clearSearchText()
{
    if (!searchLineEdit)
        return;
    searchLineEdit->clear();
    searchLineEdit->setFocus(Qt::OtherFocusReason);
}

void ZoSearchTextCustomRibbonToolButton::focusSearchField()
{
    if (!searchLineEdit || searchLineEdit->hasFocus())
        return;
    searchLineEdit->setFocus(Qt::OtherFocusReason);
    searchLineEdit->selectAll();
}

void ZoSearchTextCustomRibbonToolButton::onSearchTextLineEditReturnPressed()
{
    // The QPointer turns null once the main widget is destroyed, and Return then does nothing.
    if (mainWidget)
        mainWidget->commandManager()->executeCommand(ZoCommandIds::SearchNext);
}
