# Opening a long document and rendering pages through the document model, beside
# `mutool draw` on the same file.
zo_add_benchmark(bench_pdf_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_pdf_render.cpp LIBS zo_benchsupport zo_pdf)
