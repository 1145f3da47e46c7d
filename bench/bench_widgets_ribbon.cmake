# Width adaptation of the ribbon while its window is dragged narrower and wider.
zo_add_benchmark(bench_widgets_ribbon SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_widgets_ribbon.cpp
                 LIBS zo_widgets zo_app zo_resources)
