// The normal appearance of combo-box widgets: background, border, the shown text and a drop
// button with its arrow, in one of two button looks chosen by the private field key
// ZOPDF_UIStyle. MuPDF draws combo boxes as plain text fields, without a button.
#include "engine_ext/appearance_content.h"
#include "engine_ext/appearance_generation.h"

#include "engine/engine_conventions.h"
#include "engine/engine_objects.h"
#include "engine_ext/fpdf_zoform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Builds a form XObject for a combo-box widget and installs it as the normal appearance.
// zo_generate_combo_box_ap collects rectangle, colours, border and default appearance, then draws
// background, border, text and button in that order, so later parts cover earlier ones. The
// drawing helpers share one Combo and append operators to its buffer; colour and line settings
// they write stay in force for what follows, except within the text, which is enclosed in q and Q.
// Coordinates start at 0 0 in the widget's lower left corner before rotation.
constexpr int FieldCombo = 0x20000;
// Field trees deeper than this are damaged; their upper levels are ignored.
constexpr int FieldTreeMaxDepth = 64;
// The button's face colour; its dark edge is the face at half strength.
constexpr float Face[3] = {216.0f / 255, 224.0f / 255, 231.0f / 255};
// Handle length of a Bézier quarter circle as a share of its radius, 4/3 × (√2 − 1). A radius of
// 10 gives handles 5.523 long.
constexpr float Kappa = 0.5523f;
// Font sizes within this of 0 mean "fit the text to the box".
constexpr float AutoSizeTolerance = 1e-4f;
// An automatic size never exceeds this, however tall the box.
constexpr float AutoSizeMaximum = 12;
constexpr float DefaultFontSize = 12;

// The count also selects the colour space: 1 gray, 3 RGB, 4 CMYK. A count of 0 means no colour:
// fills and borders are then left out, while text and arrow fall back to black.
struct Colour
{
    int count;
    float value[4];
};

struct Box
{
    float left;
    float bottom;
    float right;
    float top;

    float width() const { return right - left; }
    float height() const { return top - bottom; }
    bool empty() const { return right <= left || top <= bottom; }
    // An inset of more than half a side turns the box inside out instead of stopping at 0: left 0
    // and right 10 inset by 6 become 6 and 4. empty() reports such a box.
    Box inset(float p_by) const { return {left + p_by, bottom + p_by, right - p_by, top - p_by}; }
};

// Borrowed pointers for the length of one generation; the buffer is created and dropped by
// zo_generate_combo_box_ap.
struct Combo
{
    fz_context *ctx;
    pdf_document *doc;
    pdf_obj *widget;
    fz_buffer *out;
};

void number(Combo &p_combo, float p_value)
{
    zo_ap_number(p_combo.ctx, p_combo.out, p_value);
}

void text(Combo &p_combo, const char *p_text)
{
    zo_ap_text(p_combo.ctx, p_combo.out, p_text);
}

// Writes operands before the operator, the order PDF content streams use: {1, 2} with "m" gives
// the numbers 1 and 2, then m.
void numbers(Combo &p_combo, std::initializer_list<float> p_values, const char *p_operator)
{
    for (float value : p_values) {
        number(p_combo, value);
        text(p_combo, " ");
    }
    text(p_combo, p_operator);
    text(p_combo, "\n");
}

// A missing array has length 0 and yields no colour, as does any length that fits no colour space.
// The same check keeps the loop within the four slots of value. Components are taken as they are,
// without clamping to 0..1.
Colour colourOf(fz_context *p_ctx, pdf_obj *p_array)
{
    Colour colour = {0, {0, 0, 0, 0}};
    const int count = pdf_array_len(p_ctx, p_array);
    if (count != 1 && count != 3 && count != 4)
        return colour;
    colour.count = count;
    for (int index = 0; index < count; ++index)
        colour.value[index] = pdf_to_real(p_ctx, pdf_array_get(p_ctx, p_array, index));
    return colour;
}

