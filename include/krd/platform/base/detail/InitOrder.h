// InitOrder.h: the explicit order of the library's load. The library's only global objects
// with a constructor are the exported objects the programs name (texts, lists, the library's
// resource manager); they are built first, each marked KRD_EXPORTED_OBJECT, then the start-up
// function of startup/ runs. Nothing depends on the order in which the linker puts files.
#pragma once

/// Marks the definition of an exported object that needs a constructor.
#define KRD_EXPORTED_OBJECT [[gnu::init_priority(1000)]]

/// The priority of the library's start-up function (after every exported object).
#define KRD_STARTUP_PRIORITY 2000
