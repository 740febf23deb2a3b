/*
 * Adds a closed flag and a width to a geometry item; a new one starts open with width zero.
 */
#pragma once

#include "kavlocore/AGeometryItem.h"

namespace KavloCore {

class KAVLOCORE_API AGeometryItemPolyline : public AGeometryItem {
public:
    ~AGeometryItemPolyline() override;
    std::string ToString() const override;

    bool IsClosed() const;
    float GetWidth() const;

protected:
    explicit AGeometryItemPolyline(const unsigned long long& id);

    bool closed = false;
    float width = 0.0f;
};

} // namespace KavloCore
