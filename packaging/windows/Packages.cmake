# `windows-packages`: the portable folder installed (stripped) from BUILD_DIR,
# then the ZIP of it and the MSI of it, in OUTPUT_DIR, listed in its
# SHA256SUMS with the other builds' packages there. Each appears only when
# made whole.
cmake_policy(VERSION 3.22)
set(stage ${BUILD_DIR}/stage)
set(zip ${OUTPUT_DIR}/${NAME}.zip)
set(msi ${OUTPUT_DIR}/${NAME}.msi)
set(sums_file ${OUTPUT_DIR}/SHA256SUMS)
file(REMOVE_RECURSE ${stage})
file(REMOVE ${zip} ${msi})
# The 32-bit build's folder is the 64-bit one's, which need not be built yet.
file(MAKE_DIRECTORY ${OUTPUT_DIR})

function(run what)
    execute_process(${ARGN} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${what} failed")
    endif()
endfunction()

# The same bytes from the same sources: the time of the sources in the PE
# headers (strip writes them anew, dated SOURCE_DATE_EPOCH) and on every file
# and folder, the same modes, one order, and the MSI's codes from the version
# and the content instead of random ones.
include(${SOURCE_DIR}/cmake/SourceDateEpoch.cmake)
set(epoch $ENV{SOURCE_DATE_EPOCH})
run("installing the portable folder"
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage}/${NAME} --strip)
run("file modes" COMMAND chmod -R u=rwX,go=rX ${NAME} WORKING_DIRECTORY ${stage})
run("file times" COMMAND find ${NAME} -exec touch -h -d @${epoch} {} + WORKING_DIRECTORY ${stage})
execute_process(COMMAND find ${NAME} COMMAND env LC_ALL=C sort
                WORKING_DIRECTORY ${stage} OUTPUT_VARIABLE entries OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REPLACE "\n" ";" entries "${entries}")
file(WRITE ${stage}/entries.txt "")
set(content ${VERSION})
foreach(entry ${entries})
    file(APPEND ${stage}/entries.txt "${entry}\n")
    if(NOT IS_DIRECTORY ${stage}/${entry})
        file(SHA256 ${stage}/${entry} hash)
        string(APPEND content " ${entry}=${hash}")
    endif()
endforeach()
file(READ ${WXS} wxs)
# The 32-bit MSI is the same with 32-bit components in the 32-bit Program
# Files, "Program Files (x86)" on a 64-bit Windows.
set(wxs_file ${WXS})
set(heat_arch --win64)
set(win64 yes)
if(ARCH STREQUAL x86)
    string(REPLACE "ProgramFiles64Folder" "ProgramFilesFolder" wxs "${wxs}")
    string(REPLACE " Win64=\"yes\"" "" wxs "${wxs}")
    set(wxs_file ${stage}/orientation-test.wxs)
    file(WRITE ${wxs_file} "${wxs}")
    set(heat_arch)
    set(win64 no)
endif()
string(SHA256 hash "${wxs}")
string(APPEND content " ${PRODUCT_NAME} ${DESCRIPTION} ${hash}")
string(REGEX MATCH "UpgradeCode=\"([0-9A-F-]+)\"" upgrade_code "${wxs}")
set(upgrade_code ${CMAKE_MATCH_1})
string(UUID product_code NAMESPACE ${upgrade_code} NAME "product ${content}" TYPE SHA1 UPPER)
string(UUID package_code NAMESPACE ${upgrade_code} NAME "package ${content}" TYPE SHA1 UPPER)

# DOS times in a ZIP are local ones: UTC for all.
run("zip" COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -q -9 -X -@ ${zip}.part
    INPUT_FILE ${stage}/entries.txt WORKING_DIRECTORY ${stage})
file(RENAME ${zip}.part ${zip})

# wixl-heat lists the folder's files as components under INSTALLDIR.
run("wixl-heat"
    COMMAND find ${NAME} -type f
    COMMAND env LC_ALL=C sort
    COMMAND wixl-heat --prefix ${NAME}/ --directory-ref INSTALLDIR --component-group ProgramFiles
                      --var var.SourceDir ${heat_arch}
    WORKING_DIRECTORY ${stage}
    OUTPUT_FILE ${stage}/files.wxs)
