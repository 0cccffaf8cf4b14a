# One library per module folder; its sources are every .cpp beneath it, so adding a file
# needs no edit here. A folder with headers only becomes an interface library. EXCLUDE names
# subfolders that are modules of their own.
function(island_module name dir)
  cmake_parse_arguments(M "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  foreach(sub ${M_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${dir}/${sub}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_UNPARSED_ARGUMENTS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# One test program per test folder, linked with the libraries named; each GoogleTest case
# becomes its own CTest test. USES_GL marks programs that open GL contexts: Mesa's driver
# leaks a little per context and is unloaded before LeakSanitizer looks, so their leak check
# is off under the sanitizer preset (address and undefined-behaviour checks stay on).
function(island_tests name dir)
  cmake_parse_arguments(T "USES_GL" "" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock GTest::gtest_main)
  # One variable only: gtest_discover_tests cannot pass a list through PROPERTIES.
  set(env "ISLAND_BIN_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  if(T_USES_GL AND ISLAND_SANITIZE)
    set(env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  # Whole programs under the sanitizers on two cores take minutes (the kill test plays a level
  # some seventy times): past the suite's default of 300 s.
  set(timeout 300)
  if(ISLAND_SANITIZE)
    set(timeout 1500)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout})
endfunction()
