# Builds the examples folder, a project of its own, against the installed package as a user
# would, and runs its tests (each example off-screen). Debug: this checks that they build and run,
# and unoptimised code compiles fastest.
# Arguments: -DPREFIX=<installed prefix> -DEXAMPLES=<examples folder> -DWORK_DIR=<scratch>
#            -DCTEST=<ctest> -DWERROR=<ON|OFF> [-DLAUNCHER=<compiler launcher>].
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} -S ${EXAMPLES} -B ${WORK_DIR} -G Ninja -DCMAKE_PREFIX_PATH=${PREFIX}
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}
    -DCMAKE_COMPILE_WARNING_AS_ERROR=${WERROR})
run(${CMAKE_COMMAND} --build ${WORK_DIR})
run(${CTEST} --test-dir ${WORK_DIR} --output-on-failure)
