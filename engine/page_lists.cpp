// The per-page display-list cache and its least-recently-used budget. Everything here runs
// under the engine lock; rasterising threads hold their own references to lists.
#include "engine/page_lists.h"

#include "engine/engine_formfill.h"
#include "engine/engine_render.h"

#include <cstring>

namespace {

constexpr int LayerCount = 3;
// The smallest cost counted for a list: what building gave back to the heap (evictions
// from MuPDF's store) may exceed what it took.
constexpr long long MinimumListBytes = 4096;

long long g_budget = ZoDefaultListBudget;
long long g_totalBytes = 0;
int g_pageLimit = ZoDefaultListPageLimit;
// Pages in the recency chain, which are the pages that hold lists.
int g_linkedPages = 0;
ZoEnginePage *g_newest = nullptr;
ZoEnginePage *g_oldest = nullptr;

void unlink(ZoEnginePage *p_page)
{
    ZoPageLists &lists = p_page->lists;
    if (!lists.linked)
        return;
    if (lists.newer)
        lists.newer->lists.older = lists.older;
    else
        g_newest = lists.older;
    if (lists.older)
        lists.older->lists.newer = lists.newer;
    else
        g_oldest = lists.newer;
    lists.newer = lists.older = nullptr;
    lists.linked = 0;
    --g_linkedPages;
}

void linkNewest(ZoEnginePage *p_page)
{
    unlink(p_page);
    ZoPageLists &lists = p_page->lists;
    lists.older = g_newest;
    lists.newer = nullptr;
    if (g_newest)
        g_newest->lists.newer = p_page;
    g_newest = p_page;
    if (!g_oldest)
        g_oldest = p_page;
    lists.linked = 1;
    ++g_linkedPages;
}

// Freeing a heavy page's lists takes a good part of the time recording them took, and
// needs no document: where the caller can, it happens after the engine lock is released.
void retire(fz_context *p_ctx, fz_display_list *p_list, std::vector<fz_display_list *> *p_retired)
{
    if (!p_list)
        return;
    if (p_retired) {
        try {
            p_retired->push_back(p_list);
            return;
        } catch (...) {
            // No room to keep it for later: dropped now.
        }
    }
    fz_drop_display_list(p_ctx, p_list);
}

void dropAll(fz_context *p_ctx, ZoEnginePage *p_page, std::vector<fz_display_list *> *p_retired = nullptr)
{
    ZoPageLists &lists = p_page->lists;
    for (int layer = 0; layer < LayerCount; ++layer) {
        for (int usage = 0; usage < 2; ++usage) {
            retire(p_ctx, lists.list[layer][usage], p_retired);
            lists.list[layer][usage] = nullptr;
        }
    }
    g_totalBytes -= lists.bytes;
    lists.bytes = 0;
    lists.formBytes = 0;
    lists.annotBytes = 0;
    unlink(p_page);
}

// Older pages give their lists up until the total and the number of pages fit; the page
// being drawn keeps its own even when it alone is over the budget.
void trim(fz_context *p_ctx, ZoEnginePage *p_keep, std::vector<fz_display_list *> *p_retired = nullptr)
{
    ZoEnginePage *page = g_oldest;
    while ((g_totalBytes > g_budget || g_linkedPages > g_pageLimit) && page) {
        ZoEnginePage *newer = page->lists.newer;
        if (page != p_keep)
            dropAll(p_ctx, page, p_retired);
        page = newer;
    }
}

constexpr int AnnotationLayer = 1;
constexpr int WidgetLayer = 2;

// Drops one layer's lists and takes their bytes out of the budget.
void dropLayer(fz_context *p_ctx, ZoPageLists &p_lists, int p_layer, long long *p_layerBytes,
               std::vector<fz_display_list *> *p_retired)
{
    for (int usage = 0; usage < 2; ++usage) {
        retire(p_ctx, p_lists.list[p_layer][usage], p_retired);
        p_lists.list[p_layer][usage] = nullptr;
    }
    p_lists.bytes -= *p_layerBytes;
    g_totalBytes -= *p_layerBytes;
    *p_layerBytes = 0;
}

void runLayer(fz_context *p_ctx, ZoEnginePage *p_owner, pdf_page *p_page, fz_device *p_device, int p_layer,
              const char *p_usage)
{
    switch (p_layer) {
    case 0:
        pdf_run_page_contents_with_usage(p_ctx, p_page, p_device, fz_identity, p_usage, nullptr);
        break;
    case 1:
        pdf_run_page_annots_with_usage(p_ctx, p_page, p_device, fz_identity, p_usage, nullptr);
        break;
    default:
        pdf_run_page_widgets_with_usage(p_ctx, p_page, p_device, fz_identity, p_usage, nullptr);
        // Highlighting, the focus and the caret belong to the screen, not to paper.
        if (std::strcmp(p_usage, "View") == 0)
            zo_form_draw_layer(p_ctx, p_owner, p_page, p_device);
        break;
    }
}

// Records one layer. A content error part-way keeps what was recorded before it, as a direct
// render would have drawn it; running out of memory keeps nothing. Throws.
fz_display_list *record(fz_context *p_ctx, ZoEnginePage *p_owner, pdf_page *p_page, int p_layer,
                        const char *p_usage)
{
    fz_display_list *list = fz_new_display_list(p_ctx, fz_infinite_rect);
    fz_device *device = nullptr;
    fz_var(device);
    fz_try(p_ctx)
    {
        device = fz_new_list_device(p_ctx, list);
        fz_try(p_ctx)
        {
            runLayer(p_ctx, p_owner, p_page, device, p_layer, p_usage);
        }
        fz_catch(p_ctx)
        {
            fz_rethrow_if(p_ctx, FZ_ERROR_MEMORY);
        }
        fz_close_device(p_ctx, device);
    }
    fz_always(p_ctx)
    {
        fz_drop_device(p_ctx, device);
    }
    fz_catch(p_ctx)
    {
        fz_drop_display_list(p_ctx, list);
        fz_rethrow(p_ctx);
    }
    return list;
}

bool sameMatrix(fz_matrix p_a, fz_matrix p_b)
{
    return p_a.a == p_b.a && p_a.b == p_b.b && p_a.c == p_b.c && p_a.d == p_b.d && p_a.e == p_b.e && p_a.f == p_b.f;
}

} // namespace

