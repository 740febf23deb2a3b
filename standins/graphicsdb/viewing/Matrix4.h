// A 4 x 4 matrix stored row by row, applied to row vectors: p' = [x y z 1] * M, translation in 12..14.
#pragma once

#include "graphicsdb/viewing/Vec3.h"
#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

class GRAPHICSDB_VIEWING_API Matrix4 {
public:
    // The identity.
    Matrix4();

    static Matrix4 identity() { return Matrix4(); }
    // In line: every transformed-points call and every matrix of an ownership chain converts one.
    static Matrix4 fromFloats(const float m[16])
    {
        Matrix4 r(Uninitialized{});
        for (int i = 0; i < 16; ++i) {
            r.m_[i] = m[i];
        }
        return r;
    }
    static Matrix4 fromDoubles(const double m[16]);
    static Matrix4 translation(double x, double y, double z);
    static Matrix4 scale(double x, double y, double z);
    // Rotation about the z axis by an angle in radians, counter-clockwise seen from +z.
    static Matrix4 rotationZ(double radians);

    double operator[](int i) const { return m_[i]; }
    double &operator[](int i) { return m_[i]; }
    double at(int row, int column) const { return m_[row * 4 + column]; }
    const double *data() const { return m_; }

    void toFloats(float out[16]) const;
    void toDoubles(double out[16]) const;

    // First this, then other: p * (A * B) == (p * A) * B.
    Matrix4 operator*(const Matrix4 &other) const;
    // Matrix4() * m bit for bit, without the multiply while m is finite: each entry plus 0.0, which is
    // what the products' sums give (a zero comes out +0).
    static Matrix4 identityTimes(const Matrix4 &m);

    Vec4 apply(const Vec3 &p) const
    {
        return {p.x * m_[0] + p.y * m_[4] + p.z * m_[8] + m_[12], p.x * m_[1] + p.y * m_[5] + p.z * m_[9] + m_[13],
                p.x * m_[2] + p.y * m_[6] + p.z * m_[10] + m_[14], p.x * m_[3] + p.y * m_[7] + p.z * m_[11] + m_[15]};
    }
    // Apply, divided by w where w is neither 0 nor 1.
    Vec3 transformPoint(const Vec3 &p) const { return apply(p).projected(); }

    // False when the matrix is singular (or not finite); out is then untouched.
    bool inverse(Matrix4 &out) const;
    bool isFinite() const;
    bool isIdentity() const;
    // True when the last column is (0, 0, 0, 1): no projective part.
    bool isAffine() const;

private:
    struct Uninitialized {};
    explicit Matrix4(Uninitialized) {}

    double m_[16];
};

} // namespace graphicsdb
