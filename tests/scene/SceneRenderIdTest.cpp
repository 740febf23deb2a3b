// Render identifiers composed from entity ids, and entity ids read back from render identifiers.
#include "SceneFixture.h"

#include "kavlocore/EntityId.h"
#include "support/GraphicsTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {
namespace {

using KavloCore::EntityId;
using KavloCore::EntityType;
using KavloCore::RenderId;
using KavloCore::RGBAColor;

const RGBAColor kFirst(1, 2, 3, 255);
const RGBAColor kSecond(200, 100, 50, 255);
// Stands in for kFirst in a second run of the same cases, to show that the first colour leaves the
// composed id unchanged.
const RGBAColor kOtherFirst(9, 9, 9, 255);
constexpr unsigned long long kContainer = 3;
constexpr EntityType kNoLead = KavloCore::EntityTypeNone;

class SceneRenderIdTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // The container path is state of the builder, not an argument of BuildRenderId, so it has
        // to be set before an id is composed. Each expected path below starts with this 3.
        Builder().GetContainerRenderId() = RenderId{kContainer};
    }

    static unsigned long long K() { return ColorNodeId(kSecond); }

    // Below the picture: include 3 of the library segment 3, holding 20 (with marker 30), which holds the
    // colour node k with shell 77, all renumbered to those values; as the scene builder's library
    // containers and colour nodes are.
    void BuildTree()
    {
        const std::string base = std::string(kContainerLibraryPath) + "/3";
        const HC_KEY three = HC_Create_Segment(base.c_str());
        const HC_KEY twenty = HC_Create_Segment((base + "/20").c_str());
        const HC_KEY colour = HC_Create_Segment((base + "/20/" + SegmentName(K())).c_str());
        // The new numbers are local to the segment that is open, so each one is given with the
        // owner open. That lets 3 serve twice: for the segment in the container library and for
        // its include in the picture.
        renumber(kContainerLibraryPath, three, 3);
        renumber(base, twenty, 20);
        renumber(base + "/20", colour, static_cast<HC_KEY>(K()));
        HC_Open_Segment((base + "/20").c_str());
        renumberItem(HC_Insert_Marker(0, 0, 0), 30);
        HC_Close_Segment();
        HC_Open_Segment((base + "/20/" + SegmentName(K())).c_str());
        const float points[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        // The face list starts with the corner count, then the three point indices, which makes
        // its length 4 for one triangle.
        const int faces[4] = {3, 0, 1, 2};
        renumberItem(HC_Insert_Shell(3, points, 4, faces), 77);
        HC_Close_Segment();
        HC_Open_Segment(kPicturePath);
        // The key returned at creation is used here although the segment already has the local
        // number 3, because that number means nothing with the picture open.
        renumberItem(HC_Include_Segment_By_Key(three), 3);
        HC_Close_Segment();
    }

private:
    static void renumber(const std::string& owner, HC_KEY native, HC_KEY key)
    {
        HC_Open_Segment(owner.c_str());
        renumberItem(native, key);
        HC_Close_Segment();
    }

    // A failed assertion returns from this function only. The caller still reaches its
    // HC_Close_Segment, so the open segments stay balanced.
    static void renumberItem(HC_KEY native, HC_KEY key) { ASSERT_EQ(HC_Renumber_Key(native, key, "local"), key); }
};

