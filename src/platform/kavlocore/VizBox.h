#pragma once

#include "kavlocore/Export.h"

namespace KavloCore {

// A box given by two corners, stored exactly as given and never reordered.
class KAVLOCORE_API VizBox {
public:
    // An empty box with zero corners.
    VizBox();
    // Null pointers count as zero corners.
    VizBox(const double* const first, const double* const second);

    bool IsEmpty() const;
    // The first corner.
    const double* GetMin() const;
    // The second corner.
    const double* GetMax() const;

private:
    double first_[3];
    double second_[3];
    bool empty_;
};

} // namespace KavloCore
