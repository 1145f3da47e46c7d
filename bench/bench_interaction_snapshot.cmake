# A snapshot of the whole view with the snapshot tool, beside mutool drawing one page.
zo_add_benchmark(bench_interaction_snapshot SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_interaction_snapshot.cpp
                 LIBS zo_benchsupport zo_interaction zo_view)
