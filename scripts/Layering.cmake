# The machinery behind the layer graph written at the top of CMakeLists.txt.
#
# - vr_layer() records a library of the graph: its folders and what it may link.
# - vr_add_layers() adds each library's folder, gives the library an include
#   root (links to its folders, exported with it, so that a library finds the
#   project headers of the layers it links and no others), and links what the
#   graph names.
# - At the end of configure (vr_check_layers) the links of every library are
#   read back, transitively, whatever command added them; a link the graph
#   does not allow stops configuring. Each library then gets layer_check as
#   its compiler launcher: it runs the compile (through the user's own
#   launcher, ccache, if there is one), reads the dependency file the compiler
#   wrote and refuses the object when the compiler read a header that does not
#   belong to the library, the layers it uses, the packages it links, the
#   compiler or libc (layering/<library>.rules in the build tree says which).
#
# Qt's module roots and the packages whose headers lie in the compiler's own
# folders are set up here too (vr_qt_module_roots, vr_package_headers).

# vr_layer(<library> FOLDERS <folder>... [PUBLIC <item>...] [PRIVATE <item>...])
#   The first folder holds the library's CMakeLists.txt. An item is a layer
#   declared before (so nothing points back up) or a package's target. PRIVATE
#   items are linked, but not passed on to the layers that use this one.
function(vr_layer library)
  cmake_parse_arguments(L "" "" "FOLDERS;PUBLIC;PRIVATE" ${ARGN})
  if(NOT L_FOLDERS OR L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vr_layer(${library}): give FOLDERS, then PUBLIC and PRIVATE items")
  endif()
  get_property(layers GLOBAL PROPERTY VR_LAYERS)
  foreach(item IN LISTS L_PUBLIC L_PRIVATE)
    if(NOT item IN_LIST layers AND NOT TARGET ${item})
      message(FATAL_ERROR "vr_layer(${library}): ${item} is neither a layer declared above "
                          "nor a package's target")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VR_LAYERS ${library})
  set_property(GLOBAL PROPERTY VR_LAYER_FOLDERS_${library} ${L_FOLDERS})
  set_property(GLOBAL PROPERTY VR_LAYER_PUBLIC_${library} ${L_PUBLIC})
  set_property(GLOBAL PROPERTY VR_LAYER_PRIVATE_${library} ${L_PRIVATE})
endfunction()

# vr_package_headers(<owner> <name or path>...) : headers of a package that
# its include folders do not tell apart, because they lie in the compiler's
# own folders (/usr/include...): a name is looked for in each of those folders.
function(vr_package_headers owner)
  foreach(name ${ARGN})
    set_property(GLOBAL APPEND PROPERTY VR_PACKAGE_HEADERS "${owner}|${name}")
  endforeach()
endfunction()

# vr_qt_module_roots(<module>...) : Qt's targets all put Qt's parent include
# folder on the path, through which <QtWidgets/...> is found by a library
# that links QtCore alone. That folder is replaced by one root per module,
# holding a link to that module's folder; what remains in the parent folder
# belongs to no module a library links.
function(vr_qt_module_roots)
  get_target_property(core_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  list(FILTER core_dirs INCLUDE REGEX "/QtCore$")
  get_filename_component(qt_headers "${core_dirs}" DIRECTORY)
  get_property(qt_targets DIRECTORY PROPERTY IMPORTED_TARGETS)
  list(FILTER qt_targets INCLUDE REGEX "^Qt6::")
  foreach(target ${qt_targets})
    get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(dirs)
      list(REMOVE_ITEM dirs ${qt_headers})
      set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dirs}")
    endif()
  endforeach()
  foreach(module ${ARGN})
    set(root ${CMAKE_BINARY_DIR}/include-roots/qt6-${module})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${qt_headers}/Qt${module} ${root}/Qt${module} SYMBOLIC)
    set_property(TARGET Qt6::${module} APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${root})
  endforeach()
  set_property(GLOBAL PROPERTY VR_QT_HEADERS ${qt_headers})
  vr_package_headers(Qt6 ${qt_headers})
endfunction()

