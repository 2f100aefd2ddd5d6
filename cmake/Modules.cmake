# Helpers that keep each module's CMakeLists.txt to a line or two.

# Targets every module shares, made once before the module folders are read:
# - the precompiled headers: the standard library for every module, and GoogleTest as well for
#   every test, parsed once per build instead of once per source file;
# - in a sanitizer build, a preloaded library that keeps shared libraries loaded to the end: the GL
#   driver unloaded by SDL_Quit would otherwise leave leak reports that name no library (and
#   lsan.supp names the system libraries whose kept memory is no leak of ours).
function(gs_setup_build_helpers)
  if(GS_PRECOMPILED_HEADERS)
    set(std <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <functional> <map> <memory> <optional>
            <string> <string_view> <unordered_map> <utility> <variant> <vector>)
    add_library(gs_pch_std STATIC "${PROJECT_SOURCE_DIR}/cmake/pch.cpp")
    target_precompile_headers(gs_pch_std PRIVATE ${std})
    if(GS_BUILD_TESTS)
      add_library(gs_pch_tests STATIC "${PROJECT_SOURCE_DIR}/cmake/pch.cpp")
      target_link_libraries(gs_pch_tests PRIVATE GTest::gtest GTest::gmock)
      target_precompile_headers(gs_pch_tests PRIVATE ${std} <gtest/gtest.h> <gmock/gmock.h>)
    endif()
  endif()
  if(GS_SANITIZED)
    add_library(gs_keep_libraries_loaded SHARED "${PROJECT_SOURCE_DIR}/cmake/keep_libraries_loaded.c")
    set_target_properties(gs_keep_libraries_loaded PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
  endif()
endfunction()

function(gs_add_module_dirs)
  foreach(pattern ${ARGN})
    file(GLOB dirs LIST_DIRECTORIES true "${PROJECT_SOURCE_DIR}/${pattern}")
    list(SORT dirs)
    foreach(dir ${dirs})
      if(IS_DIRECTORY "${dir}" AND EXISTS "${dir}/CMakeLists.txt")
        get_property(seen GLOBAL PROPERTY GS_SEEN_DIRS)
        if(NOT dir IN_LIST seen)
          set_property(GLOBAL APPEND PROPERTY GS_SEEN_DIRS "${dir}")
          file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${dir}")
          add_subdirectory("${dir}" "${PROJECT_BINARY_DIR}/${rel}")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# gs_library(NAME [DEPS targets...]) : a static library of every .cpp in the
# current folder (and its subfolders when RECURSE is given).
function(gs_library name)
  cmake_parse_arguments(A "RECURSE" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(A_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  else()
    file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  if(TARGET gs_pch_std)
    target_precompile_headers(${name} REUSE_FROM gs_pch_std)
  endif()
endfunction()

# gs_test(NAME [DEPS targets...]) : one GoogleTest executable of every .cpp in
# the current folder, its tests registered with CTest.
function(gs_test name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT srcs)
    message(STATUS "${name}: no test sources yet, skipped")
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} gs_test_support GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  # The tests run without a display or a sound device; the driver choice travels as a
  # command prefix because a list-valued ENVIRONMENT does not survive test discovery.
  target_compile_definitions(${name} PRIVATE GS_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  if(TARGET gs_pch_tests)
    target_precompile_headers(${name} REUSE_FROM gs_pch_tests)
  endif()
  set(run_env "env;SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;GS_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets")
  if(TARGET gs_keep_libraries_loaded)
    add_dependencies(${name} gs_keep_libraries_loaded)
    list(APPEND run_env "LD_PRELOAD=$<TARGET_FILE:gs_keep_libraries_loaded>" "UBSAN_OPTIONS=print_stacktrace=1"
         "LSAN_OPTIONS=use_tls=0:suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${run_env}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
endfunction()

# gs_bench(NAME [DEPS targets...] SOURCES files...) : one Google Benchmark executable.
function(gs_bench name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
endfunction()

# gs_fuzz(NAME SOURCES files... [DEPS targets...]) : one libFuzzer target, built into
# build/<preset>/fuzz/ when GS_BUILD_FUZZ is on (scripts/fuzz runs them).
function(gs_fuzz name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(${name} PRIVATE GS_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/fuzz")
endfunction()
