/*
 * Builds small scenes in the graphics database for tests that pick items or ask for their boxes. A
 * node path is opened segment by segment, something is inserted or set in the innermost segment,
 * and the path is closed again, so the helpers leave the segment stack as they found it. The pixel
 * helpers turn world coordinates into the window position a test picks at. They match a picture
 * that shows -1 to 1 in both directions.
 */
#include "PickingScene.h"

#include <cmath>

namespace KavloHoops {
namespace Testing {
namespace {

constexpr const char *kLocalScope = "local";
constexpr float kHalfSize = 0.05f;

HC_KEY insert(ItemKind kind, float x, float y, float z)
{
    const float h = kHalfSize;
    switch (kind) {
    case ItemKind::Marker:
        return HC_Insert_Marker(x, y, z);
    case ItemKind::Shell: {
        const float points[] = {x - h, y - h, z, x + h, y - h, z, x, y + h, z};
        const int faces[] = {3, 0, 1, 2};
        return HC_Insert_Shell(3, points, 4, faces);
    }
    case ItemKind::Polyline: {
        const float points[] = {x - h, y, z, x + h, y, z};
        return HC_Insert_Polyline(2, points);
    }
    case ItemKind::Polygon: {
        const float points[] = {x - h, y - h, z, x + h, y - h, z, x + h, y + h, z, x - h, y + h, z};
        return HC_Insert_Polygon(4, points);
    }
    case ItemKind::Text: {
        const unsigned short units[] = {'t', 0};
        return HC_Insert_Text_With_Encoding(x, y, z, "wcs", units);
    }
    }
    // Reached only by a value outside the listed kinds, since every case above returns.
    return -1;
}

} // namespace

HC_KEY PickingTest::AddItem(const std::vector<unsigned long long> &nodePath, unsigned long long itemId, ItemKind kind,
                            float x, float y, float z)
{
    OpenNodePath(Segments(), nodePath);
    HC_KEY key = insert(kind, x, y, z);
    // Text skips the renumbering, so the caller gets the key the insertion returned and itemId
    // goes unused.
    if (kind != ItemKind::Text) {
        key = HC_Renumber_Key(key, static_cast<HC_KEY>(itemId), kLocalScope);
        EXPECT_EQ(key, static_cast<HC_KEY>(itemId));
    }
    CloseNodePath(Segments());
    return key;
}

void PickingTest::SetNodeMatrix(const std::vector<unsigned long long> &nodePath, const float matrix[16])
{
    OpenNodePath(Segments(), nodePath);
    HC_Set_Modelling_Matrix(matrix);
    CloseNodePath(Segments());
}

void PickingTest::SetNodeVisibility(const std::vector<unsigned long long> &nodePath, const char *visibility)
{
    OpenNodePath(Segments(), nodePath);
    HC_Set_Visibility(visibility);
    CloseNodePath(Segments());
}

int PickingTest::PixelX(float x)
{
    // The range -1 to 1 maps to the first and last pixel: x = -1 gives 0 and x = 1 gives
    // kWindowWidth - 1.
    return static_cast<int>(std::lround((x + 1.0) * (kWindowWidth - 1) / 2.0));
}

int PickingTest::PixelY(float y)
{
    // Pixel rows count downwards, so y is flipped: y = 1 gives row 0 and y = -1 gives
    // kWindowHeight - 1.
    return static_cast<int>(std::lround((1.0 - y) * (kWindowHeight - 1) / 2.0));
}

KavloCore::RenderId PickingTest::Path(std::vector<unsigned long long> values)
{
    return KavloCore::RenderId(values, KavloCore::RenderId::OriginDefault);
}

} // namespace Testing
} // namespace KavloHoops
