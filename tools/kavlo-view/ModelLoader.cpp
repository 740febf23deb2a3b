/*
 * Turns a model file into the viewer's own Model by letting the importer parse it and then copying
 * out what is needed. Load checks the file, converts the meshes one by one, and records where each
 * ended up in a table of indices. The node tree is converted last, because ConvertNode uses that
 * finished table to translate the importer's mesh numbers into positions in Model::meshes.
 * ConvertMesh sorts faces by their number of corners into triangles, lines and points, and fills
 * in normals and edges from them. Failures leave as ViewerError, with the path in the message.
 */
#include "ModelLoader.h"

#include "FeatureEdges.h"
#include "Progress.h"
#include "ViewerError.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace KavloView {
namespace {

// Normals that a model lacks are made here (SmoothNormals), in linear time, rather than by the importer,
// whose smoothing step costs most of a large model's load.
constexpr unsigned int kImportSteps = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                      aiProcess_SortByPType | aiProcess_ValidateDataStructure;

// Vertex normals as the area-weighted sum of the normals of the triangles that share the vertex.
std::vector<float> SmoothNormals(const std::vector<float>& positions, const std::vector<int>& triangles)
{
    // Sums are kept in double so that many small faces around one vertex add up with little
    // rounding; they become float only after normalising.
    std::vector<double> sum(positions.size(), 0.0);
    const std::size_t n = positions.size() / 3;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::size_t a = static_cast<std::size_t>(triangles[t]);
        const std::size_t b = static_cast<std::size_t>(triangles[t + 1]);
        const std::size_t c = static_cast<std::size_t>(triangles[t + 2]);
        // A negative index turns into a huge unsigned value in the cast, so this one test rejects
        // both ends of the range. The whole triangle is then left out.
        if (a >= n || b >= n || c >= n) {
            continue;
        }
        const double u[3] = {positions[3 * b] - positions[3 * a], positions[3 * b + 1] - positions[3 * a + 1],
                             positions[3 * b + 2] - positions[3 * a + 2]};
        const double v[3] = {positions[3 * c] - positions[3 * a], positions[3 * c + 1] - positions[3 * a + 1],
                             positions[3 * c + 2] - positions[3 * a + 2]};
        // The cross product is as long as twice the triangle's area, so adding it unnormalised
        // gives the area weighting. Legs of 1 and 2 at a right angle give length 2 for an area of
        // 1; a degenerate triangle adds nothing.
        const double face[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        for (const std::size_t corner : {a, b, c}) {
            for (int k = 0; k < 3; ++k) {
                sum[3 * corner + static_cast<std::size_t>(k)] += face[k];
            }
        }
    }
    std::vector<float> normals(positions.size(), 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const double length = std::sqrt(sum[3 * i] * sum[3 * i] + sum[3 * i + 1] * sum[3 * i + 1] +
                                        sum[3 * i + 2] * sum[3 * i + 2]);
        // A vertex used by no triangle, or whose face normals cancel out, keeps a zero normal
        // instead of being divided by zero.
        if (length > 0.0) {
            for (std::size_t k = 0; k < 3; ++k) {
                normals[3 * i + k] = static_cast<float>(sum[3 * i + k] / length);
            }
        }
    }
    return normals;
}

unsigned short Channel(float v)
{
    // NaN and infinities become 0 before the rounding, whose result would otherwise be
    // unspecified. In range, 0.5 gives 127.5 and rounds to 128.
    const float clamped = std::isfinite(v) ? std::min(1.0f, std::max(0.0f, v)) : 0.0f;
    return static_cast<unsigned short>(std::lround(clamped * 255.0f));
}

Rgba MaterialColor(const aiMaterial* material)
{
    // A missing material, or one without either colour, keeps the default grey of Rgba.
    Rgba color;
    if (material == nullptr) {
        return color;
    }
    aiColor4D c;
    // Physically based formats keep their colour as the base colour; the others as the diffuse one.
    if (aiGetMaterialColor(material, AI_MATKEY_BASE_COLOR, &c) == AI_SUCCESS ||
        aiGetMaterialColor(material, AI_MATKEY_COLOR_DIFFUSE, &c) == AI_SUCCESS) {
        color.r = Channel(c.r);
        color.g = Channel(c.g);
        color.b = Channel(c.b);
        color.a = Channel(c.a);
    }
    // Opacity can only lower the alpha already read from the colour. An opacity of 0.5 turns 255
    // into 128, while 0.2 gives 51, which the floor below raises to 64.
    float opacity = 1.0f;
    if (aiGetMaterialFloat(material, AI_MATKEY_OPACITY, &opacity) == AI_SUCCESS && opacity < 1.0f) {
        color.a = std::min(color.a, Channel(opacity));
    }
    // A fully transparent material would show nothing at all; show it as glass.
    color.a = std::max<unsigned short>(color.a, 64);
    return color;
}

Matrix ToRowVectors(const aiMatrix4x4& m)
{
    // The importer's matrices act on column vectors; ours on row vectors: transpose.
    const float* a = &m.a1;
    // The importer stores its rows one after another from a1, with the translation at offsets 3, 7
    // and 11. Swapping row and column moves it to 12, 13 and 14, where Matrix expects it.
    Matrix out{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[static_cast<std::size_t>(r * 4 + c)] = a[c * 4 + r];
        }
    }
    return out;
}

