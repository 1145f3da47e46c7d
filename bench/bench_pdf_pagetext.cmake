# Dragging a text selection across a dense page through the page's text layer, beside
# MuPDF's own selection on its structured text of the same page.
zo_add_benchmark(bench_pdf_pagetext SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_pdf_pagetext.cpp LIBS zo_benchsupport zo_pdf Zo::MuPDF)
