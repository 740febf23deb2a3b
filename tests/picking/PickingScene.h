// Small scenes for the picking and box tests, built in the graphics database as node construction and
// geometry items leave them: node segments renumbered to their ids below the picture, items renumbered
// to their ids (text keeps its native key).
#pragma once

#include "support/AdapterFixture.h"
#include "support/MarkingScene.h"

#include "kavlocore/RenderId.h"

#include <vector>

namespace KavloHoops {
namespace Testing {

enum class ItemKind { Marker, Shell, Polyline, Polygon, Text };

class PickingTest : public AdapterFixture {
protected:
    // Inserts an item of the kind around world (x, y, z) into the node segments of nodePath (created
    // where needed) and returns the key it answers to there: its id, or for text its native key.
    HC_KEY AddItem(const std::vector<unsigned long long> &nodePath, unsigned long long itemId, ItemKind kind, float x,
                   float y, float z = 0.0f);
    // Sets a modelling matrix on the node segment of nodePath.
    void SetNodeMatrix(const std::vector<unsigned long long> &nodePath, const float matrix[16]);
    // Sets a visibility on the node segment of nodePath.
    void SetNodeVisibility(const std::vector<unsigned long long> &nodePath, const char *visibility);
    // The pixel where world (x, y) shows in the fixture's picture, rounded to the nearest.
    static int PixelX(float x);
    static int PixelY(float y);

    static KavloCore::RenderId Path(std::vector<unsigned long long> values);
};

} // namespace Testing
} // namespace KavloHoops
