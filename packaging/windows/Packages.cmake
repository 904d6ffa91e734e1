# `windows-packages`: the portable folder installed (stripped) from BUILD_DIR,
# then the ZIP of it and the MSI of it. Each appears only when made whole.
cmake_policy(VERSION 3.22)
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
# wixl takes the files' paths relative to where it runs.
file(COPY ${ICON} DESTINATION ${stage})
get_filename_component(icon ${ICON} NAME)
run("wixl"
    COMMAND wixl --arch x64 -D SourceDir=${NAME} -D Win64=yes -D Version=${VERSION} -D Icon=${icon}
                 -D ProductName=orientation-test -D Description=orientation-test
                 -o ${msi}.part ${WXS} files.wxs
    WORKING_DIRECTORY ${stage})
# wixl leaves the database's code page neutral, which holds no Cyrillic (its
# texts come out empty or fail): it gets Latin ones, then the database gets
# Windows' Cyrillic code page and the Russian texts.
file(WRITE ${stage}/_ForceCodepage.idt "\r\n\r\n1251\t_ForceCodepage\r\n")
run("msibuild (code page)" COMMAND msibuild ${msi}.part -i ${stage}/_ForceCodepage.idt)
run("msibuild (Russian texts)"
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 msibuild ${msi}.part
            -q "UPDATE Property SET Value = '${PRODUCT_NAME}' WHERE Property = 'ProductName'"
            -q "UPDATE Shortcut SET Name = '${PRODUCT_NAME}', Description = '${DESCRIPTION}' WHERE Shortcut = 'ProgramShortcut'")
file(RENAME ${msi}.part ${msi})
message(STATUS "ZIP: ${zip}")
message(STATUS "MSI: ${msi}")
