#pragma once

#include "geometry/GeometryItemHoops.h"
#include "kavlocore/AGeometryItemText.h"

namespace KavloHoops {

// A line of 16-bit text at the origin of the open segment. Its spacing, alignment and font are set
// on that segment, so the text item created last there decides them for all of its texts. The text
// keeps the key the graphics library gave it.
class GeometryItemTextHoops : public KavloCore::AGeometryItemText, public GeometryItemHoops {
public:
    // position and rotation are kept by the host base only.
    GeometryItemTextHoops(unsigned long long id, const KavloCore::WideString& text,
                          const KavloCore::WideString& fontName, float* position, const KavloCore::FontAttr& attr,
                          const float& rotation);
    ~GeometryItemTextHoops() override;

    void Update(const double* transform) override;
    // Writes nothing.
    void GetCenter(float* out) override;
    bool Test(const KavloCore::Ray& ray, double& distance) override;
};

} // namespace KavloHoops
