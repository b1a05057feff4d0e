# The README's Layout table states the layer graph: for each folder of a
# library of the graph, the layers named before the first ";" of its "uses"
# cell are the layers the graph lets it use.
#
#   cmake -DREADME=<README.md> -DGRAPH=<build>/layering/graph.txt -P ReadmeGraph.cmake
#
# graph.txt holds a line "<folder>: <used folder>..." per library.

file(STRINGS ${README} rows REGEX "^\\| `[^`]+/` \\|")
file(STRINGS ${GRAPH} lines)
set(faults "")
foreach(line ${lines})
  string(REGEX REPLACE ":.*" "" folder "${line}")
  string(REGEX REPLACE "^[^:]*: *" "" graph_uses "${line}")
  separate_arguments(graph_uses)
  list(SORT graph_uses)
  set(row "")
  foreach(candidate ${rows})
    string(FIND "${candidate}" "| `${folder}/` |" at)
    if(at EQUAL 0)
      set(row "${candidate}")
    endif()
  endforeach()
  if(NOT row)
    string(APPEND faults "The README's Layout table has no row for ${folder}/\n")
    continue()
  endif()
  # | `folder/` | holds | uses |
  string(REGEX REPLACE "^\\|[^|]*\\|[^|]*\\| *" "" uses "${row}")
  string(REGEX REPLACE ";.*" "" uses "${uses}")
  string(REGEX MATCHALL "`[^`]+/`" readme_uses "${uses}")
  list(TRANSFORM readme_uses REPLACE "^`(.*)/`$" "\\1")
  list(SORT readme_uses)
  if(NOT readme_uses STREQUAL graph_uses)
    string(APPEND faults "${folder}/: the README says it uses \"${readme_uses}\", "
                         "the layer graph \"${graph_uses}\"\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
