# The bookmarks panel's first show on a 10,000-entry outline beside MuPDF's own outline
# loading in the same run, and one screen of items painted (run it under xvfb-run).
zo_add_benchmark(bench_sidemenus_bookmarks SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_sidemenus_bookmarks.cpp
                 LIBS zo_benchsupport zo_sidemenus zo_resources Zo::MuPDF)
