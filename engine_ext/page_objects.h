// The page-object model behind fpdf_zopageobj.h: a page's content read once into holders
// (the page and every drawing of a form XObject), their text-showing operators with their
// items and glyph positions, and the objects handed out for them. Internal to engine_ext.
#pragma once

#include "engine/engine_internal.h"
#include "engine_ext/fpdf_zopageobj.h"

#include <string>
#include <vector>

struct ZoPageObjects;
struct ZoEngineObjectHolder;

// One item of a text-showing operator.
struct ZoTextItem
{
    bool isAdjustment;
    // The character code's bytes (a glyph).
    std::string code;
    // The TJ number (an adjustment).
    float number;
    // How far the item moves the pen along the writing direction, in the text matrix's units
    // (horizontal scaling included), as the operator draws it.
    double advance;
};

enum ZoTextOperator
{
    ZoTextOpShow,      // Tj
    ZoTextOpShowArray, // TJ
    ZoTextOpNextLine,  // '
    ZoTextOpSpacing,   // "
};

// A BDC whose properties carry a replacement text (ActualText, Alt or E): readers take that
// text instead of the glyphs, so it must go when glyphs inside are cut.
struct ZoMarkedContent
{
    int stream;
    size_t start;
    size_t end;
    std::string tag;
    // The property list (kept): inline, or the one named `named` in the resources.
    pdf_obj *properties;
    std::string named;
    bool strip;
};

struct ZoEnginePageObjectMark
{
    std::string name;
    // The BDC's record when its properties carry a replacement text; owned by its holder.
    ZoMarkedContent *content;
};

// A text-showing operator occurrence.
struct ZoTextOp
{
    ZoEngineObjectHolder *holder;
    int ordinal;
    int kind;
    // Where the operator sits: its stream in the holder and the bytes from the end of the
    // operator before it to its own end, which a rewrite replaces.
    int stream;
    size_t start;
    size_t end;
    // The operands of ", written again before the rewritten text.
    float wordSpace;
    float charSpace;
    std::vector<ZoTextItem> items;
    // The text state that turns adjustments into pen movement.
    float fontSize;
    float scale;
    int wmode;
    std::vector<ZoEnginePageObjectMark> marks;
    // The objects drawn at this operator, in order, once any was handed out; the original
    // object comes first until it is removed.
    bool objectMade;
    ZoEnginePageObject *original;
    std::vector<ZoEnginePageObject *> sequence;
    bool changed;
};

// A Do of a form XObject, with the holder of that drawing (null for a drawing not read: too
// deep, a cycle, or beyond the model's bounds).
struct ZoFormOp
{
    int stream;
    size_t start;
    size_t end;
    std::string name;
    ZoEngineObjectHolder *child;
};

struct ZoContentStream
{
    // The stream object (the page's Contents entry, or the form XObject itself), kept.
    pdf_obj *object;
    fz_buffer *data;
};

// The graphics state at the end of a holder's content, for what is appended after it.
struct ZoEndState
{
    // q without Q at the end.
    int depth;
    // A Q that found nothing to restore (the interpreter ignores it).
    bool underflow;
    // The base state (outside every q) was changed: a cm, a clip or a gs.
    bool baseChanged;
    fz_matrix baseCtm;
};

struct ZoEngineObjectHolder
{
    ZoPageObjects *objects;
    ZoEngineObjectHolder *parent;
    // Null for the page.
    pdf_obj *form;
    pdf_obj *resources;
    std::vector<ZoContentStream> streams;
    std::vector<ZoTextOp *> textOps;
    std::vector<ZoFormOp> formOps;
    std::vector<ZoMarkedContent *> markedContents;
    // Objects appended at the end of the content.
    std::vector<ZoEnginePageObject *> tail;
    ZoEndState end;
};

// A glyph of the content in drawing order, for matching text-page characters.
struct ZoGlyph
{
    ZoTextOp *op;
    int item;
    // Where the glyph starts and where the pen stands after it, in page user space.
    fz_point origin;
    fz_point next;
    float size;
};

struct ZoPathSegment
{
    // 'm', 'l', 'h'
    char kind;
    float x;
    float y;
};

struct ZoEnginePageObject
{
    int type;
    // The model the object belongs to; null for a path not yet inserted, or once its page
    // closed while the caller owned it.
    ZoPageObjects *objects;
    ZoEngineObjectHolder *holder;
    bool inHolder;
    // Text: the operator, the items as they are now and how far the origin moved along the
    // writing direction from the operator's start.
    ZoTextOp *op;
    std::vector<ZoTextItem> items;
    double shift;
    std::vector<ZoEnginePageObjectMark> marks;
    // Path.
    std::vector<ZoPathSegment> segments;
    int fillMode;
    bool stroke;
    unsigned char fill[4];
    unsigned char strokeColor[4];
    bool newStream;
};

// A page's model, read from the content as it was at `version`.
struct ZoPageObjects
{
    ZoEnginePage *page;
    unsigned long version;
    ZoEngineObjectHolder *root;
    std::vector<ZoEngineObjectHolder *> holders;
    std::vector<ZoGlyph> glyphs;
    std::vector<pdf_font_desc *> fonts;
    // Every object made for this model, so that closing the page frees them.
    std::vector<ZoEnginePageObject *> made;
    bool edited;
};

// The models of one page: the current one last; earlier ones stay until the page closes, so
// that objects handed out before a regeneration remain valid memory.
struct ZoPageObjectSet
{
    std::vector<ZoPageObjects *> models;
};

// Reads the page's content into a new model. Throws.
ZoPageObjects *zo_page_objects_scan(fz_context *p_ctx, ZoEnginePage *p_page);
// Frees a model and the objects it owns; objects the caller owns are detached instead.
void zo_page_objects_free(fz_context *p_ctx, ZoPageObjects *p_objects);

// After the content was written from the model: frees what only reading and writing need
// (stream data, glyphs, fonts); the objects stay usable memory until the page closes.
void zo_page_objects_retire(fz_context *p_ctx, ZoPageObjects *p_objects);

// The page's current model, read first when there is none or the content changed. Throws.
ZoPageObjects *zo_page_objects(fz_context *p_ctx, ZoEnginePage *p_page);

// Writes the recorded changes into the page. Throws.
void zo_page_objects_generate(fz_context *p_ctx, ZoPageObjects *p_objects, bool p_includeForms);

// The pen movement of a TJ adjustment, and the adjustment that moves the pen by p_advance
// (0 when the text state cannot move it).
double zo_text_adjustment_advance(const ZoTextOp *p_op, double p_number);
double zo_text_adjustment_for(const ZoTextOp *p_op, double p_advance);
