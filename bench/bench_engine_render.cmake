# Rendering a page through the engine layer beside the same render done directly with
# MuPDF; the benchmark may include MuPDF for that comparison.
zo_add_benchmark(bench_engine_render
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine_render.cpp
    LIBS zo_benchsupport zo_engine Zo::MuPDF Qt5::Gui)