# vr_add_layers() : adds the libraries of the graph, lowest first, and checks
# them once the whole project is configured.
function(vr_add_layers)
  set(tool ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/layering)
  set(sources ${tool}/LayerCheck.cpp ${tool}/LayerRules.cpp ${tool}/DepFile.cpp)
  add_executable(layer_check ${sources})
  # A build tool: never instrumented by the sanitizers (it runs inside the
  # build, not in the tests) and nothing for moc.
  foreach(property COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(options layer_check ${property})
    if(options)
      list(FILTER options EXCLUDE REGEX "sanitize|omit-frame-pointer")
      set_target_properties(layer_check PROPERTIES ${property} "${options}")
    endif()
  endforeach()
  set_target_properties(layer_check PROPERTIES AUTOMOC OFF
                        RUNTIME_OUTPUT_DIRECTORY $<1:${CMAKE_BINARY_DIR}/layering>)
  # A changed check re-checks every object (see the digest in vr_check_layers).
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources})
  set_property(GLOBAL PROPERTY VR_LAYER_CHECK_SOURCES ${sources})

  get_property(layers GLOBAL PROPERTY VR_LAYERS)
  foreach(layer ${layers})
    get_property(folders GLOBAL PROPERTY VR_LAYER_FOLDERS_${layer})
    get_property(public GLOBAL PROPERTY VR_LAYER_PUBLIC_${layer})
    get_property(private GLOBAL PROPERTY VR_LAYER_PRIVATE_${layer})
    list(GET folders 0 home)
    add_subdirectory(${home})
    if(NOT TARGET ${layer})
      message(FATAL_ERROR "${home}/CMakeLists.txt does not add the library ${layer}")
    endif()
    set(root ${CMAKE_BINARY_DIR}/include-roots/${layer})
    foreach(folder ${folders})
      get_filename_component(parent ${root}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${layer} PUBLIC ${root})
    target_link_libraries(${layer} PUBLIC ${public} PRIVATE ${private})
    add_dependencies(${layer} layer_check)
  endforeach()
  cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL vr_check_layers)
endfunction()

# _vr_link_items(<target> <out> [COMPILE] [OWN]) : what a target passes on
# to those that link it, and with OWN what it links itself. $<LINK_ONLY:x>
# counts as x, unless COMPILE asks only for what reaches their compiles.
function(_vr_link_items target out)
  set(properties INTERFACE_LINK_LIBRARIES INTERFACE_LINK_LIBRARIES_DIRECT)
  if("OWN" IN_LIST ARGN)
    list(APPEND properties LINK_LIBRARIES)
  endif()
  set(items)
  foreach(property ${properties})
    get_target_property(value ${target} ${property})
    if(value)
      list(APPEND items ${value})
    endif()
  endforeach()
  _vr_clean_items(items ${ARGN})
  set(${out} ${items} PARENT_SCOPE)
endfunction()

