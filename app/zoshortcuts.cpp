// The key sequences a key press stands for.
#include "app/zoshortcuts.h"

#include <QKeyEvent>

// Parsed back from text so that the sequence compares equal to one a shortcut was given
// as text; both the text and the sequence must come out non-empty.
static void addSequence(QList<QKeySequence> &p_list, const QString &p_text, bool p_atFront)
{
    if (p_text.isEmpty())
        return;
    const QKeySequence sequence = QKeySequence::fromString(p_text, QKeySequence::NativeText);
    if (sequence.isEmpty() || sequence.toString(QKeySequence::PortableText).isEmpty())
        return;
    // A mapper may spell a letter in lower case ("Shift+a" for Shift+A): the same sequence
    // twice would only be offered twice.
    if (p_list.contains(sequence))
        return;
    if (p_atFront)
        p_list.prepend(sequence);
    else
        p_list.append(sequence);
}

QList<QKeySequence> keyEventToShortcuts(const QKeyEvent *p_event, const ZoUnshiftedKeyMapper &p_unshifted)
{
    QList<QKeySequence> sequences;
    if (!p_event)
        return sequences;
    const int key = p_event->key();
    if ((key >= Qt::Key_Shift && key <= Qt::Key_Alt) || key == Qt::Key_AltGr)
        return sequences;

    const Qt::KeyboardModifiers modifiers = p_event->modifiers();
    QString prefix;
    if (modifiers & Qt::ControlModifier)
        prefix += QStringLiteral("Ctrl+");
    if (modifiers & Qt::ShiftModifier)
        prefix += QStringLiteral("Shift+");
    if (modifiers & Qt::AltModifier)
        prefix += QStringLiteral("Alt+");
    if (modifiers & Qt::MetaModifier)
        prefix += QStringLiteral("Meta+");

    const QString keyText = QKeySequence(key).toString(QKeySequence::PortableText);
    addSequence(sequences, prefix + keyText, false);

    if ((modifiers & Qt::ShiftModifier) && p_unshifted) {
        const QString unshifted = p_unshifted(*p_event);
        if (!unshifted.isEmpty() && unshifted != keyText)
            addSequence(sequences, prefix + unshifted, true);
    }
    return sequences;
}
