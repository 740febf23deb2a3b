/*
 * Stores no value of its own, so its presence on a node says everything.
 */
#pragma once

#include "kavlocore/Attribute.h"

namespace KavloCore {

class KAVLOCORE_API AttributeHighlight : public Attribute {
public:
    AttributeHighlight();
    AttributeType GetType() const override;
    ~AttributeHighlight() override;
    Attribute* Clone() const override;
};

} // namespace KavloCore
