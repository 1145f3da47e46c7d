# Helpers that keep folder CMakeLists short: a folder's sources are globbed, so adding a
# class to a folder needs no build-file edit.

# zo_add_folder_library(<target> [SUBDIRS dir...] [LIBS lib...] [PRIVATE_LIBS lib...])
# Builds one static library from every .cpp/.h/.ui/.qrc in the calling folder (and the
# named sub-folders). The repository root is on the include path, so headers are
# included as "app/zosettings.h".
function(zo_add_folder_library target)
    cmake_parse_arguments(ARG "" "" "SUBDIRS;LIBS;PRIVATE_LIBS" ${ARGN})
    set(patterns)
    foreach(dir . ${ARG_SUBDIRS})
        foreach(ext cpp c h ui qrc)
            list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.${ext})
        endforeach()
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    # The program's entry point is linked by the program target, never into a library.
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.(cpp|c|qrc)$")
    if(NOT compiled)
        # A folder that holds nothing to compile yet still gives its users the right links.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_LIBS} ${ARG_PRIVATE_LIBS})
        return()
    endif()
    add_library(${target} STATIC ${sources})
    # AUTOMOC does not notice headers that a re-glob adds to an existing build folder (its
    # scan is keyed to the headers it saw before); when the source list changes, drop its
    # timestamp so that it scans again.
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    set(old_list "")
    if(EXISTS ${list_file})
        file(READ ${list_file} old_list)
    endif()
    if(NOT old_list STREQUAL "${sources}")
        file(WRITE ${list_file} "${sources}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()