int zo_page_lists(fz_context *p_ctx, ZoEnginePage *p_page, int p_layers, int p_print, fz_display_list **p_lists,
                  fz_matrix *p_transform, long long *p_cost, std::vector<fz_display_list *> *p_retired)
{
    // Work that changes the page before it is drawn belongs here, before the page and the
    // generation are read: it may move the generation on.
    pdf_page *page = zo_page_current(p_ctx, p_page);
    fz_matrix transform;
    pdf_page_transform(p_ctx, page, nullptr, &transform);

    ZoPageLists &lists = p_page->lists;
    // The page was reloaded, an edit moved the generation on, or its boxes or rotation
    // changed (the lists are recorded in MuPDF's page space).
    if (lists.generation != p_page->document->generation || !sameMatrix(lists.transform, transform))
        dropAll(p_ctx, p_page, p_retired);
    // A field's value, the focus or the highlighting changed: only the form-field layer draws
    // anything else, and the page's contents keep their lists. The bytes of the dropped
    // lists leave the budget with them.
    if (lists.formLayerVersion != p_page->document->formLayerVersion)
        dropLayer(p_ctx, lists, WidgetLayer, &lists.formBytes, p_retired);
    // A comment moved without joining or leaving the page: only the comments' lists go.
    if (lists.annotLayerVersion != p_page->document->annotLayerVersion)
        dropLayer(p_ctx, lists, AnnotationLayer, &lists.annotBytes, p_retired);
    lists.generation = p_page->document->generation;
    lists.formLayerVersion = p_page->document->formLayerVersion;
    lists.annotLayerVersion = p_page->document->annotLayerVersion;
    lists.transform = transform;

    const int usage = p_print ? 1 : 0;
    const char *usageName = p_print ? "Print" : "View";
    static const int layerBits[LayerCount] = {ZoRenderContents, ZoRenderAnnotations, ZoRenderWidgets};
    for (int layer = 0; layer < LayerCount; ++layer) {
        fz_display_list *&slot = lists.list[layer][usage];
        if (!(p_layers & layerBits[layer]) || slot)
            continue;
        const long long before = zo_engine_thread_heap_bytes();
        slot = record(p_ctx, p_page, page, layer, usageName);
        const long long cost = zo_engine_thread_heap_bytes() - before;
        const long long counted = cost > MinimumListBytes ? cost : MinimumListBytes;
        lists.bytes += counted;
        g_totalBytes += counted;
        if (layer == WidgetLayer)
            lists.formBytes += counted;
        else if (layer == AnnotationLayer)
            lists.annotBytes += counted;
    }
    // Nothing below throws: the caller gets all lists or none.
    int count = 0;
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (p_layers & layerBits[layer])
            p_lists[count++] = fz_keep_display_list(p_ctx, lists.list[layer][usage]);
    }
    linkNewest(p_page);
    trim(p_ctx, p_page, p_retired);
    *p_transform = transform;
    *p_cost = lists.bytes;
    return count;
}

void zo_page_drop_lists(fz_context *p_ctx, ZoEnginePage *p_page)
{
    fz_try(p_ctx)
    {
        dropAll(p_ctx, p_page);
    }
    fz_catch(p_ctx)
    {
        // Dropping only frees memory.
    }
}

void zo_page_lists_set_budget(long long p_bytes)
{
    g_budget = p_bytes > 0 ? p_bytes : 0;
    fz_context *ctx = zo_engine_context();
    if (ctx)
        trim(ctx, nullptr);
}

long long zo_page_lists_bytes()
{
    return g_totalBytes;
}

void zo_page_lists_set_page_limit(int p_pages)
{
    g_pageLimit = p_pages > 1 ? p_pages : 1;
    fz_context *ctx = zo_engine_context();
    if (ctx)
        trim(ctx, nullptr);
}

int zo_page_lists_pages()
{
    return g_linkedPages;
}