// The component count is the index into both operator tables; slots 0 and 2 are blank because no
// operator belongs to them. Callers test for a count of 0 or put in a substitute colour
// beforehand.
void setColour(Combo &p_combo, const Colour &p_colour, bool p_stroke)
{
    static const char *const fill[5] = {"", "g", "", "rg", "k"};
    static const char *const stroke[5] = {"", "G", "", "RG", "K"};
    for (int index = 0; index < p_colour.count; ++index) {
        number(p_combo, p_colour.value[index]);
        text(p_combo, " ");
    }
    text(p_combo, p_stroke ? stroke[p_colour.count] : fill[p_colour.count]);
    text(p_combo, "\n");
}

Colour rgb(float p_red, float p_green, float p_blue)
{
    return {3, {p_red, p_green, p_blue, 0}};
}

// A rectangle path; with radii, its corners are quarter ellipses.
void rectanglePath(Combo &p_combo, const Box &p_box, float p_rx, float p_ry)
{
    // A single positive radius is enough to take the curved path; the other is then raised to at
    // least 0.
    if (p_rx <= 0 && p_ry <= 0) {
        numbers(p_combo, {p_box.left, p_box.bottom, p_box.width(), p_box.height()}, "re");
        return;
    }
    // Half a side is the limit at which neighbouring corners meet: a radius of 15 on a box 20 wide
    // becomes 10.
    const float rx = std::min(std::max(p_rx, 0.0f), p_box.width() / 2);
    const float ry = std::min(std::max(p_ry, 0.0f), p_box.height() / 2);
    const float kx = Kappa * rx;
    const float ky = Kappa * ry;
    const Box &b = p_box;
    // Runs counterclockwise from the bottom edge, alternating a straight side with a corner curve.
    // For a box 100 by 50 at the origin and radii of 10, the first curve leaves (90, 0), has
    // control points (95.523, 0) and (100, 4.477), and ends at (100, 10).
    numbers(p_combo, {b.left + rx, b.bottom}, "m");
    numbers(p_combo, {b.right - rx, b.bottom}, "l");
    numbers(p_combo, {b.right - rx + kx, b.bottom, b.right, b.bottom + ry - ky, b.right, b.bottom + ry}, "c");
    numbers(p_combo, {b.right, b.top - ry}, "l");
    numbers(p_combo, {b.right, b.top - ry + ky, b.right - rx + kx, b.top, b.right - rx, b.top}, "c");
    numbers(p_combo, {b.left + rx, b.top}, "l");
    numbers(p_combo, {b.left + rx - kx, b.top, b.left, b.top - ry + ky, b.left, b.top - ry}, "c");
    numbers(p_combo, {b.left, b.bottom + ry}, "l");
    numbers(p_combo, {b.left, b.bottom + ry - ky, b.left + rx - kx, b.bottom, b.left + rx, b.bottom}, "c");
    text(p_combo, "h\n");
}

void fillBox(Combo &p_combo, const Box &p_box, const Colour &p_colour, float p_rx, float p_ry)
{
    // No colour means the area stays transparent, so no operators are written.
    if (p_box.empty() || !p_colour.count)
        return;
    setColour(p_combo, p_colour, false);
    rectanglePath(p_combo, p_box, p_rx, p_ry);
    text(p_combo, "f\n");
}

// The band between p_box and p_box inset by p_width: its upper-left half in p_light, its
// lower-right half in p_dark, as two filled polygons.
void bevel(Combo &p_combo, const Box &p_box, float p_width, const Colour &p_light, const Colour &p_dark)
{
    // The two polygons share the slanted edges at the upper right and lower left, so they meet
    // there without overlapping. A box from 0 0 to 20 10 with width 1 has its light half through
    // (0,0), (0,10), (20,10), (19,9), (1,9) and (1,1).
    const Box in = p_box.inset(p_width);
    if (p_width <= 0 || in.empty())
        return;
    setColour(p_combo, p_light, false);
    numbers(p_combo, {p_box.left, p_box.bottom}, "m");
    numbers(p_combo, {p_box.left, p_box.top}, "l");
    numbers(p_combo, {p_box.right, p_box.top}, "l");
    numbers(p_combo, {in.right, in.top}, "l");
    numbers(p_combo, {in.left, in.top}, "l");
    numbers(p_combo, {in.left, in.bottom}, "l");
    text(p_combo, "h f\n");
    setColour(p_combo, p_dark, false);
    numbers(p_combo, {p_box.right, p_box.top}, "m");
    numbers(p_combo, {p_box.right, p_box.bottom}, "l");
    numbers(p_combo, {p_box.left, p_box.bottom}, "l");
    numbers(p_combo, {in.left, in.bottom}, "l");
    numbers(p_combo, {in.right, in.bottom}, "l");
    numbers(p_combo, {in.right, in.top}, "l");
    text(p_combo, "h f\n");
}

