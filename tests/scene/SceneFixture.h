#pragma once

#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/SceneBuilder.h"
#include "kavlocore/WideString.h"
#include "support/AdapterFixture.h"

#include <memory>
#include <string>

namespace KavloHoops {
namespace Testing {

// A scene builder made by SceneBuilderHoopsFactory, working through the fixture's adapter; a library
// segment "/library"; the view opens node 1 when a build starts; distinct default colours.
class SceneFixture : public AdapterFixture {
public:
    static constexpr const char* kLibraryPath = "/library";
    static constexpr const char* kContainerLibraryPath = "/library/geomcontainers";

protected:
    void SetUp() override;
    void TearDown() override;

    KavloCore::SceneBuilder& Builder() { return *builder_; }

    // Geometry in the open node, owned by it afterwards: a triangle around (x, y), a marker at it, a
    // short line through it.
    void AddTriangle(unsigned long long id, float x, float y);
    void AddMarker(unsigned long long id, float x, float y);
    void AddLine(unsigned long long id, float x, float y);

    // The decimal segment name of a node id (its low 32 bits, read as signed).
    static std::string SegmentName(unsigned long long id);
    // The id of the colour node of a colour.
    static unsigned long long ColorNodeId(const KavloCore::RGBAColor& color);
    static KavloCore::WideString ColorNodeName(const KavloCore::RGBAColor& color);

    static const KavloCore::RGBAColor kFaceColor;
    static const KavloCore::RGBAColor kEdgeColor;
    static const KavloCore::RGBAColor kVertexColor;

private:
    std::unique_ptr<KavloCore::SceneBuilder> builder_;
};

} // namespace Testing
} // namespace KavloHoops
