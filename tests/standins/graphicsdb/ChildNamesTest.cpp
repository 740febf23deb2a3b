// A segment finds its subsegments by name, ASCII case folded, in a table of its own: through growth
// and through removals in any order, every child still there is found under any case of its name,
// every removed one is gone, and a name can be taken again once its child is removed.
#include "GraphicsDbFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct RemovalCase {
    const char *name;
    int children;
    int stride;   // removal order: i * stride modulo the count, a permutation while coprime
};

class ChildNames : public GraphicsDbTest, public ::testing::WithParamInterface<RemovalCase> {
protected:
    static std::string childName(int i) { return "Child" + std::to_string(i); }
    static std::string upper(std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    }
};

TEST_P(ChildNames, AreFoundUntilRemovedAndThenTakenAgain)
{
    const RemovalCase &c = GetParam();
    std::vector<HC_KEY> keys;
    HC_Open_Segment("/parent");
    for (int i = 0; i < c.children; ++i)
        keys.push_back(HC_Create_Segment(childName(i).c_str()));
    HC_Close_Segment();
    std::vector<bool> present(static_cast<std::size_t>(c.children), true);
    auto checkAll = [&](const std::string &when) {
        for (int i = 0; i < c.children; ++i) {
            const HC_KEY expected = present[static_cast<std::size_t>(i)] ? keys[static_cast<std::size_t>(i)] : -1;
            EXPECT_EQ(GraphicsDb_Lookup(("/parent/" + childName(i)).c_str()), expected) << when << ", child " << i;
            EXPECT_EQ(GraphicsDb_Lookup(("/parent/" + upper(childName(i))).c_str()), expected) << when << ", child " << i;
        }
        EXPECT_EQ(GraphicsDb_Lookup("/parent/child"), -1) << when;
    };
    checkAll("all made");
    for (int n = 0; n < c.children; ++n) {
        const int i = static_cast<int>((static_cast<long long>(n) * c.stride) % c.children);
        HC_Delete_By_Key(keys[static_cast<std::size_t>(i)]);
        present[static_cast<std::size_t>(i)] = false;
        checkAll("after removing child " + std::to_string(i));
        if (n % 3 == 0) {   // take the name again, under another case
            HC_Open_Segment("/parent");
            keys[static_cast<std::size_t>(i)] = HC_Create_Segment(upper(childName(i)).c_str());
            HC_Close_Segment();
            present[static_cast<std::size_t>(i)] = true;
            checkAll("after making child " + std::to_string(i) + " again");
            HC_Delete_By_Key(keys[static_cast<std::size_t>(i)]);
            present[static_cast<std::size_t>(i)] = false;
        }
    }
    EXPECT_EQ(object(GraphicsDb_Lookup("/parent")).item_count, 0);
}

const RemovalCase kRemovalCases[] = {
    {"one", 1, 1},          {"two", 2, 1},           {"three backwards", 3, 2}, {"five", 5, 3},
    {"seventeen", 17, 5},   {"a hundred", 100, 37},  {"a hundred in order", 100, 1},
    {"three hundred", 300, 127},
};

INSTANTIATE_TEST_SUITE_P(Orders, ChildNames, ::testing::ValuesIn(kRemovalCases),
                         [](const ::testing::TestParamInfo<RemovalCase> &info) { return TestNameOf(info.param.name); });

TEST_F(GraphicsDbTest, AChildNameDiffersFromItsSiblingsInMoreThanCase)
{
    HC_Open_Segment("/parent");
    const HC_KEY first = HC_Create_Segment("Name");
    EXPECT_EQ(HC_Create_Segment("nAME"), first);   // the same segment
    const HC_KEY other = HC_Create_Segment("Name2");
    EXPECT_NE(other, first);
    HC_Close_Segment();
    EXPECT_EQ(object(GraphicsDb_Lookup("/parent")).item_count, 2);
}

// A segment made under a name just looked up joins its owner's table without a second look; one moved
// in from elsewhere is checked against the table first. Made and moved children, interleaved through
// the table's growth, are all found under any case, and a move onto a name taken is refused.
TEST_F(GraphicsDbTest, ChildrenMadeAndChildrenMovedInShareOneTable)
{
    constexpr int kChildren = 40;
    std::vector<HC_KEY> keys;
    for (int i = 0; i < kChildren; ++i) {
        const std::string name = "Child" + std::to_string(i);
        if (i % 3 == 1) {
            const HC_KEY made = HC_Create_Segment(("/elsewhere/" + name).c_str());
            HC_Move_By_Key(made, "/parent");
            keys.push_back(made);
        } else {
            keys.push_back(HC_Create_Segment(("/parent/" + name).c_str()));
        }
        ASSERT_EQ(GraphicsDb_Error_Count(), 0) << name;
        for (int j = 0; j <= i; ++j) {
            const std::string other = "/parent/child" + std::to_string(j);
            EXPECT_EQ(GraphicsDb_Lookup(other.c_str()), keys[static_cast<std::size_t>(j)]) << other << " after " << i;
        }
    }
    EXPECT_EQ(object(GraphicsDb_Lookup("/parent")).item_count, kChildren);
    EXPECT_EQ(GraphicsDb_Lookup("/elsewhere/Child1"), -1);
    const HC_KEY clash = HC_Create_Segment("/elsewhere/CHILD7");
    HC_Move_By_Key(clash, "/parent");
    EXPECT_NE(GraphicsDb_Error_Count(), 0);
    EXPECT_EQ(GraphicsDb_Lookup("/parent/child7"), keys[7]);
    EXPECT_EQ(GraphicsDb_Lookup("/elsewhere/Child7"), clash);
    EXPECT_EQ(object(GraphicsDb_Lookup("/parent")).item_count, kChildren);
}

} // namespace
