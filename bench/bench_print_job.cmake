# Printing a long document at a printer's resolution through the print job, beside
# `mutool draw` of the same pages at the same resolution.
zo_add_benchmark(bench_print_job SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_print_job.cpp
                 LIBS zo_benchsupport zo_print)