TEST_F(SceneRenderIdTest, BuildRenderIdFollowsTheNodePath)
{
    const unsigned long long k = K();
    // The first case reads as container 3, parent 20, 10004 for the point cloud type, colour node
    // k, then item 77. Face and edge put no type into the path, so theirs goes from 20 straight to
    // k. A leading type comes directly after the container, as 10005 does for PMI. Without a type,
    // an entity that has a parent adds nothing more; with parent 0 its own id is appended as a
    // body and the origin becomes OriginDefault.
    const struct {
        const char* name;
        EntityType lead;  // kNoLead: the overload without a leading type
        EntityId entity;
        std::vector<unsigned long long> expected;
        RenderId::OriginEnum origin;
    } cases[] = {
        {"ordinary type", kNoLead, EntityId(77, 20, KavloCore::EntityTypePointCloud), {3, 20, 10004, k, 77},
         RenderId::OriginVisual},
        {"ordinary type with lead", KavloCore::EntityTypePMI, EntityId(77, 20, KavloCore::EntityTypePointCloud),
         {3, 10005, 20, 10004, k, 77}, RenderId::OriginVisual},
        {"topology type", kNoLead, EntityId(77, 20, KavloCore::EntityTypeFace), {3, 20, k, 77},
         RenderId::OriginVisual},
        {"topology type with lead", KavloCore::EntityTypePMI, EntityId(77, 20, KavloCore::EntityTypeEdge),
         {3, 10005, 20, k, 77}, RenderId::OriginVisual},
        {"no type", kNoLead, EntityId(77, 20, KavloCore::EntityTypeNone), {3}, RenderId::OriginVisual},
        {"no type with lead", KavloCore::EntityTypePMI, EntityId(77, 20, KavloCore::EntityTypeNone), {3, 10005},
         RenderId::OriginVisual},
        {"body", kNoLead, EntityId(20, 0, KavloCore::EntityTypeNone), {3, 20}, RenderId::OriginDefault},
        {"body with lead", KavloCore::EntityTypePMI, EntityId(20, 0, KavloCore::EntityTypeNone), {3, 10005, 20},
         RenderId::OriginDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const RGBAColor& first : {kFirst, kOtherFirst}) {
            // The values 99 and 98 must be gone afterwards: the call replaces the path it is given
            // and does not append to it.
            RenderId result{99, 98};
            if (c.lead == kNoLead) {
                Builder().BuildRenderId(result, c.entity, first, kSecond);
            } else {
                Builder().BuildRenderId(result, c.lead, c.entity, first, kSecond);
            }
            EXPECT_EQ(result.Values(), c.expected);
            EXPECT_EQ(result.GetOrigin(), c.origin);
        }
    }
}

TEST_F(SceneRenderIdTest, ExtractEntityIdReadsTheNodePathBack)
{
    const unsigned long long k = K();
    // A topology path carries no type, so the item in the tree has to supply it: {3, 20, k, 77}
    // gives a face when shell 77 exists, but id 0 and no type when it does not, with parent 20
    // kept either way. With 10004 in the path no item is needed. A body does not come back as it
    // was composed: 20 is read as the parent with id 0, not as the id.
    const struct {
        const char* name;
        bool withTree;
        std::vector<unsigned long long> values;
        EntityId expected;
    } cases[] = {
        {"topology: the type from the item", true, {3, 20, k, 77}, EntityId(77, 20, KavloCore::EntityTypeFace)},
        {"topology, no item there", false, {3, 20, k, 77}, EntityId(0, 20, KavloCore::EntityTypeNone)},
        {"ordinary type read from its place", false, {3, 20, 10004, k, 77},
         EntityId(77, 20, KavloCore::EntityTypePointCloud)},
        {"repeated container id stepped over", true, {3, 3, 20, k, 77}, EntityId(77, 20, KavloCore::EntityTypeFace)},
        {"container only", false, {3}, EntityId()},
        {"empty", false, {}, EntityId()},
        {"body", true, {3, 20}, EntityId(0, 20, KavloCore::EntityTypeNone)},
        {"short path, type from the item", true, {3, 20, 30}, EntityId(30, 20, KavloCore::EntityTypeVertex)},
        {"short path, no item", false, {3, 20, 30}, EntityId(0, 20, KavloCore::EntityTypeNone)},
    };
    // The cases without items first, then the same database with the tree built.
    for (const bool withTree : {false, true}) {
        // The tree stays in the database once built, so the pass without items has to come first.
        if (withTree) {
            BuildTree();
        }
        for (const auto& c : cases) {
            if (c.withTree != withTree) {
                continue;
            }
            SCOPED_TRACE(c.name);
            // Preset to values that no numbered case expects, so an entity left untouched would
            // fail the checks.
            EntityId entity(5, 6, KavloCore::EntityTypeText);
            // Looking up an item may open segments; the depths taken here must be the same after
            // the call.
            const StackDepths before = Depths();
            Builder().ExtractEntityId(RenderId(c.values, RenderId::OriginVisual), entity);
            EXPECT_EQ(entity.id, c.expected.id);
            EXPECT_EQ(entity.parentId, c.expected.parentId);
            EXPECT_EQ(entity.type, c.expected.type);
            ExpectDepths(before);
        }
    }
}

TEST_F(SceneRenderIdTest, ComposedIdsOfTheTreeAreReadBack)
{
    BuildTree();
    RenderId composed;
    const EntityId face(77, 20, KavloCore::EntityTypeFace);
    // A face is composed as {3, 20, k, 77}, without its type. The comparison below can therefore
    // hold only if the extraction finds shell 77 in the tree and takes the type from it.
    Builder().BuildRenderId(composed, face, kFirst, kSecond);
    EntityId back;
    Builder().ExtractEntityId(composed, back);
    EXPECT_EQ(back, face);
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
