# Dragging a comment pop-up over the render benchmark's heavy page in a single view: one drag
# step (the pop-up's rectangle written, the view repainted) beside a plain repaint of the
# same view, and a full render of the page from its lists after the drag beside one before.
zo_add_benchmark(bench_view_popupdrag SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_view_popupdrag.cpp
                 LIBS zo_benchsupport zo_comments zo_interaction zo_view zo_resources)
