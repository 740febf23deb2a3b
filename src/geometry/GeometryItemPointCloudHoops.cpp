/*
 * Inserts an array of points as a shell without faces and passes colour and size changes on to the
 * graphics library. Construction, colouring and enlarging all act on whichever segment is open, so
 * the caller has to open the item's segment before each of them. The point size stored at
 * construction is the base that later size changes scale from.
 */
#include "geometry/GeometryItemPointCloudHoops.h"

#include "geometry/HoopsCallGuard.h"
#include "hoops/hc.h"

namespace KavloHoops {

namespace {

const char* const kLocalScope = "local";

// Single precision on purpose: the size the segments get is this float widened to double.
constexpr float kPointSize = 0.1f;
constexpr double kEnlargement = 2.0;

} // namespace

GeometryItemPointCloudHoops::GeometryItemPointCloudHoops(const unsigned long long& id, const int& pointCount,
                                                         float* points)
    : KavloCore::AGeometryItemPointCloud(id)
{
    // Widening 0.1f gives about 0.1000000015 rather than 0.1, and enlarging doubles exactly that
    // value.
    pointSize = static_cast<double>(kPointSize);
    long long inserted = 0;
    // If a call in here throws, inserted stays 0, so the item is built without geometry and is not
    // renumbered.
    CallReportingExceptions([&] {
        HC_Set_Marker_Size(pointSize);
        inserted = HC_Insert_Shell(pointCount, points, 0, nullptr);
    });
    setInsertedKey(inserted);
    if (hasGeometry()) {
        // The key keeps the insertion key whatever the renumbering answers.
        HC_Renumber_Key(key, static_cast<HC_KEY>(id), kLocalScope);
    }
}

GeometryItemPointCloudHoops::~GeometryItemPointCloudHoops() = default;

void GeometryItemPointCloudHoops::Update(const double*) {}

void GeometryItemPointCloudHoops::GetCenter(float*) {}

bool GeometryItemPointCloudHoops::Test(const KavloCore::Ray&, double&)
{
    return false;
}

void GeometryItemPointCloudHoops::SetColor(const KavloCore::RGBAColor& color)
{
    // The base takes the colour first, because GetColor() is read back from it on the next line.
    KavloCore::AGeometryItemPointCloud::SetColor(color);
    colorOpenSegmentGeometry(GetColor());
}

void GeometryItemPointCloudHoops::RestoreColor()
{
    KavloCore::AGeometryItemPointCloud::RestoreColor();
    colorOpenSegmentGeometry(GetColor());
}

void GeometryItemPointCloudHoops::SetEnlarged(const bool& on)
{
    // Scaled from the stored size, not the current one, so switching on twice still gives twice
    // the size, not four times.
    HC_Set_Marker_Size(on ? kEnlargement * pointSize : pointSize);
    KavloCore::AGeometryItemPointCloud::SetEnlarged(on);
}

} // namespace KavloHoops
