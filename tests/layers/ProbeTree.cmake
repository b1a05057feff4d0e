# Lays out the probe tree: a copy of the project's libraries (without tests
# and benchmarks) with the probes of probe-tree/ laid over it, configured in
# <TREE>/build with the real layering machinery, and its header check built.
# A probe then builds one object, or configures the tree with VR_PROBE set.
#
#   cmake -DSOURCE=<project> -DOVERLAY=<probe-tree> -DTREE=<dir>
#         -DCONFIGURE_ARGS=<arg|...> -P ProbeTree.cmake
#
# Over the copy, "<name>.append" is appended to <name>, "<name>.in" becomes
# <name> with @PROJECT_DIR@ replaced by the tree, anything else is copied.

file(REMOVE_RECURSE ${TREE})
file(MAKE_DIRECTORY ${TREE})
file(GLOB entries RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(entry ${entries})
  # Build folders inside the project are no part of it.
  if(entry MATCHES "^(tests|bench|\\..*)$" OR EXISTS ${SOURCE}/${entry}/CMakeCache.txt)
    continue()
  endif()
  file(COPY ${SOURCE}/${entry} DESTINATION ${TREE})
endforeach()

set(PROJECT_DIR ${TREE})
file(GLOB_RECURSE probes RELATIVE ${OVERLAY} ${OVERLAY}/*)
foreach(probe ${probes})
  if(probe MATCHES "^(.*)\\.append$")
    file(READ ${OVERLAY}/${probe} text)
    file(APPEND ${TREE}/${CMAKE_MATCH_1} "${text}")
  elseif(probe MATCHES "^(.*)\\.in$")
    configure_file(${OVERLAY}/${probe} ${TREE}/${CMAKE_MATCH_1} @ONLY)
  else()
    configure_file(${OVERLAY}/${probe} ${TREE}/${probe} COPYONLY)
  endif()
endforeach()

string(REPLACE "|" ";" arguments "${CONFIGURE_ARGS}")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${TREE} -B ${TREE}/build ${arguments}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "The probe tree does not configure")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${TREE}/build --target layer_check
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "The probe tree's header check does not build")
endif()
