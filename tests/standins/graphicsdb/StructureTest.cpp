// Includes, styles, deletion, moves and optimization.
#include "GraphicsDbFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Structure = GraphicsDbTest;

TEST_F(Structure, IncludeCyclesAreRefused)
{
    const HC_KEY a = HC_Create_Segment("/a");
    const HC_KEY b = HC_Create_Segment("/a/b");
    const HC_KEY c = HC_Create_Segment("/c");
    HC_Open_Segment_By_Key(c);
    // Keys of created objects lie below -1, and -1 means refusal. This include is accepted because
    // nothing under a leads back to c yet.
    ASSERT_LT(HC_Include_Segment_By_Key(a), -1);
    HC_Close_Segment();
    HC_Open_Segment_By_Key(b);
    EXPECT_EQ(HC_Include_Segment_By_Key(a), -1);   // b lies inside a
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_CYCLE);
    EXPECT_EQ(HC_Include_Segment_By_Key(c), -1);   // c includes a, which owns b
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_CYCLE);
    // A segment including itself is the shortest cycle.
    EXPECT_EQ(HC_Include_Segment_By_Key(b), -1);
    HC_Close_Segment();
    // Moving c under b would close the loop as well.
    HC_Move_By_Key(c, "/a/b");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_CYCLE);
    // The refused move leaves c where it was, directly under the root, whose key is -2.
    EXPECT_EQ(object(c).owner, -2);
}

TEST_F(Structure, DeletingASubtreeTakesItsReferencesAndKeys)
{
    const HC_KEY library = HC_Create_Segment("?style library");
    const HC_KEY style = HC_Create_Segment("?style library/qlbr/filter2710");
    const HC_KEY shared = HC_Create_Segment("?style library/qlbr/shared");
    HC_Open_Segment("/scene/node");
    // The returned key names the reference inside /scene/node, not the style segment it points to.
    const HC_KEY styleRef = HC_Style_Segment("?style library/qlbr/filter2710");
    const HC_KEY include = HC_Include_Segment_By_Key(shared);
    // The number 3 is local to /scene/node and has to disappear together with the include, which
    // the last check of this test confirms.
    HC_Renumber_Key(include, 3, "local");
    // The shell has no tie to the library, so it shows that the deletion takes nothing else from
    // the node.
    const HC_KEY shell = triangle();
    HC_Close_Segment();
    ASSERT_LT(styleRef, -1);
    // The owner is the immediate parent, the qlbr segment created on the way to the leaf, not the
    // library at the top.
    EXPECT_EQ(object(style).owner, GraphicsDb_Lookup("?style library/qlbr"));
    // One call removes the whole subtree and also the style reference and the include that point
    // into it from outside.
    HC_Delete_By_Key(library);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    for (HC_KEY gone : {library, style, shared, styleRef, include})
        EXPECT_EQ(keyStatus(gone), "invalid") << gone;
    EXPECT_EQ(keyStatus(shell), "valid");
    EXPECT_EQ(object(GraphicsDb_Lookup("/scene/node")).item_count, 1);
    EXPECT_EQ(GraphicsDb_Resolve(GraphicsDb_Lookup("/scene/node"), 3), -1);
}

TEST_F(Structure, DeletingAnIncludeKeepsItsTarget)
{
    const HC_KEY shared = HC_Create_Segment("/shared");
    HC_Open_Segment("/node");
    const HC_KEY include = HC_Include_Segment_By_Key(shared);
    HC_Renumber_Key(include, 9, "local");
    // A local number is resolved in the open segment, so both the deletion and the check after it
    // must come before /node is closed.
    HC_Delete_By_Key(9);
    EXPECT_EQ(keyStatus(9), "invalid");
    HC_Close_Segment();
    EXPECT_EQ(keyStatus(shared), "valid");
}

