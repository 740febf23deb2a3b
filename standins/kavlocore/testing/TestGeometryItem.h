#pragma once

#include "kavlocore/AGeometryItem.h"

namespace KavloCore {
namespace Testing {

// A plain item that counts its live instances, to show that nodes delete what they own.
class TestGeometryItem : public AGeometryItem {
public:
    explicit TestGeometryItem(const unsigned long long& id);
    ~TestGeometryItem() override;

    void Update(const double* transform) override;
    void GetCenter(float* out) override;
    bool Test(const Ray& ray, double& distance) override;

    static int LiveCount();
};

} // namespace Testing
} // namespace KavloCore
