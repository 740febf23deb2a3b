#pragma once

#include "kavlocore/Export.h"
#include "kavlocore/RGBAColor.h"

#include <string>

namespace KavloCore {

class Ray;

// A piece of geometry owned by a node. Keeps its identifier and a current and a saved colour.
class KAVLOCORE_API AGeometryItem {
public:
    AGeometryItem(const AGeometryItem&) = delete;
    AGeometryItem& operator=(const AGeometryItem&) = delete;
    virtual ~AGeometryItem();

    virtual unsigned long long ID() const;
    // transform: 16 values, or null.
    virtual void Update(const double* transform) = 0;
    virtual void GetCenter(float* out) = 0;
    // A hit test along ray; distance is set on a hit.
    virtual bool Test(const Ray& ray, double& distance) = 0;
    virtual void SetColor(const RGBAColor& color);
    // r, g, b, a of the current colour, each min(channel, 255) / 255.
    virtual const float* GetColor() const;
    virtual void GetColor(RGBAColor& color) const;
    virtual void SaveColor();
    virtual void RestoreColor();
    // "<Kind> <ID>"
    virtual std::string ToString() const;

protected:
    explicit AGeometryItem(const unsigned long long& id);

private:
    void updateComponents();

    unsigned long long id_;
    RGBAColor color_;
    RGBAColor savedColor_;
    float components_[4];
};

} // namespace KavloCore
