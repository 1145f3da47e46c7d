# Scrolling heavy pages at a steady rate in a shown view (under Xvfb): how long the GUI
# thread stalls with the asynchronous renderer beside the immediate one.
zo_add_benchmark(bench_view_async_scroll SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_view_async_scroll.cpp
                 LIBS zo_benchsupport zo_view)
