# One keystroke in a text field on the heavy page (edit, appearance, repaint request, render of
# the field's rectangle) beside full renders of that page in the same run.
zo_add_benchmark(bench_engine_formtyping SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine_formtyping.cpp
    LIBS zo_benchsupport zo_engine_ext zo_engine Zo::MuPDF Qt5::Gui)
