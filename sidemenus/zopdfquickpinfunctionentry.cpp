// A pinned command of the quick access panel.
#include "sidemenus/zopdfquickpinfunctionentry.h"

#include "app/commands/zocommandaction.h"
#include "widgets/misc/zouiscale.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// The icon carries two pixmaps: Normal for rest, and Active, which Qt draws for an auto-raised
// tool button under the mouse. The hover look therefore depends on setAutoRaise(true) on the
// delete button. Both are rendered once, at the size scaled for p_widget.
QIcon deleteIcon(const QWidget *p_widget)
{
    const QSize size = uiScaled(QSize(24, 24), p_widget);
    QIcon icon;
    icon.addPixmap(QIcon(QStringLiteral(":img/quick/entry_delete.svg")).pixmap(size), QIcon::Normal);
    icon.addPixmap(QIcon(QStringLiteral(":img/quick/entry_delete_hovered.svg")).pixmap(size), QIcon::Active);
    return icon;
}

} // namespace

ZoPDFQuickPinFunctionEntry::ZoPDFQuickPinFunctionEntry(QWidget *p_parent, ZoCommandAction *p_action)
    : QWidget(p_parent), action(p_action)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    main = new QToolButton(this);
    main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    main->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button mirrors the action's text, icon and enabled state, and a click triggers the
    // action.
    main->setDefaultAction(action);
    main->setIconSize(uiScaled(QSize(24, 24), this));
    main->setAutoRaise(true);
    main->setFixedHeight(uiScaled(28, this));
    main->installEventFilter(this);
    action->setParent(main);
    layout->addWidget(main);

    // The delete button is a child of the main button, laid out inside it and pushed right by the
    // stretch. Qt sends no Leave to a parent when the mouse enters its child, so the delete button
    // stays visible when the mouse reaches it.
    auto *inner = new QHBoxLayout(main);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->addStretch();
    remove = new QToolButton(main);
    remove->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    remove->setIcon(deleteIcon(this));
    remove->setIconSize(uiScaled(QSize(24, 24), this));
    remove->setAutoRaise(true);
    remove->setFixedSize(uiScaled(QSize(28, 28), this));
    remove->hide();
    remove->setStyleSheet(loadScaledStyleSheet(QStringLiteral(":style/quick/entry_toolbutton.qss"), this));
    remove->installEventFilter(this);
    inner->addWidget(remove);
    main->setStyleSheet(loadScaledStyleSheet(QStringLiteral(":style/quick/entry_toolbutton.qss"), this));
}

ZoPDFQuickPinFunctionEntry::~ZoPDFQuickPinFunctionEntry()
{
    // The override cursor is application-wide, so an entry destroyed in mid-drag has to take its
    // own back. Both flags are needed: dragging stays true after a release until the next press.
    if (dragging && pressed)
        QApplication::restoreOverrideCursor();
}

ZoPDFQuickPinFunctionEntry *ZoPDFQuickPinFunctionEntry::entryUnderCursor() const
{
    // The match is against the main button itself, so a cursor over a delete button or a gap
    // between entries finds none. The caller makes sure that there is a parent widget.
    QWidget *under = QApplication::widgetAt(QCursor::pos());
    if (!under)
        return nullptr;
    const QList<ZoPDFQuickPinFunctionEntry *> siblings =
        parentWidget()->findChildren<ZoPDFQuickPinFunctionEntry *>(QString(), Qt::FindDirectChildrenOnly);
    for (ZoPDFQuickPinFunctionEntry *entry : siblings) {
        if (entry != this && entry->main == under)
            return entry;
    }
    return nullptr;
}

bool ZoPDFQuickPinFunctionEntry::eventFilter(QObject *p_watched, QEvent *p_event)
{
    if (p_watched == main) {
        switch (p_event->type()) {
        case QEvent::Enter:
            remove->show();
            break;
        case QEvent::Leave:
            remove->hide();
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(p_event)->button() == Qt::LeftButton && !pressed) {
                pressed = true;
                dragging = false;
            }
            break;
        case QEvent::MouseMove:
            // A move event has no single button, so the held buttons are asked. Moves keep
            // arriving here while the cursor is over another entry, because the pressed button
            // holds the mouse.
            if (pressed && (static_cast<QMouseEvent *>(p_event)->buttons() & Qt::LeftButton) && parentWidget()) {
                if (ZoPDFQuickPinFunctionEntry *other = entryUnderCursor()) {
                    // Done once per drag, at the first crossing, so that the one restore on
                    // release balances the one override. Disabling the button drops its pressed
                    // state, so the release ending a drag does not run the command.
                    if (!dragging) {
                        savedEnabled = action->isEnabled();
                        main->setEnabled(false);
                        QApplication::setOverrideCursor(Qt::DragMoveCursor);
                    }
                    dragging = true;
                    emit sSwapEntriesRequest(other, this);
                }
            }
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(p_event)->button() == Qt::LeftButton && pressed) {
                main->setEnabled(savedEnabled);
                pressed = false;
                // A plain click has set no override cursor and must not pop one.
                if (dragging)
                    QApplication::restoreOverrideCursor();
            }
            break;
        default:
            break;
        }
    } else if (p_watched == remove && p_event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(p_event)->button() == Qt::LeftButton) {
        // The filter runs before the button handles its own release, so a receiver has to delete
        // the entry later, not inside this signal.
        emit sDeleteRequest(this);
    }
    // Nothing is swallowed: the buttons still get their events and do their normal work.
    return false;
}
