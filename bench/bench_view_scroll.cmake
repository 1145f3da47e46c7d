# Scrolling a long document through a single view with the immediate renderer, off screen:
# a 40-pixel step (the scroll shortcut) beside a full repaint of the same view.
zo_add_benchmark(bench_view_scroll SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_view_scroll.cpp
                 LIBS zo_benchsupport zo_view)
