# Cross-builds for 32-bit Windows with Debian's mingw-w64 (posix threads), and runs the built
# programs under Wine: ctest's tests, and anything CMake runs as CMAKE_CROSSCOMPILING_EMULATOR.
#     cmake --preset windows        (or -DCMAKE_TOOLCHAIN_FILE=<this file>)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(QUORVELL_MINGW_TRIPLET i686-w64-mingw32)
# The -posix compilers by name, whatever update-alternatives says: std::thread and std::mutex
# need the posix thread model.
set(CMAKE_C_COMPILER ${QUORVELL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVELL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVELL_MINGW_TRIPLET}-windres)

# The runtime (libgcc, libstdc++, winpthread) goes into every program and library, so a program
# runs from any folder without DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Libraries for the target: Debian's mingw packages (zlib) and what scripts/setup-windows.sh
# builds from Debian's sources into its cache (libpng, GoogleTest), one folder per name and
# version. Where a name is there in several versions, the highest is taken.
if(DEFINED ENV{QUORVELL_MINGW_CACHE})
    set(QUORVELL_MINGW_CACHE "$ENV{QUORVELL_MINGW_CACHE}")
else()
    set(QUORVELL_MINGW_CACHE "/var/cache/quorvell/mingw-i686")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVELL_MINGW_TRIPLET})
file(GLOB quorvell_stamps "${QUORVELL_MINGW_CACHE}/*/.stamp")
list(SORT quorvell_stamps COMPARE NATURAL ORDER DESCENDING)
set(quorvell_taken "")
foreach(stamp IN LISTS quorvell_stamps)
    get_filename_component(prefix "${stamp}" DIRECTORY)
    get_filename_component(folder "${prefix}" NAME)
    string(REGEX REPLACE "-[0-9].*$" "" name "${folder}")
    list(FIND quorvell_taken "${name}" taken) # not IN_LIST: the toolchain also serves old projects
    if(taken EQUAL -1)
        list(APPEND quorvell_taken "${name}")
        list(APPEND CMAKE_FIND_ROOT_PATH "${prefix}")
    endif()
endforeach()
if(NOT quorvell_taken)
    message(WARNING "Nothing built for Windows in ${QUORVELL_MINGW_CACHE}: run scripts/setup.sh")
endif()
unset(quorvell_stamps)
unset(quorvell_taken)
unset(taken)
unset(stamp)
unset(prefix)
unset(folder)
unset(name)

# Debian's mingw zlib comes as a DLL and as a static library: the static one, like the runtime.
set(ZLIB_USE_STATIC_LIBS ON)

# Programs of the build machine, libraries and headers of the target only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Built programs run under Wine in the build's own prefix (scripts/wine-run.sh).
get_filename_component(quorvell_top "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${quorvell_top}/scripts/wine-run.sh")
unset(quorvell_top)
