/*
 * Passes the public creation call to makeView3DAdapterImpl and returns its result unchanged.
 */
#include "kavlocore/AView3DAdapterFactory.h"

namespace KavloCore {

AView3DAdapter* AView3DAdapterFactory::MakeView3DAdapter()
{
    return makeView3DAdapterImpl();
}

} // namespace KavloCore
