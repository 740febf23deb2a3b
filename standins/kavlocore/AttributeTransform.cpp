/*
 * An attribute that holds sixteen matrix values and a flag. Clone copies the array along with the
 * object, so the copy does not depend on the original.
 */
#include "kavlocore/AttributeTransform.h"

#include <algorithm>

namespace KavloCore {

namespace {
const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
} // namespace

AttributeTransform::AttributeTransform(const double* m16, bool flag)
    : matrix_{}, flag_(flag)
{
    // Null stands for the identity; otherwise m16 must point to at least sixteen doubles, which
    // are copied.
    const double* source = m16 != nullptr ? m16 : kIdentity;
    std::copy(source, source + 16, matrix_);
}

AttributeType AttributeTransform::GetType() const
{
    return AttributeTypeTransform;
}

AttributeTransform::~AttributeTransform() = default;

Attribute* AttributeTransform::Clone() const
{
    return new AttributeTransform(*this);
}

const double* AttributeTransform::GetValue() const
{
    return matrix_;
}

bool AttributeTransform::GetFlag() const
{
    return flag_;
}

} // namespace KavloCore
