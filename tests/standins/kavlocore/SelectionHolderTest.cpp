/*
 * Checks the selection list, which keeps ids in the order they were added, holds each id once and
 * offers checked access by position. Ids match by value, so the origin does not make a second
 * entry.
 */
#include "kavlocore/SelectionHolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace KavloCore {
namespace {

TEST(SelectionHolder, KeepsInsertionOrderWithoutDuplicates)
{
    SelectionHolder holder;
    EXPECT_TRUE(holder.IsEmpty());
    EXPECT_TRUE(holder.Add(RenderId{1, 5}));
    EXPECT_TRUE(holder.Add(RenderId{1, 3}));
    EXPECT_FALSE(holder.Add(RenderId(std::vector<unsigned long long>{1, 5}, RenderId::OriginVisual)))
        << "ids compare by value";
    ASSERT_EQ(holder.Count(), 2);
    EXPECT_EQ(holder[0], (RenderId{1, 5}));
    EXPECT_EQ(holder[1], (RenderId{1, 3}));
    EXPECT_TRUE(holder.Contains(RenderId{1, 3}));
    // Only whole ids match: (1) is a prefix of both entries but is not selected itself.
    EXPECT_FALSE(holder.Contains(RenderId{1}));
}

TEST(SelectionHolder, RemoveMovesLaterIdsUp)
{
    SelectionHolder holder;
    holder.Add(RenderId{1});
    holder.Add(RenderId{2});
    holder.Add(RenderId{3});
    EXPECT_TRUE(holder.Remove(RenderId{1}));
    EXPECT_FALSE(holder.Remove(RenderId{1}));
    ASSERT_EQ(holder.Count(), 2);
    // Positions are not stable: after (1) is removed, (2) moves from index 1 to 0.
    EXPECT_EQ(holder[0], RenderId{2});
    EXPECT_EQ(holder[1], RenderId{3});
    holder.Clear();
    EXPECT_TRUE(holder.IsEmpty());
}

TEST(SelectionHolder, BadIndexThrows)
{
    SelectionHolder holder;
    EXPECT_THROW(holder[0], std::out_of_range);
    holder.Add(RenderId{1});
    EXPECT_THROW(holder[-1], std::out_of_range);
    EXPECT_THROW(holder[1], std::out_of_range);
    EXPECT_NO_THROW(holder[0]);
}

} // namespace
} // namespace KavloCore
