# `windows-packages`: the portable folder installed (stripped) from BUILD_DIR,
# then the ZIP of it and the MSI of it. Each appears only when made whole.
set(stage ${BUILD_DIR}/stage)
set(zip ${BUILD_DIR}/${NAME}.zip)
set(msi ${BUILD_DIR}/${NAME}.msi)
file(REMOVE_RECURSE ${stage})
file(REMOVE ${zip} ${msi})

function(run what)
    execute_process(${ARGN} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${what} failed")
    endif()
endfunction()

run("installing the portable folder"
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage}/${NAME} --strip)

run("zip" COMMAND zip -q -r -9 -X ${zip}.part ${NAME} WORKING_DIRECTORY ${stage})
file(RENAME ${zip}.part ${zip})

# wixl-heat lists the folder's files as components under INSTALLDIR.
run("wixl-heat"
    COMMAND find ${NAME} -type f
    COMMAND sort
    COMMAND wixl-heat --prefix ${NAME}/ --directory-ref INSTALLDIR --component-group ProgramFiles
                      --var var.SourceDir --win64
    WORKING_DIRECTORY ${stage}
    OUTPUT_FILE ${stage}/files.wxs)
run("wixl"
    COMMAND wixl --arch x64 -D SourceDir=${stage}/${NAME} -D Version=${VERSION} -D Icon=${ICON}
                 -o ${msi}.part ${WXS} ${stage}/files.wxs)
file(RENAME ${msi}.part ${msi})
message(STATUS "ZIP: ${zip}")
message(STATUS "MSI: ${msi}")