# _vr_clean_items(<list> [COMPILE]) : drops the markers CMake puts around
# items linked from another folder, and unwraps $<LINK_ONLY:x> (or drops it,
# with COMPILE).
function(_vr_clean_items list)
  set(cleaned)
  foreach(item ${${list}})
    if(item MATCHES "^::@")
      continue()
    elseif(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
      if(NOT "COMPILE" IN_LIST ARGN)
        list(APPEND cleaned ${CMAKE_MATCH_1})
      endif()
    else()
      list(APPEND cleaned ${item})
    endif()
  endforeach()
  set(${list} ${cleaned} PARENT_SCOPE)
endfunction()

# _vr_graph_closure(<layer> <out> [COMPILE]) : everything the graph lets a
# layer link, itself or through what it links; with COMPILE, only what
# reaches its compiles (a layer's PRIVATE items stay with that layer).
function(_vr_graph_closure layer out)
  get_property(layers GLOBAL PROPERTY VR_LAYERS)
  set(pending ${layer})
  set(closure)
  while(pending)
    list(POP_FRONT pending item)
    if(item IN_LIST closure)
      continue()
    endif()
    list(APPEND closure ${item})
    if(item IN_LIST layers)
      get_property(next GLOBAL PROPERTY VR_LAYER_PUBLIC_${item})
      if(item STREQUAL layer OR NOT "COMPILE" IN_LIST ARGN)
        get_property(private GLOBAL PROPERTY VR_LAYER_PRIVATE_${item})
        list(APPEND next ${private})
      endif()
      list(APPEND pending ${next})
    elseif(TARGET ${item})
      _vr_link_items(${item} next ${ARGN})
      list(APPEND pending ${next})
    endif()
  endwhile()
  list(REMOVE_ITEM closure ${layer})
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# _vr_link_faults(<layer> <out>) : the links of a layer, as the build will
# make them, that its graph closure does not hold; one "layer -> item" each.
function(_vr_link_faults layer out)
  get_property(layers GLOBAL PROPERTY VR_LAYERS)
  _vr_graph_closure(${layer} allowed)
  _vr_link_items(${layer} pending OWN)
  # Each pending item travels with the library it came through ("-" for the
  # layer's own), kept in a parallel list.
  set(through)
  foreach(item ${pending})
    list(APPEND through "-")
  endforeach()
  set(seen)
  set(faults)
  while(pending)
    list(POP_FRONT pending item)
    list(POP_FRONT through via)
    if(item STREQUAL layer OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(NOT item IN_LIST allowed)
      if(via STREQUAL "-")
        list(APPEND faults "${layer} -> ${item}")
      else()
        list(APPEND faults "${layer} -> ${item} (through ${via})")
      endif()
    endif()
    # A layer's own links are checked on that layer; other targets are
    # followed, so that a link hidden behind a helper library is found.
    if(TARGET ${item} AND NOT item IN_LIST layers)
      _vr_link_items(${item} next)
      foreach(n ${next})
        list(APPEND pending ${n})
        list(APPEND through ${item})
      endforeach()
    endif()
  endwhile()
  set(${out} ${faults} PARENT_SCOPE)
endfunction()

# _vr_unnamed_libraries(<layer> <out>) : libraries that the layer's folder (or
# a folder it adds) defines although the graph does not name them.
function(_vr_unnamed_libraries layer out)
  get_property(layers GLOBAL PROPERTY VR_LAYERS)
  get_property(folders GLOBAL PROPERTY VR_LAYER_FOLDERS_${layer})
  list(GET folders 0 home)
  set(dirs ${PROJECT_SOURCE_DIR}/${home})
  set(faults)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "LIBRARY$" AND NOT target IN_LIST layers)
        list(APPEND faults "${home}/ adds the library ${target}, which the graph does not name")
      endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
  endwhile()
  set(${out} ${faults} PARENT_SCOPE)
endfunction()

# _vr_physical(<path> <out>) : the path with symbolic links resolved.
function(_vr_physical path out)
  file(REAL_PATH "${path}" physical)
  set(${out} "${physical}" PARENT_SCOPE)
endfunction()

# _vr_platform_claims(<out> <shared-out>) : "claim platform <path>" lines for
# the compiler's own headers and libc's, and the folders the compiler
# searches whatever the include path (which the compiler shares with every
# package installed there).
function(_vr_platform_claims out shared_out)
  # The compiler's own: the folders its C++ compiler searches and its C
  # compiler does not (the C++ library), and its own include folder.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
                  OUTPUT_VARIABLE own OUTPUT_STRIP_TRAILING_WHITESPACE)
  _vr_physical("${own}" own)
  set(shared)
  foreach(dir ${CMAKE_C_IMPLICIT_INCLUDE_DIRECTORIES})
    _vr_physical(${dir} dir)
    if(NOT dir STREQUAL own)
      list(APPEND shared ${dir})
    endif()
  endforeach()
  set(compiler ${own})
  foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    _vr_physical(${dir} dir)
    if(NOT dir IN_LIST shared)
      list(APPEND compiler ${dir})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES compiler)
  set(lines)
  foreach(dir ${compiler})
    string(APPEND lines "claim platform ${dir}\n")
  endforeach()

  # libc's: what the standard headers and POSIX's reach in the shared
  # folders, each top entry (bits/, sys/, stdio.h...) as a whole.
  set(headers
    algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex
    concepts condition_variable coroutine deque exception filesystem format forward_list
    fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator
    latch limits list locale map memory memory_resource mutex new numbers numeric optional
    ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex
    source_location span sstream stack stdexcept stop_token streambuf string string_view
    syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map
    unordered_set utility valarray variant vector version
    aio.h arpa/inet.h assert.h complex.h cpio.h ctype.h dirent.h dlfcn.h errno.h fcntl.h
    fenv.h float.h fmtmsg.h fnmatch.h ftw.h glob.h grp.h iconv.h inttypes.h iso646.h
    langinfo.h libgen.h limits.h locale.h math.h monetary.h mqueue.h net/if.h netdb.h
    netinet/in.h netinet/tcp.h nl_types.h poll.h pthread.h pwd.h regex.h sched.h search.h
    semaphore.h setjmp.h signal.h spawn.h stdarg.h stdbool.h stddef.h stdint.h stdio.h
    stdlib.h string.h strings.h sys/ipc.h sys/mman.h sys/msg.h sys/resource.h sys/select.h
    sys/sem.h sys/shm.h sys/socket.h sys/stat.h sys/statvfs.h sys/time.h sys/times.h
    sys/types.h sys/uio.h sys/un.h sys/utsname.h sys/wait.h syslog.h tar.h termios.h
    tgmath.h threads.h time.h uchar.h ulimit.h unistd.h utime.h utmpx.h wchar.h wctype.h
    wordexp.h byteswap.h endian.h err.h error.h execinfo.h getopt.h malloc.h)
  set(probe "")
  foreach(header ${headers})
    string(APPEND probe "#if __has_include(<${header}>)\n#include <${header}>\n#endif\n")
  endforeach()
  set(probe_file ${CMAKE_BINARY_DIR}/layering/platform.cpp)
  file(WRITE ${probe_file} "${probe}")
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${flags} ${CMAKE_CXX20_STANDARD_COMPILE_OPTION}
                          -M ${probe_file}
                  OUTPUT_VARIABLE deps RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "The compiler's standard headers cannot be listed:\n${errors}")
  endif()
  string(REGEX MATCHALL "/[^ \t\r\n\\\\]+" deps "${deps}")
  set(entries)
  foreach(dep ${deps})
    _vr_physical(${dep} dep)
    set(root "")
    foreach(dir ${compiler})
      string(FIND "${dep}" "${dir}/" at)
      if(at EQUAL 0)
        set(root "-")
      endif()
    endforeach()
    if(root)
      continue()
    endif()
    foreach(dir ${shared})
      string(FIND "${dep}" "${dir}/" at)
      string(LENGTH "${dir}" length)
      string(LENGTH "${root}" longest)
      if(at EQUAL 0 AND length GREATER longest)
        set(root ${dir})
      endif()
    endforeach()
    if(root)
      string(LENGTH "${root}/" length)
      string(SUBSTRING "${dep}" ${length} -1 rest)
      string(REGEX REPLACE "/.*" "" entry "${rest}")
      list(APPEND entries ${root}/${entry})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES entries)
  foreach(entry ${entries})
    string(APPEND lines "claim platform ${entry}\n")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
  set(${shared_out} ${shared} PARENT_SCOPE)