# Its folders' ids are random: numbered in their (sorted) order instead.
file(READ ${stage}/files.wxs heat)
string(REGEX MATCHALL "Directory Id=\"dir[0-9A-F]+\"" ids "${heat}")
set(n 0)
foreach(id ${ids})
    math(EXPR n "${n} + 1")
    string(REPLACE "${id}" "Directory Id=\"dir${n}\"" heat "${heat}")
endforeach()
file(WRITE ${stage}/files.wxs "${heat}")
# wixl takes the files' paths relative to where it runs.
file(COPY ${ICON} DESTINATION ${stage})
get_filename_component(icon ${ICON} NAME)
# wixl dates the summary by its clock: it gets the sources' time (the files
# keep theirs, already the same, for the cabinet).
string(TIMESTAMP when "%Y-%m-%d %H:%M:%S" UTC)
run("wixl"
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC NO_FAKE_STAT=1
            faketime -f ${when}
            wixl --arch ${ARCH} -D SourceDir=${NAME} -D Win64=${win64} -D Version=${VERSION} -D Icon=${icon}
                 -D ProductName=orientation-test -D Description=orientation-test
                 -D ProductCode=${product_code}
                 -o ${msi}.part ${wxs_file} files.wxs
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
# msibuild sets the package code together with the subject, author and
# template: those stay as wixl wrote them.
execute_process(COMMAND msiinfo suminfo ${msi}.part OUTPUT_VARIABLE summary COMMAND_ERROR_IS_FATAL ANY)
foreach(field Subject Author Template)
    string(REGEX MATCH "\n${field}: ([^\n]*)" line "\n${summary}")
    string(REPLACE ";" "\\;" ${field} "${CMAKE_MATCH_1}")
endforeach()
run("msibuild (package code)"
    COMMAND msibuild ${msi}.part -s "${Subject}" "${Author}" "${Template}" "{${package_code}}")
file(RENAME ${msi}.part ${msi})

# Checksums of both, as sha256sum -c reads them, beside those of the other
# build's packages that are there (the 64-bit and the 32-bit one share the
# folder), by name, each ZIP before its MSI, whichever was built first.
function(sort_key name out)
    string(REGEX REPLACE "\\.zip$" "|1" key "${name}")
    string(REGEX REPLACE "\\.msi$" "|2" key "${key}")
    set(${out} "${key}" PARENT_SCOPE)
endfunction()
# The two builds may make their packages at once (their tests run side by
# side): one at a time reads and writes the list.
file(LOCK ${OUTPUT_DIR}/.SHA256SUMS.lock GUARD PROCESS)
set(lines)
if(EXISTS ${sums_file})
    file(STRINGS ${sums_file} old)
    foreach(line ${old})
        string(REGEX REPLACE "^[0-9a-f]+  " "" name "${line}")
        if(NOT name MATCHES "^${NAME}\\.(zip|msi)$" AND EXISTS ${OUTPUT_DIR}/${name})
            sort_key(${name} key)
            list(APPEND lines "${key}|${line}")
        endif()
    endforeach()
endif()
foreach(file ${zip} ${msi})
    file(SHA256 ${file} hash)
    get_filename_component(name ${file} NAME)
    sort_key(${name} key)
    list(APPEND lines "${key}|${hash}  ${name}")
endforeach()
list(SORT lines)
set(sums)
foreach(line ${lines})
    string(REGEX REPLACE "^[^|]*\\|[12]\\|" "" line "${line}")
    string(APPEND sums "${line}\n")
endforeach()
file(WRITE ${sums_file}.part "${sums}")
file(RENAME ${sums_file}.part ${sums_file})
file(LOCK ${OUTPUT_DIR}/.SHA256SUMS.lock RELEASE)
message(STATUS "ZIP: ${zip}")
message(STATUS "MSI: ${msi}")
