// Mesa unloads its driver when the EGL display goes; LeakSanitizer, reporting at exit, would then see
// the driver's process-lifetime allocations as stacks of unknown modules. Kept loaded, they stay
// reachable from the driver's globals. This binary never needs the memory an unload gives back.
extern "C" int dlclose(void*) {
    return 0;
}
