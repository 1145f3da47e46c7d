# Imported target Zo::MuPDF: Debian's static MuPDF with everything its static link needs.
# The pkg-config file of Debian's package carries a stale version, so the version is read
# from the header the code is compiled against.

find_package(PkgConfig REQUIRED)
pkg_check_modules(ZO_MUPDF_PC REQUIRED mupdf)
pkg_check_modules(ZO_HARFBUZZ REQUIRED harfbuzz)
pkg_check_modules(ZO_FREETYPE REQUIRED freetype2)

find_path(ZO_MUPDF_INCLUDE_DIR mupdf/fitz/version.h HINTS ${ZO_MUPDF_PC_INCLUDE_DIRS})
if(NOT ZO_MUPDF_INCLUDE_DIR)
    message(FATAL_ERROR "MuPDF headers not found: install libmupdf-dev (scripts/setup.sh does).")
endif()

set(ZO_MUPDF_REQUIRED_VERSION "1.21.1")
file(STRINGS "${ZO_MUPDF_INCLUDE_DIR}/mupdf/fitz/version.h" _zo_fz_version_line
     REGEX "^#define FZ_VERSION \"[^\"]*\"")
string(REGEX REPLACE "^#define FZ_VERSION \"([^\"]*)\".*" "\\1" ZO_MUPDF_VERSION "${_zo_fz_version_line}")
if(NOT ZO_MUPDF_VERSION STREQUAL ZO_MUPDF_REQUIRED_VERSION)
    message(FATAL_ERROR
        "MuPDF ${ZO_MUPDF_REQUIRED_VERSION} is required, but ${ZO_MUPDF_INCLUDE_DIR}/mupdf/fitz/version.h "
        "says '${ZO_MUPDF_VERSION}'. Install Debian 12's libmupdf-dev (1.21.1).")
endif()
message(STATUS "MuPDF ${ZO_MUPDF_VERSION} (from FZ_VERSION)")

execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --static --libs mupdf
                OUTPUT_VARIABLE _zo_mupdf_static_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(_zo_mupdf_static_libs UNIX_COMMAND "${_zo_mupdf_static_libs}")

set(_zo_mupdf_all_libs ${_zo_mupdf_static_libs} ${ZO_HARFBUZZ_LINK_LIBRARIES} ${ZO_FREETYPE_LINK_LIBRARIES} m)
# What MuPDF's own archives need from the system's libraries.
set(_zo_mupdf_dependencies ${_zo_mupdf_all_libs})
list(REMOVE_ITEM _zo_mupdf_dependencies -lmupdf -lmupdf-third)

# Debian's MuPDF archive carries about 40 MB of built-in fonts. Linked into each of the hundred
# test programs, they made a test build several gigabytes, more than a small build machine's disk
# holds; the test programs therefore share one copy: a shared library made of the same archives.
# The program and the benchmarks, which must measure what the program runs, link the archives
# themselves: a target that sets the property ZO_STATIC_MUPDF gets the static link. A target never
# gets both, so there is only ever one copy of MuPDF's globals in a process.
find_library(ZO_MUPDF_ARCHIVE NAMES libmupdf.a HINTS ${ZO_MUPDF_PC_LIBRARY_DIRS})
find_library(ZO_MUPDF_THIRD_ARCHIVE NAMES libmupdf-third.a HINTS ${ZO_MUPDF_PC_LIBRARY_DIRS})
if(NOT ZO_MUPDF_ARCHIVE OR NOT ZO_MUPDF_THIRD_ARCHIVE)
    message(FATAL_ERROR "MuPDF's static archives not found: install libmupdf-dev (scripts/setup.sh does).")
endif()

# Calls inside MuPDF that the engine layer replaces at link time (engine/linkage/), in every
# link of MuPDF, static or shared, so that tests see what the program runs.
set(_zo_mupdf_wrapped pdf_load_link_annots)
set(_zo_mupdf_wraps)
foreach(symbol ${_zo_mupdf_wrapped})
    # $<COMMA>: the flag is also written inside the generator expression below.
    list(APPEND _zo_mupdf_wraps -Wl$<COMMA>--wrap=${symbol})
endforeach()
set(_zo_mupdf_linkage_sources ${PROJECT_SOURCE_DIR}/engine/linkage/page_links.cpp)
add_library(zo_mupdf_linkage STATIC ${_zo_mupdf_linkage_sources})
target_include_directories(zo_mupdf_linkage SYSTEM PRIVATE ${ZO_MUPDF_INCLUDE_DIR})
set_target_properties(zo_mupdf_linkage PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

# The replacements are this library's only code besides MuPDF's archives, linked whole.
add_library(zo_mupdf_shared SHARED ${_zo_mupdf_linkage_sources})
target_include_directories(zo_mupdf_shared SYSTEM PRIVATE ${ZO_MUPDF_INCLUDE_DIR})
set_target_properties(zo_mupdf_shared PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(zo_mupdf_shared PRIVATE
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ZO_MUPDF_ARCHIVE},${ZO_MUPDF_THIRD_ARCHIVE}>" ${_zo_mupdf_dependencies}
    ${_zo_mupdf_wraps})

# In a static link the replacements come after the archives, whose objects are the ones that
# call them.
add_library(Zo::MuPDF INTERFACE IMPORTED)
target_include_directories(Zo::MuPDF SYSTEM INTERFACE ${ZO_MUPDF_INCLUDE_DIR})
target_link_libraries(Zo::MuPDF INTERFACE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:ZO_STATIC_MUPDF>>,${_zo_mupdf_all_libs};zo_mupdf_linkage;${_zo_mupdf_wraps},zo_mupdf_shared;${_zo_mupdf_dependencies}>")
