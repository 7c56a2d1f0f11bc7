// ModuleHandle.cpp: the library's own module handle, which its entry notification sets first.
#include <krd/core/LibraryStartup.h>

constinit HINSTANCE hInstanceKRDDLL = nullptr;
