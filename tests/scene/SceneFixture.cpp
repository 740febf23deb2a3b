/*
 * Brings up an adapter with a scene builder attached, and gives scene tests small shapes to add
 * and the names of the nodes to expect. The base fixture is set up first, because the view, the
 * library segment and the default colours are reached through it. The builder is made last and
 * then given the adapter. The shape helpers make an item with the adapter's factory and hand it to
 * the builder, so a test opens a node before it calls them.
 */
#include "SceneFixture.h"

#include "kavlocore/AGeometryItem.h"
#include "kavlocore/AGeometryItemFactory.h"
#include "kavlocore/RenderingOptions.h"
#include "scene/SceneBuilderHoopsFactory.h"

#include <cstdint>

namespace KavloHoops {
namespace Testing {

const KavloCore::RGBAColor SceneFixture::kFaceColor(10, 20, 30, 255);
const KavloCore::RGBAColor SceneFixture::kEdgeColor(40, 50, 60, 255);
const KavloCore::RGBAColor SceneFixture::kVertexColor(70, 80, 90, 255);

void SceneFixture::SetUp()
{
    AdapterFixture::SetUp();
    OpenRootOnTopNode();
    Segments().CreateLibrary(kLibraryPath);
    KavloCore::RenderingOptions* options = Adapter().GetDisplayOptions();
    options->SetDefaultFaceColor(kFaceColor);
    options->SetDefaultEdgeColor(kEdgeColor);
    options->SetDefaultVertexColor(kVertexColor);
    SceneBuilderHoopsFactory factory;
    builder_.reset(factory.MakeSceneBuilder());
    ASSERT_NE(builder_, nullptr);
    builder_->SetAdapter(&Adapter());
}

void SceneFixture::TearDown()
{
    // The builder was given the adapter's address, so it goes before the base fixture is torn
    // down.
    builder_.reset();
    AdapterFixture::TearDown();
}

void SceneFixture::AddTriangle(unsigned long long id, float x, float y)
{
    float positions[9] = {x - 0.05f, y - 0.05f, 0, x + 0.05f, y - 0.05f, 0, x, y + 0.05f, 0};
    int indices[3] = {0, 1, 2};
    KavloCore::AGeometryItem* item =
        Adapter().GetGeometryItemFactory()->CreateTriangleSet(id, positions, nullptr, indices, 9, 0, 3, 1);
    ASSERT_TRUE(Builder().AddGeometry(item));
}

void SceneFixture::AddMarker(unsigned long long id, float x, float y)
{
    float position[3] = {x, y, 0};
    ASSERT_TRUE(Builder().AddGeometry(Adapter().GetGeometryItemFactory()->CreateVertex(id, position)));
}

void SceneFixture::AddLine(unsigned long long id, float x, float y)
{
    float points[6] = {x - 0.05f, y, 0, x + 0.05f, y, 0};
    // The 6 counts floats, not points: two points of three coordinates each.
    ASSERT_TRUE(Builder().AddGeometry(Adapter().GetGeometryItemFactory()->CreatePolyline(id, points, 6)));
}

std::string SceneFixture::SegmentName(unsigned long long id)
{
    // Ids that differ only above the low 32 bits share a name: 77 and 0x10000004D both give "77",
    // while 0xFFFFFFFF gives "-1".
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(id & 0xFFFFFFFFull)));
}

unsigned long long SceneFixture::ColorNodeId(const KavloCore::RGBAColor& color)
{
    return static_cast<unsigned long long>(static_cast<long long>(color.ToPositiveInt()));
}

KavloCore::WideString SceneFixture::ColorNodeName(const KavloCore::RGBAColor& color)
{
    KavloCore::WideString hex;
    color.ToHexString(hex);
    return u"color" + hex;
}

} // namespace Testing
} // namespace KavloHoops
