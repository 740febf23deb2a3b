#pragma once

#include "kavlocore/AGeometryItem.h"

namespace KavloCore {

class KAVLOCORE_API AGeometryItemVertex : public AGeometryItem {
public:
    ~AGeometryItemVertex() override;
    std::string ToString() const override;

    // Three floats.
    const float* GetPosition() const;

protected:
    // A null position gives zeros.
    AGeometryItemVertex(const unsigned long long& id, const float* position);

private:
    float position_[3];
};

} // namespace KavloCore
