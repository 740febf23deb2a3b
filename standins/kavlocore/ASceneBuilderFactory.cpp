/*
 * Passes the public creation call to makeSceneBuilderImpl and returns its result unchanged.
 */
#include "kavlocore/ASceneBuilderFactory.h"

namespace KavloCore {

SceneBuilder* ASceneBuilderFactory::MakeSceneBuilder()
{
    return makeSceneBuilderImpl();
}

} // namespace KavloCore
