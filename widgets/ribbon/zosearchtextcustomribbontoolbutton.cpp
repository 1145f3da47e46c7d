// The search item of the ribbon.
#include "widgets/ribbon/zosearchtextcustomribbontoolbutton.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoapplication.h"
#include "app/zoiconloader.h"
#include "app/zosettings.h"
#include "app/zotooltip.h"
#include "widgets/misc/zomenu.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zoribboncommandactions.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the ribbon's search area and ties it to commands and settings. The typed text stays in
// the line edit, where searchText() reads it; Return in the field runs the same command as the
// next button. The commands' actions can be made ahead by premakeActions, whose holder is then
// passed to the constructor as p_premade. The four options live in the settings: the menu reads
// them once when it is built, and each toggle writes its new value straight back. Without an
// application or settings object such a write is dropped.
void storeSetting(const char *p_key, bool p_on)
{
    if (ZoApplication *app = ZoApplication::instance())
        if (ZoSettings *settings = app->settings())
            settings->setValue(QString::fromLatin1(p_key), p_on);
}

// An option reads as off when there is no application or no settings object.
bool readSetting(const char *p_key)
{
    if (ZoApplication *app = ZoApplication::instance())
        if (ZoSettings *settings = app->settings())
            return settings->value(QString::fromLatin1(p_key)).toBool();
    return false;
}

// The item's catalogue commands in the order it makes their actions.
const ZoCommandId catalogueCommands[] = {ZoCommandIds::SearchFocus, ZoCommandIds::SearchReset,
                                         ZoCommandIds::SearchPrevious, ZoCommandIds::SearchNext};

// Shared by premakeActions and the constructor, so that an action is asked for with the same
// category on both ways.
QString quickPinCategory()
{
    return ZoSearchTextCustomRibbonToolButton::tr("Start -> Search");
}

} // namespace

// Goes through the same table the constructor picks from, so a command added there is made ahead
// too.
void ZoSearchTextCustomRibbonToolButton::premakeActions(QWidget *p_holder, ZoCommandManager *p_manager)
{
    for (ZoCommandId id : catalogueCommands)
        premakeCatalogueCommandAction(p_holder, p_manager, id, quickPinCategory());
}

