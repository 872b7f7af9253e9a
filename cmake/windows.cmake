# The program for Windows, included by CMakeLists.txt in a build made with cmake/mingw-w64.cmake: one vantric.exe that
# needs no DLL beside it, with the gold tile as its icon and a version resource made from the program's identity.
set_target_properties(Vantric PROPERTIES OUTPUT_NAME ${VANTRIC_COMMAND} WIN32_EXECUTABLE ON)
# Each exe built for Windows runs alone: Qt is linked statically, and the C and C++ runtimes and the threads library
# are linked in too. Stripped but in a debug build.
function(vantric_link_alone target)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++ $<$<NOT:$<CONFIG:Debug>>:-s>)
endfunction()
vantric_link_alone(Vantric)
# The program draws in its own style from Fusion, which is part of Qt Widgets, and decodes no picture at run time:
# none of Qt's style, image format or icon engine plugins goes into it.
qt_import_plugins(Vantric EXCLUDE_BY_TYPE styles imageformats iconengines generic)

# The icon: the gold tile at the sizes Windows shows a program's icon in, drawn by this machine's make_icon.
set(icon_pictures)
foreach(size 16 24 32 48 64 256)
    set(picture ${CMAKE_BINARY_DIR}/windows/icon/${size}.png)
    add_custom_command(OUTPUT ${picture}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows/icon
                       COMMAND $<TARGET_FILE:make_icon> --size ${size} ${picture}
                       DEPENDS make_icon
                       COMMENT "Drawing the ${size} pixel icon" VERBATIM)
    list(APPEND icon_pictures ${picture})
endforeach()
set(VANTRIC_WINDOWS_ICON ${CMAKE_BINARY_DIR}/windows/${VANTRIC_COMMAND}.ico)
add_custom_command(OUTPUT ${VANTRIC_WINDOWS_ICON}
                   COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pack_icon.py ${VANTRIC_WINDOWS_ICON}
                           ${icon_pictures}
                   DEPENDS ${CMAKE_SOURCE_DIR}/tools/pack_icon.py ${icon_pictures}
                   COMMENT "Packing the program's icon" VERBATIM)

# The version resource: Windows' four numbers, from project().
foreach(part MAJOR MINOR PATCH TWEAK)
    if(PROJECT_VERSION_${part} STREQUAL "")
        set(PROJECT_VERSION_${part} 0)
    endif()
endforeach()
set(VANTRIC_VERSION_COMMAS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")
set(resources ${CMAKE_BINARY_DIR}/windows/${VANTRIC_COMMAND}.rc)
configure_file(${CMAKE_SOURCE_DIR}/data/windows/vantric.rc.in ${resources} @ONLY)
set_source_files_properties(${resources} PROPERTIES OBJECT_DEPENDS ${VANTRIC_WINDOWS_ICON})
target_sources(Vantric PRIVATE ${resources})

# The licences of what the exe holds, beside it and in the installer: a head that says what is inside and where
# each source is, then the program's copyright file (with each face's licence), Qt's, and the licence texts.
set(VANTRIC_QT_SOURCE "" CACHE PATH "The Debian source of the Qt linked in (scripts/build-windows-qt)")
if(NOT EXISTS ${VANTRIC_QT_SOURCE}/debian/copyright)
    message(FATAL_ERROR "VANTRIC_QT_SOURCE names no Debian source of Qt: ${VANTRIC_QT_SOURCE}")
endif()
file(STRINGS ${VANTRIC_QT_SOURCE}/debian/changelog qt_changelog LIMIT_COUNT 1)
string(REGEX REPLACE "^[^(]*\\(([^)]*)\\).*" "\\1" VANTRIC_QT_DEBIAN_VERSION "${qt_changelog}")
set(VANTRIC_QT_VERSION ${Qt6_VERSION})
set(licences_head ${CMAKE_BINARY_DIR}/windows/licences-head.txt)
configure_file(${CMAKE_SOURCE_DIR}/data/windows/licences-head.txt.in ${licences_head} @ONLY)
set(VANTRIC_LICENCES ${CMAKE_BINARY_DIR}/LICENCES.txt)
set(licence_parts ${licences_head} ${CMAKE_SOURCE_DIR}/debian/copyright ${VANTRIC_QT_SOURCE}/debian/copyright
                  ${VANTRIC_QT_SOURCE}/LICENSES/LGPL-3.0-only.txt ${VANTRIC_QT_SOURCE}/LICENSES/GPL-3.0-only.txt
                  /usr/share/common-licenses/GPL-2 /usr/share/common-licenses/LGPL-2.1)
file(WRITE ${VANTRIC_LICENCES} "")
foreach(part IN LISTS licence_parts)
    file(READ ${part} text)
    file(APPEND ${VANTRIC_LICENCES} "${text}\n")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${licence_parts})

