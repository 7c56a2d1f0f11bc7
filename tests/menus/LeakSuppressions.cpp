// LeakSuppressions.cpp: what the leak checker of the sanitizer builds leaves out of its report.
// fontconfig keeps a few patterns of its font matching in process-wide caches that it frees only
// in FcFini, which a library must not call while other code may still use fontconfig.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
