#include "core/Shell.h"

namespace graphicsdb {

long long Shell::triangleCount() const
{
    long long triangles = 0;
    for (std::size_t i = 0; i < faceList_.size(); i += static_cast<std::size_t>(faceList_[i]) + 1)
        triangles += faceList_[i] - 2;
    return triangles;
}

void Shell::append(const Shell &other)
{
    const int shift = pointCount();
    auto &points = editPoints();
    points.insert(points.end(), other.points().begin(), other.points().end());
    faceList_.reserve(faceList_.size() + other.faceList_.size());
    for (std::size_t i = 0; i < other.faceList_.size();) {
        const int count = other.faceList_[i];
        faceList_.push_back(count);
        for (int j = 1; j <= count; ++j)
            faceList_.push_back(other.faceList_[i + static_cast<std::size_t>(j)] + shift);
        i += static_cast<std::size_t>(count) + 1;
    }
    faceCount_ += other.faceCount_;
}

void Shell::compact()
{
    editPoints().shrink_to_fit();
    faceList_.shrink_to_fit();
}

long long Shell::bytes() const
{
    return static_cast<long long>(sizeof(Shell)) + PointGeometry::bytes() +
           static_cast<long long>(faceList_.capacity() * sizeof(int));
}

} // namespace graphicsdb
