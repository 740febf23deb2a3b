#include "graphicsdb/viewing/Matrix4.h"

#include <cmath>
#include <utility>

namespace graphicsdb {

Matrix4::Matrix4() : m_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

Matrix4 Matrix4::fromDoubles(const double m[16])
{
    Matrix4 r(Uninitialized{});
    for (int i = 0; i < 16; ++i) {
        r.m_[i] = m[i];
    }
    return r;
}

Matrix4 Matrix4::translation(double x, double y, double z)
{
    Matrix4 r;
    r.m_[12] = x;
    r.m_[13] = y;
    r.m_[14] = z;
    return r;
}

Matrix4 Matrix4::scale(double x, double y, double z)
{
    Matrix4 r;
    r.m_[0] = x;
    r.m_[5] = y;
    r.m_[10] = z;
    return r;
}

Matrix4 Matrix4::rotationZ(double radians)
{
    Matrix4 r;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Row vectors: x' = x c - y s, y' = x s + y c.
    r.m_[0] = c;
    r.m_[1] = s;
    r.m_[4] = -s;
    r.m_[5] = c;
    return r;
}

void Matrix4::toFloats(float out[16]) const
{
    for (int i = 0; i < 16; ++i) {
        out[i] = static_cast<float>(m_[i]);
    }
}

void Matrix4::toDoubles(double out[16]) const
{
    for (int i = 0; i < 16; ++i) {
        out[i] = m_[i];
    }
}

Matrix4 Matrix4::operator*(const Matrix4 &other) const
{
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += m_[row * 4 + k] * other.m_[k * 4 + col];
            }
            r.m_[row * 4 + col] = sum;
        }
    }
    return r;
}

Matrix4 Matrix4::identityTimes(const Matrix4 &m)
{
    // A non-finite entry spreads NaN through its column (0 * inf); the product itself says how.
    if (!m.isFinite()) {
        return Matrix4() * m;
    }
    Matrix4 r(Uninitialized{});
    for (int i = 0; i < 16; ++i) {
        r.m_[i] = m.m_[i] + 0.0;
    }
    return r;
}

bool Matrix4::inverse(Matrix4 &out) const
{
    // Gauss-Jordan elimination with partial pivoting on [M | I].
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m_[r * 4 + c];
            a[r][c + 4] = (r == c) ? 1.0 : 0.0;
        }
    }
    double scale = 0.0;
    for (double v : m_) {
        scale = std::fmax(scale, std::fabs(v));
    }
    if (!(scale > 0.0) || !std::isfinite(scale)) {
        return false;
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) {
                pivot = r;
            }
        }
        if (std::fabs(a[pivot][col]) <= 1e-12 * scale) {
            return false;
        }
        if (pivot != col) {
            for (int c = 0; c < 8; ++c) {
                std::swap(a[pivot][c], a[col][c]);
            }
        }
        const double inv = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c) {
            a[col][c] *= inv;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0) {
                continue;
            }
            const double f = a[r][col];
            for (int c = 0; c < 8; ++c) {
                a[r][c] -= f * a[col][c];
            }
        }
    }
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 4; ++c) {
            r.m_[row * 4 + c] = a[row][c + 4];
        }
    }
    if (!r.isFinite()) {
        return false;
    }
    out = r;
    return true;
}

bool Matrix4::isFinite() const
{
    // v - v is 0 for a finite v and NaN otherwise, and a NaN stays in the sum. No branch per entry: the
    // matrices asked about are finite.
    // Two sums, one for even and one for odd entries, so that the compiler can keep them in one register.
    double sums[2] = {0.0, 0.0};
    for (int i = 0; i < 16; i += 2) {
        sums[0] += m_[i] - m_[i];
        sums[1] += m_[i + 1] - m_[i + 1];
    }
    return sums[0] + sums[1] == 0.0;
}

bool Matrix4::isIdentity() const
{
    const Matrix4 identity;
    for (int i = 0; i < 16; ++i) {
        if (m_[i] != identity.m_[i]) {
            return false;
        }
    }
    return true;
}

bool Matrix4::isAffine() const
{
    return m_[3] == 0.0 && m_[7] == 0.0 && m_[11] == 0.0 && m_[15] == 1.0;
}

} // namespace graphicsdb