TEST_F(Structure, OpenObjectsAndTheRootCannotBeDeletedOrMoved)
{
    const HC_KEY a = HC_Open_Segment("/a");
    // Opened relative to /a, so /a is no longer the innermost open segment but still counts as
    // open.
    HC_Open_Segment("b");
    HC_Delete_By_Key(a);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_OBJECT_OPEN);
    HC_Move_By_Key(a, "/");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_OBJECT_OPEN);
    HC_Close_Segment();
    HC_Close_Segment();
    // Both segments are closed by now, yet the root is refused with the same code as an open
    // object.
    HC_Delete_By_Key(-2);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_OBJECT_OPEN);
    EXPECT_EQ(keyStatus(a), "valid");
}

TEST_F(Structure, MovesKeepUserDataAndLocalKeys)
{
    HC_Open_Segment("/home");
    const HC_KEY shell = triangle();
    HC_Renumber_Key(shell, 11, "local");
    // Opening the shell directs the user data to it instead of to /home.
    HC_Open_Geometry(11);
    // This key serves twice: as the bytes stored on the shell and as the target of the move back.
    const long long home = GraphicsDb_Lookup("/home");
    HC_Set_User_Data(0, &home, sizeof home);
    HC_Close_Geometry();
    const HC_KEY highlight = HC_Create_Segment("highlight");
    HC_Renumber_Key(highlight, 500, "local");
    // Both numbers are local to /home, so the move has to happen while that segment is open.
    HC_Move_Key_By_Key(11, 500);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    EXPECT_EQ(object(shell).owner, highlight);
    EXPECT_EQ(keyStatus(11), "invalid");
    HC_Close_Segment();
    // The shell carried its number 11 into the new owner. It can be looked up there without
    // opening the segment.
    EXPECT_EQ(GraphicsDb_Resolve(highlight, 11), shell);
    long long stored = 0;
    EXPECT_EQ(GraphicsDb_Inspect_User_Data(shell, 0, &stored, sizeof stored), 8);
    EXPECT_EQ(stored, home);
    // Home again by native keys; the item goes to the end of the home list.
    HC_Move_Key_By_Key(shell, home);
    // The highlight segment stayed behind as item 0, so the returning shell becomes item 1.
    EXPECT_EQ(GraphicsDb_Inspect_Item(home, 1, nullptr), shell);
    EXPECT_EQ(GraphicsDb_Resolve(home, 11), shell);
}

TEST_F(Structure, AClashingLocalKeyIsDroppedOnMove)
{
    HC_Open_Segment("/a");
    const HC_KEY first = triangle();
    HC_Renumber_Key(first, 1, "local");
    HC_Close_Segment();
    HC_Open_Segment("/b");
    const HC_KEY second = triangle();
    // Number 1 is in use in /a too, but that is no clash as long as the two shells have different
    // owners.
    HC_Renumber_Key(second, 1, "local");
    HC_Move_By_Key(second, "/a");
    EXPECT_EQ(lastCode(), GRAPHICSDB_W_KEY_DROPPED);
    HC_Close_Segment();
    // The arriving shell loses its number, and the one already in /a keeps it. The report is a
    // warning code, not an error.
    EXPECT_EQ(object(second).renumbered_key, -1);
    EXPECT_EQ(GraphicsDb_Resolve(GraphicsDb_Lookup("/a"), 1), first);
}

TEST_F(Structure, SegmentMovesCheckNamesAndKeepPathnames)
{
    const HC_KEY x = HC_Create_Segment("/one/x");
    HC_Create_Segment("/two/x");
    const HC_KEY leaf = HC_Create_Segment("/one/x/leaf");
    // The target already has a child named x, so the name decides here.
    HC_Move_By_Key(x, "/two");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_NAME_IN_USE);
    // The target lies inside the segment being moved, which would make x its own ancestor.
    HC_Move_By_Key(x, "/one/x/leaf");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_CYCLE);
    // Drops the two expected refusals so that the count below speaks for the next move alone.
    GraphicsDb_Clear_Errors();
    // Here x becomes a child of the other x, where its name is free. The leaf's path follows its
    // owners and turns into /two/x/x/leaf.
    HC_Move_By_Key(x, "/two/x");
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    EXPECT_EQ(pathOf(leaf), "/two/x/x/leaf");
    EXPECT_EQ(GraphicsDb_Lookup("/one/x"), -1);
}