// The order of steps matters: faces are sorted first, since the later steps depend on whether
// there are triangles, and positions are cleared last, since normals and edges are computed from
// them.
Mesh ConvertMesh(const aiMesh& source, const aiScene& scene)
{
    Mesh mesh;
    mesh.name = source.mName.length > 0 ? source.mName.C_Str() : "mesh";
    mesh.color = MaterialColor(source.mMaterialIndex < scene.mNumMaterials ? scene.mMaterials[source.mMaterialIndex]
                                                                         : nullptr);
    const unsigned int n = source.mNumVertices;
    // Line segments are only collected as index pairs here; they are chained into polylines once
    // the positions have been copied.
    std::vector<std::pair<int, int>> lines;
    for (unsigned int f = 0; f < source.mNumFaces; ++f) {
        const aiFace& face = source.mFaces[f];
        if (face.mNumIndices == 3) {
            mesh.triangles.insert(mesh.triangles.end(), {static_cast<int>(face.mIndices[0]),
                                                         static_cast<int>(face.mIndices[1]),
                                                         static_cast<int>(face.mIndices[2])});
        } else if (face.mNumIndices == 2) {
            lines.emplace_back(static_cast<int>(face.mIndices[0]), static_cast<int>(face.mIndices[1]));
        } else if (face.mNumIndices == 1 && face.mIndices[0] < n) {
            // Points are copied by value into the cloud, so they survive the clearing of positions
            // at the end.
            const aiVector3D& p = source.mVertices[face.mIndices[0]];
            mesh.cloud.insert(mesh.cloud.end(), {p.x, p.y, p.z});
        }
    }
    mesh.positions.reserve(3 * static_cast<std::size_t>(n));
    for (unsigned int v = 0; v < n; ++v) {
        const aiVector3D& p = source.mVertices[v];
        mesh.positions.insert(mesh.positions.end(), {p.x, p.y, p.z});
    }
    if (source.HasNormals() && !mesh.triangles.empty()) {
        mesh.normals.reserve(3 * static_cast<std::size_t>(n));
        for (unsigned int v = 0; v < n; ++v) {
            const aiVector3D& p = source.mNormals[v];
            mesh.normals.insert(mesh.normals.end(), {p.x, p.y, p.z});
        }
    }
    // Normals from the file take precedence; they are computed only when it has none.
    if (mesh.normals.empty() && !mesh.triangles.empty()) {
        mesh.normals = SmoothNormals(mesh.positions, mesh.triangles);
    }
    if (source.HasVertexColors(0) && !mesh.triangles.empty()) {
        mesh.colors.reserve(3 * static_cast<std::size_t>(n));
        for (unsigned int v = 0; v < n; ++v) {
            const aiColor4D& c = source.mColors[0][v];
            mesh.colors.insert(mesh.colors.end(), {c.r, c.g, c.b});
        }
    }
    if (!mesh.triangles.empty()) {
        mesh.edges = FeatureEdges::Find(mesh.positions, mesh.triangles);
    }
    // Lines of the file join the feature edges in the same list, so both are drawn as edges later.
    if (!lines.empty()) {
        auto chained = FeatureEdges::Chain(mesh.positions, lines);
        mesh.edges.insert(mesh.edges.end(), chained.begin(), chained.end());
    }
    if (mesh.triangles.empty()) {
        // A mesh of lines or points only: nothing is drawn from its vertex array.
        mesh.positions.clear();
    }
    return mesh;
}

