# A word searched through a long generated document with the document model's text search,
# beside MuPDF's own text extraction and search of the same file in the same run.
zo_add_benchmark(bench_pdf_textsearch SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_pdf_textsearch.cpp LIBS zo_benchsupport zo_pdf Zo::MuPDF)