// A border of p_width drawn inside p_box: stroked along the middle of the band, dashed when
// p_dash is above 0.
void strokeBorder(Combo &p_combo, const Box &p_box, float p_width, const Colour &p_colour, float p_dash)
{
    if (p_width <= 0 || !p_colour.count || p_box.empty())
        return;
    setColour(p_combo, p_colour, true);
    number(p_combo, p_width);
    text(p_combo, " w\n");
    if (p_dash > 0) {
        text(p_combo, "[");
        number(p_combo, p_dash);
        text(p_combo, "] 0 d\n");
    }
    // A stroke spreads half its width to either side of the path. With width 2 on a box from 0 to
    // 100 the path runs at 1 and 99, and the ink covers 0 to 2 and 98 to 100.
    const Box middle = p_box.inset(p_width / 2);
    numbers(p_combo, {middle.left, middle.bottom, middle.width(), middle.height()}, "re");
    // The dash pattern is set back to solid because no q and Q surround this border; the button's
    // outline, stroked later, would otherwise come out dashed too.
    text(p_combo, p_dash > 0 ? "S\n[] 0 d\n" : "S\n");
}

struct Border
{
    float width;
    char style;
    float dash;
};

// `BS` takes precedence over `Border`. Without a usable width the result is 1, unlike
// zo_annot_border_width, which answers 0 there.
Border borderOf(fz_context *p_ctx, pdf_obj *p_widget)
{
    Border border = {1, 'S', 0};
    pdf_obj *style = pdf_dict_get(p_ctx, p_widget, PDF_NAME(BS));
    if (pdf_is_dict(p_ctx, style)) {
        pdf_obj *width = pdf_dict_get(p_ctx, style, PDF_NAME(W));
        if (pdf_is_number(p_ctx, width))
            border.width = pdf_to_real(p_ctx, width);
        const char *name = pdf_to_name(p_ctx, pdf_dict_get(p_ctx, style, PDF_NAME(S)));
        // strchr also finds the terminating zero, so the first test is what rejects an empty name.
        // The last one rejects names longer than one letter.
        if (name[0] && std::strchr("SDBIU", name[0]) && !name[1])
            border.style = name[0];
        pdf_obj *dash = pdf_dict_get(p_ctx, style, PDF_NAME(D));
        // Keeps the first dash length alone, so dashes and gaps come out equally long. A missing
        // or empty `D` means 3, the default of the PDF standard.
        border.dash = pdf_array_len(p_ctx, dash) > 0 ? pdf_to_real(p_ctx, pdf_array_get(p_ctx, dash, 0)) : 3;
    } else {
        pdf_obj *array = pdf_dict_get(p_ctx, p_widget, PDF_NAME(Border));
        if (pdf_array_len(p_ctx, array) >= 3)
            border.width = pdf_to_real(p_ctx, pdf_array_get(p_ctx, array, 2));
    }
    // A negative width counts as no border, which also keeps later insets from growing the box.
    border.width = std::max(border.width, 0.0f);
    return border;
}

