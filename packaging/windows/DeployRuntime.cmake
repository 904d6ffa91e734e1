# Install step: the plugins, then every DLL that the program or a plugin
# imports, found in DEPLOY_DIRS, recursively; Windows' own DLLs (the list in
# DEPLOY_SYSTEM_DLLS) stay out, and an import that is neither is an error.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${DEPLOY_OBJDUMP})

file(STRINGS ${DEPLOY_SYSTEM_DLLS} system_dlls REGEX "^[^#]")
set(system_regexes "^api-ms-win-.*" "^ext-ms-.*")
foreach(dll ${system_dlls})
    string(TOLOWER "${dll}" dll)
    string(REPLACE "." "\\." dll "${dll}")
    list(APPEND system_regexes "^${dll}$")
endforeach()

set(installed)
set(plugin_files)
foreach(entry ${DEPLOY_PLUGINS})
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 dir)
    list(GET entry 1 plugin)
    file(INSTALL ${plugin} DESTINATION ${CMAKE_INSTALL_PREFIX}/${dir})
    get_filename_component(name ${plugin} NAME)
    list(APPEND installed ${CMAKE_INSTALL_PREFIX}/${dir}/${name})
    list(APPEND plugin_files ${plugin})
endforeach()

file(GET_RUNTIME_DEPENDENCIES
     EXECUTABLES ${DEPLOY_PROGRAM}
     LIBRARIES ${plugin_files}
     DIRECTORIES ${DEPLOY_DIRS}
     PRE_EXCLUDE_REGEXES ${system_regexes}
     RESOLVED_DEPENDENCIES_VAR found
     UNRESOLVED_DEPENDENCIES_VAR missing
     CONFLICTING_DEPENDENCIES_PREFIX conflict)
if(missing)
    message(FATAL_ERROR "DLLs imported but neither found in ${DEPLOY_DIRS} nor in ${DEPLOY_SYSTEM_DLLS}: ${missing}")
endif()
if(conflict_FILENAMES)
    message(FATAL_ERROR "DLLs found in more than one place: ${conflict_FILENAMES}")
endif()
foreach(dll ${found})
    file(INSTALL ${dll} DESTINATION ${CMAKE_INSTALL_PREFIX})
    get_filename_component(name ${dll} NAME)
    list(APPEND installed ${CMAKE_INSTALL_PREFIX}/${name})
endforeach()

if(CMAKE_INSTALL_DO_STRIP)
    foreach(file ${installed})
        execute_process(COMMAND ${DEPLOY_STRIP} --strip-unneeded ${file} RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "strip failed on ${file}")
        endif()
    endforeach()
endif()
