/*
 * Attaches a colour to a node, along with a flag that marks it as having priority.
 */
#pragma once

#include "kavlocore/Attribute.h"
#include "kavlocore/RGBAColor.h"

namespace KavloCore {

class KAVLOCORE_API AttributeColor : public Attribute {
public:
    // Explicit, so an RGBAColor is not silently converted.
    explicit AttributeColor(const RGBAColor& color, bool priority = false);
    AttributeType GetType() const override;
    ~AttributeColor() override;
    Attribute* Clone() const override;

    const RGBAColor& GetValue() const;
    bool HasPriority() const;

private:
    RGBAColor color_;
    bool priority_;
};

} // namespace KavloCore