// The widget's own border: its width, style and `MK` `BC` colour, drawn inside p_box.
void widgetBorder(Combo &p_combo, const Box &p_box, const Border &p_border, const Colour &p_colour,
                  const Colour &p_background)
{
    const float width = p_border.width;
    switch (p_border.style) {
    case 'B':
    case 'I': {
        // The outer half of the doubled band is the border colour, the inner half the bevel.
        strokeBorder(p_combo, p_box, width, p_colour, 0);
        const Colour gray = {1, {0.5f, 0, 0, 0}};
        const Colour light = {1, {0.75f, 0, 0, 0}};
        // The shadow is the background at half strength: 0.8 0.8 1 becomes 0.4 0.4 0.5. Without a
        // background it is the middle gray.
        Colour dark = p_background;
        for (int index = 0; index < dark.count; ++index)
            dark.value[index] *= 0.5f;
        if (p_border.style == 'B')
            bevel(p_combo, p_box.inset(width), width, {1, {1, 0, 0, 0}}, dark.count ? dark : gray);
        else
            bevel(p_combo, p_box.inset(width), width, gray, light);
        break;
    }
    case 'U':
        // The underline is a filled strip as high as the border is wide, so it lies inside the box
        // without a half-width shift.
        if (width > 0 && p_colour.count) {
            setColour(p_combo, p_colour, false);
            numbers(p_combo, {p_box.left, p_box.bottom, p_box.width(), width}, "re");
            text(p_combo, "f\n");
        }
        break;
    default:
        strokeBorder(p_combo, p_box, width, p_colour, p_border.style == 'D' ? p_border.dash : 0);
        break;
    }
}

// The text shown: the selected option's label, else the field's value; WinAnsi bytes.
void shownText(fz_context *p_ctx, pdf_obj *p_widget, fz_buffer *p_out)
{
    // Options, value and indexes may sit on a parent field, hence the inherited lookups.
    pdf_obj *options = zo_dict_get_inherited(p_ctx, p_widget, PDF_NAME(Opt));
    pdf_obj *value = zo_dict_get_inherited(p_ctx, p_widget, PDF_NAME(V));
    if (pdf_is_array(p_ctx, value))
        value = pdf_array_get(p_ctx, value, 0);
    const int count = pdf_array_len(p_ctx, options);
    int selected = -1;
    pdf_obj *indexes = zo_dict_get_inherited(p_ctx, p_widget, PDF_NAME(I));
    if (pdf_array_len(p_ctx, indexes) > 0)
        selected = pdf_to_int(p_ctx, pdf_array_get(p_ctx, indexes, 0));
    // An index from `I` wins when it lies within `Opt`. Otherwise the value is searched among the
    // options, where an entry is either plain text or a pair of export value and label. With value
    // "de" and the pair "de", "German", the search finds that entry and "German" is shown.
    if (selected < 0 || selected >= count) {
        selected = -1;
        const char *wanted = pdf_to_text_string(p_ctx, value);
        // The test on wanted keeps an empty value from selecting an option whose export value is
        // empty.
        for (int index = 0; index < count && wanted[0]; ++index) {
            pdf_obj *option = pdf_array_get(p_ctx, options, index);
            pdf_obj *exported = pdf_is_array(p_ctx, option) ? pdf_array_get(p_ctx, option, 0) : option;
            if (!std::strcmp(pdf_to_text_string(p_ctx, exported), wanted)) {
                selected = index;
                break;
            }
        }
    }
    // When no option matches, the value itself is shown, as for text typed into an editable combo
    // box.
    pdf_obj *shown = value;
    if (selected >= 0) {
        pdf_obj *option = pdf_array_get(p_ctx, options, selected);
        shown = pdf_is_array(p_ctx, option) ? pdf_array_get(p_ctx, option, 1) : option;
    }
    size_t length = 0;
    const unsigned char *bytes = zo_string_bytes(p_ctx, shown, &length);
    if (!bytes)
        return;
    ZoTextDecoder decoder;
    zo_text_decoder_init(&decoder, bytes, length);
    unsigned short unit = 0;
    while (zo_text_decoder_next(&decoder, &unit)) {
        // A character outside the basic plane arrives as two surrogates. The high one writes a
        // question mark and the low one is skipped, so one character gives one mark.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            continue;
        // The text is drawn as a single line, so line breaks turn into spaces.
        if (unit == '\r' || unit == '\n')
            unit = ' ';
        const int code = unit >= 0xD800 && unit <= 0xDBFF ? -1 : fz_windows_1252_from_unicode(unit);
        fz_append_byte(p_ctx, p_out, code > 0 ? code : '?');
    }
}

