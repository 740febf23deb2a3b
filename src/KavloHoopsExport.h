#pragma once

// Marks the classes and functions that KavloHoops exports; everything else stays hidden.
#if defined(_WIN32)
#  if defined(KAVLOHOOPS_BUILD)
#    define KAVLOHOOPS_API __declspec(dllexport)
#  else
#    define KAVLOHOOPS_API __declspec(dllimport)
#  endif
#else
#  define KAVLOHOOPS_API __attribute__((visibility("default")))
#endif
