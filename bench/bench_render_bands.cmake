# Rendering from cached display lists, in bands over the thread pool, with the engine lock
# held only while the lists are taken, and the memory that stays bounded, each beside
# `mutool draw` or MuPDF directly in the same run.
zo_add_benchmark(bench_render_bands SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_render_bands.cpp
    LIBS zo_benchsupport zo_pdf zo_engine_ext zo_engine Zo::MuPDF Qt5::Gui)