// The default appearance string: the widget's, its field's, or the form's.
const char *defaultAppearance(fz_context *p_ctx, pdf_document *p_doc, pdf_obj *p_widget)
{
    // The returned string belongs to the PDF object and must not be freed. An entry that is not a
    // string is passed over in favour of the form's; if that fails too, the result is an empty
    // string.
    pdf_obj *da = zo_dict_get_inherited(p_ctx, p_widget, PDF_NAME(DA));
    if (!pdf_is_string(p_ctx, da))
        da = pdf_dict_getp(p_ctx, pdf_trailer(p_ctx, p_doc), "Root/AcroForm/DA");
    return pdf_is_string(p_ctx, da) ? pdf_to_str_buf(p_ctx, da) : "";
}

// Reduces the font name to one of three standard families. Bold and italic are lost: "Times-Bold"
// gives Times-Roman, and a name that matches neither test gives Helvetica.
const char *baseFontFor(const char *p_name)
{
    if (!std::strcmp(p_name, "Cour") || !std::strncmp(p_name, "Courier", 7))
        return "Courier";
    if (!std::strcmp(p_name, "TiRo") || !std::strncmp(p_name, "Times", 5))
        return "Times-Roman";
    return "Helvetica";
}

void writeText(Combo &p_combo, const Box &p_area, pdf_obj *p_resources, const Colour &p_textColour,
               const char *p_fontName, float p_size)
{
    fz_context *ctx = p_combo.ctx;
    fz_buffer *shown = fz_new_buffer(ctx, 64);
    fz_font *font = nullptr;
    // font changes inside fz_try and is read in fz_always; without fz_var its value after an error
    // would be undefined. shown is set before the try and needs no such mark.
    fz_var(font);
    fz_try(ctx)
    {
        shownText(ctx, p_combo.widget, shown);
        unsigned char *bytes = nullptr;
        const size_t count = fz_buffer_storage(ctx, shown, &bytes);
        const char *baseFont = baseFontFor(p_fontName);
        // Loaded for measuring; the stream refers to the font through the dictionary built below,
        // and nothing is embedded.
        font = fz_new_base14_font(ctx, baseFont);
        float unitWidth = 0;
        for (size_t index = 0; index < count; ++index) {
            const int unicode = fz_unicode_from_windows_1252[bytes[index]];
            // Advances are for size 1, so the sum times the font size is the width of the text: 5
            // at size 12 makes 60 units.
            unitWidth += fz_advance_glyph(ctx, font, fz_encode_character(ctx, font, unicode), 0);
        }
        float size = p_size;
        // The automatic size is the smallest of 12, four fifths of the height, and the size at
        // which the text fills the width. An area 90 by 20 with a unit width of 10 allows 12, 16
        // and 9, so 9 is used.
        if (std::fabs(size) < AutoSizeTolerance) {
            size = std::min(AutoSizeMaximum, p_area.height() * 0.8f);
            if (unitWidth > 0)
                size = std::min(size, p_area.width() / unitWidth);
            if (size <= 0)
                size = DefaultFontSize;
        }
        pdf_obj *fonts = pdf_dict_put_dict(ctx, p_resources, PDF_NAME(Font), 1);
        // The key has to match the name written before Tf below. The resources belong to this one
        // stream, so it cannot clash with the form's fonts.
        pdf_obj *fontDict = pdf_dict_puts_dict(ctx, fonts, "ZoF", 4);
        pdf_dict_put(ctx, fontDict, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, fontDict, PDF_NAME(Subtype), PDF_NAME(Type1));
        pdf_dict_put_name(ctx, fontDict, PDF_NAME(BaseFont), baseFont);
        pdf_dict_put(ctx, fontDict, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));

        const float ascent = fz_font_ascender(ctx, font) * size;
        const float descent = fz_font_descender(ctx, font) * size;
        // Centres the span from descender to ascender. descent is negative: in an area 20 high
        // from 0, with ascent 9 and descent -3, the baseline is 4 + 3 = 7 and the text reaches
        // from 4 to 16.
        const float baseline = p_area.bottom + (p_area.height() - (ascent - descent)) / 2 - descent;
        // The Tx marked content encloses the variable text of a field, as the PDF standard lays
        // down. The inner q and Q keep clip and text colour away from the button drawn next.
        text(p_combo, "/Tx BMC\nq\n");
        // The clip is written just when the measured text is wider or higher than the area.
        if (unitWidth * size > p_area.width() || ascent - descent > p_area.height()) {
            numbers(p_combo, {p_area.left, p_area.bottom, p_area.width(), p_area.height()}, "re");
            text(p_combo, "W n\n");
        }
        text(p_combo, "BT\n");
        setColour(p_combo, p_textColour.count ? p_textColour : Colour{1, {0, 0, 0, 0}}, false);
        text(p_combo, "/ZoF ");
        number(p_combo, size);
        text(p_combo, " Tf\n");
        numbers(p_combo, {p_area.left + 2, baseline}, "Td");
        fz_append_byte(ctx, p_combo.out, '(');
        for (size_t index = 0; index < count; ++index) {
            const unsigned char byte = bytes[index];
            // Parentheses and backslashes would end or alter the literal string, so they are
            // escaped. Bytes outside printable ASCII become octal: 233 is written as \351. Three
            // digits are needed so that a digit following in the text is not read as part of the
            // code.
            if (byte == '(' || byte == ')' || byte == '\\') {
                fz_append_byte(ctx, p_combo.out, '\\');
                fz_append_byte(ctx, p_combo.out, byte);
            } else if (byte < 32 || byte > 126) {
                fz_append_printf(ctx, p_combo.out, "\\%03o", byte);
            } else {
                fz_append_byte(ctx, p_combo.out, byte);
            }
        }
        text(p_combo, ") Tj\nET\nQ\nEMC\n");
    }
    fz_always(ctx)
    {
        fz_drop_font(ctx, font);
        fz_drop_buffer(ctx, shown);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
}

