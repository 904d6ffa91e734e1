# Install step: the program is one file, Qt and the compiler's runtime linked
# in. What it imports must be Windows' own DLLs (the list in
# DEPLOY_SYSTEM_DLLS): any other import would be a DLL missing beside it, an
# error here rather than on the user's PC.
cmake_policy(VERSION 3.22)
file(STRINGS ${DEPLOY_SYSTEM_DLLS} system_dlls REGEX "^[^#]")
string(TOLOWER "${system_dlls}" system_dlls)

execute_process(COMMAND ${DEPLOY_OBJDUMP} -p ${DEPLOY_PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "objdump -p failed on ${DEPLOY_PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
if(NOT lines)
    message(FATAL_ERROR "no import read from ${DEPLOY_PROGRAM}: objdump's layout unknown")
endif()
foreach(line ${lines})
    string(REGEX REPLACE "DLL Name: " "" name "${line}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" name)
    if(NOT name IN_LIST system_dlls AND NOT name MATCHES "^(api-ms-win-|ext-ms-)")
        get_filename_component(program ${DEPLOY_PROGRAM} NAME)
        message(FATAL_ERROR "${program} imports ${name}, which is not one of Windows' own DLLs "
                            "(${DEPLOY_SYSTEM_DLLS}): the program is to be one file")
    endif()
endforeach()
