#pragma once

#include "kavlocore/EntityType.h"
#include "kavlocore/Export.h"

namespace KavloCore {

// An entity's id, its parent's id and its type.
class KAVLOCORE_API EntityId {
public:
    unsigned long long id;
    unsigned long long parentId;
    EntityType type;

    explicit EntityId(unsigned long long id = 0, unsigned long long parentId = 0, EntityType type = EntityTypeNone);

    // (0, 0, -1) is the empty value.
    void Clear();
    bool IsEmpty() const;
    // A body has an id and no parent entity.
    bool IsBody() const;
    // (parentId, 0, -1): empty exactly when there is no parent.
    EntityId GetParentEntity() const;

    // The listed type with that value, or EntityTypeNone.
    static EntityType GetTypeFromInt(const unsigned long long& value);

    bool operator==(const EntityId& other) const;
    bool operator!=(const EntityId& other) const;
};

} // namespace KavloCore
