#pragma once

#include "kavlocore/AGeometryItem.h"

#include <utility>

namespace KavloCore {
namespace Testing {

// An item of one of the kind bases (AGeometryItemPolyline, ...), built with that base's constructor
// arguments. The three abstract operations do nothing.
template <typename Kind>
class TestKindItem : public Kind {
public:
    template <typename... Arguments>
    explicit TestKindItem(Arguments&&... arguments)
        : Kind(std::forward<Arguments>(arguments)...)
    {
    }

    void Update(const double*) override {}
    void GetCenter(float*) override {}
    bool Test(const Ray&, double&) override { return false; }
};

} // namespace Testing
} // namespace KavloCore