TEST_F(Structure, MoveIntoDotTakesTheCurrentSegment)
{
    HC_Open_Segment("/elsewhere");
    const HC_KEY shell = triangle();
    HC_Close_Segment();
    const HC_KEY here = HC_Open_Segment("/here");
    // The dot stands for the open segment, so this must come before the close.
    HC_Move_By_Key(shell, ".");
    HC_Close_Segment();
    EXPECT_EQ(object(shell).owner, here);
    EXPECT_EQ(object(GraphicsDb_Lookup("/elsewhere")).item_count, 0);
    // Unlike opening or creating, a move doesn't make the missing target segment, and the shell
    // stays with its present owner.
    HC_Move_By_Key(shell, "/nowhere");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_NO_SUCH_SEGMENT);
    EXPECT_EQ(object(shell).owner, here);
}

TEST_F(Structure, StylesMustExist)
{
    HC_Open_Segment("/node");
    EXPECT_EQ(HC_Style_Segment("?style library/qlbr/filterffffffff"), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_NO_SUCH_SEGMENT);
    // The failed call must not leave parts of the path behind as new segments.
    EXPECT_EQ(GraphicsDb_Lookup("?style library"), -1);
    // The key is valid but belongs to a shell, so the code differs from that of a missing segment.
    EXPECT_EQ(HC_Style_Segment_By_Key(triangle()), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_WRONG_KIND);
    HC_Close_Segment();
}

// One style lent to many segments, its references taken away in a scrambled order: the reverse index
// stays consistent after every step, and deleting the style takes the references that are left.
TEST_F(Structure, ManyStyleReferencesComeAndGoInAnyOrder)
{
    const HC_KEY style = HC_Create_Segment("/styles/hidden");
    constexpr std::size_t kCount = 40;
    std::vector<HC_KEY> segments, references;
    for (std::size_t i = 0; i < kCount; ++i) {
        segments.push_back(HC_Open_Segment(("/nodes/n" + std::to_string(i)).c_str()));
        references.push_back(HC_Style_Segment_By_Key(style));
        HC_Close_Segment();
    }
    char report[4096];
    // Every seventh reference, cycling, so that first, middle and last places all go.
    for (std::size_t step = 0, at = 0; step < kCount / 2; ++step, at = (at + 7) % kCount) {
        while (references[at] == -1)
            at = (at + 1) % kCount;
        HC_Delete_By_Key(references[at]);
        // From here on -1 marks a reference as deleted, and the checks below rely on it.
        references[at] = -1;
        ASSERT_EQ(GraphicsDb_Check_Consistency(report, sizeof report), 1) << "step " << step << ": " << report;
    }
    for (std::size_t i = 0; i < kCount; ++i) {
        EXPECT_EQ(object(segments[i]).style_count, references[i] == -1 ? 0 : 1) << i;
    }
    // Twenty references are still in place, and deleting their target has to clear them from their
    // segments.
    HC_Delete_By_Key(style);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    for (std::size_t i = 0; i < kCount; ++i) {
        EXPECT_EQ(object(segments[i]).style_count, 0) << i;
        if (references[i] != -1) {
            EXPECT_EQ(keyStatus(references[i]), "invalid") << i;
        }
    }
}

