# The one time that goes into the packages, so that the same sources give the
# same bytes: SOURCE_DATE_EPOCH if the caller gives it, else the time of the
# last commit, else (sources without git) the date of the latest entry in the
# Debian changelog. Sets ENV{SOURCE_DATE_EPOCH}, which CPack's DEB generator
# reads; SOURCE_DIR is the project's source folder.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT epoch MATCHES "^[0-9]+$")
        execute_process(COMMAND dpkg-parsechangelog -l ${SOURCE_DIR}/packaging/debian/changelog -STimestamp
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        message(FATAL_ERROR "no time for the packages: neither git nor dpkg-parsechangelog gave one")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
