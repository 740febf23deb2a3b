// The frustum of a selection area, expressed in one segment's object coordinates: the region whose
// points project inside the area (and, in perspective, lie in front of the camera's near limit). Used to
// cull boxes; a box that is not surely outside counts as overlapping.
#pragma once

#include "graphicsdb/viewing/Box3.h"
#include "graphicsdb/viewing/CullBox.h"
#include "graphicsdb/viewing/Matrix4.h"
#include "graphicsdb/viewing/WindowRect.h"
#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

class GRAPHICSDB_VIEWING_API AreaFrustum {
public:
    // objectToWindow is homogeneous (divide by w); minimumW is the smallest w a point may have to be
    // projected (Camera::minimumW), which for orthographic views adds no plane.
    AreaFrustum(const WindowRect &area, const Matrix4 &objectToWindow, double minimumW, bool perspective);

    bool mayOverlap(const Box3 &objectBox) const;
    // The same for a culling box, read in place: the answer mayOverlap gives for it as a Box3. Inline: a
    // walk tests a box for every run and child it reaches.
    bool mayOverlap(const CullBox &objectBox) const
    {
        if (objectBox.empty) {
            return false;
        }
        return mayOverlapCorners({objectBox.min[0], objectBox.min[1], objectBox.min[2], objectBox.max[0],
                                  objectBox.max[1], objectBox.max[2]});
    }
    // The same for a ball: often much tighter than its box, and as cheap.
    bool mayOverlapBall(const Vec3 &centre, double radius) const;
    // Leaves out the plane of a perspective camera's near limit when the whole box lies clearly in front
    // of it: then it culls no box inside, nor a ball around points inside, and the answers for those
    // stay the same.
    void leaveOutNearPlaneWithin(const CullBox &box);
    // Works out, per plane, a value of the plane over a box below which any box inside the given one is
    // surely culled, so that most culled boxes skip the test relative to their own magnitudes. The
    // answers stay the same for boxes inside; every box is still tested as before when this is not
    // called.
    void boundMagnitudesWithin(const CullBox &box);
    // Undoes leaveOutNearPlaneWithin and boundMagnitudesWithin: the frustum answers again as it did when
    // it was made, for any box.
    void restoreAsMade();
    // The planes a box is tested against: the area's four sides and, in perspective, the near limit.
    int planeCount() const { return planeCount_; }

private:
    struct Plane {
        double a;
        double b;
        double c;
        double d;
        // Where the corner of a box that reaches farthest along the normal is, per axis, in the box's
        // corners (min x, y, z, then max x, y, z): its max where the coefficient is not negative. Worked
        // out once, not at every box.
        unsigned char farX;
        unsigned char farY;
        unsigned char farZ;
        // Below this, the plane lies clearly beyond any box inside the one boundMagnitudesWithin was
        // given; minus infinity until then.
        double surelyBeyond;
    };

    // A box's corners: min x, y, z, then max x, y, z.
    using Corners = double[6];

    bool mayOverlapCorners(const Corners &corners) const
    {
        for (int i = 0; i < planeCount_; ++i) {
            if (planeCulls(planes_[i], corners)) {
                return false;
            }
        }
        return true;
    }
    static bool planeCulls(const Plane &p, const Corners &corners)
    {
        // The largest value of the plane over the box, at the corner the normal points to.
        const double best = p.a * corners[p.farX] + p.b * corners[p.farY] + p.c * corners[p.farZ] + p.d;
        return !(best >= 0.0) && (best < p.surelyBeyond || culls(p, best, corners));
    }
    // Whether a plane whose largest value over a box is below zero lies clearly beyond it. Out of line:
    // most boxes never get here.
    static bool culls(const Plane &p, double best, const Corners &corners);
    static double magnitude(const Plane &p, const Corners &corners);

    Plane planes_[5];
    int planeCount_ = 0;
    bool nearPlane_ = false;   // the last plane
    bool perspective_ = false;   // made with the near plane, which is kept in planes_ when left out
};

} // namespace graphicsdb
