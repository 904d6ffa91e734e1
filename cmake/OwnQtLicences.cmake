# The licences in the folder of a program that brings its own Qt (the Windows
# builds, the portable Linux program): LICENSES.txt made from the caller's
# LICENSES.txt.in, the program's own GPL, and the licences of Qt and of what
# it bundles, but those of what our Qts are built without or take from the
# system (no FreeType of Qt's own, no JPEG, Markdown or Vulkan; pixman's part
# is ARM code).
function(install_own_qt_licences)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/LICENSES.txt.in ${CMAKE_CURRENT_BINARY_DIR}/LICENSES.txt @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSES.txt DESTINATION licenses)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME GPL-3.0.txt)
    install(DIRECTORY ${QT_PREFIX}/share/licenses/qt/ DESTINATION licenses/qt
            PATTERN freetype EXCLUDE PATTERN libjpeg EXCLUDE PATTERN md4c EXCLUDE
            PATTERN VulkanMemoryAllocator EXCLUDE PATTERN pixman EXCLUDE)
endfunction()
