// What the message, input and choice boxes share: the window set-up of a question box and
// the look of its content and button row.
#pragma once

#include <QString>

class QHBoxLayout;
class QIcon;
class QPushButton;
class QWidget;
class ZoCustomTitlebarWindow;

class ZoMessageBoxLook
{
public:
    // Only the title and the close button in the title bar, not resizable, application
    // modal, with the box's style sheet on p_content.
    static void setUpWindow(ZoCustomTitlebarWindow *p_window, const QString &p_title, QWidget *p_content);
    // The row of buttons below the text: right-aligned, 10 pixels below it.
    static QHBoxLayout *createButtonRow(QWidget *p_content);
    static QPushButton *addButton(QHBoxLayout *p_row, QWidget *p_content, const QString &p_text,
                                  const QString &p_iconPath);
};
