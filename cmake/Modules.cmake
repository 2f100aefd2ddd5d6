# Helpers that keep each module's CMakeLists.txt to a line or two.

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
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;GS_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
endfunction()

# gs_bench(NAME [DEPS targets...] SOURCES files...) : one Google Benchmark executable.
function(gs_bench name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
endfunction()