void dropButton(Combo &p_combo, const Box &p_button, const Border &p_border, const Colour &p_background,
                const Colour &p_textColour)
{
    fz_context *ctx = p_combo.ctx;
    float rx = 0;
    float ry = 0;
    pdf_obj *corners = pdf_dict_get(ctx, p_combo.widget, PDF_NAME(Border));
    // The corner radii are the first two numbers of `Border`, which count just when there is no
    // `BS`.
    if (!pdf_dict_get(ctx, p_combo.widget, PDF_NAME(BS)) && pdf_is_array(ctx, corners)) {
        rx = pdf_to_real(ctx, pdf_array_get(ctx, corners, 0));
        ry = pdf_to_real(ctx, pdf_array_get(ctx, corners, 1));
    }
    const Colour face = rgb(Face[0], Face[1], Face[2]);
    const Colour dark = rgb(Face[0] / 2, Face[1] / 2, Face[2] / 2);
    const float width = p_border.width;
    if (!p_button.empty()) {
        // The alternative look is a white plate with the face set in by twice the border width;
        // the other look fills the whole button and adds a bevel. Both outline it in the
        // background colour, so a widget without a background gets no outline.
        if (zo_combo_box_alternative_style(ctx, p_combo.widget)) {
            fillBox(p_combo, p_button, rgb(1, 1, 1), rx, ry);
            fillBox(p_combo, p_button.inset(width * 2), face, rx, ry);
            strokeBorder(p_combo, p_button, width, p_background, 0);
        } else {
            fillBox(p_combo, p_button, face, rx, ry);
            // A beveled border twice the width: its outer half in the background colour,
            // the inner half lit from the upper left.
            strokeBorder(p_combo, p_button, width, p_background, 0);
            bevel(p_combo, p_button.inset(width), width, rgb(1, 1, 1), dark);
        }
    }
    // The arrow is a triangle pointing down, half as wide as the button and a quarter of that
    // width high. For a button from 80 to 90, centred at height 10, w is 2.5 and the corners are
    // (82.5, 11.25), (87.5, 11.25) and (85, 8.75).
    const float cx = (p_button.left + p_button.right) / 2;
    const float cy = (p_button.bottom + p_button.top) / 2;
    const float w = p_button.width() * 0.25f;
    setColour(p_combo, p_textColour.count ? p_textColour : Colour{1, {0, 0, 0, 0}}, false);
    numbers(p_combo, {cx - w, cy + w / 2}, "m");
    numbers(p_combo, {cx + w, cy + w / 2}, "l");
    numbers(p_combo, {cx, cy - w / 2}, "l");
    text(p_combo, "h f\n");
}

} // namespace

