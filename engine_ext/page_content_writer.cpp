// Writes the changes recorded in a page's object model into the document. Only what changed
// is rewritten: a changed text-showing operator is replaced in place by a TJ that draws its
// objects' remaining items where they stood and leaves the pen where the operator left it;
// appended paths go at the end of the content in a restored graphics state. A rewritten
// stream or form XObject is always a new object that only this page refers to, so pages that
// shared the old one keep their content.
#include "engine_ext/page_objects.h"

#include "engine/engine_conventions.h"
#include "engine/engine_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct Writer
{
    fz_context *ctx;
    pdf_document *doc;
    bool includeForms;
};

// A replacement of the bytes [start, end) of one stream.
struct Edit
{
    size_t start;
    size_t end;
    fz_buffer *text;
};

void appendNumber(fz_context *p_ctx, fz_buffer *p_buffer, double p_value)
{
    zo_append_number(p_ctx, p_buffer, p_value);
    fz_append_byte(p_ctx, p_buffer, ' ');
}

void appendHex(fz_context *p_ctx, fz_buffer *p_buffer, const std::string &p_bytes)
{
    static const char digits[] = "0123456789abcdef";
    fz_append_byte(p_ctx, p_buffer, '<');
    for (unsigned char byte : p_bytes) {
        fz_append_byte(p_ctx, p_buffer, digits[byte >> 4]);
        fz_append_byte(p_ctx, p_buffer, digits[byte & 15]);
    }
    fz_append_byte(p_ctx, p_buffer, '>');
}

// The operator's objects as one TJ. Every object starts from the operator's own start point
// (moved by its shift) and the pen ends where the original operator left it, so the
// operators after it draw where they did.
void writeTextOp(fz_context *p_ctx, fz_buffer *p_out, const ZoTextOp *p_op)
{
    fz_append_byte(p_ctx, p_out, '\n');
    if (p_op->kind == ZoTextOpNextLine) {
        fz_append_string(p_ctx, p_out, "T* ");
    } else if (p_op->kind == ZoTextOpSpacing) {
        appendNumber(p_ctx, p_out, p_op->wordSpace);
        fz_append_string(p_ctx, p_out, "Tw ");
        appendNumber(p_ctx, p_out, p_op->charSpace);
        fz_append_string(p_ctx, p_out, "Tc T* ");
    }

    double total = 0;
    for (const ZoTextItem &item : p_op->items)
        total += item.advance;

    bool open = false;
    bool inString = false;
    std::string run;
    double pen = 0;
    auto flushRun = [&]() {
        if (inString) {
            appendHex(p_ctx, p_out, run);
            fz_append_byte(p_ctx, p_out, ' ');
            run.clear();
            inString = false;
        }
    };
    auto openArray = [&]() {
        if (!open) {
            fz_append_byte(p_ctx, p_out, '[');
            open = true;
        }
    };
    auto moveTo = [&](double p_target) {
        const double delta = p_target - pen;
        if (std::fabs(delta) < 1e-6)
            return;
        const double number = zo_text_adjustment_for(p_op, delta);
        if (number == 0)
            return;
        flushRun();
        openArray();
        appendNumber(p_ctx, p_out, number);
        pen += zo_text_adjustment_advance(p_op, number);
    };

    for (const ZoEnginePageObject *object : p_op->sequence) {
        moveTo(object->shift);
        for (const ZoTextItem &item : object->items) {
            openArray();
            if (item.isAdjustment) {
                flushRun();
                appendNumber(p_ctx, p_out, item.number);
            } else {
                run += item.code;
                inString = true;
            }
            pen += item.advance;
        }
    }
    moveTo(total);
    flushRun();
    if (open)
        fz_append_string(p_ctx, p_out, "] TJ");
}

bool isIdentity(const fz_matrix &p_m)
{
    return p_m.a == 1 && p_m.b == 0 && p_m.c == 0 && p_m.d == 1 && p_m.e == 0 && p_m.f == 0;
}

void appendMatrix(fz_context *p_ctx, fz_buffer *p_out, const fz_matrix &p_m)
{
    const float values[6] = {p_m.a, p_m.b, p_m.c, p_m.d, p_m.e, p_m.f};
    for (float value : values)
        appendNumber(p_ctx, p_out, value);
    fz_append_string(p_ctx, p_out, "cm\n");
}

