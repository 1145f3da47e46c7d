# Moving a large ink comment under the hand tool: every stroke point written, the Rect fitted
# and our appearance drawn anew, beside MuPDF setting the same ink list and synthesising its
# own appearance.
zo_add_benchmark(bench_interaction_commentmove SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_interaction_commentmove.cpp
                 LIBS zo_benchsupport zo_interaction zo_view Zo::MuPDF)
