// Triangle meshes of simple solids with their normals, for the sample assembly.
#pragma once

#include "ModelData.h"

namespace KavloView {

class MeshShapes {
public:
    // An axis-aligned box: four corners and one normal per side.
    static Mesh Box(const std::string& name, const float centre[3], const float size[3]);
    // An upright cylinder standing on its base centre, with smooth sides and flat caps.
    static Mesh Cylinder(const std::string& name, const float base[3], float radius, float height, int segments);
    // A sphere of rings and segments.
    static Mesh Sphere(const std::string& name, const float centre[3], float radius, int rings, int segments);
};

} // namespace KavloView
