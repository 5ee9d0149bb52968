# Installs the built library into a scratch prefix, for the tests that use it as a user would.
# Arguments: -DBUILD_DIR=<main build> -DPREFIX=<scratch prefix>.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
file(REMOVE_RECURSE ${PREFIX})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
