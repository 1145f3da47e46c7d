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

add_library(Zo::MuPDF INTERFACE IMPORTED)
target_include_directories(Zo::MuPDF SYSTEM INTERFACE ${ZO_MUPDF_INCLUDE_DIR})
target_link_libraries(Zo::MuPDF INTERFACE ${_zo_mupdf_static_libs} ${ZO_HARFBUZZ_LINK_LIBRARIES}
                      ${ZO_FREETYPE_LINK_LIBRARIES} m)
