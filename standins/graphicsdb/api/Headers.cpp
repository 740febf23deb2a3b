// Compiles the public headers on their own, so a missing include or a C-incompatible line shows here.
#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "hoops/hc.h"