bool zo_is_combo_box_widget(fz_context *p_ctx, pdf_obj *p_widget)
{
    // List boxes are `Ch` fields too; the flag bit in `Ff` tells the two apart. Type and flags may
    // come from a parent field, while `Subtype` is read from the widget itself.
    return pdf_name_eq(p_ctx, pdf_dict_get(p_ctx, p_widget, PDF_NAME(Subtype)), PDF_NAME(Widget))
           && pdf_name_eq(p_ctx, zo_dict_get_inherited(p_ctx, p_widget, PDF_NAME(FT)), PDF_NAME(Ch))
           && (pdf_to_int(p_ctx, zo_dict_get_inherited(p_ctx, p_widget, PDF_NAME(Ff))) & FieldCombo);
}

bool zo_combo_box_alternative_style(fz_context *p_ctx, pdf_obj *p_widget)
{
    // Inherited like `FT`; only the integer 1 counts (a real 1.0 is as good as absent).
    pdf_obj *node = pdf_resolve_indirect_chain(p_ctx, p_widget);
    // The depth limit also ends the walk when `Parent` links form a loop.
    for (int depth = 0; depth < FieldTreeMaxDepth && pdf_is_dict(p_ctx, node); ++depth) {
        pdf_obj *style = pdf_dict_gets(p_ctx, node, ZOPDF_UI_STYLE_KEY);
        // The nearest node that has the key decides, even with an unusable value: 0 on the widget
        // overrides 1 on its parent.
        if (style)
            return pdf_is_int(p_ctx, style) && pdf_to_int(p_ctx, style) == 1;
        node = pdf_dict_get(p_ctx, node, PDF_NAME(Parent));
    }
    return false;
}

