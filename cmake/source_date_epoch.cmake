# ZEBPROPS_SOURCE_DATE_EPOCH: the one time, in seconds since 1970, that
# every release artifact states (archive members, package headers, the
# Octave package's date), so that two builds of one commit are the same
# bytes. Chosen when the build is configured:
#   1. $SOURCE_DATE_EPOCH, when the configuring environment sets it;
#   2. else the time of the last commit of the source tree's own git
#      checkout (a commit made later configures the build again);
#   3. else, as for a source tarball without .git, 315532800
#      (1980-01-01T00:00:00Z, the earliest time a zip can hold).
# ZEBPROPS_WITH_SOURCE_DATE_EPOCH runs a command with it in the environment:
#   add_custom_target(x COMMAND ${ZEBPROPS_WITH_SOURCE_DATE_EPOCH} python3 ...)
# packaging/reproducible_archive.py reads it from there.
#
# Worked out once per configure; each folder that includes this file gets
# the variables.
get_property(ZEBPROPS_SOURCE_DATE_EPOCH GLOBAL PROPERTY ZEBPROPS_SOURCE_DATE_EPOCH)
if(NOT "${ZEBPROPS_SOURCE_DATE_EPOCH}" STREQUAL "")
    set(ZEBPROPS_WITH_SOURCE_DATE_EPOCH
        ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ZEBPROPS_SOURCE_DATE_EPOCH})
    return()
endif()

set(ZEBPROPS_SOURCE_DATE_EPOCH_FALLBACK 315532800)
set(epoch_from "")
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
        message(FATAL_ERROR "SOURCE_DATE_EPOCH='$ENV{SOURCE_DATE_EPOCH}' is not a number of seconds")
    endif()
    set(ZEBPROPS_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    set(epoch_from "SOURCE_DATE_EPOCH")
else()
    find_package(Git QUIET)
    if(GIT_EXECUTABLE)
        # Only a checkout of this source tree itself: an unpacked tarball
        # inside some other repository must not take that one's commit.
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE git_top OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE git_status ERROR_QUIET)
        if(git_status EQUAL 0)
            file(REAL_PATH "${git_top}" git_top)
            file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_top)
        endif()
        if(git_status EQUAL 0 AND git_top STREQUAL source_top)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE git_status ERROR_QUIET)
            if(git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
                set(ZEBPROPS_SOURCE_DATE_EPOCH ${commit_time})
                set(epoch_from "the last commit")
            endif()
            # HEAD's log changes with every commit and checkout.
            execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE git_status ERROR_QUIET)
            if(git_status EQUAL 0 AND EXISTS "${git_dir}/logs/HEAD")
                set_property(DIRECTORY APPEND PROPERTY
                    CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
            endif()
        endif()
    endif()
endif()
if(epoch_from STREQUAL "")
    set(ZEBPROPS_SOURCE_DATE_EPOCH ${ZEBPROPS_SOURCE_DATE_EPOCH_FALLBACK})
    set(epoch_from "no commit to take it from")
endif()
message(STATUS "Source date epoch: ${ZEBPROPS_SOURCE_DATE_EPOCH} (${epoch_from})")
set_property(GLOBAL PROPERTY ZEBPROPS_SOURCE_DATE_EPOCH ${ZEBPROPS_SOURCE_DATE_EPOCH})
set(ZEBPROPS_WITH_SOURCE_DATE_EPOCH
    ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ZEBPROPS_SOURCE_DATE_EPOCH})
unset(epoch_from)
