/*
 * Adds a closed flag and a width to a geometry item, publicly readable but writable only from this
 * class and its subclasses.
 */
#pragma once

#include "kavlocore/AGeometryItem.h"

namespace KavloCore {

class KAVLOCORE_API AGeometryItemFilledPolyline : public AGeometryItem {
public:
    ~AGeometryItemFilledPolyline() override;
    std::string ToString() const override;

    bool IsClosed() const;
    float GetWidth() const;

protected:
    explicit AGeometryItemFilledPolyline(const unsigned long long& id);

    bool closed = false;
    float width = 0.0f;
};

} // namespace KavloCore
