// The key sequences a key press stands for, as the shortcut matching compares them.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QKeyEvent;

// Gives the character the event's key produces without Shift under the current keyboard
// layout ("-" for the key that gives "_" with Shift on a US layout), or an empty text
// when it cannot tell. The platform layer supplies the real one.
using ZoUnshiftedKeyMapper = std::function<QString(const QKeyEvent &p_event)>;

// None for a lone modifier key; otherwise the sequence of Qt's key with the held
// modifiers, and with Shift held first a sequence spelled with the unshifted character,
// so that "Ctrl+Shift+-" matches wherever Shift turns the minus key into something
// else. Without a mapper there is no unshifted variant.
QList<QKeySequence> keyEventToShortcuts(const QKeyEvent *p_event, const ZoUnshiftedKeyMapper &p_unshifted = {});
