/*
 * Holds one visibility flag for a node; attaching another through GeoNode::SetAttribute replaces
 * it instead of adding a second.
 */
#pragma once

#include "kavlocore/Attribute.h"

namespace KavloCore {

class KAVLOCORE_API AttributeVisibility : public Attribute {
public:
    explicit AttributeVisibility(bool visible);
    AttributeType GetType() const override;
    ~AttributeVisibility() override;
    Attribute* Clone() const override;

    const bool& GetValue() const;

private:
    bool visible_;
};

} // namespace KavloCore
