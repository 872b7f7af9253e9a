# The icons the program carries are what the icon generator draws today:
#   cmake -DMAKE_ICON=... -DRESOURCES=... -DWORK=... -P generated_icons_test.cmake
file(MAKE_DIRECTORY ${WORK})
foreach(pair "gold_tile.ico;" "gold_tile_64.png;--size;64")
    list(POP_FRONT pair name)
    execute_process(COMMAND ${MAKE_ICON} ${pair} ${WORK}/${name} RESULT_VARIABLE drawn)
    if(NOT drawn EQUAL 0)
        message(FATAL_ERROR "make_icon could not draw ${name}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name} ${RESOURCES}/${name} RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        message(FATAL_ERROR "src/resources/${name} is not what make_icon draws: draw it again (see tools/CMakeLists.txt)")
    endif()
endforeach()
