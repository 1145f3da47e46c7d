// The shared set-up of the question boxes.
#include "widgets/messagebox/zomessageboxlook.h"

#include "app/zoapplication.h"
#include "app/zoiconloader.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

// Gives a question box its restricted window and builds its button row step by step. A caller sets
// up the window first, creates one row, adds buttons in the order they should stand from left to
// right, and then puts the row into its own layout. Nothing is kept here between calls.
void ZoMessageBoxLook::setUpWindow(ZoCustomTitlebarWindow *p_window, const QString &p_title, QWidget *p_content)
{
    p_window->setWindowTitle(p_title);
    p_window->setMaximizeButtonVisible(false);
    p_window->setMinimizeButtonVisible(false);
    p_window->setFullScreenButtonVisible(false);
    p_window->setIconMenuButtonVisible(false);
    p_window->setResizable(false);
    p_window->setWindowModality(Qt::ApplicationModal);
    p_content->setObjectName(QStringLiteral("messageBoxContent"));
    // Makes the widget paint the background that its style sheet gives it.
    p_content->setAttribute(Qt::WA_StyledBackground);
    // With no application object the box keeps working, only without this style sheet.
    if (const ZoApplication *app = ZoApplication::instance())
        p_content->setStyleSheet(app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/wnd/messagebox.qss")));
}

QHBoxLayout *ZoMessageBoxLook::createButtonRow(QWidget *p_content)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, uiScaled(10, p_content), 0, 0);
    row->setSpacing(uiScaled(4, p_content));
    // The stretching spacer comes first and takes the spare width, so buttons added after it end
    // up at the right.
    row->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

QPushButton *ZoMessageBoxLook::addButton(QHBoxLayout *p_row, QWidget *p_content, const QString &p_text,
                                         const QString &p_iconPath)
{
    auto *button = new QPushButton(p_text, p_content);
    button->setIcon(loadIcon(p_iconPath));
    button->setIconSize(QSize(uiScaled(24, p_content), uiScaled(24, p_content)));
    // The buttons are equally wide where their texts allow, as a row of answers reads.
    button->setMinimumWidth(uiScaled(88, p_content));
    p_row->addWidget(button);
    return button;
}
