/*
 * Covers the entity identifier, a value made of an id, a parent id and a type, and the conversion
 * of plain integers to entity types. Emptiness, the body test, the parent lookup and equality are
 * each derived from the three fields, so the tables vary one field or combination at a time. The
 * integer conversion takes a 64-bit value and answers with the none type for whatever it does not
 * list.
 */
#include "kavlocore/EntityId.h"

#include <gtest/gtest.h>

namespace KavloCore {
namespace {

TEST(EntityId, DefaultIsEmptyAndClearRestoresIt)
{
    EntityId id;
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_EQ(id.type, EntityTypeNone);
    id = EntityId(5, 3, EntityTypeFace);
    EXPECT_FALSE(id.IsEmpty());
    id.Clear();
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_EQ(id, EntityId(0, 0, EntityTypeNone));
}

TEST(EntityId, EmptyOnlyForTheClearedValue)
{
    // A zero id alone does not make an entity empty: a type or a parent id that is set is enough
    // to count as content.
    EXPECT_FALSE(EntityId(0, 0, EntityTypeFace).IsEmpty());
    EXPECT_FALSE(EntityId(0, 1).IsEmpty());
    EXPECT_FALSE(EntityId(1).IsEmpty());
}

TEST(EntityId, BodyAndParentEntity)
{
    const struct {
        const char* name;
        EntityId id;
        bool body;
        EntityId parent;
    } cases[] = {
        {"body", EntityId(7, 0, EntityTypeNone), true, EntityId()},
        {"entity under a body", EntityId(8, 7, EntityTypeFace), false, EntityId(7, 0, EntityTypeNone)},
        {"empty", EntityId(), false, EntityId()},
        {"parent only", EntityId(0, 7), false, EntityId(7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.id.IsBody(), c.body);
        // The parent is built from the parent id alone: id 8 under 7 gives id 7 with no parent and
        // no type, and the child's face type is not passed on.
        EXPECT_EQ(c.id.GetParentEntity(), c.parent);
        // A parent id of 0 means no parent, even for a body that has an id of its own.
        EXPECT_EQ(c.id.GetParentEntity().IsEmpty(), c.id.parentId == 0);
    }
}

TEST(EntityId, EqualityComparesAllFields)
{
    const EntityId base(1, 2, EntityTypeEdge);
    EXPECT_EQ(base, EntityId(1, 2, EntityTypeEdge));
    EXPECT_NE(base, EntityId(9, 2, EntityTypeEdge));
    EXPECT_NE(base, EntityId(1, 9, EntityTypeEdge));
    EXPECT_NE(base, EntityId(1, 2, EntityTypeFace));
}

TEST(EntityId, TypeFromIntAcceptsListedValuesOnly)
{
    const struct {
        unsigned long long value;
        EntityType expected;
    } cases[] = {
        {10000, EntityTypeVertex},     {10001, EntityTypeEdge},   {10002, EntityTypeFace},
        {10003, EntityTypeNone},       {10004, EntityTypePointCloud}, {10005, EntityTypePMI},
        {10006, EntityTypeVis},        {10009, EntityTypeText},   {10100, EntityTypePMI1},
        {10105, EntityTypePMI6},       {10106, EntityTypeNone},   {20000, EntityTypeConstruction},
        {0, EntityTypeNone},           {1, EntityTypeNone},
        {static_cast<unsigned long long>(-1), EntityTypeNone},
        {0x100000000ull + 10000, EntityTypeNone},
    };
    // The last row guards against narrowing: cut to 32 bits, 0x100000000 + 10000 would become
    // 10000 and pass for a vertex. Gaps inside the range, such as 10003 and 10106, also have to
    // give the none type.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EntityId::GetTypeFromInt(c.value), c.expected);
    }
}

TEST(EntityType, WidensWithItsSign)
{
    const EntityType none = EntityTypeNone;
    EXPECT_EQ(static_cast<long long>(none), -1);
    EXPECT_EQ(sizeof(EntityType), 4u);
}

} // namespace
} // namespace KavloCore
