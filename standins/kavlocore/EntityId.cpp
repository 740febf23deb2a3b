/*
 * Identifies an entity by id, parent id and type, compares all three, and turns plain integers
 * into types. An entity is empty when it equals a default-built one.
 */
#include "kavlocore/EntityId.h"

#include <algorithm>
#include <iterator>

namespace KavloCore {

namespace {

// Only these types are recognised by GetTypeFromInt; any other number gives EntityTypeNone.
const EntityType kListedTypes[] = {
    EntityTypeVertex, EntityTypeEdge, EntityTypeFace, EntityTypePointCloud, EntityTypePMI,
    EntityTypeVis,    EntityTypeText, EntityTypePMI1, EntityTypePMI2,       EntityTypePMI3,
    EntityTypePMI4,   EntityTypePMI5, EntityTypePMI6, EntityTypeConstruction,
};

} // namespace

EntityId::EntityId(unsigned long long id_, unsigned long long parentId_, EntityType type_)
    : id(id_), parentId(parentId_), type(type_)
{
}

void EntityId::Clear()
{
    *this = EntityId();
}

bool EntityId::IsEmpty() const
{
    return *this == EntityId();
}

bool EntityId::IsBody() const
{
    // The type plays no part: a non-zero id without a parent is enough.
    return id != 0 && parentId == 0;
}

EntityId EntityId::GetParentEntity() const
{
    // The parent's own parent and type are not known here: id 42 with parent 7 gives id 7, parent
    // 0 and no type.
    return EntityId(parentId, 0, EntityTypeNone);
}

EntityType EntityId::GetTypeFromInt(const unsigned long long& value)
{
    const auto found = std::find_if(std::begin(kListedTypes), std::end(kListedTypes), [&](EntityType t) {
        // The type is widened rather than the value narrowed, so a large id cannot be cut down to
        // a type's number.
        return static_cast<unsigned long long>(t) == value;
    });
    return found != std::end(kListedTypes) ? *found : EntityTypeNone;
}

bool EntityId::operator==(const EntityId& other) const
{
    return id == other.id && parentId == other.parentId && type == other.type;
}

bool EntityId::operator!=(const EntityId& other) const
{
    return !(*this == other);
}

} // namespace KavloCore
