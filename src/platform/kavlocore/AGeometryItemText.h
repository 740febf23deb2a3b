/*
 * Describes a piece of text as a geometry item, with its content, font, position and rotation
 * passed to the protected constructor and read back through getters.
 */
#pragma once

#include "kavlocore/AGeometryItem.h"
#include "kavlocore/FontAttr.h"
#include "kavlocore/WideString.h"

namespace KavloCore {

class KAVLOCORE_API AGeometryItemText : public AGeometryItem {
public:
    ~AGeometryItemText() override;
    std::string ToString() const override;

    const WideString& GetText() const;
    const WideString& GetFontName() const;
    // Three floats.
    const float* GetPosition() const;
    const FontAttr& GetFontAttr() const;
    // Degrees.
    float GetRotation() const;

protected:
    // A null position gives zeros.
    AGeometryItemText(unsigned long long id, const WideString& text, const WideString& fontName, float* position,
                      const FontAttr& attr, const float& rotation);

private:
    WideString text_;
    WideString fontName_;
    // An array inside the item, so the caller's position buffer need not outlive construction.
    float position_[3];
    FontAttr fontAttr_;
    float rotation_;
};

} // namespace KavloCore