TEST_F(Structure, OptimizeDiscardsUserDataCollapsesIdentityAndMergesPlainShells)
{
    const HC_KEY node = HC_Open_Segment("/node");
    const long long value = 7;
    HC_Set_User_Data(0, &value, sizeof value);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    HC_Set_Modelling_Matrix(identity);
    const HC_KEY a = triangle();
    const HC_KEY b = triangle();
    const HC_KEY kept = triangle();
    // A local number makes this shell one that callers can address by it, which keeps it out of
    // the merge.
    HC_Renumber_Key(kept, 3, "local");
    HC_Close_Segment();
    HC_Optimize_Segment_Tree_By_Key(node, "collapse matrices = on, merge shells = on, discard user data = on");
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    // An identity matrix has no effect, so collapsing removes the attribute altogether and it
    // reads as empty.
    EXPECT_EQ(attribute(node, "modelling matrix"), "");
    EXPECT_EQ(GraphicsDb_Inspect_User_Data(node, 0, nullptr, 0), -1);
    EXPECT_EQ(keyStatus(b), "invalid");
    GraphicsDb_Geometry merged{};
    // The first shell's key survives and takes in the second. The second's points follow the first
    // three, so its indices 0, 1, 2 become 3, 4, 5. With the kept shell merged too there would be
    // 9 points, not 6.
    ASSERT_EQ(GraphicsDb_Inspect_Geometry(a, &merged), 1);
    EXPECT_EQ(merged.point_count, 6);
    EXPECT_EQ(std::vector<int>(merged.face_list, merged.face_list + merged.face_list_length),
              (std::vector<int>{3, 0, 1, 2, 3, 3, 4, 5}));
    EXPECT_EQ(keyStatus(kept), "valid");
}

TEST_F(Structure, OptimizeOptionsOffChangeNothing)
{
    const HC_KEY node = HC_Open_Segment("/node");
    const HC_KEY a = triangle();
    const HC_KEY b = triangle();
    HC_Close_Segment();
    // Covers both ways to switch an option off: a value of off and a leading no.
    HC_Optimize_Segment_Tree_By_Key(node, "merge shells = off, no collapse matrices");
    EXPECT_EQ(keyStatus(a), "valid");
    EXPECT_EQ(keyStatus(b), "valid");
    HC_Optimize_Segment_Tree_By_Key(node, "shrink everything");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_UNKNOWN_OPTION);
}

TEST_F(Structure, UserDataByIndex)
{
    HC_Open_Segment("/node");
    const long long value = 0x1122334455667788LL;
    HC_Set_User_Data(0, &value, sizeof value);
    long long read = 0;
    EXPECT_EQ(HC_Show_One_User_Data(0, &read, sizeof read), 8);
    EXPECT_EQ(read, value);
    char small[4] = {};
    // The return value is the stored size, 8, not the 4 bytes that fit, so a caller can tell how
    // large a buffer it needs.
    EXPECT_EQ(HC_Show_One_User_Data(0, small, sizeof small), 8);
    EXPECT_EQ(lastCode(), GRAPHICSDB_W_TRUNCATED);
    HC_UnSet_One_User_Data(0);
    HC_UnSet_One_User_Data(0);   // absent: no-op, no report
    long long untouched = 5;
    GraphicsDb_Clear_Errors();
    EXPECT_EQ(HC_Show_One_User_Data(0, &untouched, sizeof untouched), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_NOT_FOUND);
    // A failed read leaves the caller's buffer as it was.
    EXPECT_EQ(untouched, 5);
    HC_Set_User_Data(1, nullptr, 8);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_NULL_POINTER);
    HC_Set_User_Data(1, &value, -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_COUNT);
    // The value has just 8 bytes behind it, so the size has to be refused before anything is
    // copied from it.
    HC_Set_User_Data(1, &value, HC_USER_DATA_MAX + 1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_COUNT);
    // Index 0 was unset, and the three refused calls stored nothing at index 1, so the segment has
    // no user data left.
    EXPECT_EQ(HC_Show_Existence("user data"), 0);
    HC_Close_Segment();
}

} // namespace
