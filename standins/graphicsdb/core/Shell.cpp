/*
 * Stores faces in one of two forms, selected by compact_: bare triangle indices, or a list with a
 * count before each face. Readers go through faceSize and faceIndex, which hide the difference. A
 * compact shell can also hold the list form as a cache, built on demand by faceList() and
 * discarded by append. Appending faces that are not all triangles to a compact shell turns it into
 * the list form for good.
 */
#include "core/Shell.h"

#include <new>

namespace graphicsdb {

Shell::Shell(HC_KEY native, std::vector<float> points, const int *faceList, int faceListLength, int faceCount)
    : PointGeometry(Kind::Shell, native, std::move(points)), faceList_(faceList, faceList + faceListLength),
      faceCount_(faceCount), compact_(false)
{
}

Shell::Shell(HC_KEY native, std::vector<float> points, TriangleIndices triangles)
    : PointGeometry(Kind::Shell, native, std::move(points)), triangles_(std::move(triangles)),
      faceCount_(triangles_.triangleCount()), compact_(true)
{
}

Shell::Shell(HC_KEY native, std::vector<float> points, std::uint16_t *narrow, std::size_t length)
    : PointGeometry(Kind::Shell, native, std::move(points)), triangles_(narrow, length),
      faceCount_(triangles_.triangleCount()), compact_(true)
{
}

std::unique_ptr<Shell> Shell::withNarrowTriangles(HC_KEY native, int pointCount, const float *points,
                                                  const int *faceList, int faceListLength)
{
    const std::size_t indices = TriangleIndices::narrowLength(faceListLength, pointCount);
    if (indices == 0)
        return nullptr;
    // The indices are checked into the block before anything is built in it, so that a face list that
    // is not triangles costs no points copied.
    struct Block {
        void *at;
        // Frees the block on every early exit, including an exception while the points are copied.
        // Deleting null does nothing, which is what happens after success.
        ~Block() { ::operator delete(at); }
    } block{::operator new(sizeof(Shell) + indices * sizeof(std::uint16_t))};
    // The indices begin directly behind the shell object, so the two live and die together.
    auto *narrow = reinterpret_cast<std::uint16_t *>(static_cast<char *>(block.at) + sizeof(Shell));
    if (!TriangleIndices::narrowIfTriangles(faceList, faceListLength, pointCount, narrow))
        return nullptr;
    std::vector<float> copied(points, points + 3 * static_cast<std::size_t>(pointCount));
    std::unique_ptr<Shell> shell(::new (block.at) Shell(native, std::move(copied), narrow, indices));
    // The shell owns the block from here on; without this reset it would be freed twice.
    block.at = nullptr;
    return shell;
}

const std::vector<int> &Shell::faceList() const
{
    // An empty list is the sign that the cache has to be built, so whatever changes triangles_
    // must also clear faceList_.
    if (compact_ && faceList_.empty())
        triangles_.expand(faceList_);
    return faceList_;
}

long long Shell::triangleCount() const
{
    if (compact_)
        return triangles_.triangleCount();
    long long triangles = 0;
    // Steps from count to count: for 4 0 1 2 3 3 0 2 4 it visits offsets 0 and 5 and adds 2 and 1,
    // giving 3 triangles.
    for (std::size_t i = 0; i < faceList_.size(); i += static_cast<std::size_t>(faceList_[i]) + 1)
        triangles += faceList_[i] - 2;
    return triangles;
}

void Shell::expandToFaceList()
{
    // May still hold the form that faceList() built earlier.
    faceList_.clear();
    triangles_.expand(faceList_);
    triangles_.clear();
    triangles_.shrink();
    compact_ = false;
}

void Shell::append(const Shell &other)
{
    // Must be read before the points are added: behind 4 existing points, the other shell's face 0
    // 1 2 becomes 4 5 6.
    const int shift = pointCount();
    auto &points = editPoints();
    points.insert(points.end(), other.points().begin(), other.points().end());
    if (faceCount_ == 0 && other.compact_) {
        compact_ = true;   // a point set takes on the triangles of the first shell with faces
        triangles_.clear();
    }
    // Stays compact if the other shell brings triangles or no faces at all.
    if (compact_ && (other.compact_ || other.faceCount_ == 0)) {
        faceList_.clear();   // the face list form is out of date
        faceList_.shrink_to_fit();
        triangles_.append(other.triangles_, shift, pointCount());
        faceCount_ += other.faceCount_;
        return;
    }
    if (compact_)
        expandToFaceList();
    const int length = other.faceListLength();
    faceList_.reserve(faceList_.size() + static_cast<std::size_t>(length));
    // The offsets are those of the list form even when the other shell is compact: each triangle
    // then takes 4 places, so they run 0, 4, 8.
    for (int offset = 0; offset < length;) {
        const int count = other.faceSize(offset);
        faceList_.push_back(count);
        for (int k = 0; k < count; ++k)
            faceList_.push_back(other.faceIndex(offset, k) + shift);
        offset += count + 1;
    }
    faceCount_ += other.faceCount_;
}

void Shell::compact()
{
    editPoints().shrink_to_fit();
    if (!compact_)
        faceList_.shrink_to_fit();
    triangles_.shrink();
}

long long Shell::bytes() const
{
    return static_cast<long long>(sizeof(Shell)) + PointGeometry::bytes() + triangles_.bytes() +
           static_cast<long long>(faceList_.capacity() * sizeof(int));
}

} // namespace graphicsdb
