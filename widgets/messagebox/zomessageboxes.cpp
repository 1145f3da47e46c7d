// The program's questions to the user.
#include "widgets/messagebox/zomessageboxes.h"

#include "pdf/zopdfrendersuspender.h"
#include "pdf/zopdfscriptpumpsuspender.h"
#include "widgets/messagebox/zomessagechoicebox.h"
#include "widgets/messagebox/zomessageinputbox.h"

#include <QEventLoop>
#include <QPointer>
#include <QWindow>

namespace {

// A box belongs to the window it was asked over: when that window ends (closed by the
// user, or by a termination signal turned into a close) the box closes with it, answered
// as by its own close button. Otherwise it would stay on screen alone until the
// application quits, or for good where nothing quits. Only a window the box was shown over
// counts: one hidden already has no say, and a minimized window stays visible.
void closeWithOwnerWindow(ZoResizeableTitlebarlessWindow *p_box)
{
    QWidget *owner = p_box->parentWidget() ? p_box->parentWidget()->window() : nullptr;
    QWindow *handle = owner && owner->isVisible() ? owner->windowHandle() : nullptr;
    if (!handle)
        return;
    // Queued: the window's own close finishes first and, where it was the last window, asks
    // the application to quit before the box's caller goes on. A box closed inside that
    // close kept the application from quitting.
    QPointer<QWindow> ownerHandle(handle);
    QObject::connect(
        handle, &QWindow::visibleChanged, p_box,
        [p_box, ownerHandle](bool p_visible) {
            if (!p_visible && (!ownerHandle || !ownerHandle->isVisible()) && p_box->isVisible())
                p_box->close();
        },
        Qt::QueuedConnection);
}

// Shows the box, waits until it closes and hands it to p_take at its close. The loop also
// ends when the box goes away without closing (its parent was deleted under it), so the
// question never waits forever.
template <typename Box, typename Take>
void waitFor(Box *p_box, Take p_take)
{
    QPointer<Box> box(p_box);
    box->show();
    centerOnScreen(box);
    closeWithOwnerWindow(box);
    box->raise();
    box->activateWindow();
    QEventLoop loop;
    QObject::connect(box, &ZoResizeableTitlebarlessWindow::sClosing, &loop, [&loop, &box, &p_take](bool &p_prevent) {
        if (p_prevent || !box)
            return;
        p_take(box.data());
        loop.quit();
    });
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    if (box) {
        box->hide();
        box->deleteLater();
    }
}

} // namespace

int execMessageBox(QWidget *p_parent, const QString &p_title, const QString &p_text, int p_buttons, int p_icon,
                   QSize p_size, bool p_scrollable, Qt::TextFormat p_textFormat, int p_fontPointSize,
                   bool p_showDoNotShowAgain, bool *p_doNotShowAgain)
{
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
    auto *box = new ZoMessageBox(p_parent, p_title, p_text, p_buttons, p_icon, p_size, p_scrollable, p_textFormat,
                                 p_fontPointSize, p_showDoNotShowAgain);
    // The caller's flag lives until this function returns: the connection ends with this
    // scope, even if the box is deleted only later.
    QObject scope;
    if (p_doNotShowAgain) {
        QObject::connect(box, &ZoMessageBox::sDoNotShowAgainChanged, &scope,
                         [p_doNotShowAgain](bool p_checked) { *p_doNotShowAgain = p_checked; });
    }
    int result = 0;
    waitFor(box, [&result](ZoMessageBox *p_box) { result = p_box->result(); });
    return result;
}

int execMessageBox(ZoMessageBox *p_box)
{
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
    int result = 0;
    waitFor(p_box, [&result](ZoMessageBox *p_closed) { result = p_closed->result(); });
    return result;
}

ZoMessageBox *showMessageBox(QWidget *p_parent, const QString &p_title, const QString &p_text, int p_buttons,
                             int p_icon, QSize p_size, bool p_scrollable, Qt::TextFormat p_textFormat,
                             int p_fontPointSize, bool p_showDoNotShowAgain, std::shared_ptr<bool> p_doNotShowAgain)
{
    auto *box = new ZoMessageBox(p_parent, p_title, p_text, p_buttons, p_icon, p_size, p_scrollable, p_textFormat,
                                 p_fontPointSize, p_showDoNotShowAgain, std::move(p_doNotShowAgain));
    box->show();
    centerOnScreen(box);
    closeWithOwnerWindow(box);
    return box;
}

ZoInputBoxResult execInputBox(QWidget *p_parent, const QString &p_title, const QString &p_text,
                              const QString &p_initialText, bool p_multiLine, int p_lines, int p_maxLength,
                              Qt::TextFormat p_textFormat, bool p_password, bool p_showPasswordSwitch)
{
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
    auto *box = new ZoMessageInputBox(p_parent, p_title, p_text, p_initialText, p_multiLine, p_lines, p_maxLength,
                                      p_textFormat, p_password, p_showPasswordSwitch);
    ZoInputBoxResult result;
    waitFor(box, [&result](ZoMessageInputBox *p_box) {
        result.cancelled = p_box->result() != 0;
        result.text = result.cancelled ? QString() : p_box->text();
    });
    return result;
}

ZoChoiceBoxResult execChoiceBox(QWidget *p_parent, const QString &p_title, const QString &p_text,
                                const QStringList &p_choices, bool p_listMode, int p_initialIndex,
                                const QString &p_optionText, bool p_optionChecked)
{
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
    auto *box = new ZoMessageChoiceBox(p_parent, p_title, p_text, p_choices, p_listMode, p_initialIndex,
                                       p_optionText, p_optionChecked);
    ZoChoiceBoxResult result;
    waitFor(box, [&result](ZoMessageChoiceBox *p_box) {
        result.cancelled = p_box->result() != 0;
        result.chosenIndex = p_box->chosenIndex();
        result.optionChecked = p_box->isOptionChecked();
    });
    return result;
}
