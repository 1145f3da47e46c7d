// The program's text question.
#include "widgets/messagebox/zomessageinputbox.h"

#include "app/zoiconloader.h"
#include "widgets/messagebox/zomessageboxlook.h"
#include "widgets/misc/zouiscale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Asks for a text in a modal window and keeps the answer for the caller to read after closing. The
// constructor creates exactly one of the two fields, and the slots tell the kinds apart by which
// pointer is set. A length limit is enforced by the one-line field itself, but by a slot for the
// text area. OK copies the field's text before closing; Cancel or the title bar leaves the stored
// text empty.
ZoMessageInputBox::ZoMessageInputBox(QWidget *p_parent, const QString &p_title, const QString &p_text,
                                     const QString &p_initialText, bool p_multiLine, int p_lines, int p_maxLength,
                                     Qt::TextFormat p_textFormat, bool p_password, bool p_showPasswordSwitch)
    : ZoCustomTitlebarWindow(p_parent), maxLength(p_maxLength)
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
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        label->setWordWrap(true);
        label->setTextFormat(p_textFormat);
        // As in the message box: links are never opened from here.
        label->setOpenExternalLinks(false);
        column->addWidget(label);
    }

    const int fieldWidth = uiScaled(300, content);
    if (p_multiLine) {
        area = new QPlainTextEdit(content);
        area->setObjectName(QStringLiteral("plainTextEdit"));
        area->setFixedWidth(fieldWidth);
        area->setTextInteractionFlags(Qt::TextEditorInteraction);
        const int lines = p_lines >= 1 ? p_lines : 3;
        // The height follows the font, plus a scaled allowance of 10. With p_lines at -1 and a
        // line spacing of 16, it is 3 * 16 = 48 plus that allowance.
        area->setFixedHeight(lines * area->fontMetrics().lineSpacing() + uiScaled(10, content));
        // Connected before the initial text is set, so an initial text that is too long is cut as
        // well. A limit of 0 is a real limit and allows no text.
        if (maxLength >= 0)
            connect(area, &QPlainTextEdit::textChanged, this, &ZoMessageInputBox::onMessageTextEditTextChanged);
        area->setPlainText(p_initialText);
        column->addWidget(area);
    } else {
        line = new QLineEdit(p_initialText, content);
        line->setObjectName(QStringLiteral("lineEdit"));
        line->setFixedWidth(fieldWidth);
        line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (maxLength >= 0)
            line->setMaxLength(maxLength);
        line->setText(p_initialText);
        if (p_password)
            line->setEchoMode(QLineEdit::Password);
        // The switch needs both flags; asking for it without a password field has no effect. It
        // stands beside the field in a row of its own.
        if (p_password && p_showPasswordSwitch) {
            auto *pair = new QHBoxLayout;
            pair->setContentsMargins(0, 0, 0, 0);
            pair->setSpacing(margin);
            visibilitySwitch = new QPushButton(content);
            visibilitySwitch->setObjectName(QStringLiteral("passwordVisibleSwitch"));
            visibilitySwitch->setCheckable(true);
            // Unchecked matches the hidden text set above, so the first click reveals it.
            visibilitySwitch->setChecked(false);
            visibilitySwitch->setIcon(loadIcon(QStringLiteral(":img/misc/password_visible.svg")));
            visibilitySwitch->setIconSize(QSize(uiScaled(16, content), uiScaled(16, content)));
            visibilitySwitch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            visibilitySwitch->setToolTip(tr("Toggle password visibilty on or off."));
            connect(visibilitySwitch, &QPushButton::clicked, this,
                    &ZoMessageInputBox::onPasswordVisibleSwitchClicked);
            pair->addWidget(line);
            pair->addWidget(visibilitySwitch);
            column->addLayout(pair);
        } else {
            column->addWidget(line);
        }
    }

    QHBoxLayout *row = ZoMessageBoxLook::createButtonRow(content);
    ok = ZoMessageBoxLook::addButton(row, content, tr("OK"), QStringLiteral(":img/misc/checkbox_tick.svg"));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    ok->setShortcut(QKeySequence(Qt::Key_Return));
    cancel = ZoMessageBoxLook::addButton(row, content, tr("Cancel"), QStringLiteral(":img/misc/close.svg"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setShortcut(QKeySequence::Cancel);
    connect(ok, &QPushButton::clicked, this, &ZoMessageInputBox::onOkButtonClicked);
    connect(cancel, &QPushButton::clicked, this, &ZoMessageInputBox::onCancelButtonClicked);
    column->addLayout(row);
    content->setLayout(column);
    setContentWidget(content);

    // Done after the content is in the window, so that the focus request belongs to this window
    // and takes effect when it is shown.
    if (line)
        line->setFocus(Qt::OtherFocusReason);
    else
        area->setFocus(Qt::OtherFocusReason);
}

ZoMessageInputBox::~ZoMessageInputBox() = default;

// Keeps the text area within the limit, since QPlainTextEdit has no maximum length of its own. The
// excess is dropped from the end, wherever it was typed: with a limit of 5, "abcdefg" becomes
// "abcde".
void ZoMessageInputBox::onMessageTextEditTextChanged()
{
    if (area && maxLength >= 0 && area->toPlainText().size() > maxLength) {
        // This emits textChanged and enters the slot again, but the text then has exactly
        // maxLength characters, so the nested call does nothing.
        area->setPlainText(area->toPlainText().left(maxLength));
        // Replacing the text puts the cursor at the start; typing should go on at the end.
        area->moveCursor(QTextCursor::End);
    }
}

void ZoMessageInputBox::onOkButtonClicked()
{
    pressed = 0;
    // One of the two fields is always set, so the area is there whenever line is null.
    enteredText = line ? line->text() : area->toPlainText();
    close();
}

void ZoMessageInputBox::onCancelButtonClicked()
{
    pressed = 1;
    close();
}

void ZoMessageInputBox::onPasswordVisibleSwitchClicked(bool p_checked)
{
    // Only the display changes; text() of the field returns the real characters in both modes.
    if (line)
        line->setEchoMode(p_checked ? QLineEdit::Normal : QLineEdit::Password);
}
