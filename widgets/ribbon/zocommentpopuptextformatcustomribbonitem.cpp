// The comment text-format item.
#include "widgets/ribbon/zocommentpopuptextformatcustomribbonitem.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandcatalogue.h"
#include "app/commands/zocommanddatakeys.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoiconloader.h"
#include "app/zotextutils.h"
#include "app/zotooltip.h"
#include "widgets/misc/zolineedit.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zocolorpickmenucustomribbontoolbutton.h"
#include "widgets/ribbon/zocommandbounditem.h"

#include <QFontComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lets the user set font, size, styles and colour of comment text, each through a command of its
// own. The two combo boxes cannot carry an action as a tool button does, so each gets one as a
// child, through which its handler finds the command and its enabled state is copied to the box.
// Edits write one key into the action's data and trigger it; data announced by either action is
// shown in the boxes without triggering anything. The style buttons work through their default
// actions, and the colour button handles its command by itself.
ZoCommandAction *createBoxAction(ZoCommandManager *p_manager, ZoCommandId p_id, const QString &p_text, QWidget *p_box)
{
    ZoCommandAction *action = p_manager->createCommandAction(p_id, QIcon(), p_text, false, 0);
    action->setEnabled(false);
    action->setParent(p_box);
    return action;
}

double readSize(const QString &p_text)
{
    bool ok = false;
    const double size = QString(p_text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok ? size : 0.0;
}

} // namespace

ZoCommentPopupTextFormatCustomRibbonItem::ZoCommentPopupTextFormatCustomRibbonItem(QWidget *p_parent,
                                                                                   ZoCommandManager *p_manager)
    : QWidget(p_parent), ZoRibbonItem(ZoRibbonItem::Medium)
{
    setFixedHeight(uiScaled(84, this));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(uiScaled(2, this), 0, uiScaled(2, this), 0);
    rows->setSpacing(0);
    auto *first = new QHBoxLayout();
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(uiScaled(2, this));
    rows->addLayout(first);
    auto *second = new QHBoxLayout();
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(0);
    rows->addLayout(second);

    fontComboBox = new QFontComboBox(this);
    fontComboBox->setToolTip(tr("Font"));
    fontComboBox->setWhatsThis(tr("The font of the selected or to be formatted text."));
    applyWidgetTooltip(fontComboBox, QKeySequence());
    // A typed name is not added to the list as a new entry.
    fontComboBox->setInsertPolicy(QComboBox::NoInsert);
    first->addWidget(fontComboBox, 1);

    sizeComboBox = new QComboBox(this);
    sizeComboBox->setToolTip(tr("Font size"));
    sizeComboBox->setWhatsThis(tr("The font size in pt of the selected or to be formatted text."));
    applyWidgetTooltip(sizeComboBox, QKeySequence());
    sizeComboBox->setInsertPolicy(QComboBox::NoInsert);
    sizeComboBox->setEditable(true);
    auto *field = new ZoLineEdit(sizeComboBox);
    field->setMaxLength(12);
    // Replaces the line edit that setEditable created; the combo box takes ownership of the new
    // one.
    sizeComboBox->setLineEdit(field);
    // Accepts digits with at most one comma, so "12,5" passes and "12.5" does not. The empty text
    // and a single comma pass too, which is why onSizeEntered tests the parsed value.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\,?\\d*$")), field));
    // Stops the box from completing a typed digit to one of the listed sizes. It comes after
    // setLineEdit, since the completer belongs to the line edit in use.
    sizeComboBox->setCompleter(nullptr);
    for (int size : QFontDatabase::standardSizes())
        sizeComboBox->addItem(QString::number(size));
    // As wide as "88,88" needs, and never below the drawn 50 pixels.
    sizeComboBox->setFixedWidth(
        qMax(uiScaled(50, this), sizeComboBox->fontMetrics().horizontalAdvance("88,88") + uiScaled(30, this)));
    first->addWidget(sizeComboBox);

    struct StyleButton
    {
        const char *icon;
        const char *text;
        const char *whatsThis;
    };
    static const StyleButton styles[] = {
        {":img/textformat/bold.svg", QT_TR_NOOP("Bold"), QT_TR_NOOP("Activate to format text in bold style.")},
        {":img/textformat/italic.svg", QT_TR_NOOP("Italic"), QT_TR_NOOP("Activate to format text in italic style.")},
        {":img/textformat/underline.svg", QT_TR_NOOP("Underline"), QT_TR_NOOP("Activate to underline selected text.")},
        {":img/textformat/strikeout.svg", QT_TR_NOOP("Strike out"),
         QT_TR_NOOP("Activate to strike out selected text.")},
    };
    // The loop index selects both the row of the table and the command id, so the rows must stay
    // in the order commentTextStyle() expects.
    for (int style = 0; style < 4; ++style) {
        auto *button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(uiScaled(QSize(28, 28), this));
        button->setIconSize(uiScaled(QSize(24, 24), this));
        if (p_manager) {
            // Unlike the other actions here these are checkable: the pressed look of the button is
            // the action's checked state, and no custom data is read for it.
            ZoCommandAction *action = p_manager->createCommandAction(
                ZoCommandIds::commentTextStyle(style), loadIcon(styles[style].icon), tr(styles[style].text), true, 0);
            action->setEnabled(false);
            ZoCommandBoundItem::describe(action, tr(styles[style].whatsThis));
            button->setDefaultAction(action);
            // setDefaultAction does not take ownership, so the button is made the parent.
            action->setParent(button);
        }
        second->addWidget(button);
    }
    // Without a manager the button is given NoCommand and stays inert, but keeps its place in the
    // row.
    auto *color = new ZoColorPickMenuCustomRibbonToolButton(
        this, ZoRibbonItem::Small, p_manager ? ZoCommandIds::CommentTextColor : ZoCommandBoundItem::NoCommand,
        p_manager, QStringLiteral(":img/textformat/text_color.svg"), QString(), tr("Text color"),
        tr("Color of selected or to be formatted text."), ZoColorIconTint::RecolourMatching, QColor(Qt::red), 5,
        ZoColorIconTint::SourceAlpha);
    second->addWidget(color);
    second->addStretch(1);

    // Connected only after the boxes are filled, so the initial selection does not run a command.
    connect(fontComboBox, &QFontComboBox::currentFontChanged, this,
            &ZoCommentPopupTextFormatCustomRibbonItem::onFontChanged);
    connect(field, &QLineEdit::editingFinished, this, &ZoCommentPopupTextFormatCustomRibbonItem::onSizeEntered);
    // Activated is emitted for a choice by the user, not for a change made by code. Its index is
    // dropped, as the slot reads the line edit, which already holds the chosen text.
    connect(sizeComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &ZoCommentPopupTextFormatCustomRibbonItem::onSizeEntered);
    if (!p_manager)
        return;
    // Both actions share one slot, which tells font and size apart by the key and type it finds in
    // the data.
    for (ZoCommandAction *action : {createBoxAction(p_manager, ZoCommandIds::CommentTextFont, "Font", fontComboBox),
                                    createBoxAction(p_manager, ZoCommandIds::CommentTextSize, "Size", sizeComboBox)}) {
        connect(action, &ZoCommandAction::sCustomDataApplied, this,
                &ZoCommentPopupTextFormatCustomRibbonItem::onCommandActionCustomDataApplied);
        connect(action, &QAction::changed, this, &ZoCommentPopupTextFormatCustomRibbonItem::onCommandActionChanged);
    }
    // The actions were disabled before their changed signal was connected, so the boxes are
    // brought in line once here.
    onCommandActionChanged();
}

