// The settings dialog.
#include "dialogs/zosettingswidget.h"

#include "app/zoapplication.h"
#include "app/zoiconloader.h"
#include "app/zolanguageentry.h"
#include "app/zosettings.h"
#include "dialogs/ui_zosettingswidget.h"
#include "widgets/messagebox/zomessageboxes.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardPaths>

namespace {

// The change detection's period: often enough that Apply follows an edit at once, rarely
// enough that writing every page twice a second costs nothing.
constexpr int ChangeCheckIntervalMs = 500;

// Categories whose pages have nothing to offer here: no font folder reader, no scanner
// interface and no side-menu option reader exist on this platform yet.
const int disabledCategories[] = {0, 4, 6};

// The toolbar entry whose tool does not exist; its bit keeps the stored value.
constexpr int reconstructTextEntry = 6;
// Entry i is the same thing in three places: the icon at index i, row i of the toolbar list widget
// and bit i of the stored button mask. With 9 entries the mask uses bits 0 to 8, so its largest
// value is 511. Reordering the entries would change the meaning of masks already stored.
constexpr int toolbarEntryCount = 9;

const char *const toolbarIcons[toolbarEntryCount] = {
    ":img/menu/comment_text_highlight.svg",  ":img/menu/comment_text_underline.svg",
    ":img/menu/comment_text_strike_out.svg", ":img/menu/comment_text_squiggly.svg",
    ":img/menu/comment_text_link.svg",       ":img/menu/blackening_text.svg",
    ":img/menu/edit_text_reconstruct.svg",   ":img/misc/copy.svg",
    ":img/menu/start_create_bookmark.svg"};

// The digits after this prefix in a radio button's object name are the number stored for the unit,
// so renaming such a button in the form changes what gets stored and found.
const QString unitButtonPrefix = QStringLiteral("unitRadioButton");
// Dynamic property on each language radio button holding its language code; loadSettings finds the
// button by it and storeSettings reads the code back from it.
const char *const localeNameProperty = "locale_name";

// Both flags written as the store's readers expect: subfolders included, or not.
const QChar recursiveFlag = QLatin1Char('R');
// A blank rather than nothing, so that each entry ends in exactly one flag character, which
// parseFontDirs can cut off without looking at the path.
const QChar flatFlag = QLatin1Char(' ');
const QChar fontDirSeparator = QLatin1Char('|');

// Null while there is no application object; the callers then treat the dialog as having nothing
// to compare with or write to.
ZoSettings *liveSettings()
{
    const ZoApplication *app = ZoApplication::instance();
    return app ? app->settings() : nullptr;
}

// Text for display only: both prefixes are two characters wide so that the paths line up. The path
// itself is kept in an item role and is not read back from this text.
QString fontDirText(const QString &p_path, bool p_recursive)
{
    return (p_recursive ? QStringLiteral("* ") : QStringLiteral("  ")) + p_path;
}

} // namespace

// Static, so a replacement set through setFolderChooser applies to every instance of the widget.
ZoSettingsWidget::FolderChooser ZoSettingsWidget::folderChooser = &QFileDialog::getExistingDirectory;

