# Text pages and search beside MuPDF's own text extraction of the same document: the
# `mutool draw -F txt` program and its structured-text path in process.
zo_add_benchmark(bench_engine_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine_text.cpp LIBS zo_benchsupport zo_engine Zo::MuPDF)
