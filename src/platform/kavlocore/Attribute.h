#pragma once

#include "kavlocore/AttributeType.h"
#include "kavlocore/Export.h"

namespace KavloCore {

// A node attribute. Nodes own their attributes.
class KAVLOCORE_API Attribute {
public:
    virtual AttributeType GetType() const = 0;
    virtual ~Attribute();
    // A new copy, owned by the caller.
    virtual Attribute* Clone() const = 0;

protected:
    Attribute() = default;
    Attribute(const Attribute&) = default;
    Attribute& operator=(const Attribute&) = default;
};

} // namespace KavloCore
