# One static library per subsystem folder; tests as one GoogleTest program per subsystem.
include(GoogleTest)

# The one limit on each test's run, in seconds, however CTest is started (scripts/test.sh, CI,
# by hand): a test's TIMEOUT property overrides CTest's --timeout, so the limit is given here,
# to every test, and nowhere else. Listing a program's tests runs it too: on a loaded machine
# that takes longer than CTest's default of 5 s.
set(HOMEDESIGN_TEST_TIMEOUT 300 CACHE STRING "Seconds each test may run")
set(HOMEDESIGN_TEST_LISTING_TIMEOUT 60)

# The subsystems from the bottom up, and the layers each one stands on, read from the layer
# table that the layering test checks every #include against: HOMEDESIGN_SUBSYSTEMS lists them
# and HOMEDESIGN_LAYERS_<name> holds the layers <name> links. A table line is one text line:
#     {"plan2d", {"document", "foundation"}},
set(_layer_table ${CMAKE_SOURCE_DIR}/tests/layering/LayerTable.h)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_layer_table})
file(STRINGS ${_layer_table} _layer_lines REGEX "^ *{\"[a-z0-9]+\", {")
set(HOMEDESIGN_SUBSYSTEMS)
foreach(_line ${_layer_lines})
  string(REGEX MATCH "^ *{\"([a-z0-9]+)\", {([^}]*)}" _ "${_line}")
  list(APPEND HOMEDESIGN_SUBSYSTEMS ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "[a-z0-9]+" HOMEDESIGN_LAYERS_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

# homedesign_subsystem(<name> <libraries...>): the folder's library, linking the layers of its
# table line and the other libraries given.
function(homedesign_subsystem name)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A "programs/" sub-folder holds the entry points of executables built on the library.
  list(FILTER _sources EXCLUDE REGEX "/programs/")
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(NOT name IN_LIST HOMEDESIGN_SUBSYSTEMS)
    message(FATAL_ERROR "${name} has no line in tests/layering/LayerTable.h")
  endif()
  target_link_libraries(${name} PUBLIC ${HOMEDESIGN_LAYERS_${name}} ${ARGN})
endfunction()

# homedesign_tests(<subsystem> <libraries...>): builds tests/<subsystem>/*.cpp into
# one program and lets CTest run every test in its own process, in parallel.
function(homedesign_tests subsystem)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _sources EXCLUDE REGEX "/programs/")
  set(_target tests_${subsystem})
  add_executable(${_target} ${_sources})
  set_target_properties(${_target} PROPERTIES AUTOMOC ON
                        RUNTIME_OUTPUT_DIRECTORY ${HOMEDESIGN_PROGRAM_DIR})
  target_include_directories(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${_target} PRIVATE test_support ${ARGN} GTest::gtest GTest::gmock)
  # Tests read the shipped symbols and pictures from beside the executable.
  add_dependencies(${_target} runtime_data)
  target_compile_definitions(${_target} PRIVATE
      HOMEDESIGN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # GL view tests set HOMEDESIGN_TEST_QPA to xcb: they need real native windows.
  set(_qpa offscreen)
  if(HOMEDESIGN_TEST_QPA)
    set(_qpa ${HOMEDESIGN_TEST_QPA})
  endif()
  # GCC 12's leak checker takes a block of dynamic thread-local storage (Mesa's, in the GL
  # tests) that happens to lie 16 bytes past a page boundary for the header glibc gave such
  # blocks before 2.25, and its tracer dies reading the words before it, now and then, as a test
  # ends. Not following __tls_get_addr avoids that; later ASAN_OPTIONS still take precedence.
  set(_sanitizer_environment)
  if(HOMEDESIGN_SANITIZE)
    set(_sanitizer_environment ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_prepend:intercept_tls_get_addr=0:")
  endif()
  # The tests HOMEDESIGN_SERIAL_TESTS names (a GoogleTest filter) run alone: they drive windows
  # through an X server and a window manager, whose answers come in the order a user's desktop
  # gives them only when seven other test programs are not starting theirs at the same time.
  set(_filter)
  if(HOMEDESIGN_SERIAL_TESTS)
    set(_filter TEST_FILTER "-${HOMEDESIGN_SERIAL_TESTS}")
  endif()
  set(_discovery DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${HOMEDESIGN_TEST_LISTING_TIMEOUT}
      WORKING_DIRECTORY ${HOMEDESIGN_PROGRAM_DIR})
  set(_properties TIMEOUT ${HOMEDESIGN_TEST_TIMEOUT} LABELS ${subsystem}
      ENVIRONMENT "QT_QPA_PLATFORM=${_qpa}" ${_sanitizer_environment})
  gtest_discover_tests(${_target} ${_filter} ${_discovery} PROPERTIES ${_properties})
  if(HOMEDESIGN_SERIAL_TESTS)
    gtest_discover_tests(${_target} TEST_FILTER "${HOMEDESIGN_SERIAL_TESTS}" ${_discovery}
        TEST_LIST ${_target}_SERIAL_TESTS PROPERTIES ${_properties} RUN_SERIAL TRUE)
  endif()
endfunction()
