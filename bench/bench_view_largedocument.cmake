# Long documents: a generated book of up to a million pages opened, laid out and its first
# page rendered through the document model and a view's page layout, beside `mutool draw`
# of page 1; and a new document of 9,999 blank pages made and laid out.
zo_add_benchmark(bench_view_largedocument SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_view_largedocument.cpp
                 LIBS zo_benchsupport zo_view)
