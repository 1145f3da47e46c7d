// A question offering a set of choices.
#include "widgets/messagebox/zomessagechoicebox.h"

#include "widgets/messagebox/zomessageboxlook.h"
#include "widgets/misc/zouiscale.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds a modal question whose choices are a list or radio buttons, and records the answer for
// the caller to read once the window has closed. Selecting a choice enables OK through one of two
// slots. OK then reads the widgets afresh instead of relying on the last signal, stores the choice
// and the check box state, and closes. Closing the window by its title bar runs neither button
// slot, so the initial values remain and read as cancelled.
ZoMessageChoiceBox::ZoMessageChoiceBox(QWidget *p_parent, const QString &p_title, const QString &p_text,
                                       const QStringList &p_choices, bool p_listMode, int p_initialIndex,
                                       const QString &p_optionText, bool p_optionChecked)
    : ZoCustomTitlebarWindow(p_parent), listMode(p_listMode)
{
    auto *content = new QWidget;
    ZoMessageBoxLook::setUpWindow(this, p_title, content);
    auto *column = new QVBoxLayout;
    const int margin = uiScaled(5, content);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(margin);
    if (!p_text.isEmpty()) {
        auto *label = new QLabel(p_text, content);
        label->setObjectName(QStringLiteral("textLabel"));
        label->setWordWrap(true);
        // The text is shown literally; markup in it is not interpreted.
        label->setTextFormat(Qt::PlainText);
        label->setFixedWidth(uiScaled(300, content));
        column->addWidget(label);
    }

    QHBoxLayout *row = ZoMessageBoxLook::createButtonRow(content);
    ok = ZoMessageBoxLook::addButton(row, content, tr("OK"), QStringLiteral(":img/misc/checkbox_tick.svg"));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    ok->setShortcut(QKeySequence(Qt::Key_Return));
    // OK must exist before the choices are built, because preselecting one below runs the slot
    // that enables it.
    ok->setEnabled(false);
    QPushButton *cancel =
        ZoMessageBoxLook::addButton(row, content, tr("Cancel"), QStringLiteral(":img/misc/close.svg"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setShortcut(QKeySequence::Cancel);
    connect(ok, &QPushButton::clicked, this, &ZoMessageChoiceBox::onOkButtonClicked);
    connect(cancel, &QPushButton::clicked, this, &ZoMessageChoiceBox::onCancelButtonClicked);

    if (listMode) {
        auto *list = new QListWidget(content);
        list->setObjectName(QStringLiteral("choiceList"));
        list->addItems(p_choices);
        list->setFixedWidth(uiScaled(300, content));
        connect(list, &QListWidget::currentRowChanged, this, &ZoMessageChoiceBox::onChoiceListCurrentRowChanged);
        // With three choices, 0 to 2 are accepted, while -1 or 3 selects nothing here. The signal
        // is already connected, so a valid row also enables OK.
        if (p_initialIndex >= 0 && p_initialIndex < list->count())
            list->setCurrentRow(p_initialIndex);
        column->addWidget(list);
    } else {
        for (int i = 0; i < p_choices.size(); ++i) {
            auto *radio = new QRadioButton(p_choices.at(i), content);
            connect(radio, &QRadioButton::toggled, this, &ZoMessageChoiceBox::onChoiceButtonToggled);
            // A new radio button is unchecked already, so only the matching one emits toggled.
            // With -1 none does, and OK stays disabled.
            radio->setChecked(i == p_initialIndex);
            column->addWidget(radio);
        }
    }
    if (!p_optionText.isEmpty()) {
        auto *check = new QCheckBox(p_optionText, content);
        check->setObjectName(QStringLiteral("optionCheckBox"));
        check->setChecked(p_optionChecked);
        option = check;
        column->addWidget(check);
    }
    // The row was created before the choices but is added last, which puts it below them.
    column->addLayout(row);
    content->setLayout(column);
    setContentWidget(content);
}

ZoMessageChoiceBox::~ZoMessageChoiceBox() = default;

void ZoMessageChoiceBox::onChoiceButtonToggled(bool p_checked)
{
    // Switching between radio buttons also signals the one being unchecked; that signal is
    // ignored.
    if (p_checked && ok)
        ok->setEnabled(true);
}

void ZoMessageChoiceBox::onChoiceListCurrentRowChanged(int p_row)
{
    const auto *list = qobject_cast<QListWidget *>(sender());
    // Row -1 means that no item is current, which disables OK again.
    if (ok && list)
        ok->setEnabled(p_row >= 0 && p_row < list->count());
}

void ZoMessageChoiceBox::onOkButtonClicked()
{
    pressed = 0;
    chosen = -1;
    // Without a check box this is false.
    optionChecked = option && option->isChecked();
    if (listMode) {
        if (const auto *list = contentWidget()->findChild<QListWidget *>()) {
            if (list->currentRow() >= 0 && list->currentRow() < list->count())
                chosen = list->currentRow();
        }
    } else {
        // The radio buttons are children of one widget, created in the order of the choices, so
        // the position found here is the choice's index: with the third one checked, chosen
        // becomes 2.
        const QList<QRadioButton *> radios = contentWidget()->findChildren<QRadioButton *>();
        for (int i = 0; i < radios.size(); ++i) {
            if (radios.at(i)->isChecked())
                chosen = i;
        }
    }
    close();
}

void ZoMessageChoiceBox::onCancelButtonClicked()
{
    pressed = 1;
    chosen = -1;
    optionChecked = false;
    close();
}
