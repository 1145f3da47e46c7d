# Starting the program with a long book until its first page is on the screen (under Xvfb),
# beside mutool opening the same book and drawing its first page.
zo_add_benchmark(bench_program_start SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_program_start.cpp
                 LIBS zo_benchsupport zo_app)
target_compile_definitions(bench_program_start PRIVATE ZO_PROGRAM_PATH="$<TARGET_FILE:PaperlynxViewer>")
add_dependencies(bench_program_start PaperlynxViewer)
