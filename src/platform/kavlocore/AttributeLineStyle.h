/*
 * Pairs a line style's name with a weight in a single node attribute.
 */
#pragma once

#include "kavlocore/Attribute.h"

#include <string>

namespace KavloCore {

class KAVLOCORE_API AttributeLineStyle : public Attribute {
public:
    AttributeLineStyle(const std::string& styleName, float weight);
    AttributeType GetType() const override;
    ~AttributeLineStyle() override;
    Attribute* Clone() const override;

    // The weight.
    const float& GetValue() const;
    // GetValue yields the weight alone, so the name has to be read here.
    const std::string& GetStyleName() const;

private:
    std::string styleName_;
    float weight_;
};

} // namespace KavloCore
