// Reads a model file with the Open Asset Import Library (any format it reads): its node tree with the
// transforms, its triangle meshes with normals and vertex colours, line and point primitives, and the
// diffuse (or base) colour and opacity of each mesh's material. Feature and boundary edges of every mesh
// are found here too.
#pragma once

#include "ModelData.h"

#include <string>

namespace KavloView {

class Progress;

class ModelLoader {
public:
    // Throws ViewerError for a file that is missing or unreadable, that the importer refuses, or that
    // holds no mesh.
    static Model Load(const std::string& path, Progress& progress);
};

} // namespace KavloView
