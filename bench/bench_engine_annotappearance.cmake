# Pages full of comments without appearances, loaded through the layer (which draws its own
# first) beside MuPDF loading them (which makes display-only ones).
zo_add_benchmark(bench_engine_annotappearance SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine_annotappearance.cpp LIBS zo_benchsupport zo_engine_ext zo_engine Zo::MuPDF)
