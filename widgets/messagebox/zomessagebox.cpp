// The program's message window.
#include "widgets/messagebox/zomessagebox.h"

#include "app/zoiconloader.h"
#include "widgets/messagebox/zomessageboxlook.h"
#include "widgets/misc/zouiscale.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Builds a message window from button flags and options, and turns a button press into a result.
// The constructor stacks the icon and text, the optional check box and the button row, with a
// table tying each flag to its caption, icon and slot. Each button's slot passes its flag to
// finish, which stores it and closes the window, so the result stays 0 when the box closes any
// other way. The buttons are also kept by flag, so that the default can be moved after
// construction. The check box reports its changes separately and closes nothing.
const char *iconPath(int p_icon)
{
    switch (p_icon) {
    case ZoMessageBoxInformation: return ":img/messagebox/info.svg";
    case ZoMessageBoxQuestion: return ":img/messagebox/question.svg";
    case ZoMessageBoxWarning: return ":img/messagebox/warning.svg";
    case ZoMessageBoxError: return ":img/messagebox/error.svg";
    default: return nullptr;
    }
}

} // namespace

// p_buttons is a bit mask of ZoMessageBoxButton values; which button gets Return and which gets
// Esc follows from the whole mask. Sharing ownership of p_doNotShowAgain keeps the flag alive as
// long as the box may write to it.
ZoMessageBox::ZoMessageBox(QWidget *p_parent, const QString &p_title, const QString &p_text, int p_buttons,
                           int p_icon, QSize p_size, bool p_scrollable, Qt::TextFormat p_textFormat,
                           int p_fontPointSize, bool p_showDoNotShowAgain, std::shared_ptr<bool> p_doNotShowAgain)
    : ZoCustomTitlebarWindow(p_parent), doNotShowAgainFlag(std::move(p_doNotShowAgain))
{
    auto *content = new QWidget;
    ZoMessageBoxLook::setUpWindow(this, p_title, content);

    auto *column = new QVBoxLayout;
    const int margin = uiScaled(5, content);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(uiScaled(4, content));

    if (p_icon != ZoMessageBoxNoIcon) {
        auto *icon = new QLabel(content);
        icon->setObjectName(QStringLiteral("iconLabel"));
        icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        const int side = uiScaled(64, content);
        // An icon value without a picture still takes up the scaled 64 by 64 square, so the text
        // keeps its place.
        if (const char *path = iconPath(p_icon))
            icon->setPixmap(loadIcon(QString::fromLatin1(path)).pixmap(side, side));
        else
            icon->setFixedSize(side, side);
        top->addWidget(icon, 0, Qt::AlignTop);
    }

    // Width and height fall back separately, and both are given before scaling: QSize(0, 120)
    // makes the text 300 wide and 120 high, each then scaled. A height of 0 here means that none
    // is fixed.
    const int textWidth = uiScaled(p_size.width() > 0 ? p_size.width() : 300, content);
    const int textHeight = p_size.height() > 0 ? uiScaled(p_size.height(), content) : 0;
    // Created without a parent, because either the scroll area or the content widget adopts it
    // below.
    label = new QLabel(p_text);
    label->setObjectName(QStringLiteral("textLabel"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    // A message may carry text from a document or a script: the box never opens a link
    // itself, it only tells whoever asked.
    label->setOpenExternalLinks(false);
    label->setTextFormat(p_textFormat);
    connect(label, &QLabel::linkActivated, this, &ZoMessageBox::sLinkActivated);
    // Zero or a negative size, such as the default -1, keeps the label's own font.
    if (p_fontPointSize > 0) {
        QFont font = label->font();
        font.setPointSize(p_fontPointSize);
        label->setFont(font);
    }
    if (p_scrollable) {
        auto *scroll = new QScrollArea(content);
        scroll->setObjectName(QStringLiteral("textScrollArea"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The label follows the width of the scroll area's viewport, so long text wraps and grows
        // downwards; with the horizontal bar off, wider text could not be reached.
        scroll->setWidgetResizable(true);
        scroll->setFixedWidth(textWidth);
        if (textHeight > 0)
            scroll->setFixedHeight(textHeight);
        scroll->setWidget(label);
        top->addWidget(scroll);
    } else {
        label->setParent(content);
        label->setFixedWidth(textWidth);
        if (textHeight > 0)
            label->setFixedHeight(textHeight);
        top->addWidget(label);
    }
    column->addLayout(top);

    if (p_showDoNotShowAgain) {
        column->addItem(new QSpacerItem(1, uiScaled(20, content), QSizePolicy::Fixed, QSizePolicy::Fixed));
        doNotShowAgain = new QCheckBox(tr("Do not show again"), content);
        doNotShowAgain->setObjectName(QStringLiteral("doNotShowAgainCheckBox"));
        // The check box starts clear whatever the shared flag holds, and since the signal is
        // connected afterwards, building the box leaves that flag untouched.
        doNotShowAgain->setChecked(false);
        connect(doNotShowAgain, &QCheckBox::stateChanged, this, &ZoMessageBox::onDoNotShowAgainCheckBoxStateChanged);
        column->addWidget(doNotShowAgain);
    }

    QHBoxLayout *row = ZoMessageBoxLook::createButtonRow(content);
    // The table's order is the order in which buttons are added and in which Return is offered.
    // Example: Yes, No and Cancel make 4 + 8 + 2 = 14; Yes becomes the default with Return, No
    // gets no key, and Cancel gets Esc. The captions are only marked for translation here; tr
    // translates them when the button is made.
    const struct
    {
        int flag;
        const char *text;
        const char *icon;
        bool isDefault;
        void (ZoMessageBox::*slot)();
    } kinds[] = {
        {ZoMessageBoxOk, QT_TR_NOOP("OK"), ":img/misc/checkbox_tick.svg", true, &ZoMessageBox::onOkButtonClicked},
        {ZoMessageBoxYes, QT_TR_NOOP("Yes"), ":img/misc/checkbox_tick.svg", true, &ZoMessageBox::onYesButtonClicked},
        {ZoMessageBoxAllow, QT_TR_NOOP("Allow"), ":img/misc/checkbox_tick.svg", true,
         &ZoMessageBox::onAllowButtonClicked},
        {ZoMessageBoxAlwaysAllow, QT_TR_NOOP("Always allow"), ":img/misc/checkbox_tick.svg", true,
         &ZoMessageBox::onAlwaysAllowButtonClicked},
        {ZoMessageBoxRetry, QT_TR_NOOP("Retry"), ":img/misc/refresh.svg", true, &ZoMessageBox::onRetryButtonClicked},
        {ZoMessageBoxNo, QT_TR_NOOP("No"), ":img/misc/no.svg", false, &ZoMessageBox::onNoButtonClicked},
        {ZoMessageBoxCancel, QT_TR_NOOP("Cancel"), ":img/misc/close.svg", false,
         &ZoMessageBox::onCancelButtonClicked},
    };
    bool returnGiven = false;
    for (const auto &kind : kinds) {
        if (!(p_buttons & kind.flag))
            continue;
        QPushButton *button = ZoMessageBoxLook::addButton(row, content, tr(kind.text), QString::fromLatin1(kind.icon));
        buttons.insert(kind.flag, button);
        connect(button, &QPushButton::clicked, this, kind.slot);
        // Return goes to the first default button only: a key sequence two buttons share
        // is ambiguous, and Qt then clicks neither (Allow and Always allow together).
        if (kind.isDefault && !returnGiven) {
            button->setDefault(true);
            button->setShortcut(QKeySequence(Qt::Key_Return));
            returnGiven = true;
        }
        // At most one button takes Esc, as a shared key would be ambiguous: Cancel if the box has
        // it, otherwise No. With Yes and No (12), No takes it; a box with OK alone gives Esc to no
        // button.
        if (kind.flag == ZoMessageBoxCancel
            || (kind.flag == ZoMessageBoxNo && !(p_buttons & ZoMessageBoxCancel)))
            button->setShortcut(QKeySequence::Cancel);
    }
    column->addLayout(row);
    content->setLayout(column);
    setContentWidget(content);
}

ZoMessageBox::~ZoMessageBox() = default;

// A flag the box has no button for changes nothing. Example: in a Yes and No box, choosing No
// takes the default mark and Return from Yes; No already holds Esc, so Return reaches it through a
// separate QShortcut that clicks it.
void ZoMessageBox::setDefaultButton(int p_flag)
{
    QPushButton *chosen = buttons.value(p_flag);
    if (!chosen)
        return;
    // The old default gives up Return before the new one takes it, so that two buttons never hold
    // the key together. If the chosen button is itself the old default, it loses Return here and
    // gets it back below.
    for (QPushButton *button : qAsConst(buttons)) {
        if (button->isDefault()) {
            button->setDefault(false);
            button->setShortcut(QKeySequence());
        }
    }
    chosen->setDefault(true);
    // A refusing button keeps its Esc; Return comes as a shortcut of its own.
    if (chosen->shortcut().isEmpty())
        chosen->setShortcut(QKeySequence(Qt::Key_Return));
    else
        connect(new QShortcut(QKeySequence(Qt::Key_Return), this), &QShortcut::activated, chosen,
                &QPushButton::click);
}

QPushButton *ZoMessageBox::button(int p_flag) const
{
    return buttons.value(p_flag);
}

// The flag is stored before the window closes, because execMessageBox reads result() while
// handling the box's sClosing signal.
void ZoMessageBox::finish(int p_flag)
{
    pressed = p_flag;
    close();
}

void ZoMessageBox::onOkButtonClicked()
{
    finish(ZoMessageBoxOk);
}

void ZoMessageBox::onYesButtonClicked()
{
    finish(ZoMessageBoxYes);
}

void ZoMessageBox::onNoButtonClicked()
{
    finish(ZoMessageBoxNo);
}

void ZoMessageBox::onCancelButtonClicked()
{
    finish(ZoMessageBoxCancel);
}

void ZoMessageBox::onAllowButtonClicked()
{
    finish(ZoMessageBoxAllow);
}

void ZoMessageBox::onAlwaysAllowButtonClicked()
{
    finish(ZoMessageBoxAlwaysAllow);
}

void ZoMessageBox::onRetryButtonClicked()
{
    finish(ZoMessageBoxRetry);
}

void ZoMessageBox::onDoNotShowAgainCheckBoxStateChanged(int p_state)
{
    // Only the fully checked state counts as true.
    const bool checked = p_state == Qt::Checked;
    // The shared flag is optional: a caller may rely on the signal alone, as the execMessageBox
    // that builds its own box does. The flag is written first, so a listener that reads it finds
    // the new value.
    if (doNotShowAgainFlag)
        *doNotShowAgainFlag = checked;
    emit sDoNotShowAgainChanged(checked);
}
