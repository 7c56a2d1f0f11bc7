// KrdApi.h: the export macro of libkrd.so (built with hidden visibility).
#pragma once

/// Marks a class, function or variable as part of the library's exported interface.
#define KRD_API __attribute__((visibility("default")))
