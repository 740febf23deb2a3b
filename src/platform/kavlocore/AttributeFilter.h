#pragma once

#include "kavlocore/Attribute.h"

namespace KavloCore {

// The display filter (an entity type) a node belongs to.
class KAVLOCORE_API AttributeFilter : public Attribute {
public:
    explicit AttributeFilter(int entityType);
    AttributeType GetType() const override;
    ~AttributeFilter() override;
    Attribute* Clone() const override;

    const int& GetValue() const;

private:
    int entityType_;
};

} // namespace KavloCore
