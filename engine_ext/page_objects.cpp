// The page-object interface: text objects found through a text page's characters, their
// items and marks, path objects, insertion and removal, and content regeneration.
#include "engine_ext/page_objects.h"

#include "engine/engine_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

// How many glyphs after the last matched one are tried before the whole page is searched.
constexpr int MatchWindow = 64;

ZoPageObjectSet *objectSet(ZoEnginePage *p_page)
{
    return static_cast<ZoPageObjectSet *>(p_page->objects);
}

void dropObjectSet(void *p_set)
{
    auto *set = static_cast<ZoPageObjectSet *>(p_set);
    if (!set)
        return;
    fz_context *ctx = zo_engine_release_context();
    for (ZoPageObjects *objects : set->models)
        zo_page_objects_free(ctx, objects);
    delete set;
}

bool isPage(fz_context *p_ctx, ZoEnginePage *p_page)
{
    return pdf_name_eq(p_ctx, pdf_dict_get(p_ctx, p_page->object, PDF_NAME(Type)), PDF_NAME(Page));
}

// The page's current model without reading the content; null when there is none.
ZoPageObjects *currentObjects(ZoEnginePage *p_page)
{
    ZoPageObjectSet *set = objectSet(p_page);
    if (!set || set->models.empty() || set->models.back()->version != p_page->contentVersion)
        return nullptr;
    return set->models.back();
}

ZoEngineObjectHolder *resolveHolder(ZoPageObjects *p_objects, FPDF_PAGE p_page, FPDF_PAGEOBJECTHOLDER p_holder)
{
    if (!p_holder || reinterpret_cast<void *>(p_holder) == reinterpret_cast<void *>(p_page))
        return p_objects->root;
    // Only holders of this model: anything else is not dereferenced.
    for (ZoEngineObjectHolder *holder : p_objects->holders) {
        if (holder == p_holder)
            return holder;
    }
    return nullptr;
}

FPDF_PAGEOBJECTHOLDER holderHandle(ZoEngineObjectHolder *p_holder)
{
    if (p_holder == p_holder->objects->root)
        return reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(p_holder->objects->page);
    return p_holder;
}

void markChanged(ZoEnginePageObject *p_object)
{
    if (p_object->objects && p_object->inHolder) {
        p_object->objects->edited = true;
        if (p_object->op)
            p_object->op->changed = true;
    }
}

// Takes an object out of the list it lies in.
void unlink(ZoEnginePageObject *p_object)
{
    if (!p_object->inHolder)
        return;
    p_object->inHolder = false;
    if (!p_object->objects || !p_object->holder)
        return;
    p_object->objects->edited = true;
    if (p_object->type == FPDF_PAGEOBJ_TEXT && p_object->op) {
        std::vector<ZoEnginePageObject *> &sequence = p_object->op->sequence;
        sequence.erase(std::remove(sequence.begin(), sequence.end(), p_object), sequence.end());
        p_object->op->changed = true;
    } else {
        std::vector<ZoEnginePageObject *> &tail = p_object->holder->tail;
        tail.erase(std::remove(tail.begin(), tail.end(), p_object), tail.end());
    }
}

void destroy(ZoEnginePageObject *p_object)
{
    unlink(p_object);
    if (ZoPageObjects *objects = p_object->objects) {
        std::vector<ZoEnginePageObject *> &made = objects->made;
        made.erase(std::remove(made.begin(), made.end(), p_object), made.end());
        if (p_object->op && p_object->op->original == p_object)
            p_object->op->original = nullptr;
    }
    delete p_object;
}

// The original object of a text-showing operator, made on first request.
ZoEnginePageObject *originalOf(ZoTextOp *p_op)
{
    if (!p_op->objectMade) {
        auto *object = new ZoEnginePageObject();
        object->type = FPDF_PAGEOBJ_TEXT;
        object->objects = p_op->holder->objects;
        object->holder = p_op->holder;
        object->inHolder = true;
        object->op = p_op;
        object->items = p_op->items;
        object->shift = 0;
        object->marks = p_op->marks;
        p_op->objectMade = true;
        p_op->original = object;
        p_op->sequence.push_back(object);
        object->objects->made.push_back(object);
    }
    return p_op->original;
}