ZoCommentPopupTextFormatCustomRibbonItem::~ZoCommentPopupTextFormatCustomRibbonItem() = default;

void ZoCommentPopupTextFormatCustomRibbonItem::sizeChanged(int p_oldSize, int p_newSize)
{
    Q_UNUSED(p_oldSize);
    Q_UNUSED(p_newSize);
}

QString ZoCommentPopupTextFormatCustomRibbonItem::sizeText(double p_points)
{
    // A size of zero or less has no useful text and is shown as "10".
    return p_points > 0.0 ? commaNumberText(p_points, 2) : QStringLiteral("10");
}

void ZoCommentPopupTextFormatCustomRibbonItem::onFontChanged(const QFont &p_font)
{
    // Only the family is sent; other keys in the action's data stay. Without a manager there is no
    // action, and runWith does nothing.
    ZoCommandBoundItem::runWith(ZoCommandBoundItem::findAction(fontComboBox),
                                {{ZoCommandDataKeys::Font, p_font.family()}}, false);
}

void ZoCommentPopupTextFormatCustomRibbonItem::onSizeEntered()
{
    ZoCommandAction *action = ZoCommandBoundItem::findAction(sizeComboBox);
    const double size = readSize(sizeComboBox->lineEdit()->text());
    // An empty or zero field is no size, and the size already shown is no change (the
    // field repeats editingFinished when it loses the focus).
    if (!action || size <= 0.0 || size == shownSize)
        return;
    // Stored before the command runs, so that an editingFinished arriving meanwhile finds the size
    // unchanged and does not run it a second time.
    shownSize = size;
    ZoCommandBoundItem::runWith(action, {{ZoCommandDataKeys::Size, size}}, false);
}

void ZoCommentPopupTextFormatCustomRibbonItem::onCommandActionChanged()
{
    // Each box follows its own action, so one can be greyed while the other is usable.
    if (ZoCommandAction *action = ZoCommandBoundItem::findAction(fontComboBox))
        fontComboBox->setEnabled(action->isEnabled());
    if (ZoCommandAction *action = ZoCommandBoundItem::findAction(sizeComboBox))
        sizeComboBox->setEnabled(action->isEnabled());
}

void ZoCommentPopupTextFormatCustomRibbonItem::onCommandActionCustomDataApplied(QVariantHash p_data)
{
    // Shown with the boxes' signals blocked: the box may show another family than the one
    // published (fontconfig substitutes a missing font), and that is no choice of the user.
    const QVariant font = p_data.value(ZoCommandDataKeys::Font);
    // A missing key yields an invalid variant and fails this test, so data without a font leaves
    // the box alone.
    if (font.type() == QVariant::String) {
        QString family = font.toString();
        if (family.isEmpty())
            family = QStringLiteral("Arial");
        if (family != fontComboBox->currentFont().family()) {
            const QSignalBlocker blocker(fontComboBox);
            fontComboBox->setCurrentFont(QFont(family));
        }
    }
    const QVariant size = p_data.value(ZoCommandDataKeys::Size);
    // Only a double counts as a size; an integer variant is ignored like a missing key.
    if (size.type() == QVariant::Double) {
        const QString text = sizeText(size.toDouble());
        // Taken from the displayed text and not from the published number, so that leaving the
        // field untouched compares equal in onSizeEntered. A published 0 is shown as "10" and
        // stored as 10, so a mere loss of focus sends nothing.
        shownSize = readSize(text);
        // Equal text is not set again, which would move the cursor of someone typing in the field.
        if (text != sizeComboBox->lineEdit()->text()) {
            const QSignalBlocker blocker(sizeComboBox);
            sizeComboBox->setEditText(text);
        }
    }
}
