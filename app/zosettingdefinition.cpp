// The 73 settings the program knows, with their groups, types, defaults and bounds.
#include "app/zosettingdefinition.h"

#include "app/commands/zocommandcatalogue.h"

#include <QByteArray>
#include <QMetaType>

// Builds the schema behind the settings store. Small helpers turn literals into typed records,
// buildSettingDefinitions strings them into one list, and settingDefinitions holds it from static
// initialisation on. ZoSettings walks the list to fill in missing values, repair bad ones, and
// reset or compare by group; zoSettingValue searches it when there is no store. The records check
// nothing themselves, so a default or bound given here is what a repair puts into the store.
ZoSettingDefinition::ZoSettingDefinition(const QString &p_key, int p_groupMask, int p_type,
                                         const QVariant &p_defaultValue, const QVariant &p_minimum,
                                         const QVariant &p_maximum)
    : key(p_key), groupMask(p_groupMask), type(p_type), defaultValue(p_defaultValue), minimum(p_minimum),
      maximum(p_maximum)
{
}

namespace {

// Bools have no bounds: ZoSettings::validate restores the default only when the stored value is
// missing, null or not convertible.
ZoSettingDefinition boolSetting(const char *p_key, int p_groups, bool p_default)
{
    return ZoSettingDefinition(QString::fromLatin1(p_key), p_groups, QMetaType::Bool, QVariant(p_default));
}

// Both bounds are inclusive, and an invalid QVariant means that side is open. For view/page_gap
// (default 10, bounds 1 and 99) a stored 150 is repaired to 99, 0 to 1, and the text "abc" to 10.
// Without bounds, as for print/resolution, a number only has to fit an int.
ZoSettingDefinition intSetting(const char *p_key, int p_groups, int p_default, const QVariant &p_min = QVariant(),
                               const QVariant &p_max = QVariant())
{
    return ZoSettingDefinition(QString::fromLatin1(p_key), p_groups, QMetaType::Int, QVariant(p_default), p_min,
                               p_max);
}

// Compared without rounding, unlike ints. The print margins have a minimum of 0.0 and no maximum,
// so -2.5 becomes 0.0 while a large finite margin stays; a value that is not finite falls back to
// the default.
ZoSettingDefinition doubleSetting(const char *p_key, int p_groups, double p_default,
                                  const QVariant &p_min = QVariant(), const QVariant &p_max = QVariant())
{
    return ZoSettingDefinition(QString::fromLatin1(p_key), p_groups, QMetaType::Double, QVariant(p_default), p_min,
                               p_max);
}

// The content of a string is not checked against a set of known values, so readers must cope with
// a text they do not know, such as a foreign tab name from an edited file.
ZoSettingDefinition stringSetting(const char *p_key, int p_groups, const QString &p_default)
{
    return ZoSettingDefinition(QString::fromLatin1(p_key), p_groups, QMetaType::QString, QVariant(p_default));
}

ZoSettingDefinition stringSetting(const char *p_key, int p_groups, const char *p_default)
{
    return stringSetting(p_key, p_groups, QString::fromUtf8(p_default));
}

// Keys must be unique: seeding would keep the last of two equal rows, while zoSettingValue finds
// the first.
QList<ZoSettingDefinition> buildSettingDefinitions()
{
    QList<ZoSettingDefinition> table;
    // Only a capacity; a further row still fits, at the cost of a reallocation.
    table.reserve(73);
    // Each row gives key, group mask, default and, where present, minimum and maximum. The mask
    // combines ZoSettings::Group bits: 3 is in both groups, 1 only in GroupDialog, and 0 in
    // neither, so only AllGroups reaches it. Resetting GroupRestorable (2) thus restores
    // view/page_gap, as 3 & 2 is 2, but leaves language/code, as 1 & 2 is 0. Keys are also the
    // names in settings.json: after a renaming, the new key starts from its default and the old
    // value stays behind unused.
    table << stringSetting("user/custom_username", 3, "") << intSetting("user/username_type", 3, 0, 0, 1)
          << stringSetting("language/code", 1, "") << intSetting("view/mode/count_max_multi_pages_per_row", 3, 2, 2, 99)
          << intSetting("view/page_gap", 3, 10, 1, 99) << boolSetting("view/render_async", 3, true)
          << boolSetting("view/menu_visibility/top_side_main_menu", 3, true)
          << stringSetting("view/menu_visibility/top_side_main_menu_tab_name", 3, "view")
          << boolSetting("view/menu_visibility/left_side_menu", 3, true)
          << stringSetting("view/menu_visibility/left_side_menu_tab_name", 3, "pages")
          << boolSetting("view/menu_visibility/right_side_menu", 3, true)
          << stringSetting("view/menu_visibility/right_side_menu_tab_name", 3, "quick")
          << intSetting("view/default_view_mode", 3, 0, 0, 5) << intSetting("view/default_zoom", 3, 1, 0, 3)
          << boolSetting("view/text_select_toolbar/enabled", 3, true)
          << intSetting("view/text_select_toolbar/buttons", 3, 449) << intSetting("measure/unit", 3, 1, 0, 5)
          << intSetting("security/uri_action", 3, 0, 0, 2) << intSetting("security/launch_action", 3, 0, 0, 2)
          << intSetting("security/named_action", 3, 0, 0, 2) << intSetting("security/goto_action", 3, 1, 0, 2)
          << intSetting("security/remote_goto_action", 3, 0, 0, 2)
          << intSetting("security/reset_form_action", 3, 0, 0, 2) << intSetting("security/javascript", 3, 0, 0, 2)
          << boolSetting("security/ask_before_send_form_doc_mail", 3, true)
          << boolSetting("security/ask_before_submit_form_data_to_url", 3, true)
          << boolSetting("sidemenu/pages/edit_mode_on_by_default", 3, false) << boolSetting("window/maximized", 0, true)
          << doubleSetting("window/rel_width", 0, 0.7) << doubleSetting("window/rel_height", 0, 0.7)
          << boolSetting("search/match_whole_words", 0, false) << boolSetting("search/match_case", 0, false)
          << boolSetting("search/search_doc_text", 0, true) << boolSetting("search/search_annot_text", 0, false)
          << stringSetting("quick_access/cmd_ids", 0, ZoCommandCatalogue::quickAccessDefaultsText())
          << stringSetting("font/extra_font_dirs", 3, "")
          << boolSetting("msg_overlay/unsupported_feature_reporting/show", 3, true)
          << boolSetting("msg_overlay/doc_view_msg/xfa_only_visualize/show", 3, true)
          << boolSetting("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show", 3, true)
          // Kept so that files stay interchangeable, although nothing on this platform reads it.
          << boolSetting("twain/use_64bit", 3, false) << boolSetting("warnings/show_blackening_no_undo_info", 3, true)
          << stringSetting("doc_history/list", 0, "") << intSetting("print/page_range_type", 0, 0, 0, 2)
          << stringSetting("print/custom_page_ranges", 0, "1") << intSetting("print/page_range_subset", 0, 0, 0, 2)
          << boolSetting("print/page_order_reversed", 0, false) << intSetting("print/page_orientation_mode", 0, 0, 0, 2)
          << intSetting("print/contents", 0, 3) << boolSetting("print/auto_center", 0, true)
          << boolSetting("print/auto_rotate", 0, true) << intSetting("print/area", 0, 1, 0, 2)
          << doubleSetting("print/marging_left", 0, 0.0, 0.0) << doubleSetting("print/marging_right", 0, 0.0, 0.0)
          << doubleSetting("print/marging_top", 0, 0.0, 0.0) << doubleSetting("print/marging_bottom", 0, 0.0, 0.0)
          << intSetting("print/scale_mode", 0, 2, 0, 3) << doubleSetting("print/user_scale", 0, 1.0, 0.0)
          << intSetting("print/count_copies", 0, 1, 1, 1000000) << boolSetting("print/copies_interleaved", 0, false)
          << stringSetting("print/printer_name", 0, "") << stringSetting("print/paper_size", 0, "")
          << intSetting("print/resolution", 0, -1) << intSetting("print/color_mode", 0, -1)
          << boolSetting("landing_page/last_files_visible", 0, true)
          << boolSetting("landing_page/extras_visible", 0, true)
          << stringSetting("extras/pdf_file_size_reducer/profile", 0, "Default")
          << ZoSettingDefinition(QStringLiteral("extras/pdf_file_size_reducer/custom"), 0, QMetaType::QByteArray,
                                 QVariant(QByteArray()))
          << stringSetting("extras/pdf_file_size_reducer/outdir", 0, "")
          << boolSetting("extras/pdf_file_size_reducer/in_as_outdir", 0, false)
          << boolSetting("extras/pdf_file_size_reducer/inplace", 0, false) << stringSetting("ocr/params", 0, "")
          << stringSetting("intern/art", 0, "") << stringSetting("intern/as", 0, "");
    return table;
}

} // namespace

// The extern declaration in the header gives this const external linkage. Other source files must
// not read it in their own static initialisers, since the order between files is not fixed.
const QList<ZoSettingDefinition> settingDefinitions = buildSettingDefinitions();
