# Builds for 64-bit Windows with Debian's MinGW-w64 cross compiler, its posix flavour (whose threads Qt needs). Used
# both for Qt's own source (scripts/build-windows-qt) and for the program (make windows); a static Qt built for
# Windows is found through CMAKE_PREFIX_PATH, and Qt's host tools (moc, rcc, uic) are this machine's, QT_HOST_PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VANTRIC_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VANTRIC_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTRIC_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTRIC_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${VANTRIC_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${VANTRIC_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${VANTRIC_MINGW_TRIPLET}-strip CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${VANTRIC_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The static Qt lies outside the compiler's own root: it is searched as it is named, besides.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
