# Opening a long document through the engine layer, which checks every cross-reference
# entry so that a damaged file is repaired before anything is edited, beside MuPDF opening
# the same file and counting its pages.
zo_add_benchmark(bench_engine_open SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine_open.cpp LIBS zo_benchsupport zo_engine Zo::MuPDF)
