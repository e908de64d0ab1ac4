# One static library per subsystem folder; tests as one GoogleTest program per subsystem.
include(GoogleTest)

function(homedesign_subsystem name)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A "programs/" sub-folder holds the entry points of executables built on the library.
  list(FILTER _sources EXCLUDE REGEX "/programs/")
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PUBLIC ${ARGN})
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
  gtest_discover_tests(${_target}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${HOMEDESIGN_PROGRAM_DIR}
      PROPERTIES TIMEOUT 120 LABELS ${subsystem}
      ENVIRONMENT "QT_QPA_PLATFORM=${_qpa}")
endfunction()
