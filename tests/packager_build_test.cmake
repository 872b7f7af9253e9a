# A build shaped as a packager shapes it, without the tests and the tools run by hand, builds and installs the
# program with all its files:
#   cmake -DSOURCE_DIR=... -DWORK=... -DINSTALLED_FILES_TEST=... -DAPP_ID=... -DCOMMAND=... [-DLAUNCHER=ccache]
#         -P packager_build_test.cmake
file(REMOVE_RECURSE ${WORK})
set(build ${WORK}/build)
set(configure_options -DBUILD_TESTING=OFF -DVANTRIC_BUILD_TOOLS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if(LAUNCHER)
    list(APPEND configure_options -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)

function(run step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "The packager's build fails to ${step}.")
    endif()
endfunction()

run("configure" ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} ${configure_options})
run("build" ${CMAKE_COMMAND} --build ${build} --parallel ${cores})
foreach(left_out make_banner vantric-snapshot)
    if(EXISTS ${build}/${left_out})
        message(FATAL_ERROR "VANTRIC_BUILD_TOOLS=OFF still built ${left_out}.")
    endif()
endforeach()
if(EXISTS ${build}/tests)
    message(FATAL_ERROR "BUILD_TESTING=OFF still made the tests' folder.")
endif()
# Installs it into a fresh prefix and checks the files there, as for the developers' build.
run("install its files" ${INSTALLED_FILES_TEST} ${build} ${APP_ID} ${COMMAND})
file(REMOVE_RECURSE ${WORK})
message(STATUS "Configured, built and installed with BUILD_TESTING=OFF and VANTRIC_BUILD_TOOLS=OFF.")
