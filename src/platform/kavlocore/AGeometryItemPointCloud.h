/*
 * Adds a point size and an enlarged flag to a geometry item, with virtual setters so that a
 * back-end can react when either changes.
 */
#pragma once

#include "kavlocore/AGeometryItem.h"

namespace KavloCore {

class KAVLOCORE_API AGeometryItemPointCloud : public AGeometryItem {
public:
    ~AGeometryItemPointCloud() override;
    std::string ToString() const override;
    virtual void SetPointSize(const double& size);
    virtual void SetEnlarged(const bool& enlarged);

    double GetPointSize() const;
    bool IsEnlarged() const;

protected:
    explicit AGeometryItemPointCloud(const unsigned long long& id);

    double pointSize = 1.0;
    bool enlarged = false;
};

} // namespace KavloCore
