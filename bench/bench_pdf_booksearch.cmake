# The first and the second search of a whole book for a word that is not in it, through the
# document model, beside `mutool draw -F txt` of the same book in the same run.
zo_add_benchmark(bench_pdf_booksearch SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_pdf_booksearch.cpp
                 LIBS zo_benchsupport zo_pdf Qt5::Widgets)
