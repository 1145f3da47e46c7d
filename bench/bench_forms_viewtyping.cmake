# A keystroke in a form field of a document view with the view's paint, beside a repaint of
# the whole view and mutool draw of the page.
zo_add_benchmark(bench_forms_viewtyping SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_forms_viewtyping.cpp
                 LIBS zo_benchsupport zo_forms zo_view)
