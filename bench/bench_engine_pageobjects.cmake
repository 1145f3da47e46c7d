# Cutting a word out of every page through the page objects, beside MuPDF's own redaction of
# the same word (its content filter behind pdf_redact_page).
zo_add_benchmark(bench_engine_pageobjects SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine_pageobjects.cpp LIBS zo_benchsupport zo_engine_ext zo_engine Zo::MuPDF)
