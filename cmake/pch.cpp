// The target that owns the build's precompiled headers (cmake/Modules.cmake); it has no code.
