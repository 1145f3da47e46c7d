// One pinned command of the quick access panel: a flat button showing the command's action,
// with a delete button at its right end while the mouse is over it. Dragging the button
// over another entry asks the panel to swap the two, so an entry moves step by step.
#pragma once

#include <QWidget>

class QToolButton;
class ZoCommandAction;

class ZoPDFQuickPinFunctionEntry : public QWidget
{
    Q_OBJECT

public:
    // The action becomes the main button's child and dies with the entry.
    ZoPDFQuickPinFunctionEntry(QWidget *p_parent, ZoCommandAction *p_action);
    ~ZoPDFQuickPinFunctionEntry() override;

    ZoCommandAction *commandAction() const { return action; }
    QToolButton *mainButton() const { return main; }
    QToolButton *deleteButton() const { return remove; }

    bool eventFilter(QObject *p_watched, QEvent *p_event) override;

signals:
    void sDeleteRequest(ZoPDFQuickPinFunctionEntry *p_entry);
    void sSwapEntriesRequest(ZoPDFQuickPinFunctionEntry *p_entry1, ZoPDFQuickPinFunctionEntry *p_entry2);

private:
    // The other entry whose main button is under the cursor; null when none.
    ZoPDFQuickPinFunctionEntry *entryUnderCursor() const;

    QToolButton *main = nullptr;
    QToolButton *remove = nullptr;
    ZoCommandAction *action = nullptr;
    bool pressed = false;
    bool dragging = false;
    bool savedEnabled = true;
};