endfunction()

# _vr_package_claims(<out> <shared-list>) : "claim <package> <path>" lines for the
# include folders of every package a layer may use, and for the headers named
# with vr_package_headers.
function(_vr_package_claims out shared_list)
  get_property(layers GLOBAL PROPERTY VR_LAYERS)
  set(packages)
  foreach(layer ${layers})
    _vr_graph_closure(${layer} closure COMPILE)
    list(APPEND packages ${closure})
  endforeach()
  list(REMOVE_DUPLICATES packages)
  set(lines)
  foreach(package ${packages})
    if(package IN_LIST layers OR NOT TARGET ${package})
      continue()
    endif()
    foreach(property INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES)
      get_target_property(dirs ${package} ${property})
      foreach(dir ${dirs})
        if(NOT dir OR dir MATCHES "\\$<")
          continue()
        endif()
        # A folder the compiler searches anyway, or one above it, says
        # nothing about which headers are the package's.
        _vr_physical(${dir} dir)
        set(wide FALSE)
        foreach(root ${${shared_list}})
          string(FIND "${root}/" "${dir}/" at)
          if(at EQUAL 0)
            set(wide TRUE)
          endif()
        endforeach()
        string(FIND "${lines}" "claim ${package} ${dir}\n" known)
        if(NOT wide AND known EQUAL -1)
          string(APPEND lines "claim ${package} ${dir}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
  get_property(named GLOBAL PROPERTY VR_PACKAGE_HEADERS)
  foreach(entry ${named})
    string(REGEX REPLACE "\\|.*" "" owner "${entry}")
    string(REGEX REPLACE "^[^|]*\\|" "" name "${entry}")
    if(IS_ABSOLUTE ${name})
      set(candidates ${name})
    else()
      list(TRANSFORM ${shared_list} APPEND "/${name}" OUTPUT_VARIABLE candidates)
    endif()
    foreach(path ${candidates})
      if(EXISTS ${path})
        _vr_physical(${path} path)
        string(APPEND lines "claim ${owner} ${path}\n")
      endif()
    endforeach()
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# _vr_write_if_changed(<file> <content>) : leaves an unchanged file alone, so
# that nothing depending on it is rebuilt.
function(_vr_write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()

# vr_check_layers() : run at the end of configure (deferred by vr_add_layers).
function(vr_check_layers)
  get_property(layers GLOBAL PROPERTY VR_LAYERS)
  set(faults)
  foreach(layer ${layers})
    _vr_link_faults(${layer} link_faults)
    _vr_unnamed_libraries(${layer} unnamed)
    list(APPEND faults ${link_faults} ${unnamed})
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "The layer graph does not allow:\n  ${text}\n"
                        "What each library may link is written once, in the layer graph at the "
                        "top of CMakeLists.txt; a library's own CMakeLists.txt adds no links.")
  endif()

  # What every layer's rules share: where each layer's and package's headers
  # lie, and the compiler's and libc's own.
  _vr_physical(${PROJECT_SOURCE_DIR} source_dir)
  _vr_physical(${CMAKE_BINARY_DIR} binary_dir)
  set(shared_rules "project ${source_dir}\nroots ${CMAKE_BINARY_DIR}/include-roots\n")
  if(NOT binary_dir STREQUAL CMAKE_BINARY_DIR)
    string(APPEND shared_rules "roots ${binary_dir}/include-roots\n")
  endif()
  set(graph "")
  foreach(layer ${layers})
    get_property(folders GLOBAL PROPERTY VR_LAYER_FOLDERS_${layer})
    foreach(folder ${folders})
      _vr_physical(${PROJECT_SOURCE_DIR}/${folder} physical)
      string(APPEND shared_rules "folder ${layer} ${physical}\n")
      string(APPEND shared_rules "claim ${layer} ${binary_dir}/${folder}\n")
    endforeach()
    # The graph as the README's Layout table states it: folders and the
    # folders of the layers each uses.
    get_property(used GLOBAL PROPERTY VR_LAYER_PUBLIC_${layer})
    get_property(private GLOBAL PROPERTY VR_LAYER_PRIVATE_${layer})
    list(GET folders 0 home)
    string(APPEND graph "${home}:")
    foreach(item ${used} ${private})
      if(item IN_LIST layers)
        get_property(item_folders GLOBAL PROPERTY VR_LAYER_FOLDERS_${item})
        list(GET item_folders 0 item_home)
        string(APPEND graph " ${item_home}")
      endif()
    endforeach()
    string(APPEND graph "\n")
  endforeach()
  _vr_platform_claims(platform shared)
  _vr_package_claims(packages shared)
  string(APPEND shared_rules "${platform}${packages}")
  _vr_write_if_changed(${CMAKE_BINARY_DIR}/layering/graph.txt "${graph}")

  get_property(check_sources GLOBAL PROPERTY VR_LAYER_CHECK_SOURCES)
  set(check_digest "")
  foreach(source ${check_sources})
    file(SHA1 ${source} digest)
    string(APPEND check_digest ${digest})
  endforeach()
  set(checker ${CMAKE_BINARY_DIR}/layering/layer_check${CMAKE_EXECUTABLE_SUFFIX})
  foreach(layer ${layers})
    _vr_graph_closure(${layer} allowed COMPILE)
    set(rules "layer ${layer}\nallow platform\n")
    foreach(owner ${allowed})
      if(TARGET ${owner})
        string(APPEND rules "allow ${owner}\n")
      endif()
    endforeach()
    string(APPEND rules "${shared_rules}")
    set(rules_file ${CMAKE_BINARY_DIR}/layering/${layer}.rules)
    _vr_write_if_changed(${rules_file} "${rules}")
    # The digest changes the compile command whenever the rules or the check
    # change, so that the build compiles and checks the objects again.
    string(SHA1 digest "${rules}${check_digest}")
    foreach(lang C CXX)
      set(launcher ${checker} ${rules_file} ${digest})
      get_target_property(user ${layer} ${lang}_COMPILER_LAUNCHER)
      if(user)
        list(APPEND launcher ${user})
      endif()
      set_target_properties(${layer} PROPERTIES ${lang}_COMPILER_LAUNCHER "${launcher}")
    endforeach()
  endforeach()
endfunction()
