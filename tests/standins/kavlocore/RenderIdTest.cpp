/*
 * Checks the id type that is a list of unsigned 64-bit values plus an origin flag. The values
 * alone decide equality and order, so ids that differ just in origin are the same map key; the
 * origin travels along on copy, move and assignment and has to be checked separately. The
 * remaining tests cover editing the list: cutting and padding, appending, checked indexing and
 * clearing. Each test builds its own ids.
 */
#include "kavlocore/RenderId.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace KavloCore {
namespace {

TEST(RenderId, DefaultIsEmptyWithDefaultOrigin)
{
    const RenderId id;
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_EQ(id.Length(), 0);
    EXPECT_EQ(id.GetOrigin(), RenderId::OriginDefault);
    EXPECT_EQ(id.ToString(), "()");
}

TEST(RenderId, ValuesAndOriginConstructorKeepsBoth)
{
    // The explicit vector is needed to reach the constructor that takes an origin; a plain braced
    // list would be read as values.
    const RenderId id(std::vector<unsigned long long>{1, 5, 9}, RenderId::OriginVisual);
    EXPECT_EQ(id.Length(), 3);
    EXPECT_EQ(id[2], 9u);
    EXPECT_EQ(id.GetOrigin(), RenderId::OriginVisual);
    EXPECT_EQ(id.ToString(), "(1, 5, 9)");
}

TEST(RenderId, ListConstructorMakesValuesNotAnOrigin)
{
    // Braces select the list constructor, so the origin constant is converted to a number and
    // becomes the second value.
    const RenderId id{1, RenderId::OriginVisual};
    EXPECT_EQ(id.Length(), 2);
    EXPECT_EQ(id.GetOrigin(), RenderId::OriginDefault);
}

TEST(RenderId, CopyAndAssignmentCarryValuesAndOrigin)
{
    // The all-ones value is there to catch a copy that narrows or sign-converts the 64-bit values.
    RenderId original(std::vector<unsigned long long>{1, 2, 0xFFFFFFFFFFFFFFFFull}, RenderId::OriginVisual);
    const RenderId copy(original);
    RenderId assigned;
    assigned = original;
    // Changing the source after both copies shows that they hold their own values and origin.
    original[0] = 42;
    original.SetOrigin(RenderId::OriginDefault);
    // The casts give both list elements one pointer type; copy is const and assigned is not, so
    // the loop's list type could not be deduced otherwise.
    for (const RenderId* id : {static_cast<const RenderId*>(&copy), static_cast<const RenderId*>(&assigned)}) {
        EXPECT_EQ(id->Values(), (std::vector<unsigned long long>{1, 2, 0xFFFFFFFFFFFFFFFFull}));
        EXPECT_EQ(id->GetOrigin(), RenderId::OriginVisual);
    }
    const RenderId moved(std::move(assigned));
    EXPECT_EQ(moved, copy);
    // Checked on its own because the equality above ignores the origin.
    EXPECT_EQ(moved.GetOrigin(), RenderId::OriginVisual);
}

TEST(RenderId, EqualityIgnoresOrigin)
{
    const RenderId plain{1, 5};
    const RenderId visual(std::vector<unsigned long long>{1, 5}, RenderId::OriginVisual);
    EXPECT_TRUE(plain == visual);
    EXPECT_FALSE(plain != visual);
    EXPECT_TRUE(plain != (RenderId{1, 6}));
    // A trailing zero counts: (1, 5) and (1, 5, 0) are different ids.
    EXPECT_TRUE(plain != (RenderId{1, 5, 0}));
}

// Values are compared left to right and the first difference decides, so (1, 5, 9) sorts before
// (1, 6) although it is longer. If one id runs out first, the shorter one is less.
TEST(RenderId, OrderIsUnsignedValueByValueWithPrefixFirst)
{
    const struct {
        const char* name;
        RenderId less;
        RenderId greater;
    } cases[] = {
        {"empty before anything", RenderId(), RenderId{0}},
        {"proper prefix first", RenderId{1, 5}, RenderId{1, 5, 0}},
        {"first differing value decides", RenderId{1, 5, 9}, RenderId{1, 6}},
        {"values are unsigned", RenderId{1, 0x7FFFFFFFFFFFFFFFull}, RenderId{1, 0x8000000000000000ull}},
        {"largest value last", RenderId{2}, RenderId{0xFFFFFFFFFFFFFFFFull}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.less < c.greater);
        // The reverse is checked too, because ordered containers need a strict order; the same
        // holds for equal ids below.
        EXPECT_FALSE(c.greater < c.less);
    }
    EXPECT_FALSE((RenderId{1, 5}) < (RenderId{1, 5}));
}

TEST(RenderId, WorksAsMapKey)
{
    std::map<RenderId, long long> keys;
    keys[RenderId{1, 5}] = 5;
    // Finds the entry made by the line above, since origin is no part of the key, and overwrites 5
    // with 6. The map therefore ends with two entries, and (1) comes first as the prefix.
    keys[RenderId(std::vector<unsigned long long>{1, 5}, RenderId::OriginVisual)] = 6;
    keys[RenderId{1}] = 1;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.begin()->first, RenderId{1});
    EXPECT_EQ(keys[(RenderId{1, 5})], 6);
}

// Starts from (7, 8, 9) in every row. Length 5 gives (7, 8, 9, 0, 0), and -4 empties the id
// instead of failing.
TEST(RenderId, SetLengthCutsOrPadsWithZeros)
{
    const struct {
        const char* name;
        int length;
        std::vector<unsigned long long> expected;
    } cases[] = {
        {"cut", 1, {7}},
        {"same", 3, {7, 8, 9}},
        {"pad", 5, {7, 8, 9, 0, 0}},
        {"zero", 0, {}},
        {"negative counts as zero", -4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderId id{7, 8, 9};
        id.SetLength(c.length);
        EXPECT_EQ(id.Values(), c.expected);
        EXPECT_EQ(id.Length(), static_cast<int>(c.expected.size()));
    }
}

TEST(RenderId, AddValueAppends)
{
    RenderId id;
    id.AddValue(1);
    id.AddValue(0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(id, (RenderId{1, 0xFFFFFFFFFFFFFFFFull}));
}

TEST(RenderId, IndexingWritesThroughAndRejectsBadIndices)
{
    RenderId id{1, 2};
    id[1] = 77;
    EXPECT_EQ(id[1], 77u);
    const RenderId& constId = id;
    // Both ends are covered: -1 must not wrap to a huge index, and 2 is the first index past a
    // list of two.
    for (const int bad : {-1, 2, 100}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(id[bad], std::out_of_range);
        // The const overload is separate code, so its bounds check is tested as well.
        EXPECT_THROW(constId[bad], std::out_of_range);
    }
    EXPECT_THROW(RenderId()[0], std::out_of_range);
}

TEST(RenderId, ClearEqualsDefaultIncludingOrigin)
{
    RenderId id(std::vector<unsigned long long>{1, 2}, RenderId::OriginVisual);
    id.Clear();
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_EQ(id, RenderId());
    // Clear also resets the origin, which the comparison with a default id cannot show.
    EXPECT_EQ(id.GetOrigin(), RenderId::OriginDefault);
}

} // namespace
} // namespace KavloCore
