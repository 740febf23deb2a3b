#pragma once

#include "kavlocore/Export.h"
#include "kavlocore/RenderId.h"

namespace KavloCore {

// One object found under a screen position.
class KAVLOCORE_API Pick {
public:
    int index;
    float windowX;
    float windowY;
    RenderId renderId;
    double position[3];

    explicit Pick(int index = 0, float windowX = 0.0f, float windowY = 0.0f);

    const RenderId& GetRenderId() const;
    void SetRenderId(const RenderId& id);
    // Three doubles x, y, z.
    const double* GetPosition() const;
    double* GetPosition();
};

} // namespace KavloCore
