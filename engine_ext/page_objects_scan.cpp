// Reads a page's content into the page-object model: every text-showing operator with its
// items, where its glyphs land on the page, the marked content around it and its byte range;
// every form XObject drawing as a holder of its own. The glyph layout follows MuPDF's
// interpreter (widths, character and word spacing, horizontal scaling, rise, TJ numbers,
// substitute fonts), so that the positions agree with the text page that MuPDF's text device
// built from the same content.
#include "engine_ext/page_objects.h"

#include <cmath>
#include <cstring>

namespace {

// Nesting deeper than this is not read (the interpreter gives up on such content as well).
constexpr int MaxFormDepth = 16;
// Bounds on what one page may make the model hold, so that a file that draws forms inside
// forms many times over cannot exhaust memory; text beyond them gets no objects.
constexpr size_t MaxGlyphs = 4000000;
// Depth alone does not bound the model: forms that each draw the next one twice reach 2^16 = 65536
// drawings at the sixteenth level. The page's own holder counts towards this limit, and a drawing
// past it is still recorded, with a null child.
constexpr size_t MaxHolders = 10000;
// Numbers past this count are dropped by pushNumber, so the first 32 are the ones kept.
constexpr int MaxOperands = 32;

// The part of the state that q saves and Q restores. The text matrices live in Scanner instead, so
// a Q does not bring back an earlier pen position. Copies are plain values.
struct GState
{
    fz_matrix ctm;
    // Borrowed: the reference belongs to ZoPageObjects::fonts, which is why copying a state for q
    // or for a form needs no reference counting. Null until a Tf with a name has run.
    pdf_font_desc *font;
    float size;
    float charSpace;
    float wordSpace;
    // Tz divided by 100, so 1 is normal width.
    float scale;
    float leading;
    float rise;
};

struct LoadedFont
{
    pdf_obj *dict;
    pdf_font_desc *font;
};

// The running state for one holder. A form gets a Scanner of its own, while the several streams of
// a page share one, so state set in one stream carries on into the next. It must be created with
// value-initialization: clearOperands drops `array` and `dict` before anything has been stored in
// them.
struct Scanner
{
    fz_context *ctx;
    pdf_document *doc;
    ZoPageObjects *objects;
    ZoEngineObjectHolder *holder;
    int formDepth;
    // The form XObjects being drawn around this content, for cycles.
    std::vector<pdf_obj *> ancestors;
    // Never empty while operators run: the first entry is the base state, and Q refuses to pop it.
    std::vector<GState> stack;
    // The pen: showing text moves `tm`, while `tlm` stays at the start of the line, from which Td,
    // TD, T* and the quote operators move.
    fz_matrix tm;
    fz_matrix tlm;
    std::vector<ZoEnginePageObjectMark> marks;
    bool underflow;
    bool baseChanged;

