/*
 * Reads and sets members of the adapter and the node directly. Each pointer overload only tests
 * for null and then forwards to the reference overload of the same name.
 */
#include "kavlocore/testing/Access.h"

#include "kavlocore/GeoNode.h"

#include <utility>

namespace KavloCore {
namespace Testing {

void Access::SetEntityConverter(AView3DAdapter& adapter, AView3DAdapter::EntityConverter converter)
{
    adapter.entityConverter_ = std::move(converter);
}

void Access::SetEntityConverter(AView3DAdapter* adapter, AView3DAdapter::EntityConverter converter)
{
    if (adapter != nullptr) {
        // Passing the dereferenced adapter selects the reference overload, so this does not call
        // itself.
        SetEntityConverter(*adapter, std::move(converter));
    }
}

int Access::OpenNodeCount(const AView3DAdapter& adapter)
{
    return static_cast<int>(adapter.openNodes.size());
}

int Access::OpenNodeCount(const AView3DAdapter* adapter)
{
    return adapter != nullptr ? OpenNodeCount(*adapter) : 0;
}

int Access::OptimizeCount(const GeoNode& node)
{
    return node.optimizeCount_;
}

int Access::OptimizeCount(const GeoNode* node)
{
    return node != nullptr ? OptimizeCount(*node) : 0;
}

} // namespace Testing
} // namespace KavloCore