// A name not yet used in the resource category.
std::string freeName(fz_context *p_ctx, pdf_obj *p_category, const char *p_prefix)
{
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d", p_prefix, n);
        if (!pdf_dict_gets(p_ctx, p_category, name))
            return name;
    }
}

// A copy of the resources for the rewritten holder, with its own XObject, ExtGState and
// Properties dictionaries, put under `Resources` of p_target. Returns the copy (borrowed).
pdf_obj *ownResources(Writer *p_writer, pdf_obj *p_target, pdf_obj *p_source)
{
    fz_context *ctx = p_writer->ctx;
    pdf_obj *source = pdf_resolve_indirect_chain(ctx, p_source);
    pdf_obj *copy = pdf_is_dict(ctx, source) ? pdf_copy_dict(ctx, source) : pdf_new_dict(ctx, p_writer->doc, 2);
    pdf_dict_put_drop(ctx, p_target, PDF_NAME(Resources), copy);
    pdf_obj *keys[3] = {PDF_NAME(XObject), PDF_NAME(ExtGState), PDF_NAME(Properties)};
    for (pdf_obj *key : keys) {
        pdf_obj *category = pdf_dict_get(ctx, copy, key);
        pdf_dict_put_drop(ctx, copy, key,
                          pdf_is_dict(ctx, category) ? pdf_copy_dict(ctx, category) : pdf_new_dict(ctx, p_writer->doc, 2));
    }
    return copy;
}

// The paths appended to a holder, each in its own saved state.
void writePaths(Writer *p_writer, fz_buffer *p_out, const std::vector<ZoEnginePageObject *> &p_paths,
                pdf_obj **p_resources, pdf_obj *p_target, pdf_obj *p_sourceResources)
{
    fz_context *ctx = p_writer->ctx;
    for (const ZoEnginePageObject *path : p_paths) {
        fz_append_string(ctx, p_out, "q\n");
        const bool fill = path->fillMode != FPDF_FILLMODE_NONE;
        const unsigned fillAlpha = fill ? path->fill[3] : 255;
        const unsigned strokeAlpha = path->stroke ? path->strokeColor[3] : 255;
        if (fillAlpha < 255 || strokeAlpha < 255) {
            if (!*p_resources)
                *p_resources = ownResources(p_writer, p_target, p_sourceResources);
            pdf_obj *states = pdf_dict_get(ctx, *p_resources, PDF_NAME(ExtGState));
            const std::string name = freeName(ctx, states, "ZoGS");
            pdf_obj *state = pdf_dict_puts_dict(ctx, states, name.c_str(), 3);
            pdf_dict_put_real(ctx, state, PDF_NAME(ca), fillAlpha / 255.0);
            pdf_dict_put_real(ctx, state, PDF_NAME(CA), strokeAlpha / 255.0);
            fz_append_printf(ctx, p_out, "/%s gs\n", name.c_str());
        }
        if (fill) {
            for (int i = 0; i < 3; ++i)
                appendNumber(ctx, p_out, path->fill[i] / 255.0);
            fz_append_string(ctx, p_out, "rg\n");
        }
        if (path->stroke) {
            for (int i = 0; i < 3; ++i)
                appendNumber(ctx, p_out, path->strokeColor[i] / 255.0);
            fz_append_string(ctx, p_out, "RG 1 w [] 0 d\n");
        }
        for (const ZoPathSegment &segment : path->segments) {
            if (segment.kind == 'h') {
                fz_append_string(ctx, p_out, "h\n");
            } else {
                appendNumber(ctx, p_out, segment.x);
                appendNumber(ctx, p_out, segment.y);
                fz_append_string(ctx, p_out, segment.kind == 'm' ? "m\n" : "l\n");
            }
        }
        const bool evenOdd = path->fillMode == FPDF_FILLMODE_ALTERNATE;
        if (fill && path->stroke)
            fz_append_string(ctx, p_out, evenOdd ? "B*\n" : "B\n");
        else if (fill)
            fz_append_string(ctx, p_out, evenOdd ? "f*\n" : "f\n");
        else if (path->stroke)
            fz_append_string(ctx, p_out, "S\n");
        else
            fz_append_string(ctx, p_out, "n\n");
        fz_append_string(ctx, p_out, "Q\n");
    }
}