// Builds the pages first, then fills them from a private copy of the live settings, then starts
// the change detection. Edits reach the live settings through apply() alone; without an
// application there is no copy and the pages keep the form's own values.
ZoSettingsWidget::ZoSettingsWidget(QWidget *p_parent) : QWidget(p_parent), ui(new Ui_ZoSettingsWidget)
{
    // Besides creating the widgets, this connects the on_<object>_<signal> slots by name. They can
    // therefore run during the rest of the constructor, and renaming a widget in the form cuts off
    // its slot.
    ui->setupUi(this);
    // The form's pixel sizes hold text, which grows with the screen's density.
    resize(uiScaled(QSize(650, 500), this));
    setMinimumSize(uiScaled(QSize(650, 500), this));
    ui->categoryListWidget->setMaximumWidth(uiScaled(200, this));
    ui->unitRadioButton0->setMinimumWidth(uiScaled(150, this));
    ui->unitRadioButton3->setMinimumWidth(uiScaled(150, this));
    ui->textSelectToolbarButtonsListWidget->setMaximumHeight(uiScaled(160, this));
    ui->textSelectToolbarButtonsListWidget->setIconSize(uiScaled(QSize(24, 24), this));
    ui->label->setMinimumHeight(uiScaled(30, this));
    const QSize buttonIconSize = uiScaled(QSize(24, 24), this);
    const struct
    {
        QPushButton *button;
        const char *icon;
    } buttons[] = {{ui->restoreDefaultsButton, ":img/misc/revert.svg"},
                   {ui->applyButton, ":img/misc/checkbox_tick.svg"},
                   {ui->closeButton, ":img/misc/close.svg"}};
    for (const auto &button : buttons) {
        button.button->setIcon(loadIcon(QLatin1String(button.icon)));
        button.button->setIconSize(buttonIconSize);
    }
    ui->fontDirsAddButton->setIcon(loadIcon(QStringLiteral(":img/misc/plus.svg")));
    ui->fontDirsRemoveButton->setIcon(loadIcon(QStringLiteral(":img/misc/minus.svg")));
    // Relies on the form's list having a row for each icon: item() returns null for a missing row.
    for (int i = 0; i < toolbarEntryCount; ++i)
        ui->textSelectToolbarButtonsListWidget->item(i)->setIcon(loadIcon(QLatin1String(toolbarIcons[i])));
    setAttribute(Qt::WA_StyledBackground);
    const ZoApplication *app = ZoApplication::instance();
    if (app)
        setStyleSheet(app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/wnd/dialog.qss")));

    // A full copy, so that the periodic store of the pages has somewhere to write without touching
    // the live settings.
    if (ZoSettings *live = liveSettings())
        settingsCopy = std::make_unique<ZoSettings>(*live);

    if (app) {
        // The buttons have to exist before loadSettings runs, because it checks the one whose code
        // matches the stored language.
        for (const ZoLanguageEntry *entry : app->languages()) {
            auto *button = new QRadioButton(entry->nativeLanguageName, ui->languageGroupBox);
            button->setProperty(localeNameProperty, entry->code);
            ui->languageLayout->addWidget(button);
        }
    }

    // Clearing the enabled flag leaves the row visible but not selectable, and the other rows keep
    // their numbers, which double as page indexes in the stacked widget.
    for (int row : disabledCategories) {
        QListWidgetItem *item = ui->categoryListWidget->item(row);
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    // The user cannot toggle a disabled row, but loadSettings still sets its check mark from bit 6
    // (value 64) and storeSettings reads it back, which is how the stored bit survives.
    QListWidgetItem *reconstruct = ui->textSelectToolbarButtonsListWidget->item(reconstructTextEntry);
    reconstruct->setFlags(reconstruct->flags() & ~Qt::ItemIsEnabled);

    // The second argument is the name that goes into the settings and stays the same in every
    // language; the first is the translated label. The combo boxes must be filled before
    // loadSettings, which looks the stored name up with findData.
    ui->viewMenuTabTopVisibleComboBox->addItem(tr("Start"), QStringLiteral("start"));
    ui->viewMenuTabTopVisibleComboBox->addItem(tr("View"), QStringLiteral("view"));
    ui->viewMenuTabTopVisibleComboBox->addItem(tr("Comment"), QStringLiteral("comment"));
    ui->viewMenuTabLeftVisibleComboBox->addItem(tr("Pages"), QStringLiteral("pages"));
    ui->viewMenuTabLeftVisibleComboBox->addItem(tr("Bookmarks"), QStringLiteral("bookmarks"));
    ui->viewMenuTabLeftVisibleComboBox->addItem(tr("Comments"), QStringLiteral("comments"));
    ui->viewMenuTabLeftVisibleComboBox->addItem(tr("Links"), QStringLiteral("links"));
    ui->viewMenuTabRightVisibleComboBox->addItem(tr("Quick access"), QStringLiteral("quick"));

    loadSettings(settingsCopy.get());

    ui->categoryListWidget->setFocus();
    // Picks the first row the user may select. Row 0 is disabled above, so the loop stops at row 1
    // if that one is enabled; if no row is, row 0 remains the fallback.
    int firstEnabled = 0;
    for (int row = 0; row < ui->categoryListWidget->count(); ++row) {
        if (ui->categoryListWidget->item(row)->flags() & Qt::ItemIsEnabled) {
            firstEnabled = row;
            break;
        }
    }
    ui->categoryListWidget->setCurrentRow(firstEnabled);

    // Both start disabled; the first timer tick, half a second later, sets them from real
    // comparisons.
    ui->applyButton->setEnabled(false);
    ui->restoreDefaultsButton->setEnabled(false);
    changeTimer.setInterval(ChangeCheckIntervalMs);
    changeTimer.setSingleShot(false);
    connect(&changeTimer, &QTimer::timeout, this, &ZoSettingsWidget::onSettingsChangedTimerTimeout);
    changeTimer.start();
    // Covers a parent passed to the constructor; a later change of parent is picked up in event().
    watchWindow();
}

ZoSettingsWidget::~ZoSettingsWidget()
{
    // The tick handler works on the widgets behind ui, so the timer ends before ui goes. The
    // widgets themselves are children of this one and are destroyed by the base class.
    changeTimer.stop();
    delete ui;
}

void ZoSettingsWidget::setFolderChooser(FolderChooser p_chooser)
{
    // A null chooser brings back Qt's own folder dialog, so folderChooser can be called without a
    // check.
    folderChooser = p_chooser ? p_chooser : &QFileDialog::getExistingDirectory;
}

// Joins path plus flag with the separator: "/a" with subfolders and "/b" without become "/aR|/b ".
// Nothing is escaped, so a path must not contain the separator; the Add button refuses such
// folders.
QString ZoSettingsWidget::fontDirsText(const QList<QPair<QString, bool>> &p_dirs)
{
    QStringList parts;
    for (const auto &dir : p_dirs)
        parts << dir.first + (dir.second ? recursiveFlag : flatFlag);
    return parts.join(fontDirSeparator);
}

// Inverse of fontDirsText: "/aR|/b " gives "/a" with subfolders and "/b" without. The last
// character of each part is removed whatever it is, so an entry has to carry its flag.
QList<QPair<QString, bool>> ZoSettingsWidget::parseFontDirs(const QString &p_text)
{
    QList<QPair<QString, bool>> dirs;
    // Skipping empty parts makes an empty text an empty list and guarantees that back() below has
    // a character to read.
    for (const QString &part : p_text.split(fontDirSeparator, Qt::SkipEmptyParts))
        dirs.append({part.left(part.size() - 1), part.back() == recursiveFlag});
    return dirs;
}

// Copies the state of all pages into p_target, which is either the private copy or the live
// settings. Returns false, with nothing written, for a null target or an empty custom user name.
bool ZoSettingsWidget::storeSettings(ZoSettings *p_target)
{
    if (!p_target)
        return false;
    const int userNameType = ui->userNameTypeComboBox->currentIndex();
    // Checked before the first value is set, so a refusal cannot leave the target half written.
    // The message appears for the live settings alone: the timer stores into the private copy
    // twice a second and would otherwise raise it on each tick while the user is still typing.
    if (userNameType == 1 && ui->userNameLineEdit->text().isEmpty()) {
        if (p_target == liveSettings())
            execMessageBox(window(), tr("Error"), tr("User name cannot be empty."), ZoMessageBoxOk, ZoMessageBoxError);
        return false;
    }
    const auto set = [p_target](const char *p_key, const QVariant &p_value) {
        p_target->setValue(QLatin1String(p_key), p_value);
    };
    // With no button checked, the key is left as it is in the target.
    for (const QRadioButton *button : ui->languageGroupBox->findChildren<QRadioButton *>()) {
        if (button->isChecked()) {
            set("language/code", button->property(localeNameProperty).toString());
            break;
        }
    }
    set("font/extra_font_dirs", storedFontDirs());
    set("user/username_type", userNameType);
    // For the system account the line edit shows the account name; storing that would overwrite
    // the custom name saved earlier.
    if (userNameType == 1)
        set("user/custom_username", ui->userNameLineEdit->text());
    // The number is cut from the object name: "unitRadioButton3" without its 15-character prefix
    // leaves "3", stored as 3.
    for (const QRadioButton *button : ui->unitGroupBox->findChildren<QRadioButton *>()) {
        if (button->isChecked() && button->objectName().startsWith(unitButtonPrefix)) {
            set("measure/unit", button->objectName().mid(unitButtonPrefix.size()).toInt());
            break;
        }
    }
    set("msg_overlay/unsupported_feature_reporting/show", ui->notifyUnsupFeaturesCheckBox->isChecked());
    set("msg_overlay/doc_view_msg/xfa_only_visualize/show", ui->notifyXFAFormHintCheckBox->isChecked());
    set("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show",
        ui->notifyFormFieldHighlightsHintCheckBox->isChecked());
    set("security/uri_action", ui->secureUriActionComboBox->currentIndex());
    set("security/launch_action", ui->secureLaunchActionComboBox->currentIndex());
    set("security/named_action", ui->secureNamedActionComboBox->currentIndex());
    set("security/goto_action", ui->secureGotoActionComboBox->currentIndex());
    set("security/remote_goto_action", ui->secureGotoRemoteActionComboBox->currentIndex());
    set("security/reset_form_action", ui->secureResetFormActionComboBox->currentIndex());
    set("security/javascript", ui->secureJavaScriptComboBox->currentIndex());
    set("security/ask_before_send_form_doc_mail", ui->askBeforeSendFormDocMailCheckBox->isChecked());
    set("security/ask_before_submit_form_data_to_url", ui->askBeforeSubmitFormDataToURLCheckBox->isChecked());
    set("sidemenu/pages/edit_mode_on_by_default", ui->pagesSidemenuEditmodeOnByDefaultCheckBox->isChecked());
    set("twain/use_64bit", ui->scannerArchComboBox->currentIndex() == 1);
    set("warnings/show_blackening_no_undo_info", ui->warnTextBlackeningCheckBox->isChecked());
    set("view/text_select_toolbar/enabled", ui->textSelectToolbarEnableCheckBox->isChecked());
    // Builds the mask from the check marks: rows 0 and 7 checked give 1 + 128 = 129. Disabled rows
    // count too, so their bits are carried over.
    int buttons = 0;
    for (int i = 0; i < toolbarEntryCount; ++i)
        if (ui->textSelectToolbarButtonsListWidget->item(i)->checkState() == Qt::Checked)
            buttons |= 1 << i;
    set("view/text_select_toolbar/buttons", buttons);
    set("view/menu_visibility/top_side_main_menu", ui->viewMenuTopVisibleCheckBox->isChecked());
    set("view/menu_visibility/left_side_menu", ui->viewMenuLeftVisibleCheckBox->isChecked());
    set("view/menu_visibility/right_side_menu", ui->viewMenuRightVisibleCheckBox->isChecked());
    set("view/menu_visibility/top_side_main_menu_tab_name", ui->viewMenuTabTopVisibleComboBox->currentData());
    set("view/menu_visibility/left_side_menu_tab_name", ui->viewMenuTabLeftVisibleComboBox->currentData());
    set("view/menu_visibility/right_side_menu_tab_name", ui->viewMenuTabRightVisibleComboBox->currentData());
    set("view/default_view_mode", ui->viewDefaultViewModeComboBox->currentIndex());
    set("view/default_zoom", ui->viewDefaultZoomComboBox->currentIndex());
    set("view/mode/count_max_multi_pages_per_row", ui->viewMultiPageCountPerRowSpinBox->value());
    set("view/page_gap", ui->viewPageGapSpinBox->value());
    set("view/render_async", ui->viewRenderAsyncCheckBox->isChecked());
    return true;
}

// Counterpart of storeSettings: a key added to one has to be added to the other, or the edit is
// lost or the stored value is not shown. Runs at construction and again after a reset to the
// defaults; a null source leaves the widgets alone.
void ZoSettingsWidget::loadSettings(const ZoSettings *p_source)
{
    if (!p_source)
        return;
    const auto value = [p_source](const char *p_key) { return p_source->value(QLatin1String(p_key)); };

    // With no language stored, the page shows the one the application is currently using.
    QString code = value("language/code").toString();
    if (code.isEmpty())
        if (const ZoApplication *app = ZoApplication::instance())
            code = app->currentLanguageCode();
    for (QRadioButton *button : ui->languageGroupBox->findChildren<QRadioButton *>())
        if (button->property(localeNameProperty).toString() == code)
            button->setChecked(true);

    loadFontDirs(value("font/extra_font_dirs").toString());

    const int userNameType = value("user/username_type").toInt();
    ui->userNameTypeComboBox->setCurrentIndex(userNameType);
    // Called explicitly because the combo box signals only a change of its index. It also empties
    // the line edit for a custom name, so the stored name has to be filled in after it.
    refreshUserName();
    if (userNameType == 1)
        ui->userNameLineEdit->setText(value("user/custom_username").toString());

    // A stored number without a matching button finds nothing, and the current selection stays.
    const QString unitName = unitButtonPrefix + QString::number(value("measure/unit").toInt());
    if (auto *unit = ui->unitGroupBox->findChild<QRadioButton *>(unitName))
        unit->setChecked(true);

    ui->notifyUnsupFeaturesCheckBox->setChecked(value("msg_overlay/unsupported_feature_reporting/show").toBool());
    ui->notifyXFAFormHintCheckBox->setChecked(value("msg_overlay/doc_view_msg/xfa_only_visualize/show").toBool());
    ui->notifyFormFieldHighlightsHintCheckBox->setChecked(
        value("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show").toBool());
    ui->secureUriActionComboBox->setCurrentIndex(value("security/uri_action").toInt());
    ui->secureLaunchActionComboBox->setCurrentIndex(value("security/launch_action").toInt());
    ui->secureNamedActionComboBox->setCurrentIndex(value("security/named_action").toInt());
    ui->secureGotoActionComboBox->setCurrentIndex(value("security/goto_action").toInt());
    ui->secureGotoRemoteActionComboBox->setCurrentIndex(value("security/remote_goto_action").toInt());
    ui->secureResetFormActionComboBox->setCurrentIndex(value("security/reset_form_action").toInt());
    ui->secureJavaScriptComboBox->setCurrentIndex(value("security/javascript").toInt());
    ui->askBeforeSendFormDocMailCheckBox->setChecked(value("security/ask_before_send_form_doc_mail").toBool());
    ui->askBeforeSubmitFormDataToURLCheckBox->setChecked(value("security/ask_before_submit_form_data_to_url").toBool());
    ui->pagesSidemenuEditmodeOnByDefaultCheckBox->setChecked(value("sidemenu/pages/edit_mode_on_by_default").toBool());
    ui->scannerArchComboBox->setCurrentIndex(value("twain/use_64bit").toBool() ? 1 : 0);
    ui->warnTextBlackeningCheckBox->setChecked(value("warnings/show_blackening_no_undo_info").toBool());
    ui->textSelectToolbarEnableCheckBox->setChecked(value("view/text_select_toolbar/enabled").toBool());
    // Reads the mask the way storeSettings builds it: 129 has bits 0 and 7 set, so rows 0 and 7
    // get a check mark and the others lose theirs.
    const int buttons = value("view/text_select_toolbar/buttons").toInt();
    for (int i = 0; i < toolbarEntryCount; ++i)
        ui->textSelectToolbarButtonsListWidget->item(i)->setCheckState((buttons & (1 << i)) ? Qt::Checked
                                                                                            : Qt::Unchecked);

    ui->viewMenuTopVisibleCheckBox->setChecked(value("view/menu_visibility/top_side_main_menu").toBool());
    ui->viewMenuLeftVisibleCheckBox->setChecked(value("view/menu_visibility/left_side_menu").toBool());
    ui->viewMenuRightVisibleCheckBox->setChecked(value("view/menu_visibility/right_side_menu").toBool());
    const struct
    {
        QComboBox *combo;
        const char *key;
        const QCheckBox *shown;
    } tabs[] = {{ui->viewMenuTabTopVisibleComboBox, "view/menu_visibility/top_side_main_menu_tab_name",
                 ui->viewMenuTopVisibleCheckBox},
                {ui->viewMenuTabLeftVisibleComboBox, "view/menu_visibility/left_side_menu_tab_name",
                 ui->viewMenuLeftVisibleCheckBox},
                {ui->viewMenuTabRightVisibleComboBox, "view/menu_visibility/right_side_menu_tab_name",
                 ui->viewMenuRightVisibleCheckBox}};
    for (const auto &tab : tabs) {
        // A stored name that is not among the entries yields -1; the combo box then keeps its
        // current entry rather than going blank.
        const int index = tab.combo->findData(value(tab.key).toString());
        if (index >= 0)
            tab.combo->setCurrentIndex(index);
        // The check boxes' own slots follow only changes; a load that leaves one as it was
        // still has to set its combo box.
        tab.combo->setEnabled(tab.shown->isChecked());
    }
    ui->viewDefaultViewModeComboBox->setCurrentIndex(value("view/default_view_mode").toInt());
    ui->viewDefaultZoomComboBox->setCurrentIndex(value("view/default_zoom").toInt());
    ui->viewMultiPageCountPerRowSpinBox->setValue(value("view/mode/count_max_multi_pages_per_row").toInt());
    ui->viewPageGapSpinBox->setValue(value("view/page_gap").toInt());
    // Without the blocker, loading a stored "off" over a checked box would run the toggled slot
    // and ask the user to confirm a change nobody made.
    const QSignalBlocker blocker(ui->viewRenderAsyncCheckBox);
    ui->viewRenderAsyncCheckBox->setChecked(value("view/render_async").toBool());
}

void ZoSettingsWidget::on_categoryListWidget_currentRowChanged(int p_currentRow)
{
    // The list reports -1 when no row is current; the displayed page then stays. List rows and
    // stacked pages must be in the same order.
    if (p_currentRow >= 0 && p_currentRow < ui->stackedWidget->count())
        ui->stackedWidget->setCurrentIndex(p_currentRow);
}

void ZoSettingsWidget::on_closeButton_clicked()
{
    if (askBeforeClosing())
        closeWindow();
}

void ZoSettingsWidget::on_applyButton_clicked()
{
    apply();
}

void ZoSettingsWidget::on_userNameTypeComboBox_currentIndexChanged(int)
{
    refreshUserName();
}

void ZoSettingsWidget::on_viewRenderAsyncCheckBox_toggled(bool p_checked)
{
    // Turning the option on needs no confirmation, which also makes the slot harmless when the box
    // is checked from code.
    if (p_checked)
        return;
    const QString text = tr("This option is for advanced users.") + QLatin1Char('\n') +
                         tr("It is advisable to let this option always checked,") + QLatin1Char('\n') +
                         tr("as it may otherwise affect rendering performance.") + QStringLiteral("\n\n") +
                         tr("You still want to turn this option off?") + QLatin1Char('\n');
    if (execMessageBox(window(), tr("Warning"), text, ZoMessageBoxYes | ZoMessageBoxNo, ZoMessageBoxWarning) ==
        ZoMessageBoxNo) {
        // Puts the check mark back without announcing it as another change.
        const QSignalBlocker blocker(ui->viewRenderAsyncCheckBox);
        ui->viewRenderAsyncCheckBox->setChecked(true);
    }
}

// Resets the private copy and reloads the pages from it. The live settings keep their values until
// the user applies, and settings outside the restorable group are not reset.
void ZoSettingsWidget::on_restoreDefaultsButton_clicked()
{
    if (!settingsCopy)
        return;
    const QString text = tr("All settings of all categories") + QLatin1Char('\n') +
                         tr("will be reset to their default values.") + QStringLiteral("\n\n") +
                         tr("Do you want to continue?") + QLatin1Char('\n');
    if (execMessageBox(window(), tr("Warning"), text, ZoMessageBoxYes | ZoMessageBoxNo | ZoMessageBoxCancel,
                       ZoMessageBoxWarning) != ZoMessageBoxYes)
        return;
    // Holds until the next timer tick, which compares the reloaded pages and enables Apply again
    // if they differ from the live settings.
    ui->restoreDefaultsButton->setEnabled(false);
    ui->applyButton->setEnabled(false);
    settingsCopy->resetToDefaults(ZoSettings::GroupRestorable);
    loadSettings(settingsCopy.get());
}

// Stores the pages into the private copy and compares values instead of tracking edits, so
// changing something and changing it back disables Apply again. While the pages cannot be stored,
// both buttons keep their last state.
void ZoSettingsWidget::onSettingsChangedTimerTimeout()
{
    ZoSettings *live = liveSettings();
    if (!settingsCopy || !live || !storeSettings(settingsCopy.get()))
        return;
    ui->applyButton->setEnabled(!live->equals(settingsCopy.get(), ZoSettings::GroupDialog));
    // A newly constructed settings object serves as the set of default values.
    const ZoSettings defaults;
    ui->restoreDefaultsButton->setEnabled(!defaults.equals(settingsCopy.get(), ZoSettings::GroupRestorable));
}

void ZoSettingsWidget::on_viewMenuTopVisibleCheckBox_stateChanged(int p_checkState)
{
    // Disabling the combo box keeps its selection, and storeSettings saves it even while the menu
    // is hidden. The other two menu slots work the same way.
    ui->viewMenuTabTopVisibleComboBox->setEnabled(p_checkState == Qt::Checked);
}

void ZoSettingsWidget::on_viewMenuLeftVisibleCheckBox_stateChanged(int p_checkState)
{
    ui->viewMenuTabLeftVisibleComboBox->setEnabled(p_checkState == Qt::Checked);
}

void ZoSettingsWidget::on_viewMenuRightVisibleCheckBox_stateChanged(int p_checkState)
{
    ui->viewMenuTabRightVisibleComboBox->setEnabled(p_checkState == Qt::Checked);
}

void ZoSettingsWidget::on_fontDirsAddButton_clicked()
{
    // An empty path means that the user cancelled the chooser.
    const QString path = folderChooser(window(), tr("Select font directory"), QString(), QFileDialog::ShowDirsOnly);
    if (path.isEmpty())
        return;
    // The stored list has no escape for its separator: such a folder would come back as
    // two broken entries.
    if (path.contains(fontDirSeparator)) {
        execMessageBox(window(), tr("Error"),
                       tr("The folder \"%1\" cannot be added: its name contains \"|\", which separates the "
                          "entries of the list of font directories.")
                           .arg(path),
                       ZoMessageBoxOk, ZoMessageBoxError, QSize(0, 0), false, Qt::PlainText);
        return;
    }
    // New folders start without subfolders. Selecting the new row runs the row slot, which enables
    // the Remove button and the subfolder box for it.
    addFontDirEntry(path, false, true);
    ui->fontDirsListWidget->setCurrentRow(ui->fontDirsListWidget->count() - 1);
}

void ZoSettingsWidget::on_fontDirsRemoveButton_clicked()
{
    const int row = ui->fontDirsListWidget->currentRow();
    QListWidgetItem *item = ui->fontDirsListWidget->item(row);
    // The enabled flag marks the user's own entries; system font folders lack it and cannot be
    // removed. takeItem hands the item over to the caller, hence the delete.
    if (item && (item->flags() & Qt::ItemIsEnabled))
        delete ui->fontDirsListWidget->takeItem(row);
}

void ZoSettingsWidget::on_fontDirsListWidget_currentRowChanged(int p_currentRow)
{
    // For row -1 the item is null, and everything below is disabled and unchecked.
    const QListWidgetItem *item = ui->fontDirsListWidget->item(p_currentRow);
    const bool userEntry = item && (item->flags() & Qt::ItemIsEnabled);
    ui->fontDirsRemoveButton->setEnabled(userEntry);
    ui->fontDirsRecursiveCheckBox->setEnabled(userEntry);
    // Setting the box from code does not alter the entry, because the entry is updated in the
    // clicked slot, which reacts to the user and not to setChecked.
    ui->fontDirsRecursiveCheckBox->setChecked(item && item->data(FontDirRecursiveRole).toBool());
}

void ZoSettingsWidget::on_fontDirsRecursiveCheckBox_clicked(bool p_checked)
{
    QListWidgetItem *item = ui->fontDirsListWidget->currentItem();
    if (!item)
        return;
    // The role is what gets stored and the text is what gets shown, so both have to change
    // together.
    item->setData(FontDirRecursiveRole, p_checked);
    item->setText(fontDirText(item->data(FontDirPathRole).toString(), p_checked));
}

// Answers the window's closing signal, with p_preventClose as the veto. It asks nothing if someone
// else has already vetoed, or if the user has already agreed, for instance through the Close
// button.
void ZoSettingsWidget::onWindowClosing(bool &p_preventClose)
{
    if (p_preventClose || closeConfirmed)
        return;
    if (askBeforeClosing())
        closeConfirmed = true;
    else
        p_preventClose = true;
}

bool ZoSettingsWidget::event(QEvent *p_event)
{
    // The widget may be put into its window after construction, so the connection to the closing
    // signal has to follow each change of parent.
    if (p_event->type() == QEvent::ParentChange)
        watchWindow();
    return QWidget::event(p_event);
}

// Returns true if closing may go on. The pages are stored into the private copy first, so edits
// made since the last timer tick are noticed too.
bool ZoSettingsWidget::askBeforeClosing()
{
    ZoSettings *live = liveSettings();
    if (!settingsCopy || !live)
        return true;
    // A custom name left empty cannot be stored, so the pages cannot be compared; they
    // hold at least that edit, which must not go silently either.
    const bool storable = storeSettings(settingsCopy.get());
    if (storable && live->equals(settingsCopy.get(), ZoSettings::GroupDialog))
        return true;
    const QString text = tr("You have made changes to some settings.") + QStringLiteral("\n\n") +
                         tr("Do you want to apply them before closing?") + QLatin1Char('\n');
    switch (execMessageBox(window(), tr("Warning"), text, ZoMessageBoxYes | ZoMessageBoxNo | ZoMessageBoxCancel,
                           ZoMessageBoxWarning)) {
    case ZoMessageBoxYes:
        // If applying fails, as with an empty custom name, the dialog stays open and the user can
        // correct the page.
        return apply();
    case ZoMessageBoxCancel:
        return false;
    // Discarding needs no undo, since the edits so far went no further than the private copy.
    default:
        return true;
    }
}

// Returns true also when there is nothing to write to, so that closing is not held up.
bool ZoSettingsWidget::apply()
{
    ZoSettings *live = liveSettings();
    if (!settingsCopy || !live)
        return true;
    // Both stores run before their results are combined. Joining the calls with && would skip the
    // second one after a failure, and with it the message to the user.
    const bool copied = storeSettings(settingsCopy.get());
    // Says why where the pages cannot be stored, and then writes nothing.
    const bool applied = storeSettings(live);
    // The next tick that can store the pages sets both buttons anew.
    ui->restoreDefaultsButton->setEnabled(false);
    ui->applyButton->setEnabled(false);
    return copied && applied;
}

void ZoSettingsWidget::closeWindow()
{
    // Set before close(), so that onWindowClosing does not put the same question a second time.
    closeConfirmed = true;
    // Closes the surrounding title-bar window if there is one; otherwise the cast gives null and
    // the widget closes itself.
    QWidget *target = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget());
    if (!target)
        target = this;
    // If the window refuses to close, the consent is withdrawn, and the next attempt asks about
    // changes again.
    if (!target->close())
        closeConfirmed = false;
}

// Index 0 shows the system account name read-only; another index gives an empty, editable field. A
// custom name typed earlier is therefore gone after switching away and back.
void ZoSettingsWidget::refreshUserName()
{
    if (ui->userNameTypeComboBox->currentIndex() == 0) {
        ui->userNameLineEdit->setText(ZoApplication::systemAccountName());
        ui->userNameLineEdit->setReadOnly(true);
    } else {
        ui->userNameLineEdit->clear();
        ui->userNameLineEdit->setReadOnly(false);
    }
}

// Rebuilds the list from scratch, so repeated loads add no duplicates: first the system's font
// folders as disabled rows, then the user's entries.
void ZoSettingsWidget::loadFontDirs(const QString &p_text)
{
    ui->fontDirsListWidget->clear();
    for (const QString &path : QStandardPaths::standardLocations(QStandardPaths::FontsLocation))
        addFontDirEntry(path, false, false);
    for (const auto &dir : parseFontDirs(p_text))
        addFontDirEntry(dir.first, dir.second, true);
    // Set by hand because the row slot runs only if the current row really changes, and on a
    // reload it may have been -1 already.
    ui->fontDirsListWidget->setCurrentRow(-1);
    ui->fontDirsRemoveButton->setEnabled(false);
    ui->fontDirsRecursiveCheckBox->setEnabled(false);
    ui->fontDirsRecursiveCheckBox->setChecked(false);
}

// Collects the enabled rows, which are the user's own; the system's folders are looked up at each
// load and do not belong in the stored text.
QString ZoSettingsWidget::storedFontDirs() const
{
    QList<QPair<QString, bool>> dirs;
    for (int row = 0; row < ui->fontDirsListWidget->count(); ++row) {
        const QListWidgetItem *item = ui->fontDirsListWidget->item(row);
        if (item->flags() & Qt::ItemIsEnabled)
            dirs.append({item->data(FontDirPathRole).toString(), item->data(FontDirRecursiveRole).toBool()});
    }
    return fontDirsText(dirs);
}

void ZoSettingsWidget::addFontDirEntry(const QString &p_path, bool p_recursive, bool p_userEntry)
{
    auto *item = new QListWidgetItem(fontDirText(p_path, p_recursive));
    item->setData(FontDirPathRole, p_path);
    item->setData(FontDirRecursiveRole, p_recursive);
    // Without flags the row can be neither selected nor edited, and the other font folder methods
    // recognise it as a system entry.
    if (!p_userEntry)
        item->setFlags(Qt::NoItemFlags);
    // The list widget takes ownership of the item.
    ui->fontDirsListWidget->addItem(item);
}

void ZoSettingsWidget::watchWindow()
{
    auto *window = qobject_cast<ZoResizeableTitlebarlessWindow *>(parentWidget());
    // Returning early for the same window prevents a second connection, which would call
    // onWindowClosing twice for one closing.
    if (window == watchedWindow)
        return;
    // Drops every connection from the former window to this widget, so that its closing no longer
    // raises the question here.
    if (watchedWindow)
        disconnect(watchedWindow, nullptr, this, nullptr);
    watchedWindow = window;
    // Connected before anyone waiting for the window can connect: a veto must come before
    // the waiting loop decides that the window is gone.
    if (window)
        connect(window, &ZoResizeableTitlebarlessWindow::sClosing, this, &ZoSettingsWidget::onWindowClosing);
}