// Returns 0 and leaves the widget as it was when it is no combo box or its `Rect` is not four
// numbers, and 1 once the new appearance is in place. MuPDF errors are passed on after cleanup.
// Loaded pages are not told of the change here.
int zo_generate_combo_box_ap(fz_context *p_ctx, pdf_document *p_doc, pdf_obj *p_widget)
{
    ZoAnnotBox stored;
    if (!zo_is_combo_box_widget(p_ctx, p_widget) || !zo_annot_read_box(p_ctx, pdf_dict_get(p_ctx, p_widget, PDF_NAME(Rect)), &stored))
        return 0;
    stored = zo_annot_normalized(stored);
    pdf_obj *mk = pdf_dict_get(p_ctx, p_widget, PDF_NAME(MK));
    // Brings the angle into 0..359, since the remainder of a negative number is negative in C++:
    // -90 becomes 270, and 450 becomes 90.
    const int rotation = ((pdf_dict_get_int(p_ctx, mk, PDF_NAME(R)) % 360) + 360) % 360;
    float w = stored.right - stored.left;
    float h = stored.top - stored.bottom;
    // The content is laid out upright and turned by the form's matrix. A rectangle 20 wide and 100
    // high at 90 degrees is therefore drawn on an area 100 by 20.
    if (rotation == 90 || rotation == 270)
        std::swap(w, h);
    const Box whole = {0, 0, w, h};

    const Colour background = colourOf(p_ctx, pdf_dict_get(p_ctx, mk, PDF_NAME(BG)));
    const Colour borderColour = colourOf(p_ctx, pdf_dict_get(p_ctx, mk, PDF_NAME(BC)));
    const Border border = borderOf(p_ctx, p_widget);
    const char *fontName = "";
    float size = 0;
    Colour textColour = {0, {0, 0, 0, 0}};
    pdf_parse_default_appearance(p_ctx, defaultAppearance(p_ctx, p_doc, p_widget), &fontName, &size, &textColour.count,
                                 textColour.value);

    // Allocated after the parsing steps that may throw, so an error in those leaves nothing to
    // release.
    fz_buffer *content = fz_new_buffer(p_ctx, 512);
    pdf_obj *resources = nullptr;
    pdf_obj *dictionary = nullptr;
    pdf_obj *stream = nullptr;
    fz_var(resources);
    fz_var(dictionary);
    fz_var(stream);
    fz_try(p_ctx)
    {
        Combo combo = {p_ctx, p_doc, p_widget, content};
        resources = pdf_new_dict(p_ctx, p_doc, 1);
        fillBox(combo, whole, background, 0, 0);
        widgetBorder(combo, whole, border, borderColour, background);

        const bool doubled = border.style == 'B' || border.style == 'I';
        // Beveled and inset borders take up two bands, the coloured line and the bevel, so the
        // text area starts after twice the width.
        const Box client = whole.inset(doubled ? border.width * 2 : border.width);
        // The button is half as wide as the widget is high, but no wider than the widget. At 100
        // by 20 it runs from 90 to 100, and the text area ends at 89. It spans the full height and
        // so covers the border on that side.
        const Box button = {std::max(whole.right - whole.height() / 2, whole.left), whole.bottom, whole.right, whole.top};
        Box area = client;
        area.right = std::min(area.right, button.left - 1);
        if (!area.empty())
            writeText(combo, area, resources, textColour, fontName, size);
        dropButton(combo, button, border, background, textColour);

        dictionary = pdf_new_dict(p_ctx, p_doc, 6);
        pdf_dict_put(p_ctx, dictionary, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(p_ctx, dictionary, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_dict_put_int(p_ctx, dictionary, PDF_NAME(FormType), 1);
        pdf_dict_put_rect(p_ctx, dictionary, PDF_NAME(BBox), fz_make_rect(0, 0, w, h));
        // No translation is needed to bring the rotated box back to the origin: a viewer fits the
        // transformed `BBox` to the widget's `Rect`.
        pdf_dict_put_matrix(p_ctx, dictionary, PDF_NAME(Matrix), fz_rotate(static_cast<float>(rotation)));
        pdf_dict_put(p_ctx, dictionary, PDF_NAME(Resources), resources);
        // The final 0 says that the buffer holds uncompressed data.
        stream = pdf_add_stream(p_ctx, p_doc, content, dictionary, 0);
        // `AP` is touched after the stream exists, so an error while drawing leaves the old
        // appearance in place.
        pdf_obj *appearance = pdf_dict_get(p_ctx, p_widget, PDF_NAME(AP));
        if (!pdf_is_dict(p_ctx, appearance))
            appearance = pdf_dict_put_dict(p_ctx, p_widget, PDF_NAME(AP), 1);
        pdf_dict_put(p_ctx, appearance, PDF_NAME(N), stream);
        // The pressed and rollover appearances would still show the old text; without them a
        // viewer falls back to the normal one.
        pdf_dict_del(p_ctx, appearance, PDF_NAME(D));
        pdf_dict_del(p_ctx, appearance, PDF_NAME(R));
    }
    fz_always(p_ctx)
    {
        // The dictionaries hold their own references by now, so these drops give up just the local
        // ones. Objects not yet created are null, which the drop functions accept.
        fz_drop_buffer(p_ctx, content);
        pdf_drop_obj(p_ctx, resources);
        pdf_drop_obj(p_ctx, dictionary);
        pdf_drop_obj(p_ctx, stream);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return 1;
}