// What brings the end of a holder's content back to its starting state, so that appended
// paths draw in the holder's own space: the q's left open are closed, and when the base state
// itself was changed, a q put before the content (p_wrap) is closed as well. When a Q without
// q makes that wrap unsafe, a changed base CTM is undone instead.
void writeRestore(fz_context *p_ctx, fz_buffer *p_out, const ZoEndState &p_end, bool *p_wrap)
{
    *p_wrap = p_end.baseChanged && !p_end.underflow;
    const int closes = p_end.depth + (*p_wrap ? 1 : 0);
    fz_append_byte(p_ctx, p_out, '\n');
    for (int i = 0; i < closes; ++i)
        fz_append_string(p_ctx, p_out, "Q\n");
    if (p_end.baseChanged && p_end.underflow && !isIdentity(p_end.baseCtm)) {
        const fz_matrix inverse = fz_invert_matrix(p_end.baseCtm);
        if (!isIdentity(inverse))
            appendMatrix(p_ctx, p_out, inverse);
    }
}

fz_buffer *applyEdits(fz_context *p_ctx, fz_buffer *p_source, std::vector<Edit> &p_edits)
{
    std::sort(p_edits.begin(), p_edits.end(), [](const Edit &p_a, const Edit &p_b) { return p_a.start < p_b.start; });
    unsigned char *data = nullptr;
    const size_t length = fz_buffer_storage(p_ctx, p_source, &data);
    fz_buffer *out = fz_new_buffer(p_ctx, length + 256);
    size_t at = 0;
    for (const Edit &edit : p_edits) {
        const size_t start = std::min(std::max(edit.start, at), length);
        fz_append_data(p_ctx, out, data + at, start - at);
        unsigned char *text = nullptr;
        const size_t textLength = fz_buffer_storage(p_ctx, edit.text, &text);
        fz_append_data(p_ctx, out, text, textLength);
        at = std::min(std::max(edit.end, start), length);
    }
    fz_append_data(p_ctx, out, data + at, length - at);
    return out;
}

// A copy of the property list without its replacement texts.
pdf_obj *strippedProperties(fz_context *p_ctx, pdf_obj *p_properties)
{
    pdf_obj *properties = pdf_copy_dict(p_ctx, p_properties);
    pdf_dict_del(p_ctx, properties, PDF_NAME(ActualText));
    pdf_dict_del(p_ctx, properties, PDF_NAME(Alt));
    pdf_dict_del(p_ctx, properties, PDF_NAME(E));
    return properties;
}