ZoEnginePageObject *textObject(FPDF_PAGEOBJECT p_object)
{
    return p_object && p_object->type == FPDF_PAGEOBJ_TEXT ? p_object : nullptr;
}

ZoEnginePageObject *pathObject(FPDF_PAGEOBJECT p_object)
{
    return p_object && p_object->type == FPDF_PAGEOBJ_PATH ? p_object : nullptr;
}

// ---------------------------------------------------------------------------------------
// Characters to glyphs
// ---------------------------------------------------------------------------------------

// For each character of a text page, the glyph of the model that drew it (-1 for none).
struct CharMap
{
    ZoPageObjects *objects;
    std::vector<int> glyphs;
};

void dropCharMap(void *p_map)
{
    delete static_cast<CharMap *>(p_map);
}

float tolerance(const ZoGlyph &p_glyph)
{
    return std::max(0.25f, 0.1f * p_glyph.size);
}

float distance(fz_point p_a, fz_point p_b)
{
    return std::hypot(p_a.x - p_b.x, p_a.y - p_b.y);
}

// Whether p_point lies inside the glyph's advance (not at its start): a later part of a glyph
// that stands for several characters.
bool insideAdvance(const ZoGlyph &p_glyph, fz_point p_point)
{
    const float dx = p_glyph.next.x - p_glyph.origin.x;
    const float dy = p_glyph.next.y - p_glyph.origin.y;
    const float length2 = dx * dx + dy * dy;
    if (length2 < 1e-6f)
        return false;
    const float px = p_point.x - p_glyph.origin.x;
    const float py = p_point.y - p_glyph.origin.y;
    const float along = (px * dx + py * dy) / length2;
    const float off = std::fabs(px * dy - py * dx) / std::sqrt(length2);
    return along > 0.02f && along < 0.98f && off < tolerance(p_glyph);
}

// Damaged content puts glyphs anywhere, at infinity and at NaN too: cells beyond 32 bits
// (and NaN) become the edge cell, since converting such a value to an integer is undefined.
uint32_t cellIndex(float p_coordinate)
{
    const double cell = std::floor(static_cast<double>(p_coordinate) / 8.0);
    if (!(cell >= static_cast<double>(INT32_MIN)))
        return static_cast<uint32_t>(INT32_MIN);
    if (cell > static_cast<double>(INT32_MAX))
        return static_cast<uint32_t>(INT32_MAX);
    return static_cast<uint32_t>(static_cast<int32_t>(cell));
}

long long cellKey(float p_x, float p_y)
{
    return static_cast<long long>((static_cast<uint64_t>(cellIndex(p_x)) << 32) | cellIndex(p_y));
}

