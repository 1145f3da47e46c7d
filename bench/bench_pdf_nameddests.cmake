# Listing every named destination of a long name tree as the named-destination chooser reads
# them, beside MuPDF walking the same tree once in the same run.
zo_add_benchmark(bench_pdf_nameddests SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_pdf_nameddests.cpp LIBS zo_benchsupport zo_pdf Zo::MuPDF)
