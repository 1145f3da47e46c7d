# The pages panel's thumbnails on a long, heavy book, in a real window (run it under
# xvfb-run): the first screen after the first show, the longest paint while scrolling the
# whole panel, and the memory the thumbnails keep at the largest size.
zo_add_benchmark(bench_sidemenus_pages SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_sidemenus_pages.cpp
                 LIBS zo_benchsupport zo_sidemenus zo_resources)