// Copies the subtree recursively, keeping nodes without meshes because their transforms and
// children still count.
ModelNode ConvertNode(const aiNode& source, const std::vector<int>& meshIndex)
{
    ModelNode node;
    node.name = source.mName.length > 0 ? source.mName.C_Str() : "node";
    node.transform = ToRowVectors(source.mTransformation);
    for (unsigned int i = 0; i < source.mNumMeshes; ++i) {
        const unsigned int m = source.mMeshes[i];
        // An index of -1 marks a mesh that Load dropped as empty; the node simply does not place
        // it.
        if (m < meshIndex.size() && meshIndex[m] >= 0) {
            node.meshes.push_back(meshIndex[m]);
        }
    }
    for (unsigned int i = 0; i < source.mNumChildren; ++i) {
        node.children.push_back(ConvertNode(*source.mChildren[i], meshIndex));
    }
    return node;
}

bool Readable(const std::string& path)
{
    // Opening alone does not prove that the content can be read, so one byte is tried. An empty
    // file hits the end at once and still counts as readable, leaving the verdict to the importer.
    std::ifstream in(path, std::ios::binary);
    char byte = 0;
    return in.good() && (in.read(&byte, 1) || in.eof());
}

} // namespace

Model ModelLoader::Load(const std::string& path, Progress& progress)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        throw ViewerError("model file '" + path + "' does not exist");
    }
    if (!std::filesystem::is_regular_file(status) || !Readable(path)) {
        throw ViewerError("model file '" + path + "' cannot be read");
    }
    progress.Stage("loading " + path);
    // The importer owns the scene and frees it when this function returns, so everything the model
    // keeps has to be copied out before then.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, kImportSteps);
    if (scene == nullptr || scene->mRootNode == nullptr) {
        std::string reason = importer.GetErrorString();
        // Line breaks in the importer's message become spaces to keep the error on one line.
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        throw ViewerError("model file '" + path + "' was refused by the importer: " +
                          (reason.empty() ? std::string("unknown format") : reason));
    }
    Model model;
    model.name = std::filesystem::path(path).filename().string();
    // Maps the importer's mesh numbers to ours. Three meshes of which the second is empty give 0,
    // -1, 1.
    std::vector<int> meshIndex(scene->mNumMeshes, -1);
    for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
        progress.Step("reading meshes", m, scene->mNumMeshes);
        Mesh mesh = ConvertMesh(*scene->mMeshes[m], *scene);
        // Positions are not tested because ConvertMesh has already cleared them for a mesh without
        // triangles; what counts is whether anything can be drawn.
        if (mesh.triangles.empty() && mesh.edges.empty() && mesh.cloud.empty()) {
            continue;
        }
        // The size before the push is the index the mesh is about to get, so this line must come
        // before the move.
        meshIndex[m] = static_cast<int>(model.meshes.size());
        model.meshes.push_back(std::move(mesh));
    }
    if (model.meshes.empty()) {
        throw ViewerError("model file '" + path + "' holds no meshes");
    }
    model.root = ConvertNode(*scene->mRootNode, meshIndex);
    progress.Done();
    return model;
}

} // namespace KavloView
