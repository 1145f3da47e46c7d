# Hovering a page crowded with comments and links under the hand tool: the interaction
# manager's hit test and cursor per mouse move, beside MuPDF's own walk over the same page's
# annotation and link rectangles.
zo_add_benchmark(bench_interaction_hover SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_interaction_hover.cpp
                 LIBS zo_benchsupport zo_interaction zo_view Zo::MuPDF)
