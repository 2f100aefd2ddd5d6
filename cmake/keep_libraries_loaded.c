// Preloaded into sanitizer test runs (cmake/Modules.cmake): libraries are never unloaded, so a
// leak report about memory a library kept (the GL driver that SDL_Quit unloads) still names it.
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
