// The program's questions to the user. The waiting functions run a local event loop with
// the engine's rendering and script pump suspended, so that no page renders and no form
// script runs behind a question.
#pragma once

#include "widgets/messagebox/zomessagebox.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

struct ZoInputBoxResult
{
    // True when the box was closed by Cancel, its close button or otherwise without OK.
    bool cancelled = true;
    // The entered text when not cancelled, else empty.
    QString text;
};

struct ZoChoiceBoxResult
{
    bool cancelled = true;
    int chosenIndex = -1;
    bool optionChecked = false;
};

// The ZoMessageBoxButton of the pressed button, or 0 when the box was closed otherwise.
// Text from a document or a script must come with Qt::PlainText. p_doNotShowAgain, when
// given, takes the check box's state each time the user changes it.
int execMessageBox(QWidget *p_parent, const QString &p_title, const QString &p_text, int p_buttons, int p_icon,
                   QSize p_size = QSize(0, 0), bool p_scrollable = false, Qt::TextFormat p_textFormat = Qt::AutoText,
                   int p_fontPointSize = -1, bool p_showDoNotShowAgain = false, bool *p_doNotShowAgain = nullptr);

// Waits for a box built by the caller (to change its default button, say) as execMessageBox
// does, and deletes it; the ZoMessageBoxButton pressed, or 0.
int execMessageBox(ZoMessageBox *p_box);

// Shows the box and returns at once; the caller closes it and releases it with
// deleteLater(). The box may outlive the caller's scope, so its "Do not show again"
// state goes to a shared flag, never to a plain pointer.
ZoMessageBox *showMessageBox(QWidget *p_parent, const QString &p_title, const QString &p_text, int p_buttons,
                             int p_icon, QSize p_size = QSize(0, 0), bool p_scrollable = false,
                             Qt::TextFormat p_textFormat = Qt::AutoText, int p_fontPointSize = -1,
                             bool p_showDoNotShowAgain = false, std::shared_ptr<bool> p_doNotShowAgain = nullptr);

ZoInputBoxResult execInputBox(QWidget *p_parent, const QString &p_title, const QString &p_text,
                              const QString &p_initialText, bool p_multiLine = false, int p_lines = -1,
                              int p_maxLength = -1, Qt::TextFormat p_textFormat = Qt::AutoText,
                              bool p_password = false, bool p_showPasswordSwitch = false);

ZoChoiceBoxResult execChoiceBox(QWidget *p_parent, const QString &p_title, const QString &p_text,
                                const QStringList &p_choices, bool p_listMode, int p_initialIndex = -1,
                                const QString &p_optionText = QString(), bool p_optionChecked = false);
