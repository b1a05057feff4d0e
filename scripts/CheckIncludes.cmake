# The include check: reads the #include lines of a library's sources and
# refuses what the compiler would accept although the layering rule does not:
# - a path with a ".." step, or one that starts at "/": it leaves the include
#   roots and reaches any folder of the source tree;
# - a header the compiler finds in its own folders although the library does
#   not link the library it belongs to (REFUSED).
#
#   cmake -DRULES=<build>/include-checks/<target>.cmake -DSOURCES=<file;...> -P CheckIncludes.cmake
#
# RULES sets LAYER (the target's name) and REFUSED ("prefix=library" items;
# library NONE for spellings refused everywhere). Any refusal fails the run
# with one line per include, naming the file.

include(${RULES})

set(faults "")
foreach(source ${SOURCES})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
      continue()
    endif()
    set(header ${CMAKE_MATCH_2})
    if(CMAKE_MATCH_1 STREQUAL "<")
      set(spelled "<${header}>")
    else()
      set(spelled "\"${header}\"")
    endif()
    if(header MATCHES "(^|/)\\.\\.(/|$)" OR header MATCHES "^/")
      string(APPEND faults "${source}: #include ${spelled} leaves the include roots of "
                         "${LAYER}; name the header from its layer's folder\n")
    endif()
    foreach(entry ${REFUSED})
      string(REGEX MATCH "^[^=]*" prefix "${entry}")
      string(REGEX REPLACE "^[^=]*=" "" library "${entry}")
      string(FIND "${header}" "${prefix}" at)
      if(NOT at EQUAL 0)
        continue()
      elseif(library STREQUAL "NONE")
        string(APPEND faults "${source}: #include ${spelled} reaches a library's headers "
                           "through the compiler's own folders; use the name its include path gives\n")
      else()
        string(APPEND faults "${source}: #include ${spelled} is a header of ${library}, "
                           "which ${LAYER} does not link\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(NOTICE "${faults}")
  message(FATAL_ERROR "${LAYER}: includes across the layering rule")
endif()
