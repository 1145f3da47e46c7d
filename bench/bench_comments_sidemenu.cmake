# The comments panel's first show on 10,000 comments with replies and review states, beside
# one pass that reads every comment's texts through the comment layer and beside MuPDF's own
# reading of the same entries, in the same run (run it under xvfb-run).
zo_add_benchmark(bench_comments_sidemenu SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_comments_sidemenu.cpp
                 LIBS zo_benchsupport zo_comments zo_resources Zo::MuPDF)
