#pragma once

// Marks the classes and functions that KavloCore exports; everything else stays hidden.
#if defined(_WIN32)
#  if defined(KAVLOCORE_BUILD)
#    define KAVLOCORE_API __declspec(dllexport)
#  else
#    define KAVLOCORE_API __declspec(dllimport)
#  endif
#else
#  define KAVLOCORE_API __attribute__((visibility("default")))
#endif
