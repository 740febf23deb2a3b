// Every entity the builder makes is found again by picking at its pixel, and the picked render id gives
// back the entity's id, parent and type.
#include "SceneFixture.h"

#include "bridge/View3DAdapterHoops.h"
#include "filters/FilterManagerHoops.h"
#include "graphicsdb/embedding.h"
#include "kavlocore/AFilterManager.h"
#include "kavlocore/EntityId.h"
#include "kavlocore/RenderingOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {
namespace {

using KavloCore::EntityId;
using KavloCore::EntityType;
using KavloCore::RenderId;
using KavloCore::RGBAColor;
using KavloCore::SceneBuilder;

const char* const kNotAvailable = "not available";

enum class Shape { Triangle, Marker, Line };

struct BuiltEntity {
    const char* name;
    unsigned long long container;
    unsigned long long body;
    EntityType type;
    unsigned long long id;
    Shape shape;
    float x;
    float y;
    RGBAColor color;
};

class SceneRoundTripTest : public SceneFixture {
protected:
    void AddShape(const BuiltEntity& e)
    {
        switch (e.shape) {
        case Shape::Triangle:
            AddTriangle(e.id, e.x, e.y);
            break;
        case Shape::Marker:
            AddMarker(e.id, e.x, e.y);
            break;
        case Shape::Line:
            AddLine(e.id, e.x, e.y);
            break;
        }
    }

    // The pixel where a world point shows.
    static bool PixelOf(float x, float y, int& px, int& py)
    {
        const float world[3] = {x, y, 0};
        float pixel[3] = {0, 0, 0};
        if (!HC_Compute_Coordinates(kPicture, "world", world, "local pixels", pixel)) {
            return false;
        }
        px = static_cast<int>(std::lround(pixel[0]));
        py = static_cast<int>(std::lround(pixel[1]));
        return true;
    }
};

TEST_F(SceneRoundTripTest, EveryEntityIsPickedAndReadBack)
{
    // Filters start with everything hidden until the embedding application applies its display
    // options; this scene shows every kind it builds.
    KavloCore::AFilterManager& filters = *Adapter().GetFilterManager();
    for (int index = 0; index < FilterManagerHoops::FilterCount; ++index) {
        filters.SetFilterDisplayed(index, true);
    }
    const RGBAColor red(255, 0, 0, 255);
    // One body per entity type, so that each body carries the filter of its own type only.
    const BuiltEntity entities[] = {
        {"face", 20, 30, KavloCore::EntityTypeFace, 77, Shape::Triangle, -0.6f, 0.6f, red},
        {"face sharing the colour", 20, 30, KavloCore::EntityTypeFace, 78, Shape::Triangle, -0.2f, 0.6f, red},
        {"edge", 20, 31, KavloCore::EntityTypeEdge, 79, Shape::Line, 0.2f, 0.6f, red},
        {"vertex", 21, 32, KavloCore::EntityTypeVertex, 80, Shape::Marker, 0.6f, 0.6f, red},
        {"text type", 21, 33, KavloCore::EntityTypeText, 81, Shape::Triangle, -0.6f, -0.6f, red},
        {"construction type", 21, 34, KavloCore::EntityTypeConstruction, 82, Shape::Triangle, -0.2f, -0.6f,
         RGBAColor(0, 0, 255, 255)},
    };
    // 20 is a library container, 21 an ordinary one.
    SceneBuilder& b = Builder();
    ASSERT_TRUE(b.ConstructionBegin());
    ASSERT_TRUE(b.SceneBegin(10, u"scene"));
    for (const unsigned long long container : {20ull, 21ull}) {
        ASSERT_TRUE(b.ContainerBegin(container, u"container",
                                     container == 20 ? SceneBuilder::ContainerLibrary : SceneBuilder::ContainerOrdinary));
        for (const BuiltEntity& e : entities) {
            if (e.container != container) {
                continue;
            }
            ASSERT_TRUE(b.BodyBegin(e.body, u"body"));
            ASSERT_TRUE(b.EntityTypeBegin(e.type, u"type"));
            ASSERT_TRUE(b.EntityBegin(e.id, u"entity", e.color));
            AddShape(e);
            b.EntityEnd();
            b.EntityTypeEnd();
            b.BodyEnd();
        }
        b.ContainerEnd();
    }
    b.SceneEnd();
    b.ConstructionEnd();
    ExpectNothingOpenBeyondPicture();

    for (const BuiltEntity& e : entities) {
        SCOPED_TRACE(e.name);
        int px = 0;
        int py = 0;
        ASSERT_TRUE(PixelOf(e.x, e.y, px, py));
        GraphicsDb_Clear_Errors();
        RenderId picked;
        if (!Adapter().PickVisual(px, py, picked)) {
            GraphicsDb_Error error{};
            if (GraphicsDb_Last_Error(&error) && std::strstr(error.message, kNotAvailable) != nullptr) {
                GTEST_SKIP() << "picking is not available yet: " << error.message;
            }
            ADD_FAILURE() << "nothing picked at pixel (" << px << ", " << py << "); last error: " << error.message;
            continue;
        }
        // The host keeps the container render id at the key path of the container it addresses.
        b.GetContainerRenderId() = RenderId{1, 10, e.container};
        const EntityId expected(e.id, e.body, e.type);
        RenderId composed;
        b.BuildRenderId(composed, expected, e.color, e.color);
        if (e.container == 21) {
            // An ordinary container: the composed id is the picked key path itself.
            EXPECT_EQ(picked, composed) << picked.ToString() << " vs " << composed.ToString();
        }
        EntityId back;
        b.ExtractEntityId(picked, back);
        EXPECT_EQ(back.id, expected.id) << picked.ToString();
        EXPECT_EQ(back.parentId, expected.parentId) << picked.ToString();
        EXPECT_EQ(back.type, expected.type) << picked.ToString();
    }
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