// Characters are matched to glyphs by where they start: the text page and this model read the
// same content in the same order, so each character is first looked for just after the glyph
// matched before it, and only then anywhere on the page.
CharMap *buildCharMap(ZoEngineTextPage *p_textPage, ZoPageObjects *p_objects)
{
    auto *map = new CharMap();
    map->objects = p_objects;
    map->glyphs.assign(static_cast<size_t>(p_textPage->count), -1);
    const std::vector<ZoGlyph> &glyphs = p_objects->glyphs;
    const int glyphCount = static_cast<int>(glyphs.size());
    std::unordered_map<long long, std::vector<int>> cells;
    bool cellsBuilt = false;

    int cursor = 0;
    int last = -1;
    for (int i = 0; i < p_textPage->count; ++i) {
        const ZoTextChar &character = p_textPage->chars[i];
        if (character.type == 1)
            continue;
        const fz_point origin = character.origin;
        // The second half of a surrogate pair belongs to the glyph of the first.
        if (last >= 0 && character.unicode >= 0xDC00 && character.unicode <= 0xDFFF && i > 0 &&
            map->glyphs[i - 1] == last) {
            map->glyphs[i] = last;
            continue;
        }
        int found = -1;
        for (int k = cursor; k < glyphCount && k < cursor + MatchWindow; ++k) {
            if (distance(glyphs[k].origin, origin) < tolerance(glyphs[k])) {
                found = k;
                break;
            }
        }
        if (found < 0 && last >= 0 && map->glyphs[i - 1] == last && insideAdvance(glyphs[last], origin)) {
            map->glyphs[i] = last;
            continue;
        }
        if (found < 0) {
            if (!cellsBuilt) {
                for (int k = 0; k < glyphCount; ++k)
                    cells[cellKey(glyphs[k].origin.x, glyphs[k].origin.y)].push_back(k);
                cellsBuilt = true;
            }
            float best = 0;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    auto cell = cells.find(cellKey(origin.x + dx * 8.0f, origin.y + dy * 8.0f));
                    if (cell == cells.end())
                        continue;
                    for (int k : cell->second) {
                        const float d = distance(glyphs[k].origin, origin);
                        if (d < tolerance(glyphs[k]) && (found < 0 || d < best)) {
                            found = k;
                            best = d;
                        }
                    }
                }
            }
        }
        if (found >= 0) {
            map->glyphs[i] = found;
            last = found;
            cursor = found + 1;
        }
    }
    return map;
}

// The glyph that drew the character; null for generated characters, bad indexes, or a text
// page older than the page's content. Throws.
const ZoGlyph *charGlyph(fz_context *p_ctx, FPDF_TEXTPAGE p_textPage, int p_index)
{
    if (!p_textPage || p_index < 0 || p_index >= p_textPage->count || !p_textPage->page)
        return nullptr;
    ZoEnginePage *page = p_textPage->page;
    if (p_textPage->contentVersion != page->contentVersion)
        return nullptr;
    ZoPageObjects *objects = zo_page_objects(p_ctx, page);
    auto *map = static_cast<CharMap *>(p_textPage->objectMap);
    if (!map || map->objects != objects) {
        if (p_textPage->dropObjectMap)
            p_textPage->dropObjectMap(p_textPage->objectMap);
        p_textPage->objectMap = nullptr;
        map = buildCharMap(p_textPage, objects);
        p_textPage->objectMap = map;
        p_textPage->dropObjectMap = dropCharMap;
    }
    const int glyph = map->glyphs[static_cast<size_t>(p_index)];
    return glyph >= 0 ? &objects->glyphs[static_cast<size_t>(glyph)] : nullptr;
}

// The boundary of the functions below: a failure (a MuPDF error, or memory running out in
// the model's containers) gives p_failValue. A C++ exception must not leave MuPDF's error
// stack behind, so it becomes a MuPDF error inside the boundary.
template <typename T, typename Body>
T call(T p_failValue, Body &&p_body)
{
    return zo_engine_call<T>(p_failValue, FPDF_ERR_UNKNOWN, [&](fz_context *p_ctx) -> T {
        T result = p_failValue;
        bool failed = false;
        try {
            result = p_body(p_ctx);
        } catch (...) {
            failed = true;
        }
        if (failed)
            fz_throw(p_ctx, FZ_ERROR_MEMORY, "out of memory in the page objects");
        return result;
    });
}

} // namespace

ZoPageObjects *zo_page_objects(fz_context *p_ctx, ZoEnginePage *p_page)
{
    if (ZoPageObjects *objects = currentObjects(p_page))
        return objects;
    ZoPageObjects *objects = zo_page_objects_scan(p_ctx, p_page);
    ZoPageObjectSet *set = objectSet(p_page);
    if (!set) {
        set = new ZoPageObjectSet();
        p_page->objects = set;
        p_page->dropObjects = dropObjectSet;
    }
    set->models.push_back(objects);
    return objects;
}

