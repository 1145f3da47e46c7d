# Starting the program with a reference manual until its first page is on the screen, seen
# from outside in the screen's pixels (under Xvfb), beside the engine's own X11 viewer.
zo_add_benchmark(bench_program_screen SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_program_screen.cpp
                 LIBS zo_benchsupport zo_app Qt5::Gui)
target_compile_definitions(bench_program_screen PRIVATE ZO_PROGRAM_PATH="$<TARGET_FILE:PaperlynxViewer>")
add_dependencies(bench_program_screen PaperlynxViewer)
