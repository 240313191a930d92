# Fails when a file includes a header of a layer above its own. The game's layers, lowest first:
#   platform                        the only code that knows the OS
#   common                          shared by the three programs
#   game/shell                      the system services: log, clock, preferences, display, sound, music,
#                                   images, fonts, input
#   game/model game/magic           the rules: they post what they decide for the other machines to an
#                                   outbox the network fills (game/model/outbox.h)
#   game/net game/ai                the players: the network carries the rules' messages and takes every
#                                   player's action through one door (game/net/door.h)
#   game/view                       the pictures of the rules
#   game/screens                    the states
#   game/main.cpp game/main         start-up, the main loop, the window procedure
# A file may include its own layer's headers and those of the layers below it. The updater and the
# installer stand beside the game, over winkit (their windows), common and the platform; the game and
# they include nothing of each other.
#
# The headers are those the compiler read for each file of the tree that the build compiled, as Ninja
# recorded them (ninja -t deps), whatever the include's spelling: continued on the next line, named by a
# macro, after a comment, through another header. (So a header that reaches up fails every file that
# reads it.)
#   cmake -DROOT=<source tree> -DBUILD=<its build tree> -DNINJA=<ninja> -P includes.cmake
if(NOT ROOT OR NOT BUILD OR NOT NINJA)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -DBUILD=<its build tree> -DNINJA=<ninja> -P includes.cmake")
endif()

cmake_policy(SET CMP0057 NEW)    # IN_LIST

# The order, one layer an item, its folders joined by "+".
set(gamelayers platform common game/shell game/model+game/magic game/net+game/ai game/view game/screens game/main)
set(sidelayers platform common winkit update+installer)

# allowed_<folder>: the folders it may include.
foreach(order gamelayers sidelayers)
  set(below "")
  foreach(layer IN LISTS ${order})
    string(REPLACE "+" ";" layer "${layer}")
    list(APPEND below ${layer})
    foreach(folder IN LISTS layer)
      string(MAKE_C_IDENTIFIER "${folder}" key)
      list(APPEND allowed_${key} ${below})
      list(APPEND folders ${folder})
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)

# What of the shell the rules and the players may use: the debug log and the program's activity. (Not
# the preferences: what of them a rule needs, the player's name, is the model's.)
set(ruling game/model game/magic game/net game/ai)
set(allowedshell debuglog.h shell.h)

# The folder a path (of a file, or of an included header) belongs to; "" for none of the layers.
function(FolderOf path out)
  set(folder "")
  if(path STREQUAL "game/main.cpp")
    set(folder game/main)
  elseif(path MATCHES "^(game/[^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
  elseif(path MATCHES "^([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
  endif()
  if(NOT folder IN_LIST folders)
    set(folder "")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# What the compiler read for each object, in Ninja's record: a line "<object>: #deps ..." and then one
# indented line per file read, the source first; paths relative to the build tree or absolute.
execute_process(COMMAND ${NINJA} -C ${BUILD} -t deps OUTPUT_VARIABLE record RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ninja -t deps found no record of the build in ${BUILD}")
endif()
string(REPLACE "\n" ";" lines "${record}")

set(checked 0)
set(source "")      # the tree-relative path of the object's source, while it is one of the layers'
set(first FALSE)    # the next path is an object's source
foreach(line IN LISTS lines)
  if(line MATCHES "^[^ ].*: #deps ")
    set(first TRUE)
    set(source "")
    continue()
  endif()
  if(NOT line MATCHES "^    (.+)$" OR NOT (first OR source))
    continue()
  endif()
  set(path "${CMAKE_MATCH_1}")
  if(path MATCHES "^/")
    string(FIND "${path}" "${ROOT}/" at)
    if(NOT at EQUAL 0)
      set(first FALSE)      # a system header, or a source outside the tree
      continue()
    endif()
  endif()
  cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${BUILD}" NORMALIZE OUTPUT_VARIABLE full)
  file(RELATIVE_PATH path "${ROOT}" "${full}")
  FolderOf("${path}" folder)
  if(first)
    set(first FALSE)
    # A file compiled no more leaves its record behind for a while.
    if(folder AND EXISTS "${full}")
      set(source "${path}")
      set(own "${folder}")
      string(MAKE_C_IDENTIFIER "${own}" key)
      math(EXPR checked "${checked} + 1")
    endif()
    continue()
  endif()
  if(NOT folder)
    continue()
  endif()
  set(wrong FALSE)
  if(NOT folder IN_LIST allowed_${key})
    set(wrong TRUE)
  elseif(own IN_LIST ruling AND folder STREQUAL "game/shell")
    get_filename_component(file "${path}" NAME)
    if(NOT file IN_LIST allowedshell)
      set(wrong TRUE)
    endif()
  endif()
  if(wrong)
    list(APPEND bad_${key} "${source}: ${path}")
  endif()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "No file of the layers under ${ROOT} in the build's record (${BUILD}): build it first.")
endif()
set(bad "")
foreach(folder IN LISTS folders)
  string(MAKE_C_IDENTIFIER "${folder}" key)
  if(bad_${key})
    list(REMOVE_DUPLICATES bad_${key})
    list(SORT bad_${key})
    foreach(line IN LISTS bad_${key})
      string(APPEND bad "  ${line}\n")
    endforeach()
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "Includes against the order of the layers:\n${bad}")
endif()
message(STATUS "Every layer includes only itself and the layers below it (${checked} files).")