    // Operands of the operator being read.
    float numbers[MaxOperands];
    int numberCount;
    // Two are enough for the longest case handled, a BDC with its tag and the name of its property
    // list.
    std::string names[2];
    int nameCount;
    // Keeps its old bytes after clearOperands, so it counts as an operand only while `hasString`
    // is true.
    std::string string;
    bool hasString;
    // This and `dict` are owned references, released by clearOperands.
    pdf_obj *array;
    pdf_obj *dict;
};

// Runs before a stream, after a keyword and again on the way out of scanStream, so the pointers
// are nulled to make a repeated call harmless. Names and the string are not emptied; the counters
// and the flag decide whether they may be read.
void clearOperands(Scanner *p_scanner)
{
    p_scanner->numberCount = 0;
    p_scanner->nameCount = 0;
    p_scanner->hasString = false;
    pdf_drop_obj(p_scanner->ctx, p_scanner->array);
    p_scanner->array = nullptr;
    pdf_drop_obj(p_scanner->ctx, p_scanner->dict);
    p_scanner->dict = nullptr;
}

void pushNumber(Scanner *p_scanner, float p_value)
{
    if (p_scanner->numberCount < MaxOperands)
        p_scanner->numbers[p_scanner->numberCount++] = p_value;
}

// Counts from the last operand, starting at 1, so surplus operands in front do no harm. For "1 0 0
// 1 72 700 cm", 1 gives 700 and 6 gives the first 1. A missing operand reads as 0.
float number(const Scanner *p_scanner, int p_fromEnd)
{
    const int index = p_scanner->numberCount - p_fromEnd;
    return index >= 0 ? p_scanner->numbers[index] : 0.0f;
}

// Returns a borrowed pointer that is never null: whichever font was loaded, its reference goes to
// the model's `fonts`. The same font selected twice is listed twice, once per reference taken.
pdf_font_desc *loadFont(Scanner *p_scanner, const std::string &p_name)
{
    fz_context *ctx = p_scanner->ctx;
    pdf_obj *fonts = pdf_dict_get(ctx, p_scanner->holder->resources, PDF_NAME(Font));
    pdf_obj *dict = pdf_dict_gets(ctx, fonts, p_name.c_str());
    ZoPageObjects *objects = p_scanner->objects;
    pdf_font_desc *font = nullptr;
    if (dict) {
        fz_try(ctx)
        {
            font = pdf_load_font(ctx, p_scanner->doc, p_scanner->holder->resources, dict);
        }
        fz_catch(ctx)
        {
            // Running out of memory ends the whole scan; other failures fall through to the
            // substitute font below.
            if (fz_caught(ctx) == FZ_ERROR_MEMORY)
                fz_rethrow(ctx);
            font = nullptr;
        }
    }
    // As the interpreter does: a missing or broken font draws with the substitute.
    if (!font)
        font = pdf_load_hail_mary_font(ctx, p_scanner->doc);
    objects->fonts.push_back(font);
    return font;
}

// Moves in the matrix's own units, before its scaling and rotation: with a text matrix that
// doubles sizes, a move of 5 shifts the origin by 10.
void translate(fz_matrix *p_matrix, float p_x, float p_y)
{
    *p_matrix = fz_pre_translate(*p_matrix, p_x, p_y);
}

// The pen's place in page user space, rise included. Callers use the difference of two such
// points, in which the rise cancels out.
fz_point penPoint(const GState &p_state, const fz_matrix &p_tm)
{
    const fz_matrix textToUser = fz_concat(p_tm, p_state.ctm);
    return fz_transform_point_xy(0, p_state.rise, textToUser);
}

// Must run before the glyph's item is appended, because the item's index is taken from the current
// length of the list. `p_before` and `p_after` are the text matrix on either side of the glyph's
// advance.
void addGlyph(Scanner *p_scanner, ZoTextOp *p_op, const GState &p_state, int p_cid, const fz_matrix &p_before,
              const fz_matrix &p_after)
{
    ZoPageObjects *objects = p_scanner->objects;
    // The glyph is left out, but showString still appends its item, so the operator's item list
    // stays complete.
    if (objects->glyphs.size() >= MaxGlyphs)
        return;
    // Glyph space to text space: size 12 with Tz 50 gives a matrix of 6 across and 12 up, raised
    // by the rise.
    fz_matrix tsm = fz_make_matrix(p_state.size * p_state.scale, 0, 0, p_state.size, 0, p_state.rise);
    // Vertical writing places a glyph by a second origin, given in thousandths of the font size: a
    // v.y of 880 at size 10 lowers the glyph by 8.8.
    if (p_op->wmode == 1 && p_cid >= 0) {
        const pdf_vmtx v = pdf_lookup_vmtx(p_scanner->ctx, p_state.font, p_cid);
        tsm.e -= v.x * std::fabs(p_state.size) * 0.001f;
        tsm.f -= v.y * p_state.size * 0.001f;
    }
    // The order matters: font size and rise first, then the text matrix as it was before the
    // advance, then the page transformation.
    const fz_matrix trm = fz_concat(fz_concat(tsm, p_before), p_state.ctm);
    ZoGlyph glyph;
    glyph.op = p_op;
    glyph.item = static_cast<int>(p_op->items.size());
    glyph.origin = fz_make_point(trm.e, trm.f);
    if (p_op->wmode == 1 && p_cid >= 0) {
        // MuPDF's text device starts a vertical glyph one advance above where it draws it.
        fz_context *ctx = p_scanner->ctx;
        const int gid = pdf_font_cid_to_gid(ctx, p_state.font, p_cid);
        const float advance = fz_advance_glyph(ctx, p_state.font->font, gid, 1);
        glyph.origin = fz_make_point(trm.e + advance * trm.c, trm.f + advance * trm.d);
    }
    const fz_point from = penPoint(p_state, p_before);
    const fz_point to = penPoint(p_state, p_after);
    // The pen's displacement is added to the glyph's origin, rather than taking the pen's own
    // position, so both points carry the same vertical-writing offset.
    glyph.next = fz_make_point(glyph.origin.x + (to.x - from.x), glyph.origin.y + (to.y - from.y));
    // The square root of the matrix's area scale: 24 for size 12 under a transformation that
    // doubles, about 8.5 for size 12 with Tz 50.
    glyph.size = fz_matrix_expansion(trm);
    objects->glyphs.push_back(glyph);
}

// The glyphs of one string, appended to the operator's items; moves the text matrix as the
// interpreter does.
void showString(Scanner *p_scanner, ZoTextOp *p_op, const unsigned char *p_bytes, size_t p_length)
{
    fz_context *ctx = p_scanner->ctx;
    // The reference holds because nothing in this function pushes to or pops from the stack.
    const GState &state = p_scanner->stack.back();
    pdf_font_desc *font = state.font;
    const unsigned char *at = p_bytes;
    const unsigned char *end = p_bytes + p_length;
    while (at < end) {
        unsigned int cpt = 0;
        // The font's encoding decides how many bytes make a code. A result of zero or less would
        // leave `at` in place and loop forever, hence the break.
        const int length = pdf_decode_cmap(font->encoding, const_cast<unsigned char *>(at), const_cast<unsigned char *>(end), &cpt);
        if (length <= 0)
            break;
        const int cid = pdf_lookup_cmap(font->encoding, cpt);
        float tx = 0;
        float ty = 0;
        // A code without a CID gets no width and no glyph, but its item is still recorded so that
        // its bytes are not lost from the operator.
        if (cid >= 0) {
            if (font->wmode == 0) {
                const pdf_hmtx h = pdf_lookup_hmtx(ctx, font, cid);
                // A width of 500 at size 12 with a character spacing of 0.2 moves the pen 500 *
                // 0.001 * 12 + 0.2 = 6.2, or 3.1 with Tz 50.
                tx = (h.w * 0.001f * state.size + state.charSpace) * state.scale;
            } else {
                const pdf_vmtx v = pdf_lookup_vmtx(ctx, font, cid);
                // Horizontal scaling has no part in vertical movement. A w of -1000 at size 12
                // gives -12, down the page.
                ty = v.w * 0.001f * state.size + state.charSpace;
            }
        }
        // Word spacing applies to the single-byte code 32 only.
        if (cpt == 32 && length == 1) {
            if (font->wmode == 0)
                tx += state.wordSpace * state.scale;
            else
                ty += state.wordSpace;
        }
        // Copied before the move, since the glyph is drawn where the pen stood and not where it
        // ends up.
        const fz_matrix before = p_scanner->tm;
        translate(&p_scanner->tm, tx, ty);
        if (cid >= 0)
            addGlyph(p_scanner, p_op, state, cid, before, p_scanner->tm);
        ZoTextItem item;
        item.isAdjustment = false;
        item.code.assign(reinterpret_cast<const char *>(at), static_cast<size_t>(length));
        item.number = 0;
        item.advance = font->wmode == 0 ? tx : ty;
        p_op->items.push_back(item);
        at += length;
    }
}

void showAdjustment(Scanner *p_scanner, ZoTextOp *p_op, float p_number)
{
    // A zero moves nothing and is left out, so item indices do not match positions in the TJ
    // array.
    if (p_number == 0)
        return;
    // Reads size, scale and writing mode from the operator, so showText must fill those in before
    // any item is laid out.
    const double advance = zo_text_adjustment_advance(p_op, p_number);
    if (p_op->wmode == 0)
        translate(&p_scanner->tm, static_cast<float>(advance), 0);
    else
        translate(&p_scanner->tm, 0, static_cast<float>(advance));
    ZoTextItem item;
    item.isAdjustment = true;
    item.number = p_number;
    item.advance = advance;
    p_op->items.push_back(item);
}

// Starts from the line matrix, so the width of text already shown does not count. A leading of 14
// moves down by 14 text units.
void nextLine(Scanner *p_scanner)
{
    translate(&p_scanner->tlm, 0, -p_scanner->stack.back().leading);
    p_scanner->tm = p_scanner->tlm;
}

// Records the operator and lays out its text from the current pen. For ' and \" the caller has
// already moved to the next line, and for \" also set the spacings. Without a font nothing is
// recorded, so ordinals count recorded operators rather than those in the content.
void showText(Scanner *p_scanner, int p_kind, int p_stream, size_t p_start, size_t p_end)
{
    fz_context *ctx = p_scanner->ctx;
    const GState &state = p_scanner->stack.back();
    // The interpreter draws nothing without a font.
    if (!state.font)
        return;
    auto *op = new ZoTextOp();
    op->holder = p_scanner->holder;
    op->ordinal = static_cast<int>(p_scanner->holder->textOps.size());
    op->kind = p_kind;
    op->stream = p_stream;
    op->start = p_start;
    op->end = p_end;
    op->fontSize = state.size;
    op->scale = state.scale;
    op->wmode = state.font->wmode;
    // A snapshot: a later EMC changes the scanner's list, not this one.
    op->marks = p_scanner->marks;
    // Handed to the holder before layout starts, so that an exception thrown below leaves the
    // operator where zo_page_objects_free finds it.
    p_scanner->holder->textOps.push_back(op);
    op->wordSpace = state.wordSpace;
    op->charSpace = state.charSpace;

    // Elements that are neither strings nor numbers are passed over, and a missing array leaves
    // the operator with no items.
    if (p_kind == ZoTextOpShowArray) {
        pdf_obj *array = p_scanner->array;
        const int count = pdf_array_len(ctx, array);
        for (int i = 0; i < count; ++i) {
            pdf_obj *element = pdf_array_get(ctx, array, i);
            if (pdf_is_string(ctx, element))
                showString(p_scanner, op, reinterpret_cast<const unsigned char *>(pdf_to_str_buf(ctx, element)),
                           pdf_to_str_len(ctx, element));
            else if (pdf_is_number(ctx, element))
                showAdjustment(p_scanner, op, pdf_to_real(ctx, element));
        }
    } else if (p_scanner->hasString) {
        showString(p_scanner, op, reinterpret_cast<const unsigned char *>(p_scanner->string.data()),
                   p_scanner->string.size());
    }
}

// The caller receives a reference to both the data and the object, and must store them in a holder
// for them to be released.
ZoContentStream loadStream(fz_context *p_ctx, pdf_obj *p_object)
{
    ZoContentStream stream;
    stream.object = nullptr;
    stream.data = nullptr;
    fz_try(p_ctx)
    {
        stream.data = pdf_load_stream(p_ctx, p_object);
    }
    fz_catch(p_ctx)
    {
        // A stream that cannot be read draws nothing and stays as it is.
        if (fz_caught(p_ctx) == FZ_ERROR_MEMORY)
            fz_rethrow(p_ctx);
    }
    // An empty buffer stands in for unreadable data, so scanStream always has something to open
    // and the stream keeps its index in the holder.
    if (!stream.data)
        stream.data = fz_new_buffer(p_ctx, 1);
    // Taken last, after the steps that can throw, so a failure above leaves no reference behind.
    stream.object = pdf_keep_obj(p_ctx, p_object);
    return stream;
}

// Declared ahead because drawForm and scanHolder call each other, once per level of nesting.
void scanHolder(Scanner *p_scanner);

// Reads one drawing of a form into a holder of its own with a fresh Scanner. A form drawn twice
// gets two holders, because its glyphs land in different places. Images and other XObjects are not
// recorded.
void drawForm(Scanner *p_scanner, const std::string &p_name, int p_stream, size_t p_start, size_t p_end)
{
    fz_context *ctx = p_scanner->ctx;
    ZoPageObjects *objects = p_scanner->objects;
    pdf_obj *xobjects = pdf_dict_get(ctx, p_scanner->holder->resources, PDF_NAME(XObject));
    pdf_obj *form = pdf_dict_gets(ctx, xobjects, p_name.c_str());
    if (!pdf_is_stream(ctx, form) || !pdf_name_eq(ctx, pdf_dict_get(ctx, form, PDF_NAME(Subtype)), PDF_NAME(Form)))
        return;
    ZoFormOp formOp;
    formOp.stream = p_stream;
    formOp.start = p_start;
    formOp.end = p_end;
    formOp.name = p_name;
    formOp.child = nullptr;
    // The reference is kept (streams load through it); cycles compare the objects themselves.
    pdf_obj *resolved = pdf_resolve_indirect_chain(ctx, form);
    // The page is at depth 0, so sixteen levels of forms are read and a seventeenth is not.
    bool readable = p_scanner->formDepth < MaxFormDepth && objects->holders.size() < MaxHolders;
    // Looks at the enclosing forms alone: the same form drawn twice side by side is no cycle.
    for (pdf_obj *ancestor : p_scanner->ancestors) {
        if (ancestor == resolved)
            readable = false;
    }
    if (!readable) {
        p_scanner->holder->formOps.push_back(formOp);
        return;
    }

    auto *holder = new ZoEngineObjectHolder();
    holder->objects = objects;
    holder->parent = p_scanner->holder;
    // Listed in the model at once, so that it is freed with the model if anything below throws.
    objects->holders.push_back(holder);
    holder->form = pdf_keep_obj(ctx, form);
    pdf_obj *resources = pdf_dict_get(ctx, form, PDF_NAME(Resources));
    // A form without resources of its own looks names up in those of the content that draws it.
    holder->resources = pdf_keep_obj(ctx, resources ? resources : p_scanner->holder->resources);
    formOp.child = holder;
    // The vector stores a copy, so `child` has to be set before this line.
    p_scanner->holder->formOps.push_back(formOp);

    auto *child = new Scanner();
    fz_try(ctx)
    {
        holder->streams.push_back(loadStream(ctx, form));
        child->ctx = ctx;
        child->doc = p_scanner->doc;
        child->objects = objects;
        child->holder = holder;
        child->formDepth = p_scanner->formDepth + 1;
        child->ancestors = p_scanner->ancestors;
        child->ancestors.push_back(resolved);
        // Copied by value, so the form inherits font, spacing and position, yet nothing it changes
        // reaches the content around it.
        GState state = p_scanner->stack.back();
        // The form's Matrix applies first, then the transformation in force at the Do. The result
        // becomes the child's base state.
        state.ctm = fz_concat(pdf_dict_get_matrix(ctx, form, PDF_NAME(Matrix)), state.ctm);
        child->stack.push_back(state);
        child->marks = p_scanner->marks;
        scanHolder(child);
    }
    fz_always(ctx)
    {
        // The operands were already released by scanStream, so deleting the Scanner leaves no
        // reference behind.
        delete child;
    }
    fz_catch(ctx)
    {
        // A form that cannot be read draws nothing; the content around it goes on.
        if (fz_caught(ctx) == FZ_ERROR_MEMORY)
            fz_rethrow(ctx);
    }
}

// Skips an inline image as the interpreter does: its dictionary up to ID, its data (as long as
// its decoding reads), and EI.
void skipInlineImage(Scanner *p_scanner, fz_stream *p_stream, pdf_lexbuf *p_lexbuf)
{
    fz_context *ctx = p_scanner->ctx;
    pdf_obj *dict = nullptr;
    fz_image *image = nullptr;
    // fz_throw jumps out with longjmp. Without fz_var the cleanup could see stale values of these
    // pointers and miss what was loaded.
    fz_var(dict);
    fz_var(image);
    fz_try(ctx)
    {
        dict = pdf_parse_dict(ctx, p_scanner->doc, p_stream, p_lexbuf);
        // One white-space byte separates ID from the data, and a CR LF pair counts as one. Reading
        // too many or too few would shift the image data.
        int ch = fz_read_byte(ctx, p_stream);
        if (ch == '\r' && fz_peek_byte(ctx, p_stream) == '\n')
            fz_read_byte(ctx, p_stream);
        // The image itself is not used: loading it moves the stream past its data, which may
        // contain bytes that look like EI.
        image = pdf_load_inline_image(ctx, p_scanner->doc, p_scanner->holder->resources, dict, p_stream);
        ch = fz_read_byte(ctx, p_stream);
        // After an E that is not followed by I, the byte just read is tested again as a possible
        // E, so \"EEI \" is found too. The byte after EI is peeked, not read, and stays for the
        // lexer.
        for (;;) {
            while (ch != 'E' && ch != EOF)
                ch = fz_read_byte(ctx, p_stream);
            // Ends the reading of this stream: scanStream catches the error and keeps what was
            // recorded so far.
            if (ch == EOF)
                fz_throw(ctx, FZ_ERROR_SYNTAX, "syntax error after inline image");
            ch = fz_read_byte(ctx, p_stream);
            if (ch == 'I') {
                ch = fz_peek_byte(ctx, p_stream);
                if (ch == ' ' || ch <= 32 || ch == '<' || ch == '/')
                    break;
            }
        }
    }
    fz_always(ctx)
    {
        fz_drop_image(ctx, image);
        pdf_drop_obj(ctx, dict);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
}

// The record of a BDC whose property list carries a replacement text, or null.
ZoMarkedContent *replacementText(Scanner *p_scanner, const std::string &p_tag, int p_stream, size_t p_start,
                                 size_t p_end)
{
    fz_context *ctx = p_scanner->ctx;
    pdf_obj *properties = p_scanner->dict;
    std::string name;
    // With an inline dictionary this lookup is skipped and `name` stays empty, which is how the
    // record tells the two forms apart.
    if (!properties && p_scanner->nameCount > 1) {
        pdf_obj *named = pdf_dict_get(ctx, p_scanner->holder->resources, PDF_NAME(Properties));
        name = p_scanner->names[1];
        properties = pdf_dict_gets(ctx, named, name.c_str());
    }
    if (!pdf_is_dict(ctx, properties))
        return nullptr;
    // The presence of a key is enough; its value is not examined.
    if (!pdf_dict_get(ctx, properties, PDF_NAME(ActualText)) && !pdf_dict_get(ctx, properties, PDF_NAME(Alt)) &&
        !pdf_dict_get(ctx, properties, PDF_NAME(E)))
        return nullptr;
    auto *content = new ZoMarkedContent();
    // The holder owns the record from here on; marks merely point to it.
    p_scanner->holder->markedContents.push_back(content);
    content->stream = p_stream;
    content->start = p_start;
    content->end = p_end;
    content->tag = p_tag;
    content->properties = pdf_keep_obj(ctx, properties);
    content->named = name;
    content->strip = false;
    return content;
}

bool isKeyword(const char *p_word, const char *p_keyword)
{
    return std::strcmp(p_word, p_keyword) == 0;
}

// Applies one operator to the scanner's state, using the operands gathered before it. `p_start`
// and `p_end` are its byte range in the stream and matter to the operators that get a record.
// Operators not listed, such as path painting and colours, have no effect here.
void runOperator(Scanner *p_scanner, const char *p_op, int p_stream, size_t p_start, size_t p_end)
{
    std::vector<GState> &stack = p_scanner->stack;
    // A push or pop can invalidate this reference, so the q and Q branches do not touch it
    // afterwards.
    GState &state = stack.back();
    const bool atBase = stack.size() == 1;
    if (isKeyword(p_op, "q")) {
        GState copy = state;
        stack.push_back(copy);
    } else if (isKeyword(p_op, "Q")) {
        if (stack.size() > 1)
            stack.pop_back();
        else
            p_scanner->underflow = true;
    } else if (isKeyword(p_op, "cm")) {
        // With fewer than six numbers the operator is ignored, since the zeros standing in for
        // missing ones would distort the matrix.
        if (p_scanner->numberCount >= 6) {
            const fz_matrix m = fz_make_matrix(number(p_scanner, 6), number(p_scanner, 5), number(p_scanner, 4),
                                               number(p_scanner, 3), number(p_scanner, 2), number(p_scanner, 1));
            // The new matrix goes on the left, so it acts on coordinates before the existing
            // transformation does.
            state.ctm = fz_concat(m, state.ctm);
            if (atBase)
                p_scanner->baseChanged = true;
        }
    } else if (isKeyword(p_op, "W") || isKeyword(p_op, "W*") || isKeyword(p_op, "gs")) {
        // The clip or the state dictionary is not evaluated; it is enough to note that the base
        // state no longer is what it was at the start.
        if (atBase)
            p_scanner->baseChanged = true;
    } else if (isKeyword(p_op, "BT")) {
        p_scanner->tm = fz_identity;
        p_scanner->tlm = fz_identity;
    } else if (isKeyword(p_op, "Tc")) {
        state.charSpace = number(p_scanner, 1);
    } else if (isKeyword(p_op, "Tw")) {
        state.wordSpace = number(p_scanner, 1);
    } else if (isKeyword(p_op, "Tz")) {
        state.scale = number(p_scanner, 1) / 100.0f;
    } else if (isKeyword(p_op, "TL")) {
        state.leading = number(p_scanner, 1);
    } else if (isKeyword(p_op, "Ts")) {
        state.rise = number(p_scanner, 1);
    } else if (isKeyword(p_op, "Tf")) {
        // The size changes even when no font name was given, in which case the earlier font stays.
        state.size = number(p_scanner, 1);
        if (p_scanner->nameCount > 0)
            state.font = loadFont(p_scanner, p_scanner->names[0]);
    } else if (isKeyword(p_op, "Td") || isKeyword(p_op, "TD")) {
        // \"0 -14 TD\" sets a leading of 14, so a following T* moves down by the same distance.
        if (isKeyword(p_op, "TD"))
            state.leading = -number(p_scanner, 1);
        translate(&p_scanner->tlm, number(p_scanner, 2), number(p_scanner, 1));
        p_scanner->tm = p_scanner->tlm;
    } else if (isKeyword(p_op, "Tm")) {
        // Replaces both matrices instead of multiplying them with the earlier ones.
        p_scanner->tlm = fz_make_matrix(number(p_scanner, 6), number(p_scanner, 5), number(p_scanner, 4),
                                        number(p_scanner, 3), number(p_scanner, 2), number(p_scanner, 1));
        p_scanner->tm = p_scanner->tlm;
    } else if (isKeyword(p_op, "T*")) {
        nextLine(p_scanner);
    } else if (isKeyword(p_op, "Tj")) {
        showText(p_scanner, ZoTextOpShow, p_stream, p_start, p_end);
    } else if (isKeyword(p_op, "TJ")) {
        showText(p_scanner, ZoTextOpShowArray, p_stream, p_start, p_end);
    } else if (isKeyword(p_op, "'")) {
        nextLine(p_scanner);
        showText(p_scanner, ZoTextOpNextLine, p_stream, p_start, p_end);
    } else if (isKeyword(p_op, "\"")) {
        // Set in the state before the text is shown, so they shape its layout, and they stay in
        // force afterwards.
        state.wordSpace = number(p_scanner, 2);
        state.charSpace = number(p_scanner, 1);
        nextLine(p_scanner);
        showText(p_scanner, ZoTextOpSpacing, p_stream, p_start, p_end);
    } else if (isKeyword(p_op, "BMC") || isKeyword(p_op, "BDC")) {
        ZoEnginePageObjectMark mark;
        mark.name = p_scanner->nameCount > 0 ? p_scanner->names[0] : std::string();
        mark.content = isKeyword(p_op, "BDC") ? replacementText(p_scanner, mark.name, p_stream, p_start, p_end) : nullptr;
        // Pushed for BMC as well, and for a BDC without replacement text, so that an EMC removes
        // the mark it belongs to.
        p_scanner->marks.push_back(mark);
    } else if (isKeyword(p_op, "EMC")) {
        if (!p_scanner->marks.empty())
            p_scanner->marks.pop_back();
    } else if (isKeyword(p_op, "Do")) {
        if (p_scanner->nameCount > 0)
            drawForm(p_scanner, p_scanner->names[0], p_stream, p_start, p_end);
    }
}

// Lexes one stream, collecting operands until a keyword uses them. Operands left over at the end
// of a stream do not reach the next one.
void scanStream(Scanner *p_scanner, int p_index)
{
    fz_context *ctx = p_scanner->ctx;
    fz_stream *stream = fz_open_buffer(ctx, p_scanner->holder->streams[p_index].data);
    pdf_lexbuf lexbuf;
    pdf_lexbuf_init(ctx, &lexbuf, PDF_LEXBUF_SMALL);
    clearOperands(p_scanner);
    fz_try(ctx)
    {
        // The end of the previous operator. In \"BT (A) Tj\" the Tj covers bytes 2 to 9, operands
        // and leading space included.
        size_t start = 0;
        for (;;) {
            const pdf_token token = pdf_lex(ctx, stream, &lexbuf);
            if (token == PDF_TOK_EOF)
                break;
            switch (token) {
            case PDF_TOK_INT:
                pushNumber(p_scanner, static_cast<float>(lexbuf.i));
                break;
            case PDF_TOK_REAL:
                pushNumber(p_scanner, lexbuf.f);
                break;
            case PDF_TOK_NAME:
                if (p_scanner->nameCount < 2)
                    p_scanner->names[p_scanner->nameCount++].assign(lexbuf.scratch);
                break;
            case PDF_TOK_STRING:
                // The length is passed because a string may contain zero bytes.
                p_scanner->string.assign(lexbuf.scratch, lexbuf.len);
                p_scanner->hasString = true;
                break;
            case PDF_TOK_OPEN_ARRAY:
                pdf_drop_obj(ctx, p_scanner->array);
                // Cleared before parsing: if the parser throws, clearOperands would otherwise drop
                // the old array a second time.
                p_scanner->array = nullptr;
                p_scanner->array = pdf_parse_array(ctx, p_scanner->doc, stream, &lexbuf);
                break;
            case PDF_TOK_OPEN_DICT:
                pdf_drop_obj(ctx, p_scanner->dict);
                p_scanner->dict = nullptr;
                p_scanner->dict = pdf_parse_dict(ctx, p_scanner->doc, stream, &lexbuf);
                break;
            case PDF_TOK_KEYWORD: {
                const size_t end = static_cast<size_t>(fz_tell(ctx, stream));
                if (isKeyword(lexbuf.scratch, "BI"))
                    skipInlineImage(p_scanner, stream, &lexbuf);
                else
                    runOperator(p_scanner, lexbuf.scratch, p_index, start, end);
                clearOperands(p_scanner);
                // Asked again rather than taken from `end`, because skipping an inline image moves
                // the stream well past its BI.
                start = static_cast<size_t>(fz_tell(ctx, stream));
                break;
            }
            default:
                break;
            }
        }
    }
    fz_always(ctx)
    {
        clearOperands(p_scanner);
        pdf_lexbuf_fin(ctx, &lexbuf);
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx)
    {
        // A damaged stream keeps what was read before the damage, as the interpreter draws it.
        if (fz_caught(ctx) == FZ_ERROR_MEMORY)
            fz_rethrow(ctx);
    }
}

// Runs the holder's streams in order as one sequence of operators, then notes the state they
// leave. The caller must have pushed the base state first.
void scanHolder(Scanner *p_scanner)
{
    ZoEngineObjectHolder *holder = p_scanner->holder;
    for (size_t i = 0; i < holder->streams.size(); ++i)
        scanStream(p_scanner, static_cast<int>(i));
    // The base entry does not count: \"q q Q\" leaves two entries, a depth of 1.
    holder->end.depth = static_cast<int>(p_scanner->stack.size()) - 1;
    holder->end.underflow = p_scanner->underflow;
    holder->end.baseChanged = p_scanner->baseChanged;
    // For a form this includes its Matrix and the transformation at the Do, not just its own cm
    // operators.
    holder->end.baseCtm = p_scanner->stack.front().ctm;
}

GState initialState()
{
    GState state;
    state.ctm = fz_identity;
    state.font = nullptr;
    state.size = 0;
    state.charSpace = 0;
    state.wordSpace = 0;
    state.scale = 1;
    state.leading = 0;
    state.rise = 0;
    return state;
}

} // namespace

// The sign is reversed because a positive TJ number pulls the pen back: 250 at size 12 gives -3.
// Horizontal scaling applies to horizontal writing only.
double zo_text_adjustment_advance(const ZoTextOp *p_op, double p_number)
{
    const double advance = -p_number * 0.001 * p_op->fontSize;
    return p_op->wmode == 0 ? advance * p_op->scale : advance;
}

// Works by division because the movement is proportional to the number: at size 12 one unit moves
// -0.012, so an advance of 3 needs -250. A size or scale of zero makes the unit vanish, and the
// guard avoids dividing by it.
double zo_text_adjustment_for(const ZoTextOp *p_op, double p_advance)
{
    const double unit = zo_text_adjustment_advance(p_op, 1.0);
    if (std::fabs(unit) < 1e-9)
        return 0;
    return p_advance / unit;
}

ZoPageObjects *zo_page_objects_scan(fz_context *p_ctx, ZoEnginePage *p_page)
{
    auto *objects = new ZoPageObjects();
    objects->page = p_page;
    // Taken before reading, so the model can later be compared with the page's content version.
    objects->version = p_page->contentVersion;
    auto *scanner = new Scanner();
    fz_try(p_ctx)
    {
        auto *root = new ZoEngineObjectHolder();
        root->objects = objects;
        objects->root = root;
        objects->holders.push_back(root);
        pdf_obj *page = p_page->object;
        // Resources may be set on a parent node of the page tree, hence the inheritable lookup.
        root->resources = pdf_keep_obj(p_ctx, pdf_dict_get_inheritable(p_ctx, page, PDF_NAME(Resources)));
        pdf_obj *contents = pdf_dict_get(p_ctx, page, PDF_NAME(Contents));
        if (pdf_is_array(p_ctx, contents)) {
            const int count = pdf_array_len(p_ctx, contents);
            for (int i = 0; i < count; ++i) {
                pdf_obj *element = pdf_array_get(p_ctx, contents, i);
                // Entries that are not streams are skipped, so a stream index refers to
                // root->streams and may differ from the position in the Contents array.
                if (pdf_is_stream(p_ctx, element))
                    root->streams.push_back(loadStream(p_ctx, element));
            }
        } else if (pdf_is_stream(p_ctx, contents)) {
            root->streams.push_back(loadStream(p_ctx, contents));
        }

        scanner->ctx = p_ctx;
        scanner->doc = p_page->document->pdf;
        scanner->objects = objects;
        scanner->holder = root;
        scanner->stack.push_back(initialState());
        scanHolder(scanner);
    }
    fz_always(p_ctx)
    {
        delete scanner;
    }
    fz_catch(p_ctx)
    {
        // Whatever was built before the error is already reachable from the model, so this one
        // call releases it.
        zo_page_objects_free(p_ctx, objects);
        fz_rethrow(p_ctx);
    }
    return objects;
}

void zo_page_objects_retire(fz_context *p_ctx, ZoPageObjects *p_objects)
{
    for (ZoEngineObjectHolder *holder : p_objects->holders) {
        for (ZoContentStream &stream : holder->streams) {
            fz_drop_buffer(p_ctx, stream.data);
            // Nulled so that zo_page_objects_free, which still runs later, does not drop the
            // buffer twice.
            stream.data = nullptr;
        }
    }
    // Swapping with an empty vector gives the memory back, which clear() alone need not do.
    std::vector<ZoGlyph>().swap(p_objects->glyphs);
    for (pdf_font_desc *font : p_objects->fonts)
        pdf_drop_font(p_ctx, font);
    p_objects->fonts.clear();
}

void zo_page_objects_free(fz_context *p_ctx, ZoPageObjects *p_objects)
{
    if (!p_objects)
        return;
    // Goes first, while the operators and holders these objects point to still exist. `inHolder`
    // decides who owns an object.
    for (ZoEnginePageObject *object : p_objects->made) {
        if (object->inHolder) {
            delete object;
        } else {
            // The caller owns it and frees it with FPDFPageObj_Destroy.
            object->objects = nullptr;
            // The holder and the operator are deleted below, so the surviving object must not keep
            // pointers to them.
            object->holder = nullptr;
            object->op = nullptr;
        }
    }
    // The list is flat and includes the holders of nested forms, so the `child` pointers in
    // formOps need no walk and nothing is deleted twice.
    for (ZoEngineObjectHolder *holder : p_objects->holders) {
        for (ZoTextOp *op : holder->textOps)
            delete op;
        for (ZoMarkedContent *content : holder->markedContents) {
            pdf_drop_obj(p_ctx, content->properties);
            delete content;
        }
        for (ZoContentStream &stream : holder->streams) {
            fz_drop_buffer(p_ctx, stream.data);
            pdf_drop_obj(p_ctx, stream.object);
        }
        pdf_drop_obj(p_ctx, holder->form);
        pdf_drop_obj(p_ctx, holder->resources);
        delete holder;
    }
    // Empty after zo_page_objects_retire, which has then dropped these references already.
    for (pdf_font_desc *font : p_objects->fonts)
        pdf_drop_font(p_ctx, font);
    delete p_objects;
}
