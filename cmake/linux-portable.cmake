# The portable Linux program and its static Qt (scripts/linux-qt.sh,
# scripts/linux-build.sh), built in the Debian 11 root: one program file
# that needs of the system only what every X11 desktop has
# (packaging/linux/system-libraries.txt).

# The same bytes from every build of the same sources: no build folder in
# __FILE__; each function and datum in a section of its own, so that the link
# keeps only what the program reaches.
set(CMAKE_C_FLAGS_INIT "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
string(APPEND CMAKE_C_FLAGS_INIT " -ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
# The C++ runtime linked in (a desktop's libstdc++ may be older than GCC 10's);
# a library the program does not call is not needed.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -static-libstdc++ -static-libgcc -Wl,--gc-sections -Wl,--as-needed")
# The program finds its libraries where the system keeps them, nowhere else.
set(CMAKE_SKIP_RPATH ON)
