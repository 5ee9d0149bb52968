# Installs the built library into a scratch prefix, then configures, builds and runs the
# consumer project against it; then builds and runs the same program without CMake, from
# pkg-config's flags alone. Arguments: -DBUILD_DIR=<main build> -DWORK_DIR=<scratch> -DCXX=<compiler>.
file(REMOVE_RECURSE ${WORK_DIR})
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed:\n${out}")
  endif()
endfunction()
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${WORK_DIR}/build -G Ninja
    -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/consumer)

file(GLOB_RECURSE pc_files ${WORK_DIR}/prefix/kscope.pc)
list(LENGTH pc_files pc_count)
if(NOT pc_count EQUAL 1)
  message(FATAL_ERROR "expected one installed kscope.pc, found: ${pc_files}")
endif()
get_filename_component(pc_dir ${pc_files} DIRECTORY)
run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir} sh -c
    "${CXX} -std=c++20 ${CMAKE_CURRENT_LIST_DIR}/main.cpp $(pkg-config --cflags --libs kscope) -o ${WORK_DIR}/consumer-pc")
run(${WORK_DIR}/consumer-pc)
