/*
 * Gives triangle sets their own abstract type and text form, leaving mesh storage to the subclass.
 */
#pragma once

#include "kavlocore/AGeometryItem.h"

namespace KavloCore {

class KAVLOCORE_API AGeometryItemTriangleSet : public AGeometryItem {
public:
    ~AGeometryItemTriangleSet() override;
    std::string ToString() const override;

protected:
    explicit AGeometryItemTriangleSet(const unsigned long long& id);
};

} // namespace KavloCore
