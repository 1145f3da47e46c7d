// The shared steps of the dash-pattern buttons.
#include "widgets/ribbon/zodashpatternpick.h"

#include "app/zotextutils.h"
#include "widgets/messagebox/zomessageboxes.h"

#include <QCoreApplication>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <QtNumeric>

namespace ZoDashPatternPick {

// Converts dash patterns between lists of lengths and '|' texts, and builds and updates the preset
// list that works on those texts. The text is the common key: fillMenu() stores it in each entry
// under Qt::UserRole, and showCurrent() finds an entry by comparing it with patternText(). Both
// read functions parse into a local list and assign it only on success, so a caller's pattern
// survives bad input. askPattern() only fetches the typed text; readTypedPattern() has to judge
// it.
QString patternText(const QVector<float> &p_pattern)
{
    return floatListToString(p_pattern, QLatin1Char('|'), 6);
}

// The order here is the order of the rows in the menu. Each text must be spelled just as
// patternText() writes it, with the leading '|', or showCurrent() will not find the preset. The
// list is built on the first call and then shared, so the reference stays valid.
const QStringList &presetTexts()
{
    static const QStringList texts = {QString(),
                                      QStringLiteral("|3|3"),
                                      QStringLiteral("|5|5"),
                                      QStringLiteral("|7|7"),
                                      QStringLiteral("|9|9"),
                                      QStringLiteral("|5|3|3|3"),
                                      QStringLiteral("|7|3|3|3"),
                                      QStringLiteral("|9|3|3|3")};
    return texts;
}

bool readPatternText(const QString &p_text, QVector<float> *p_pattern)
{
    QVector<float> lengths;
    if (!parseFloatList(p_text, lengths, QLatin1Char('|')))
        return false;
    *p_pattern = lengths;
    return true;
}

bool readTypedPattern(const QString &p_typed, QVector<float> *p_pattern)
{
    QString text = p_typed.trimmed();
    // The comma is a decimal point and never a separator: "6,2 7,2" becomes 6.2 and 7.2, while
    // "5,3" is the single length 5.3 and so a solid line.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // A line break of "\r\n" has become two blanks by now; folding the pair leaves one separator
    // between the numbers.
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    QVector<float> lengths;
    if (!parseFloatList(text, lengths, QLatin1Char(' ')))
        return false;
    bool anyLength = false;
    for (float length : lengths) {
        // Refuses NaN and infinities as well as negative lengths. A zero passes as long as another
        // length is above it: "0 3" is accepted, "0 0" is not.
        if (!qIsFinite(length) || length < 0.0f)
            return false;
        anyLength = anyLength || length > 0.0f;
    }
    // The count is tested before the all-zero case, so a lone "0" is a solid line like a lone "4".
    // A lone "-4" was already refused in the loop.
    if (lengths.size() < 2) {
        lengths.clear();
    } else if (!anyLength) {
        return false;
    }
    *p_pattern = lengths;
    return true;
}

QListWidget *fillMenu(QMenu *p_menu, QAbstractItemDelegate *p_delegate, const char *p_context,
                      QPushButton **p_customButton)
{
    auto *panel = new QWidget(p_menu);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *list = new QListWidget(panel);
    list->setFrameShape(QFrame::NoFrame);
    // Set before the heights are measured below, since the size hints come from the delegate. The
    // list does not own it: the caller must keep it alive or detach it before it goes.
    list->setItemDelegate(p_delegate);
    for (const QString &text : presetTexts()) {
        // Constructing the item with the list as parent also appends it; it carries no display
        // text, only the pattern.
        auto *entry = new QListWidgetItem(list);
        entry->setData(Qt::UserRole, text);
    }
    // Every sample shows without a scroll bar.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int height = 0;
    for (int row = 0; row < list->count(); ++row)
        height += list->sizeHintForRow(row);
    // With a delegate asking for 20 pixels a row, the eight presets give 160, plus the frame on
    // both sides, which is 0 for NoFrame.
    list->setFixedHeight(height + 2 * list->frameWidth());
    list->setMinimumWidth(list->sizeHintForColumn(0));
    // A free function has no tr() of its own, so the text is looked up in the context of the
    // calling button.
    auto *custom = new QPushButton(QCoreApplication::translate(p_context, "Custom"), panel);
    layout->addWidget(list);
    layout->addWidget(custom);
    // A menu holds actions, not widgets; the widget action carries the whole panel as one entry.
    auto *entry = new QWidgetAction(p_menu);
    entry->setDefaultWidget(panel);
    p_menu->addAction(entry);
    *p_customButton = custom;
    return list;
}

void showCurrent(QListWidget *p_list, const QVector<float> &p_pattern)
{
    if (!p_list)
        return;
    // Without the blocker, moving the current entry would look like a user's choice and make the
    // button run its command.
    const QSignalBlocker blocker(p_list);
    // Cleared first, so that a pattern without a preset leaves no entry marked.
    p_list->setCurrentItem(nullptr);
    const QString text = patternText(p_pattern);
    for (int row = 0; row < p_list->count(); ++row) {
        // 5, 3, 3, 3 becomes "|5|3|3|3" and matches row 5; 5, 3 matches no row.
        if (p_list->item(row)->data(Qt::UserRole).toString() == text) {
            p_list->setCurrentRow(row);
            break;
        }
    }
    // The blocked list still has to redraw its selection.
    p_list->viewport()->update();
}

bool askPattern(QWidget *p_owner, const char *p_context, QString *p_typed)
{
    const ZoInputBoxResult answer = execInputBox(
        p_owner ? p_owner->window() : nullptr, QCoreApplication::translate(p_context, "Input a style pattern"),
        QCoreApplication::translate(p_context,
                                    "A pattern consists of alternating dashes and gaps separated by spaces (Unit: "
                                    "pt).\nExample: 5 3 or 9.0 3.0 5.0 3.0 or 6,2 7,2"),
        QString(), false, -1, 100, Qt::AutoText, false);
    // Cancelling leaves *p_typed untouched, so a cancelled box cannot be mistaken for an empty
    // entry.
    if (answer.cancelled)
        return false;
    *p_typed = answer.text;
    return true;
}

} // namespace ZoDashPatternPick