// The BDC again, its property list without the replacement texts.
void writeStrippedMark(fz_context *p_ctx, fz_buffer *p_out, const ZoMarkedContent *p_content)
{
    pdf_obj *properties = strippedProperties(p_ctx, p_content->properties);
    fz_output *output = nullptr;
    fz_var(output);
    fz_try(p_ctx)
    {
        pdf_obj *tag = pdf_new_name(p_ctx, p_content->tag.c_str());
        output = fz_new_output_with_buffer(p_ctx, p_out);
        fz_write_byte(p_ctx, output, '\n');
        pdf_print_obj(p_ctx, output, tag, 1, 1);
        pdf_drop_obj(p_ctx, tag);
        fz_write_byte(p_ctx, output, ' ');
        pdf_print_obj(p_ctx, output, properties, 1, 1);
        fz_write_string(p_ctx, output, " BDC");
        fz_close_output(p_ctx, output);
    }
    fz_always(p_ctx)
    {
        fz_drop_output(p_ctx, output);
        pdf_drop_obj(p_ctx, properties);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

pdf_obj *writeHolder(Writer *p_writer, ZoEngineObjectHolder *p_holder);

// Builds, for every stream of the holder, the edits: changed operators, renamed form
// drawings. Returns whether anything changed; p_edits[stream] collects them.
bool collectEdits(Writer *p_writer, ZoEngineObjectHolder *p_holder, std::vector<std::vector<Edit>> &p_edits,
                  pdf_obj **p_resources, pdf_obj *p_target)
{
    fz_context *ctx = p_writer->ctx;
    bool changed = false;
    for (ZoTextOp *op : p_holder->textOps) {
        if (!op->changed)
            continue;
        fz_buffer *text = fz_new_buffer(ctx, 64);
        p_edits[static_cast<size_t>(op->stream)].push_back(Edit{op->start, op->end, text});
        writeTextOp(ctx, text, op);
        for (const ZoEnginePageObjectMark &mark : op->marks) {
            if (mark.content)
                mark.content->strip = true;
        }
        changed = true;
    }
    std::vector<std::string> replaced;
    if (p_writer->includeForms) {
        for (ZoFormOp &formOp : p_holder->formOps) {
            pdf_obj *copy = formOp.child ? writeHolder(p_writer, formOp.child) : nullptr;
            if (!copy)
                continue;
            replaced.push_back(formOp.name);
            fz_try(ctx)
            {
                if (!*p_resources)
                    *p_resources = ownResources(p_writer, p_target, p_holder->resources);
                pdf_obj *xobjects = pdf_dict_get(ctx, *p_resources, PDF_NAME(XObject));
                const std::string name = freeName(ctx, xobjects, "ZoFm");
                pdf_dict_puts(ctx, xobjects, name.c_str(), copy);
                fz_buffer *text = fz_new_buffer(ctx, 32);
                p_edits[static_cast<size_t>(formOp.stream)].push_back(Edit{formOp.start, formOp.end, text});
                fz_append_printf(ctx, text, "\n/%s Do", name.c_str());
                formOp.name = name;
            }
            fz_always(ctx)
            {
                pdf_drop_obj(ctx, copy);
            }
            fz_catch(ctx)
            {
                fz_rethrow(ctx);
            }
            changed = true;
        }
    }
    // A replaced form no longer drawn here under its old name leaves the copied resources, so
    // that nothing of this page leads to its old content any more.
    for (const std::string &name : replaced) {
        bool drawn = false;
        for (const ZoFormOp &formOp : p_holder->formOps)
            drawn = drawn || formOp.name == name;
        if (!drawn)
            pdf_dict_dels(ctx, pdf_dict_get(ctx, *p_resources, PDF_NAME(XObject)), name.c_str());
    }
    // Last: the operators cut above, here and in the forms below, decide which replacement
    // texts around them must go: an inline property list is written again without them, a
    // named one is replaced in the copied resources.
    for (ZoMarkedContent *content : p_holder->markedContents) {
        if (!content->strip)
            continue;
        if (content->named.empty()) {
            fz_buffer *text = fz_new_buffer(ctx, 64);
            p_edits[static_cast<size_t>(content->stream)].push_back(Edit{content->start, content->end, text});
            writeStrippedMark(ctx, text, content);
        } else {
            if (!*p_resources)
                *p_resources = ownResources(p_writer, p_target, p_holder->resources);
            pdf_obj *stripped = strippedProperties(ctx, content->properties);
            pdf_dict_puts_drop(ctx, pdf_dict_get(ctx, *p_resources, PDF_NAME(Properties)), content->named.c_str(),
                               stripped);
        }
        changed = true;
    }
    return changed;
}

void dropEdits(fz_context *p_ctx, std::vector<std::vector<Edit>> &p_edits)
{
    for (std::vector<Edit> &edits : p_edits) {
        for (Edit &edit : edits)
            fz_drop_buffer(p_ctx, edit.text);
        edits.clear();
    }
}

// A form drawing: a new form XObject with the edited content, or null when nothing in it or
// below it changed.
pdf_obj *writeForm(Writer *p_writer, ZoEngineObjectHolder *p_holder)
{
    fz_context *ctx = p_writer->ctx;
    if (p_holder->streams.empty())
        return nullptr;
    pdf_obj *dict = pdf_copy_dict(ctx, p_holder->form);
    std::vector<std::vector<Edit>> edits(1);
    fz_buffer *content = nullptr;
    pdf_obj *result = nullptr;
    fz_var(content);
    fz_var(result);
    fz_try(ctx)
    {
        pdf_obj *resources = nullptr;
        bool changed = collectEdits(p_writer, p_holder, edits, &resources, dict);
        if (!p_holder->tail.empty()) {
            fz_buffer *tail = fz_new_buffer(ctx, 256);
            edits[0].push_back(Edit{SIZE_MAX, SIZE_MAX, tail});
            bool wrap = false;
            writeRestore(ctx, tail, p_holder->end, &wrap);
            writePaths(p_writer, tail, p_holder->tail, &resources, dict, p_holder->resources);
            if (wrap) {
                fz_buffer *head = fz_new_buffer(ctx, 4);
                edits[0].push_back(Edit{0, 0, head});
                fz_append_string(ctx, head, "q\n");
            }
            changed = true;
        }
        if (changed) {
            content = applyEdits(ctx, p_holder->streams[0].data, edits[0]);
            const char *streamKeys[] = {"Length", "Filter", "DecodeParms", "F", "FFilter", "FDecodeParms", "DL"};
            for (const char *key : streamKeys)
                pdf_dict_dels(ctx, dict, key);
            // The copy reads its resources from where the original did.
            if (!pdf_dict_get(ctx, dict, PDF_NAME(Resources)) && p_holder->resources)
                pdf_dict_put(ctx, dict, PDF_NAME(Resources), p_holder->resources);
            result = pdf_add_stream(ctx, p_writer->doc, content, dict, 0);
        }
    }
    fz_always(ctx)
    {
        dropEdits(ctx, edits);
        fz_drop_buffer(ctx, content);
        pdf_drop_obj(ctx, dict);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
    return result;
}

// Pages under p_node that take their resources from it: pages without `Resources` of their
// own below nodes without `Resources`. Stops counting at p_limit.
int countInheritors(fz_context *p_ctx, pdf_obj *p_node, ZoObjectSet *p_visited, int p_depth, int p_limit)
{
    if (p_depth > 64 || !zo_object_set_insert(p_ctx, p_visited, p_node))
        return 0;
    pdf_obj *kids = pdf_dict_get(p_ctx, p_node, PDF_NAME(Kids));
    int count = 0;
    const int kidCount = pdf_array_len(p_ctx, kids);
    for (int i = 0; i < kidCount && count < p_limit; ++i) {
        pdf_obj *kid = pdf_array_get(p_ctx, kids, i);
        if (!pdf_is_dict(p_ctx, kid) || pdf_dict_get(p_ctx, kid, PDF_NAME(Resources)))
            continue;
        if (pdf_dict_get(p_ctx, kid, PDF_NAME(Kids)))
            count += countInheritors(p_ctx, kid, p_visited, p_depth + 1, p_limit - count);
        else
            ++count;
    }
    return count;
}

// The page used to inherit its resources and now has its own copy. When no other page takes
// its resources from that page-tree node any more, the node's resources are dropped: they
// would otherwise keep what this page no longer draws (a replaced form with the cut text) in
// the saved file.
void dropUnusedInheritedResources(fz_context *p_ctx, pdf_obj *p_page, pdf_obj *p_node)
{
    ZoObjectSet visited = {};
    int inheritors = 1;
    fz_var(inheritors);
    fz_try(p_ctx)
    {
        inheritors = countInheritors(p_ctx, p_node, &visited, 0, 1);
    }
    fz_always(p_ctx)
    {
        zo_object_set_free(p_ctx, &visited);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    if (inheritors == 0 && p_node != p_page)
        pdf_dict_del(p_ctx, p_node, PDF_NAME(Resources));
}

// The page-tree node the page takes `Resources` from; null when the page has its own or none
// is found.
pdf_obj *resourcesNode(fz_context *p_ctx, pdf_obj *p_page)
{
    if (pdf_dict_get(p_ctx, p_page, PDF_NAME(Resources)))
        return nullptr;
    pdf_obj *node = pdf_dict_get(p_ctx, p_page, PDF_NAME(Parent));
    for (int depth = 0; node && depth < 64; ++depth) {
        if (pdf_dict_get(p_ctx, node, PDF_NAME(Resources)))
            return node;
        node = pdf_dict_get(p_ctx, node, PDF_NAME(Parent));
    }
    return nullptr;
}

void writePage(Writer *p_writer, ZoEngineObjectHolder *p_root)
{
    fz_context *ctx = p_writer->ctx;
    pdf_obj *page = p_root->objects->page->object;
    const size_t streamCount = p_root->streams.size();
    std::vector<std::vector<Edit>> edits(std::max<size_t>(streamCount, 1));
    fz_buffer *prefix = nullptr;
    fz_buffer *appended = nullptr;
    pdf_obj *contents = nullptr;
    fz_buffer *content = nullptr;
    fz_var(prefix);
    fz_var(appended);
    fz_var(contents);
    fz_var(content);
    fz_try(ctx)
    {
        pdf_obj *inheritedFrom = resourcesNode(ctx, page);
        pdf_obj *resources = nullptr;
        collectEdits(p_writer, p_root, edits, &resources, page);

        // Paths appended with new_stream 0 join the last stream; from the first one appended
        // with new_stream 1 on, they go into a new stream at the end.
        std::vector<ZoEnginePageObject *> joined;
        std::vector<ZoEnginePageObject *> separate;
        for (ZoEnginePageObject *object : p_root->tail) {
            if (object->newStream || !separate.empty() || streamCount == 0)
                separate.push_back(object);
            else
                joined.push_back(object);
        }
        bool wrap = false;
        if (!joined.empty()) {
            fz_buffer *tail = fz_new_buffer(ctx, 256);
            edits[streamCount - 1].push_back(Edit{SIZE_MAX, SIZE_MAX, tail});
            writeRestore(ctx, tail, p_root->end, &wrap);
            writePaths(p_writer, tail, joined, &resources, page, p_root->resources);
        }
        if (!separate.empty()) {
            appended = fz_new_buffer(ctx, 256);
            if (joined.empty())
                writeRestore(ctx, appended, p_root->end, &wrap);
            writePaths(p_writer, appended, separate, &resources, page, p_root->resources);
        }
        if (wrap) {
            prefix = fz_new_buffer(ctx, 4);
            fz_append_string(ctx, prefix, "q\n");
        }

        contents = pdf_new_array(ctx, p_writer->doc, static_cast<int>(streamCount) + 2);
        if (prefix)
            pdf_array_push_drop(ctx, contents, pdf_add_stream(ctx, p_writer->doc, prefix, nullptr, 0));
        for (size_t i = 0; i < streamCount; ++i) {
            if (edits[i].empty()) {
                pdf_array_push(ctx, contents, p_root->streams[i].object);
                continue;
            }
            content = applyEdits(ctx, p_root->streams[i].data, edits[i]);
            pdf_array_push_drop(ctx, contents, pdf_add_stream(ctx, p_writer->doc, content, nullptr, 0));
            fz_drop_buffer(ctx, content);
            content = nullptr;
        }
        if (appended)
            pdf_array_push_drop(ctx, contents, pdf_add_stream(ctx, p_writer->doc, appended, nullptr, 0));
        if (pdf_array_len(ctx, contents) == 1)
            pdf_dict_put(ctx, page, PDF_NAME(Contents), pdf_array_get(ctx, contents, 0));
        else
            pdf_dict_put(ctx, page, PDF_NAME(Contents), contents);
        if (resources && inheritedFrom)
            dropUnusedInheritedResources(ctx, page, inheritedFrom);
    }
    fz_always(ctx)
    {
        dropEdits(ctx, edits);
        fz_drop_buffer(ctx, prefix);
        fz_drop_buffer(ctx, appended);
        fz_drop_buffer(ctx, content);
        pdf_drop_obj(ctx, contents);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
}

pdf_obj *writeHolder(Writer *p_writer, ZoEngineObjectHolder *p_holder)
{
    if (p_holder->form)
        return writeForm(p_writer, p_holder);
    writePage(p_writer, p_holder);
    return nullptr;
}

} // namespace

void zo_page_objects_generate(fz_context *p_ctx, ZoPageObjects *p_objects, bool p_includeForms)
{
    Writer writer;
    writer.ctx = p_ctx;
    writer.doc = p_objects->page->document->pdf;
    writer.includeForms = p_includeForms;
    writeHolder(&writer, p_objects->root);
}
