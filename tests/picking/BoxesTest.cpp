// World boxes of rendered objects and the entity type of the item a render identifier ends with.
#include "PickingScene.h"

#include "support/GraphicsTree.h"
#include "support/MarkingScene.h"

#include "kavlocore/EntityId.h"
#include "kavlocore/VizBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KavloHoops {
namespace Testing {
namespace {

using KavloCore::EntityType;
using KavloCore::RenderId;
using KavloCore::VizBox;

// The tolerance of 1e-5 absorbs the rounding between float points and matrices and the double
// corners of a box. The checks are EXPECTs, so a wrong x does not hide a wrong y or z.
void ExpectCorner(const double *actual, double x, double y, double z)
{
    EXPECT_NEAR(actual[0], x, 1e-5);
    EXPECT_NEAR(actual[1], y, 1e-5);
    EXPECT_NEAR(actual[2], z, 1e-5);
}

class BoxesTest : public PickingTest {
protected:
    // A shell spanning (0, 0, 0) to (1, 2, 3) in node (1, 5), as item 77.
    void AddBoxShell()
    {
        OpenNodePath(Segments(), {1, 5});
        // Three points are enough to span the box: the second gives the largest x, 1, and the
        // third the largest y and z, 2 and 3.
        const float points[] = {0, 0, 0, 1, 0, 0, 0, 2, 3};
        // The face list holds a vertex count followed by that many point indices, so one triangle
        // takes four entries.
        const int faces[] = {3, 0, 1, 2};
        HC_Renumber_Key(HC_Insert_Shell(3, points, 4, faces), 77, "local");
        CloseNodePath(Segments());
    }
};

// A corner that no box in these tests has. A box that still shows -7 after a failed GetBox was not
// written to.
const double kUntouched[3] = {-7, -7, -7};

TEST_F(BoxesTest, BoxOfAnEntityIdIsNeverGiven)
{
    VizBox box(kUntouched, kUntouched);
    EXPECT_FALSE(Adapter().GetBox(KavloCore::EntityId(5, 1, KavloCore::EntityTypeFace), box));
    ExpectCorner(box.GetMin(), -7, -7, -7);
}

// The matrices take points as row vectors, with the translation in the last four numbers. The
// rotation turns (1, 2, 3) into (-2, 1, 3) and leaves (0, 0, 0) in place, so the expected "max" x
// of -2 lies below the "min" x of 0: the corners are not sorted again after the move.
TEST_F(BoxesTest, TranslatedAndRotatedNodesMoveTheirCornersOneByOne)
{
    const float c = 0.0f; // cos 90 degrees
    const struct {
        const char *name;
        float matrix[16];
        double first[3];
        double second[3];
    } cases[] = {
        {"translated", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, -1, 1}, {10, 0, -1}, {11, 2, 2}},
        // Rotated a quarter turn about z: x' = -y, y' = x; only the two corners are carried over.
        {"rotated", {c, 1, 0, 0, -1, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 0}, {-2, 1, 3}},
    };
    // The shell is added once, and each case sets its own matrix on the same node. The rotated
    // case expects no shift, so nothing of the translated matrix may remain.
    AddBoxShell();
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        SetNodeMatrix({1, 5}, t.matrix);
        VizBox box;
        ASSERT_TRUE(Adapter().GetBox(Path({1, 5}), box));
        ExpectCorner(box.GetMin(), t.first[0], t.first[1], t.first[2]);
        ExpectCorner(box.GetMax(), t.second[0], t.second[1], t.second[2]);
    }
}

TEST_F(BoxesTest, PickedIdentifierEndingInAnItemGivesThatItemsBox)
{
    AddBoxShell();
    // A marker far outside the shell in the same node. If the box were taken from the whole node
    // instead of item 77, its max corner would reach out to this marker.
    AddItem({1, 5}, 78, ItemKind::Marker, 50, 50, 50);
    // The node moves by 10 in y, so the shell's y range of 0 to 2 is expected as 10 to 12. This
    // shows that the item's box also takes the matrix of its node.
    const float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 10, 0, 1};
    SetNodeMatrix({1, 5}, shift);
    VizBox box;
    ASSERT_TRUE(Adapter().GetBox(Path({1, 5, 77}), box));
    ExpectCorner(box.GetMin(), 0, 10, 0);
    ExpectCorner(box.GetMax(), 1, 12, 3);
}

