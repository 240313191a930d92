# The package target waits for the whole game directory, so that a fresh build tree built with that
# target alone packs a game that starts: in Ninja's graph of the build, gorv_package reaches every file
# the build writes into dist/, and among them every file the start-up script checks ("fil") and a file
# in every directory it checks ("dir"). Fails naming each one it does not reach.
#   cmake -DBUILD=<build tree> -DNINJA=<ninja> -DSCRIPT=<content/startup.dat> -P package_graph.cmake
foreach(variable BUILD NINJA SCRIPT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "usage: cmake -DBUILD=<build tree> -DNINJA=<ninja> -DSCRIPT=<startup.dat> -P package_graph.cmake")
  endif()
endforeach()
cmake_policy(SET CMP0057 NEW)    # IN_LIST

# Ninja(<variable> <tool> <arguments>...): what the Ninja tool says of the build tree.
function(Ninja variable)
  execute_process(COMMAND ${NINJA} -C ${BUILD} -t ${ARGN}
                  OUTPUT_VARIABLE said ERROR_VARIABLE error RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "ninja -t ${ARGN} failed in ${BUILD}: ${error}")
  endif()
  set(${variable} "${said}" PARENT_SCOPE)
endfunction()

# Every node gorv_package depends on, order-only ones (target to target) included, as the build tree
# names them.
Ninja(graph graph gorv_package)
string(REGEX MATCHALL "label=\"dist/[^\"]*\"" labels "${graph}")
set(reached)
foreach(label IN LISTS labels)
  string(REGEX REPLACE "^label=\"(.*)\"$" "\\1" node "${label}")
  string(TOLOWER "${node}" node)
  list(APPEND reached "${node}")
endforeach()

# Every file the build writes into the game directory.
Ninja(targets targets all)
string(REGEX MATCHALL "(^|\n)dist/[^:\n]*:" outputs "${targets}")
set(missing)
set(built)
foreach(output IN LISTS outputs)
  string(REGEX REPLACE "^\n?(.*):$" "\\1" output "${output}")
  string(TOLOWER "${output}" lower)
  list(APPEND built "${lower}")
  if(NOT lower IN_LIST reached)
    list(APPEND missing "${output} (written into the game directory)")
  endif()
endforeach()
if(NOT built)
  message(FATAL_ERROR "the build writes nothing into dist/: is ${BUILD} a build tree?")
endif()

# What the start-up script checks, up to its "stp", matched ignoring case as the game matches it.
file(STRINGS ${SCRIPT} lines)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(NOT line MATCHES "^([^ \t]+)[ \t]*(.*)$")
    continue()
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" command)
  set(argument "${CMAKE_MATCH_2}")
  if(command STREQUAL "stp")
    break()
  endif()
  string(REPLACE "\\" "/" path "${argument}")
  string(TOLOWER "dist/${path}" path)
  if(command STREQUAL "fil" AND NOT path IN_LIST reached)
    list(APPEND missing "${argument} (checked by \"fil ${argument}\")")
  elseif(command STREQUAL "dir")
    set(inside FALSE)
    foreach(node IN LISTS reached)
      string(FIND "${node}" "${path}/" at)
      if(at EQUAL 0)
        set(inside TRUE)
      endif()
    endforeach()
    if(NOT inside)
      list(APPEND missing "a file in ${argument} (checked by \"dir ${argument}\")")
    endif()
  endif()
endforeach()

if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "gorv_package does not wait for:\n  ${missing}")
endif()
list(LENGTH built count)
message(STATUS "gorv_package waits for all ${count} files of the game directory")
