# cmake -DBUILD=<build dir> -DPREFIX=<dir> -P InstallInto.cmake
# Installs the build into PREFIX, emptied first so that nothing left from an earlier run counts.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} COMMAND_ERROR_IS_FATAL ANY)
