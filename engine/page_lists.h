// Display lists per loaded page: each layer a render asks for (contents, annotations, form
// fields; view or print usage) recorded once under the engine lock and drawn at any zoom,
// on any thread. All pages' lists share one byte budget and a limit on the pages that keep
// them; the least recently used pages lose theirs first.
#pragma once

#include "engine/engine_internal.h"

#include <vector>

// The default budget: enough for the pages of a few screens of heavy drawings.
constexpr long long ZoDefaultListBudget = 96ll << 20;
// A list pays only while its page is likely to be drawn again at another zoom: the pages
// around the view and a panel of thumbnails. A light page's lists cost little each, but
// without this limit every page scrolled past kept them (a 2,000-page book: about 30 MB),
// and recording them again takes a fraction of a first render.
constexpr int ZoDefaultListPageLimit = 64;

// Kept lists (the caller drops them) for each layer of p_layers (ZoRenderLayer bits), in
// drawing order, recorded first where missing; their count is returned. p_transform gets
// the MuPDF page transform they were recorded under, p_cost what the page's lists hold (a
// measure of how much drawing them takes). Lists the call takes from pages (outdated ones,
// and other pages' under the budget) go into p_retired for the caller to drop after the
// engine lock is released; without it they are dropped at once. Throws.
int zo_page_lists(fz_context *p_ctx, ZoEnginePage *p_page, int p_layers, int p_print, fz_display_list **p_lists,
                  fz_matrix *p_transform, long long *p_cost, std::vector<fz_display_list *> *p_retired);

// Drops the page's lists and takes it out of the budget. Never throws.
void zo_page_drop_lists(fz_context *p_ctx, ZoEnginePage *p_page);

void zo_page_lists_set_budget(long long p_bytes);
long long zo_page_lists_bytes();
// At least 1: the page being drawn always keeps its lists.
void zo_page_lists_set_page_limit(int p_pages);
int zo_page_lists_pages();
