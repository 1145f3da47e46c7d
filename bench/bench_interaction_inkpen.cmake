# Drawing with the ink pen over the render benchmark's heavy page in a single view: one pen
# step (a point added, the appearance regenerated, the view repainted) at the start and at
# the end of a long stroke, beside a plain repaint of the same view, and a full render after
# a step beside one before.
zo_add_benchmark(bench_interaction_inkpen SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_interaction_inkpen.cpp
                 LIBS zo_benchsupport zo_interaction zo_view zo_resources)
