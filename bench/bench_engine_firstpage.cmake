# What opening the start-up manual costs before its first page can be drawn: the file read
# whole into memory and then opened, opened on the file, and MuPDF's own open of the file.
zo_add_benchmark(bench_engine_firstpage SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine_firstpage.cpp LIBS zo_benchsupport zo_engine zo_engine_ext Zo::MuPDF)
