# The yardstick of the game's first frame under a virtual X server (bench/player.py): an SDL program
# that only opens its window and presents once. Both the benchmarks and the test that runs the player's
# stages once (tests/desktop) need it.
if(NOT TARGET baresdl)
  add_executable(baresdl ${CMAKE_CURRENT_LIST_DIR}/baresdl.cpp)
  target_link_libraries(baresdl PRIVATE PkgConfig::SDL2)
endif()
