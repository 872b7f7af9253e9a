# Builds for another Debian architecture on this machine, with Debian's cross compiler and that architecture's
# libraries installed beside this machine's own (dpkg's multiarch):
#   cmake --preset default -B build -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake -DVANTRIC_ARCH=arm64
# make does this for ARCH=arm64 (see the Makefile), and scripts/install-deps cross installs what it takes:
# crossbuild-essential-ARCH, and Qt, xcb and fontconfig for ARCH beside this machine's Qt. The build's own
# programs (the picture decoder, the icon generator) and the tests are then ARCH's, and run where the kernel
# hands ARCH's programs to qemu-user (binfmt_misc); Python, moc and rcc stay this machine's.
if(NOT VANTRIC_ARCH)
    message(FATAL_ERROR "Name the Debian architecture to build for: -DVANTRIC_ARCH=arm64 (dpkg-architecture -L)")
endif()
# try_compile's projects read this file again, and need the architecture too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VANTRIC_ARCH VANTRIC_CROSS_CLANG)

foreach(variable GNU_TYPE GNU_CPU MULTIARCH ARCH_ENDIAN)
    execute_process(COMMAND dpkg-architecture -a${VANTRIC_ARCH} -qDEB_HOST_${variable}
                    OUTPUT_VARIABLE host_${variable} OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    RESULT_VARIABLE unknown)
    if(NOT unknown EQUAL 0 OR NOT host_${variable})
        message(FATAL_ERROR "dpkg-architecture knows no architecture '${VANTRIC_ARCH}'")
    endif()
endforeach()
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE build_multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
# Whether ARCH stores words the other way round from this machine (s390x on amd64): its programs then meet this
# machine's X servers as clients that swap (tests/CMakeLists.txt).
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_ARCH_ENDIAN OUTPUT_VARIABLE build_endian
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT host_ARCH_ENDIAN STREQUAL build_endian)
    set(VANTRIC_OTHER_BYTE_ORDER ON)
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${host_GNU_CPU})
set(CMAKE_C_COMPILER ${host_GNU_TYPE}-gcc)
set(CMAKE_CXX_COMPILER ${host_GNU_TYPE}-g++)
# -DVANTRIC_CROSS_CLANG=ON compiles with clang++ for ARCH instead (the fuzz targets need it), on the cross
# compiler's headers and libraries.
if(VANTRIC_CROSS_CLANG)
    set(CMAKE_CXX_COMPILER clang++)
    set(CMAKE_CXX_COMPILER_TARGET ${host_GNU_TYPE})
endif()
# ARCH's libraries and CMake packages are in its multiarch folders of this same system.
set(CMAKE_LIBRARY_ARCHITECTURE ${host_MULTIARCH})
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${host_MULTIARCH}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# Qt's tools that run as the build runs (moc, rcc, uic) are this machine's, found through its own Qt's CMake files.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${build_multiarch}/cmake)
