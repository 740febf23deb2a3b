#include "KavloHoopsExport.h"

// Lets the host recognise this library as one of its modules.
extern "C" KAVLOHOOPS_API int KAVLO_MODULE_BridgeHoops()
{
    return 1;
}
