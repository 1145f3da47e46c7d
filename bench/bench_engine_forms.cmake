# Form scripts run through the form-fill environment (question, dispatcher, time limit)
# beside MuPDF running the same scripts itself.
zo_add_benchmark(bench_engine_forms SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine_forms.cpp LIBS zo_benchsupport zo_engine_ext zo_engine Zo::MuPDF)