TEST_F(BoxesTest, NothingToBoundOrNothingToOpenGivesNoBoxAndLeavesTheStack)
{
    AddBoxShell();
    // Node 6 gets its segments but no item, so it can be opened and has nothing to bound.
    AddNodeSegments(Segments(), {1, 6});
    const struct {
        const char *name;
        RenderId path;
    } cases[] = {
        {"empty node", Path({1, 6})},
        {"missing node", Path({1, 9, 4})},
        {"missing item", Path({1, 5, 99})},
    };
    // The failures are run with the picture not opened by the test and then with it open, because
    // GetBox has to restore the stack from either state.
    for (bool pictureOpen : {false, true}) {
        if (pictureOpen) {
            Segments().OpenPicture();
        }
        const StackDepths before = Depths();
        for (const auto &t : cases) {
            SCOPED_TRACE(t.name);
            VizBox box(kUntouched, kUntouched);
            EXPECT_FALSE(Adapter().GetBox(t.path, box));
            ExpectCorner(box.GetMax(), -7, -7, -7);
            ExpectDepths(before);
        }
        // A good path after the failed ones still gives a box, so the failures left nothing behind
        // that blocks the next query.
        VizBox box;
        EXPECT_TRUE(Adapter().GetBox(Path({1, 5}), box));
        ExpectDepths(before);
    }
    Segments().ClosePicture();
}

TEST_F(BoxesTest, EntityTypeFollowsTheItemsGraphicsKind)
{
    const struct {
        const char *name;
        ItemKind kind;
        int expected;
    } cases[] = {
        {"shell", ItemKind::Shell, KavloCore::EntityTypeFace},
        {"polyline", ItemKind::Polyline, KavloCore::EntityTypeEdge},
        {"marker", ItemKind::Marker, KavloCore::EntityTypeVertex},
        {"text", ItemKind::Text, KavloCore::EntityTypeNone},
        {"polygon", ItemKind::Polygon, KavloCore::EntityTypeNone},
    };
    unsigned long long id = 100;
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        // The returned key ends the path instead of the id, because a text item keeps its native
        // key and would not be found under the id passed in.
        const HC_KEY key = AddItem({1, 5}, ++id, t.kind, 0, 0);
        const StackDepths before = Depths();
        EntityType type = KavloCore::EntityTypeNone;
        EXPECT_TRUE(Adapter().QueryEntityType(Path({1, 5, static_cast<unsigned long long>(key)}), type));
        EXPECT_EQ(type, t.expected);
        ExpectDepths(before);
    }
}

// The query returns true even where it finds no item, so the return value does not tell a caller
// whether the type was set. EntityTypeText serves as the start value because none of the item
// kinds in the previous test gives it.
TEST_F(BoxesTest, EntityTypeIsLeftWhereNoItemCanBeFound)
{
    AddItem({1, 5}, 77, ItemKind::Shell, 0, 0);
    const struct {
        const char *name;
        RenderId path;
    } cases[] = {
        {"parent path missing", Path({1, 9, 77})},
        {"item missing", Path({1, 5, 78})},
        {"item is a segment", Path({1, 5})},
    };
    for (bool pictureOpen : {false, true}) {
        if (pictureOpen) {
            Segments().OpenPicture();
        }
        const StackDepths before = Depths();
        for (const auto &t : cases) {
            SCOPED_TRACE(t.name);
            EntityType type = KavloCore::EntityTypeText;
            EXPECT_TRUE(Adapter().QueryEntityType(t.path, type));
            EXPECT_EQ(type, KavloCore::EntityTypeText);
            ExpectDepths(before);
        }
    }
    Segments().ClosePicture();
}

TEST_F(BoxesTest, EntityTypeOfEmptyOneElementAndHighlightedPaths)
{
    // An empty node path puts the marker directly into the picture, which makes its render
    // identifier a single element.
    AddItem({}, 42, ItemKind::Marker, 0, 0);
    EntityType type = KavloCore::EntityTypeNone;
    EXPECT_TRUE(Adapter().QueryEntityType(RenderId(), type));
    EXPECT_EQ(type, KavloCore::EntityTypeNone);
    EXPECT_TRUE(Adapter().QueryEntityType(Path({42}), type));
    EXPECT_EQ(type, KavloCore::EntityTypeVertex);

    AddItem({1, 5}, 77, ItemKind::Shell, 0, 0);
    Adapter().Highlight(Path({1, 5, 77}));
    // This must hold for the last check to mean anything: item 77 no longer resolves in its own
    // node segment, yet its type must still be found.
    ASSERT_EQ(ResolveIn(NodeSegment("1/5"), 77), -1) << "the highlight moved the item away";
    // The variable still holds the vertex type from above. After the reset, the face type can come
    // only from this query.
    type = KavloCore::EntityTypeNone;
    EXPECT_TRUE(Adapter().QueryEntityType(Path({1, 5, 77}), type));
    EXPECT_EQ(type, KavloCore::EntityTypeFace);
    ExpectNothingOpenBeyondPicture();
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
