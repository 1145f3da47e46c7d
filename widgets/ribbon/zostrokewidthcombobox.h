// The editable box of the stroke-width items: 20 preset widths in points, or a typed width,
// optionally with a length unit ("1 cm", "2 pica"). It reads what was typed and says when
// the box's signals stand for an entry of the user rather than its own bookkeeping.
#pragma once

#include <QComboBox>
#include <QVariantHash>

class QHBoxLayout;
class ZoCommandAction;

class ZoStrokeWidthComboBox : public QComboBox
{
    Q_OBJECT

public:
    // The widest width a comment takes, in points.
    static constexpr double MaximumWidth = 100.0;

    ZoStrokeWidthComboBox(QWidget *p_parent, const QString &p_toolTip, const QString &p_whatsThis);
    ~ZoStrokeWidthComboBox() override;

    // The icon label and a new box side by side in p_layout (margins and spacing 0); the
    // texts are the items' own, translated by them.
    static ZoStrokeWidthComboBox *addWithLabel(QWidget *p_owner, QHBoxLayout *p_layout, const QString &p_toolTip,
                                               const QString &p_whatsThis);

    // A width as the entries show it: four decimals at most, a comma, " pt" ("0,3000 pt",
    // "3 pt").
    static QString widthText(double p_points);
    // Typed text as a width in points, limited to 0 .. MaximumWidth: a number with a unit
    // name ("1 cm", "10mm", "2 pica"), else a number (comma or point). False when the text
    // is neither.
    static bool readWidth(const QString &p_text, double *p_points);
    // Above MaximumWidth gives MaximumWidth, then anything not above 0 gives 0.
    static double limitedWidth(double p_points);

    // Shows a width without choosing an entry, and keeps it as the width the box shows.
    void showWidth(double p_points);
    // The command's published "stroke_width", when it is there as a double.
    void applyCustomData(const QVariantHash &p_data);
    // The typed or chosen width runs p_action's command. Unreadable text gives way to the
    // width p_action's command published last, and nothing runs; without an action only
    // that restoring is skipped too.
    void enterWidth(ZoCommandAction *p_action);

    // Whether the line edit's editingFinished is an entry: the text was edited, or Return
    // was pressed. The field repeats the signal when it loses the focus; that repeat is
    // not one.
    bool takeEditingFinished();
    // Whether a change of the current entry is a choice: not when the entry is the width
    // the box already shows, which the box itself picks when its text comes back from the
    // command and matches an entry. A choice settles the edit, so that the editingFinished
    // that follows a typed entry's text is not a second entry.
    bool takeChoice(int p_index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    bool returnPressed = false;
    double shownWidth = -1.0;
};
