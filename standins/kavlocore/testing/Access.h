#pragma once

#include "kavlocore/AView3DAdapter.h"

namespace KavloCore {

class GeoNode;

namespace Testing {

// Reaches state of the contract classes that only tests use. Null arguments do nothing and give 0.
class Access {
public:
    // Replaces the adapter's Convert rule; an empty function restores the built-in rule.
    static void SetEntityConverter(AView3DAdapter& adapter, AView3DAdapter::EntityConverter converter);
    static void SetEntityConverter(AView3DAdapter* adapter, AView3DAdapter::EntityConverter converter);

    // Entries on the adapter's open-node stack.
    static int OpenNodeCount(const AView3DAdapter& adapter);
    static int OpenNodeCount(const AView3DAdapter* adapter);

    // Calls of OnOptimize on the node.
    static int OptimizeCount(const GeoNode& node);
    static int OptimizeCount(const GeoNode* node);
};

} // namespace Testing
} // namespace KavloCore
