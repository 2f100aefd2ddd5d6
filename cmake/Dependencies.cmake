# Every library comes from Debian's packages (see README.md for the list).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
if(GS_DESKTOP)  # the window, renderer and debug view only
  find_package(SDL2 REQUIRED CONFIG)
  set(OpenGL_GL_PREFERENCE GLVND)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
endif()
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(glm REQUIRED CONFIG)
find_package(fmt REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# Recast/Detour ship neither a CMake config nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  add_library(RecastNavigation::${lib} UNKNOWN IMPORTED)
  set_target_properties(RecastNavigation::${lib} PROPERTIES
    IMPORTED_LOCATION "${${lib}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()
