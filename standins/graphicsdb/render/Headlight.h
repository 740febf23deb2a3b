// The light of a lit scene: one directional light shining from the camera along its view, with some
// ambient light, on both sides of every face. Normals are given in an item's object space and carried to
// world space by the inverse transpose of its net matrix.
#pragma once

#include "core/AttributeTypes.h"
#include "graphicsdb/render/RenderTarget.h"
#include "graphicsdb/viewing/Camera.h"
#include "graphicsdb/viewing/ViewingExport.h"

#include <cstddef>

namespace graphicsdb {

class GRAPHICSDB_VIEWING_API Headlight {
public:
    static constexpr double kAmbient = 0.3;

    // net: object to world, row vectors (translation ignored).
    Headlight(const MatrixD &net, const Camera &camera);

    // The brightness (kAmbient .. 1) of a face with this object-space normal; a zero normal gets the
    // ambient light only.
    float intensity(double nx, double ny, double nz) const;
    // intensity() of each of `count` normals (three floats each) whose flag is set, into out; the others'
    // entries are left as they are.
    void intensities(const float *normals, const unsigned char *set, std::size_t count, float *out) const;

    static Rgb shade(const Rgb &color, float intensity)
    {
        return Rgb{color.r * intensity, color.g * intensity, color.b * intensity};
    }

private:
    // intensity() by the light's values as the caller holds them: a loop passes copies of its own, which
    // its stores cannot change.
    static float intensityBy(const double (&normal)[3][3], bool identity, const Vec3 &toLight, double nx, double ny,
                             double nz);
#ifdef GRAPHICSDB_RENDER_SSE2
    // intensityBy for the two normals (three floats each) at `normals`, into out[0] and out[1].
    static void intensityPair(const double (&normal)[3][3], bool identity, const Vec3 &toLight, const float *normals,
                              float *out);
#endif

    // n_world[j] = sum_i n[i] * normal_[i][j].
    double normal_[3][3];
    bool identity_ = false;   // normal_ is the identity
    Vec3 toLight_;
};

} // namespace graphicsdb
