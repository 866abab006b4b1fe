// Linked into the GL hosts. In an AddressSanitizer build, LeakSanitizer reports at exit everything
// still allocated and unreachable. Mesa's driver keeps process-lifetime allocations (pipe screens,
// compiler caches) and is unloaded at eglTerminate, after which those stacks end in unknown modules
// that no suppression can name. Keeping every library loaded lets the suppressions below match them by
// module; a host never needs the memory an unload would give back. Plain builds get nothing from here.

#if defined(SNUG_HOST_LEAK_QUIRKS)

extern "C" int dlclose(void*) {
    return 0;
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libglapi.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libX11.so\n"
           "leak:libxcb\n"
           "leak:libdbus-1.so\n"
           "leak:libSDL2\n";
}

#endif