extern "C" {

FPDF_PAGEOBJECT FPDFPageObj_CreateNewPath(float p_x, float p_y)
{
    auto *path = new ZoEnginePageObject();
    path->type = FPDF_PAGEOBJ_PATH;
    path->segments.push_back(ZoPathSegment{'m', p_x, p_y});
    path->fill[3] = 255;
    path->strokeColor[3] = 255;
    return path;
}

FPDF_BOOL FPDFPath_MoveTo(FPDF_PAGEOBJECT p_path, float p_x, float p_y)
{
    ZoEnginePageObject *path = pathObject(p_path);
    if (!path)
        return 0;
    path->segments.push_back(ZoPathSegment{'m', p_x, p_y});
    markChanged(path);
    return 1;
}

FPDF_BOOL FPDFPath_LineTo(FPDF_PAGEOBJECT p_path, float p_x, float p_y)
{
    ZoEnginePageObject *path = pathObject(p_path);
    if (!path)
        return 0;
    path->segments.push_back(ZoPathSegment{'l', p_x, p_y});
    markChanged(path);
    return 1;
}

FPDF_BOOL FPDFPath_Close(FPDF_PAGEOBJECT p_path)
{
    ZoEnginePageObject *path = pathObject(p_path);
    if (!path)
        return 0;
    path->segments.push_back(ZoPathSegment{'h', 0, 0});
    markChanged(path);
    return 1;
}

FPDF_BOOL FPDFPath_SetDrawMode(FPDF_PAGEOBJECT p_path, int p_fillMode, FPDF_BOOL p_stroke)
{
    ZoEnginePageObject *path = pathObject(p_path);
    if (!path || p_fillMode < FPDF_FILLMODE_NONE || p_fillMode > FPDF_FILLMODE_WINDING)
        return 0;
    path->fillMode = p_fillMode;
    path->stroke = p_stroke != 0;
    markChanged(path);
    return 1;
}

FPDF_BOOL FPDFPageObj_SetFillColor(FPDF_PAGEOBJECT p_object, unsigned int p_r, unsigned int p_g, unsigned int p_b,
                                   unsigned int p_a)
{
    ZoEnginePageObject *path = pathObject(p_object);
    if (!path || p_r > 255 || p_g > 255 || p_b > 255 || p_a > 255)
        return 0;
    const unsigned int components[4] = {p_r, p_g, p_b, p_a};
    for (int i = 0; i < 4; ++i)
        path->fill[i] = static_cast<unsigned char>(components[i]);
    markChanged(path);
    return 1;
}

FPDF_BOOL FPDFPageObj_SetStrokeColor(FPDF_PAGEOBJECT p_object, unsigned int p_r, unsigned int p_g, unsigned int p_b,
                                     unsigned int p_a)
{
    ZoEnginePageObject *path = pathObject(p_object);
    if (!path || p_r > 255 || p_g > 255 || p_b > 255 || p_a > 255)
        return 0;
    const unsigned int components[4] = {p_r, p_g, p_b, p_a};
    for (int i = 0; i < 4; ++i)
        path->strokeColor[i] = static_cast<unsigned char>(components[i]);
    markChanged(path);
    return 1;
}

int FPDFPageObj_GetType(FPDF_PAGEOBJECT p_object)
{
    return p_object ? p_object->type : FPDF_PAGEOBJ_UNKNOWN;
}

void FPDFPageObj_Destroy(FPDF_PAGEOBJECT p_object)
{
    if (p_object)
        destroy(p_object);
}

FPDF_BOOL FPDFPage_InsertObjectAfter(FPDF_PAGE p_page, FPDF_PAGEOBJECTHOLDER p_holder, FPDF_PAGEOBJECT p_object,
                                     FPDF_PAGEOBJECT p_after, int p_newStream)
{
    if (!p_object)
        return 0;
    // An object already placed stays where it is.
    if (p_object->inHolder)
        return 1;
    const bool placed = call(false, [&](fz_context *ctx) -> bool {
        if (!p_page || !isPage(ctx, p_page))
            return false;
        ZoPageObjects *objects = zo_page_objects(ctx, p_page);
        ZoEngineObjectHolder *holder = resolveHolder(objects, p_page, p_holder);
        if (!holder || (p_object->objects && p_object->objects != objects))
            return false;
        if (p_after && (p_after->objects != objects || !p_after->inHolder || p_after->holder != holder))
            return false;
        if (p_object->type == FPDF_PAGEOBJ_TEXT) {
            // Drawn in place of its operator, a text object can only join the objects of that
            // operator.
            if (!p_after || p_after->type != FPDF_PAGEOBJ_TEXT || p_after->op != p_object->op || !p_object->op)
                return false;
            std::vector<ZoEnginePageObject *> &sequence = p_after->op->sequence;
            auto at = std::find(sequence.begin(), sequence.end(), p_after);
            sequence.insert(at + 1, p_object);
            p_object->op->changed = true;
        } else {
            std::vector<ZoEnginePageObject *> &tail = holder->tail;
            auto at = p_after ? std::find(tail.begin(), tail.end(), p_after) : tail.end();
            if (at == tail.end()) {
                p_object->newStream = p_newStream != 0 && holder == objects->root;
                tail.push_back(p_object);
            } else {
                p_object->newStream = at + 1 != tail.end() && (*(at + 1))->newStream;
                tail.insert(at + 1, p_object);
            }
        }
        p_object->holder = holder;
        p_object->inHolder = true;
        if (!p_object->objects) {
            p_object->objects = objects;
            objects->made.push_back(p_object);
        }
        objects->edited = true;
        return true;
    });
    if (!placed)
        destroy(p_object);
    return placed ? 1 : 0;
}

void FPDFPage_InsertObject(FPDF_PAGE p_page, FPDF_PAGEOBJECT p_object, int p_newStream)
{
    FPDFPage_InsertObjectAfter(p_page, nullptr, p_object, nullptr, p_newStream);
}

FPDF_BOOL FPDFPage_RemoveObjectFromHolder(FPDF_PAGE p_page, FPDF_PAGEOBJECTHOLDER p_holder, FPDF_PAGEOBJECT p_object)
{
    if (!p_page || !p_object)
        return 0;
    return call<FPDF_BOOL>(0, [&](fz_context *ctx) -> FPDF_BOOL {
        if (!isPage(ctx, p_page))
            return 0;
        ZoPageObjects *objects = currentObjects(p_page);
        if (!objects || p_object->objects != objects || !p_object->inHolder)
            return 0;
        if (resolveHolder(objects, p_page, p_holder) != p_object->holder)
            return 0;
        unlink(p_object);
        return 1;
    });
}

FPDF_PAGEOBJECT FPDFTextObj_Clone(FPDF_PAGEOBJECT p_object)
{
    ZoEnginePageObject *text = textObject(p_object);
    if (!text)
        return nullptr;
    return call<FPDF_PAGEOBJECT>(nullptr, [&](fz_context *) -> FPDF_PAGEOBJECT {
        auto *clone = new ZoEnginePageObject(*text);
        clone->inHolder = false;
        if (clone->objects)
            clone->objects->made.push_back(clone);
        return clone;
    });
}

FPDF_PAGEOBJECTMARK FPDFPageObj_GetMarkByName(FPDF_PAGEOBJECT p_object, const char *p_name)
{
    if (!p_object || !p_name)
        return nullptr;
    for (ZoEnginePageObjectMark &mark : p_object->marks) {
        if (mark.name == p_name)
            return &mark;
    }
    return nullptr;
}

FPDF_BOOL FPDFPage_GenerateContent(FPDF_PAGE p_page, int p_includeForms)
{
    if (!p_page)
        return 0;
    const FPDF_BOOL written = call<FPDF_BOOL>(0, [&](fz_context *ctx) -> FPDF_BOOL {
        if (!isPage(ctx, p_page))
            return 0;
        ZoPageObjects *objects = currentObjects(p_page);
        if (!objects || !objects->edited)
            return 1;
        zo_page_objects_generate(ctx, objects, p_includeForms != 0);
        // The model described the content before; the next use reads the new content.
        ++p_page->contentVersion;
        zo_page_objects_retire(ctx, objects);
        zo_document_bump_generation(p_page->document);
        return 1;
    });
    if (!written) {
        // Changes that could not be written are dropped rather than kept for a later write:
        // a model that keeps them no longer matches the content that text pages read, so
        // the item indexes of new text pages would point into edited objects and a later
        // write would cut other glyphs than the caller chose. From now on the page is read
        // from its content as it stands (part of it may have been written).
        call<bool>(false, [&](fz_context *ctx) -> bool {
            ZoPageObjects *objects = currentObjects(p_page);
            if (!objects || !objects->edited)
                return true;
            ++p_page->contentVersion;
            zo_page_objects_retire(ctx, objects);
            zo_document_bump_generation(p_page->document);
            return true;
        });
    }
    return written;
}

FPDF_PAGEOBJECT FPDFText_GetCharTextObject(FPDF_TEXTPAGE p_textPage, int p_index)
{
    return call<FPDF_PAGEOBJECT>(nullptr, [&](fz_context *ctx) -> FPDF_PAGEOBJECT {
        const ZoGlyph *glyph = charGlyph(ctx, p_textPage, p_index);
        return glyph ? originalOf(glyph->op) : nullptr;
    });
}

FPDF_PAGEOBJECTHOLDER FPDFText_GetCharObjectHolder(FPDF_TEXTPAGE p_textPage, int p_index)
{
    return call<FPDF_PAGEOBJECTHOLDER>(nullptr, [&](fz_context *ctx) -> FPDF_PAGEOBJECTHOLDER {
        const ZoGlyph *glyph = charGlyph(ctx, p_textPage, p_index);
        return glyph ? holderHandle(glyph->op->holder) : nullptr;
    });
}

int FPDFText_GetCharItemIndex(FPDF_TEXTPAGE p_textPage, int p_index)
{
    return call(-1, [&](fz_context *ctx) -> int {
        const ZoGlyph *glyph = charGlyph(ctx, p_textPage, p_index);
        return glyph ? glyph->item : -1;
    });
}

int FPDFTextObj_CountItems(FPDF_PAGEOBJECT p_object)
{
    ZoEnginePageObject *text = textObject(p_object);
    return text ? static_cast<int>(text->items.size()) : 0;
}

int FPDFTextObj_RemoveItems(FPDF_PAGEOBJECT p_object, int *p_first, int *p_last, FPDF_BOOL p_extendFirst,
                            FPDF_BOOL p_extendLast, FPDF_BOOL p_countOnly)
{
    ZoEnginePageObject *text = textObject(p_object);
    if (!text || !p_first || !p_last)
        return 0;
    std::vector<ZoTextItem> &items = text->items;
    const int count = static_cast<int>(items.size());
    if (count == 0)
        return 0;
    int first = std::clamp(*p_first, 0, count - 1);
    int last = std::clamp(*p_last, 0, count - 1);
    if (p_extendFirst) {
        while (first > 0 && items[static_cast<size_t>(first - 1)].isAdjustment)
            --first;
    }
    if (p_extendLast) {
        while (last < count - 1 && items[static_cast<size_t>(last + 1)].isAdjustment)
            ++last;
    }
    *p_first = first;
    *p_last = last;
    if (last < first || (last == first && items[static_cast<size_t>(first)].isAdjustment))
        return 0;
    const int removed = last - first + 1;
    if (p_countOnly)
        return removed;
    items.erase(items.begin() + first, items.begin() + last + 1);
    markChanged(text);
    return removed;
}

FPDF_BOOL FPDFTextObj_ShiftToItem(FPDF_PAGEOBJECT p_object, int p_index)
{
    ZoEnginePageObject *text = textObject(p_object);
    if (!text)
        return 0;
    const int count = static_cast<int>(text->items.size());
    if (p_index < 1 || p_index >= count)
        return 1;
    double position = 0;
    for (int i = 0; i < p_index; ++i)
        position += text->items[static_cast<size_t>(i)].advance;
    text->shift += position;
    markChanged(text);
    return 1;
}

} // extern "C"