# The installer (cmake --build . --target windows_installer): NSIS, which Debian ships, makes one small exe that
# installs for one user without administrator rights (data/windows/vantric.nsi.in).
find_program(VANTRIC_MAKENSIS makensis)
if(VANTRIC_MAKENSIS)
    set(VANTRIC_VERSION_DOTS
        "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
    set(VANTRIC_EXE ${CMAKE_BINARY_DIR}/${VANTRIC_COMMAND}.exe)
    set(VANTRIC_INSTALLER ${CMAKE_BINARY_DIR}/${VANTRIC_COMMAND}-${PROJECT_VERSION}-installer.exe)
    set(installer_script ${CMAKE_BINARY_DIR}/windows/${VANTRIC_COMMAND}.nsi)
    configure_file(${CMAKE_SOURCE_DIR}/data/windows/vantric.nsi.in ${installer_script} @ONLY)
    add_custom_command(OUTPUT ${VANTRIC_INSTALLER}
                       COMMAND ${VANTRIC_MAKENSIS} -V2 -NOCD ${installer_script}
                       DEPENDS Vantric ${installer_script} ${VANTRIC_WINDOWS_ICON}
                       COMMENT "Making the installer" VERBATIM)
    add_custom_target(windows_installer DEPENDS ${VANTRIC_INSTALLER})
endif()

# The snapshot tool, for the offscreen window pictures under Wine (scripts/test-windows): Qt's offscreen platform
# draws with FreeType from the carried faces alone, as on the desktops here.
if(TARGET vantric-snapshot)
    set_target_properties(vantric-snapshot PROPERTIES OUTPUT_NAME vantric-snapshot)
    vantric_link_alone(vantric-snapshot)
    qt_import_plugins(vantric-snapshot INCLUDE Qt6::QOffscreenIntegrationPlugin
                      EXCLUDE_BY_TYPE styles imageformats iconengines generic)
endif()

# What make test-windows runs under Wine beside the program, each built only when asked for: the checks of the
# accessible tree that Qt gives Windows' screen readers, made inside the process as on the desktops here
# (accessibility_test, built for Windows), and a UI Automation client that reads the running program from a process
# of its own, as a screen reader does.
add_executable(windows_accessibility_test EXCLUDE_FROM_ALL tests/accessibility_test.cpp)
target_include_directories(windows_accessibility_test PRIVATE tests tests/support)
target_link_libraries(windows_accessibility_test PRIVATE vantric Qt6::Test vantric_warnings)
vantric_link_alone(windows_accessibility_test)
qt_import_plugins(windows_accessibility_test EXCLUDE_BY_TYPE styles imageformats iconengines generic)
add_executable(ui_automation_client EXCLUDE_FROM_ALL tests/ui_automation_client.cpp)
set_target_properties(ui_automation_client PROPERTIES AUTOMOC OFF)
target_link_libraries(ui_automation_client PRIVATE ole32 oleaut32 vantric_warnings)
vantric_link_alone(ui_automation_client)
