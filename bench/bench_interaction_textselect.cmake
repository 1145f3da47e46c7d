# Select all and copy with the text selection tool, beside mutool extracting the same text.
zo_add_benchmark(bench_interaction_textselect SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_interaction_textselect.cpp
                 LIBS zo_benchsupport zo_interaction zo_view)