ZoSearchTextCustomRibbonToolButton::ZoSearchTextCustomRibbonToolButton(QWidget *p_parent, ZoCommandManager *p_manager,
                                                                       QObject *p_premade)
    : QWidget(p_parent), ZoRibbonItem(4), manager(p_manager)
{
    // The same 78 as a large ZoRibbonToolButton; the options button below likewise uses that
    // class's small measures, 24 for the icon and 28 for the height.
    setFixedHeight(uiScaled(78, this));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    layout->addLayout(top);
    layout->addLayout(bottom);

    const QString category = quickPinCategory();
    // The calls below pick from catalogueCommands by position: 0 focus, 1 reset, 2 previous, 3
    // next. Reordering the table without changing them would put the wrong command behind a
    // button.
    auto action = [&](ZoCommandId p_id) { return takeCatalogueCommandAction(p_premade, p_manager, p_id, category); };

    searchLineEdit = new QLineEdit(this);
    // Reached through its shortcut and the quick-access panel only, never through a button.
    ZoCommandAction *search = action(catalogueCommands[0]);
    // addAction makes the shortcut work without a button but does not take ownership, so the field
    // is made the parent and the action goes with it.
    search->setParent(searchLineEdit);
    searchLineEdit->addAction(search);
    connect(searchLineEdit, &QLineEdit::returnPressed, this,
            &ZoSearchTextCustomRibbonToolButton::onSearchTextLineEditReturnPressed);
    QToolButton *reset = createRibbonCommandButton(this, action(catalogueCommands[1]));
    top->addWidget(searchLineEdit);
    top->addWidget(reset);

    QToolButton *previous = createRibbonCommandButton(this, action(catalogueCommands[2]));
    QToolButton *next = createRibbonCommandButton(this, action(catalogueCommands[3]));

    options = new QToolButton(this);
    options->setAutoRaise(true);
    options->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button has no action of its own, so a click anywhere on it opens the menu.
    options->setPopupMode(QToolButton::InstantPopup);
    options->setText(tr("Options"));
    options->setIcon(loadIcon(QStringLiteral(":img/mainmenu/settings.svg")));
    options->setIconSize(QSize(uiScaled(24, this), uiScaled(24, this)));
    options->setFixedHeight(uiScaled(28, this));
    options->setToolTip(tr("Search options"));
    options->setWhatsThis(tr("Setup options regarding the text search."));
    applyWidgetTooltip(options, QKeySequence());
    auto *menu = new ZoMenu(options);
    // QT_TR_NOOP only marks a text for translation, and tr() in the loop translates it. The key
    // here gives the starting state, while the slot repeats it as a literal for writing; both must
    // change together.
    const struct
    {
        const char *text;
        const char *key;
        void (ZoSearchTextCustomRibbonToolButton::*slot)(bool);
    } entries[] = {
        {QT_TR_NOOP("Match whole words only"), "search/match_whole_words",
         &ZoSearchTextCustomRibbonToolButton::onOptionMatchWholeWordsToggled},
        {QT_TR_NOOP("Match case"), "search/match_case", &ZoSearchTextCustomRibbonToolButton::onOptionMatchCaseToggled},
        {QT_TR_NOOP("Search in document text"), "search/search_doc_text",
         &ZoSearchTextCustomRibbonToolButton::onOptionSearchDocTextToggled},
        {QT_TR_NOOP("Search in comments"), "search/search_annot_text",
         &ZoSearchTextCustomRibbonToolButton::onOptionSearchAnnotTextToggled},
    };
    for (const auto &entry : entries) {
        QAction *action = menu->addAction(tr(entry.text));
        action->setCheckable(true);
        // Set before the connection is made, so that showing the stored state does not write it
        // back.
        action->setChecked(readSetting(entry.key));
        connect(action, &QAction::toggled, this, entry.slot);
    }
    options->setMenu(menu);

    bottom->addWidget(previous);
    bottom->addWidget(next);
    bottom->addWidget(options);
    bottom->addStretch(1);
}

ZoSearchTextCustomRibbonToolButton::~ZoSearchTextCustomRibbonToolButton() = default;

void ZoSearchTextCustomRibbonToolButton::clearSearchText()
{
    if (!searchLineEdit)
        return;
    searchLineEdit->clear();
    // Moves the focus even if it was elsewhere, so that a new text can be typed at once.
    searchLineEdit->setFocus(Qt::OtherFocusReason);
}

void ZoSearchTextCustomRibbonToolButton::focusSearchField()
{
    if (!searchLineEdit || searchLineEdit->hasFocus())
        return;
    searchLineEdit->setFocus(Qt::OtherFocusReason);
    // With the old text selected, the first key typed replaces it.
    searchLineEdit->selectAll();
}

QString ZoSearchTextCustomRibbonToolButton::searchText() const
{
    return searchLineEdit ? searchLineEdit->text() : QString();
}

// Like the three slots after it, this only stores the value and starts no search.
void ZoSearchTextCustomRibbonToolButton::onOptionMatchWholeWordsToggled(bool p_checked)
{
    storeSetting("search/match_whole_words", p_checked);
}

void ZoSearchTextCustomRibbonToolButton::onOptionMatchCaseToggled(bool p_checked)
{
    storeSetting("search/match_case", p_checked);
}

void ZoSearchTextCustomRibbonToolButton::onOptionSearchDocTextToggled(bool p_checked)
{
    storeSetting("search/search_doc_text", p_checked);
}

void ZoSearchTextCustomRibbonToolButton::onOptionSearchAnnotTextToggled(bool p_checked)
{
    storeSetting("search/search_annot_text", p_checked);
}

// The text is not passed along with the command; it stays in the field for searchText().
void ZoSearchTextCustomRibbonToolButton::onSearchTextLineEditReturnPressed()
{
    if (manager)
        manager->executeCommand(ZoCommandIds::SearchNext);
}
