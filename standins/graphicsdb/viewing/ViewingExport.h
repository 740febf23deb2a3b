// Visibility of the viewing and selection classes: exported from the database library so that its own
// unit tests can reach them. They are internal C++ API; the back-end never includes these headers.
#pragma once

#if defined(_WIN32)
#if defined(GRAPHICSDB_BUILD)
#define GRAPHICSDB_VIEWING_API __declspec(dllexport)
#else
#define GRAPHICSDB_VIEWING_API __declspec(dllimport)
#endif
#else
#define GRAPHICSDB_VIEWING_API __attribute__((visibility("default")))
#endif
