/*
 * Stores two corners of three doubles each and an empty flag; the corners are kept as given,
 * without sorting or comparing them.
 */
#include "kavlocore/VizBox.h"

#include <algorithm>

namespace KavloCore {

namespace {

void copyCorner(const double* source, double* target)
{
    if (source != nullptr) {
        std::copy(source, source + 3, target);
    } else {
        std::fill(target, target + 3, 0.0);
    }
}

} // namespace

VizBox::VizBox()
    : first_{0.0, 0.0, 0.0}, second_{0.0, 0.0, 0.0}, empty_(true)
{
}

// A null corner becomes 0, 0, 0 and the box still counts as not empty.
VizBox::VizBox(const double* const first, const double* const second)
    : VizBox()
{
    copyCorner(first, first_);
    copyCorner(second, second_);
    empty_ = false;
}

bool VizBox::IsEmpty() const
{
    return empty_;
}

const double* VizBox::GetMin() const
{
    return first_;
}

const double* VizBox::GetMax() const
{
    return second_;
}

} // namespace KavloCore
