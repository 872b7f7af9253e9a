# A build for another architecture ran its generators as that architecture's programs, under qemu-user. What they
# made must be, byte for byte, what this machine's own make of the same sources: the decoded pictures the program
# carries, the desktop's icons at every size and the scalable one, and the banner at each scale; and the faces,
# which this machine's Python cuts in either build, come out the same bytes at any time.
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DWORK=... -DPICTURES=a.jpg|b.png|... -DMAKE_BANNER=...
#         -P native_build_outputs_test.cmake
file(REMOVE_RECURSE ${WORK})
set(native ${WORK}/native)
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
string(REPLACE "|" ";" PICTURES "${PICTURES}")

function(run step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "Cannot ${step}.")
    endif()
endfunction()

run("configure this machine's build" ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${native} -DBUILD_TESTING=OFF
    -DVANTRIC_BUILD_TOOLS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
run("build this machine's generators" ${CMAKE_COMMAND} --build ${native} --parallel ${cores}
    --target make_picture_data make_banner vantric_icons vantric_faces)

set(differ)
function(compare what built ours)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${built} ${ours} RESULT_VARIABLE different)
    if(different)
        list(APPEND differ ${what})
        set(differ ${differ} PARENT_SCOPE)
        message(STATUS "differs: ${what} (${built} against ${ours})")
    else()
        file(SHA256 ${built} digest)
        message(STATUS "the same: ${what} (sha256 ${digest})")
    endif()
endfunction()

run("decode the pictures here" ${native}/make_picture_data ${WORK}/stored_picture_data.cpp ${PICTURES})
compare("the decoded pictures" ${BUILD_DIR}/pictures/stored_picture_data.cpp ${WORK}/stored_picture_data.cpp)

file(GLOB_RECURSE icons RELATIVE ${native}/data/icons ${native}/data/icons/*)
list(LENGTH icons count)
if(NOT count EQUAL 9)
    message(FATAL_ERROR "This machine's build drew ${count} icons, not 9: ${icons}")
endif()
foreach(icon IN LISTS icons)
    compare("the icon ${icon}" ${BUILD_DIR}/data/icons/${icon} ${native}/data/icons/${icon})
endforeach()

file(GLOB_RECURSE faces RELATIVE ${native}/fonts ${native}/fonts/*.ttf)
list(LENGTH faces count)
if(NOT count EQUAL 5)
    message(FATAL_ERROR "This machine's build cut ${count} faces, not 5: ${faces}")
endif()
foreach(face IN LISTS faces)
    compare("the face ${face}" ${BUILD_DIR}/fonts/${face} ${native}/fonts/${face})
endforeach()

foreach(scale 1 2 3)
    run("draw the banner at ${scale}x with the build's make_banner"
        ${MAKE_BANNER} ${WORK}/built-banner-${scale}.jpg ${scale})
    run("draw the banner at ${scale}x with this machine's" ${native}/make_banner ${WORK}/banner-${scale}.jpg ${scale})
    compare("the banner at ${scale}x" ${WORK}/built-banner-${scale}.jpg ${WORK}/banner-${scale}.jpg)
endforeach()

if(differ)
    list(JOIN differ ", " differ)
    message(FATAL_ERROR "Not what this machine makes: ${differ}.")
endif()
file(REMOVE_RECURSE ${WORK})
