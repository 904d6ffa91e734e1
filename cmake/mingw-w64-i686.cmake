# Cross build for 32-bit Windows (Windows 7 SP1 and later, with Qt 5.15): the
# 64-bit toolchain with the other target. i686 is what every 32-bit Windows
# runs, and what 64-bit Windows runs under WOW64.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
set(CMAKE_SYSTEM_PROCESSOR x86)

list(REMOVE_ITEM CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)
set(CMAKE_STRIP ${MINGW_TRIPLE}-strip)
set(CMAKE_OBJDUMP ${MINGW_TRIPLE}-objdump)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
