# Helpers that give every folder of src/ one library target and every folder of tests/ one test executable.

# One precompiled header for all libraries and one for all test programs, each compiled once by a target that
# holds nothing else: a header per target cost 28 compiles of ~150 MB each, a third of a build's time and most of
# its disk.
add_library(vek_pch_qt STATIC "${CMAKE_SOURCE_DIR}/cmake/pch/PchAnchor.cpp")
target_link_libraries(vek_pch_qt PRIVATE Qt6::Widgets)
target_precompile_headers(vek_pch_qt PRIVATE "${CMAKE_SOURCE_DIR}/cmake/pch/QtCommon.h")
add_library(vek_pch_test STATIC "${CMAKE_SOURCE_DIR}/cmake/pch/PchAnchor.cpp")
target_link_libraries(vek_pch_test PRIVATE GTest::gtest Qt6::Widgets)
target_precompile_headers(vek_pch_test PRIVATE "${CMAKE_SOURCE_DIR}/cmake/pch/TestCommon.h")

function(vek_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Collects the sources of a folder. Sub-folders that are targets of their own are not descended into:
# pass RECURSE to take the whole tree, or SUBDIRS to name the sub-folders that belong to this target.
function(vek_collect_sources out)
  cmake_parse_arguments(ARG "RECURSE" "" "SUBDIRS;EXCLUDE" ${ARGN})
  set(patterns "")
  foreach(dir . ${ARG_SUBDIRS})
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h"
                         "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.qrc")
  endforeach()
  if(ARG_RECURSE)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
  else()
    file(GLOB files CONFIGURE_DEPENDS ${patterns})
  endif()
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER files EXCLUDE REGEX "/${excluded}$")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# vek_library(<name> [RECURSE] [SUBDIRS dir...] [EXCLUDE file...] [DEPS target...])
# One static library per folder of src/. Headers are included relative to src/ ("platform/Geometry.h").
function(vek_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "SUBDIRS;EXCLUDE;DEPS" ${ARGN})
  set(collect_args SUBDIRS ${ARG_SUBDIRS} EXCLUDE ${ARG_EXCLUDE})
  if(ARG_RECURSE)
    list(APPEND collect_args RECURSE)
  endif()
  vek_collect_sources(sources ${collect_args})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    # Headers only so far: dependents still link it by name.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  vek_collect_sources(sources ${collect_args})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${name} REUSE_FROM vek_pch_qt)
  vek_warnings(${name})
endfunction()

# vek_test_suite(<label> [RECURSE] [SUBDIRS dir...] LIBS target...)
# One GoogleTest executable "test_<label>" per folder of tests/, run on Qt's offscreen platform and
# labelled with the folder's name, so "ctest -L <label>" runs it alone.
function(vek_test_suite label)
  cmake_parse_arguments(ARG "RECURSE" "" "SUBDIRS;LIBS" ${ARGN})
  set(collect_args SUBDIRS ${ARG_SUBDIRS})
  if(ARG_RECURSE)
    list(APPEND collect_args RECURSE)
  endif()
  vek_collect_sources(sources ${collect_args})
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(NOT cpp_sources)
    return()
  endif()
  set(target test_${label})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE vek_testmain ${ARG_LIBS})
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_precompile_headers(${target} REUSE_FROM vek_pch_test)
  vek_warnings(${target})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# vek_benchmark(<name> SOURCES file... LIBS target...): a Google Benchmark program, built with everything else
# and run by hand.
function(vek_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE vek_benchmain ${ARG_LIBS})
  vek_warnings(bench_${name})
endfunction()
