/*
 * Builds, combines, inverts and classifies 2-D affine matrices, and splits one into translation,
 * scale, rotation and skew. SetMatrix clears the parts, then Decompose moves what it recognises
 * out of the matrix and leaves the rest there; Flatten and GetMatrix multiply the two halves
 * together again. The getters and Decompose share the rotation and skew tests, so a change to a
 * test alters both.
 */
#include "DOD/Util/Matrix.h"

#include "DOD/Util/Error.h"

#include <cmath>

namespace Corvanta {
namespace DOD {

namespace {
constexpr double kTolerance = 1e-5;

// Whether the linear part of m is a rotation, and its angle in (-pi, pi].
// A rotation by t is [cos t, sin t, -sin t, cos t]. Taking the angle from both
// cos and sin (rather than from acos a alone) keeps the direction of the turn
// and covers every angle, so the rotation rebuilt from the angle gives back
// this linear part.
bool RotationAngle(const Matrix& m, double& angle)
{
    if (!Matrix::Equal(m.a, m.d) || !Matrix::Equal(m.c, -m.b) || !Matrix::Equal(m.a * m.a + m.b * m.b, 1.0))
        return false;
    // Written only on success. A quarter turn [0 1 -1 0] gives atan2(1, 0) = pi/2.
    angle = std::atan2(m.b, m.a);
    return true;
}
} // namespace

Matrix::Matrix(const double values[6])
{
    SetTo(values);
}

Matrix::Matrix(const double& a_, const double& b_, const double& c_, const double& d_, const double& e_,
               const double& f_)
    : a(a_), b(b_), c(c_), d(d_), e(e_), f(f_)
{
}

Matrix& Matrix::SetTo(const double values[6])
{
    return SetTo(values[0], values[1], values[2], values[3], values[4], values[5]);
}

Matrix& Matrix::SetTo(const double& a_, const double& b_, const double& c_, const double& d_,
                      const double& e_, const double& f_)
{
    // Copy first: the arguments may alias our own fields.
    const double v[6] = {a_, b_, c_, d_, e_, f_};
    a = v[0];
    b = v[1];
    c = v[2];
    d = v[3];
    e = v[4];
    f = v[5];
    return *this;
}

Matrix& Matrix::SetTo(const Matrix& other)
{
    *this = other;
    return *this;
}

Matrix& Matrix::operator=(const double values[6])
{
    return SetTo(values);
}

Matrix& Matrix::operator=(double value)
{
    a = b = c = d = e = f = value;
    return *this;
}

Matrix& Matrix::MakeIdentity()
{
    return SetTo(1, 0, 0, 1, 0, 0);
}

Matrix Matrix::operator*(const Matrix& o) const
{
    return Matrix(a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                  e * o.a + f * o.c + o.e, e * o.b + f * o.d + o.f);
}

Matrix Matrix::operator*(const double other[6]) const
{
    return *this * Matrix(other);
}

// The product is a temporary, complete before the assignment, so `m` may be this matrix itself.
Matrix& Matrix::Premultiply(const Matrix& m)
{
    *this = m * *this;
    return *this;
}

bool Matrix::operator==(const Matrix& o) const
{
    return a == o.a && b == o.b && c == o.c && d == o.d && e == o.e && f == o.f;
}

bool Matrix::operator==(const double other[6]) const
{
    return *this == Matrix(other);
}

Matrix& Matrix::Inverse()
{
    const double det = a * d - c * b;
    if (det == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The six quotients are computed from the old fields before SetTo stores any. [2 0 0 4 6 8]
    // has determinant 8 and becomes [0.5 0 0 0.25 -3 -2], which takes (8, 12) back to (1, 1).
    SetTo(d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det);
    return *this;
}

Matrix Matrix::Inverted() const
{
    Matrix m(*this);
    m.Inverse();
    return m;
}

void Matrix::Fill(double values[6]) const
{
    values[0] = a;
    values[1] = b;
    values[2] = c;
    values[3] = d;
    values[4] = e;
    values[5] = f;
}

void Matrix::TransformPoint(double& x, double& y) const
{
    const double nx = a * x + c * y + e;
    const double ny = b * x + d * y + f;
    x = nx;
    y = ny;
}

bool Matrix::IsIdentity() const
{
    return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0;
}

bool Matrix::Equal(double x, double y)
{
    return std::fabs(x - y) < kTolerance;
}

// A result of 0 means either no turn or no pure rotation; the caller cannot tell which.
double Matrix::GetRotation() const
{
    double angle = 0;
    return RotationAngle(*this, angle) ? angle : 0.0;
}

void Matrix::GetScaling(double& sx, double& sy) const
{
    if (b == 0 && c == 0 && a != 0 && d != 0) {
        sx = a;
        sy = d;
    } else {
        sx = sy = 0;
    }
}

namespace {
// A skew [1 b c 1] is invertible unless b*c == 1, i.e. b == 1/c.
bool IsInvertibleSkew(const Matrix& m)
{
    // With c == 0 the quotient is infinite, so Equal fails and [1 b 0 1] counts as invertible.
    // With b = 2 and c = 0.5 the difference is 0 and the skew is refused.
    return m.a == 1 && m.d == 1 && !Matrix::Equal(m.b - 1.0 / m.c, 0.0);
}
} // namespace

void Matrix::GetSkewing(double& kx, double& ky) const
{
    if (IsInvertibleSkew(*this)) {
        kx = std::atan(b);
        ky = std::atan(c);
    } else {
        kx = ky = 0;
    }
}

// ---------------------------------------------------------------------------

DecomposedMatrix::DecomposedMatrix(const double values[6])
{
    SetMatrix(Matrix(values));
}

DecomposedMatrix::DecomposedMatrix(const double& a, const double& b, const double& c, const double& d,
                                   const double& e, const double& f)
{
    SetMatrix(Matrix(a, b, c, d, e, f));
}

DecomposedMatrix::DecomposedMatrix(const Matrix& m)
{
    SetMatrix(m);
}

DecomposedMatrix& DecomposedMatrix::operator=(const Matrix& m)
{
    SetMatrix(m);
    return *this;
}

void DecomposedMatrix::SetMatrix(const Matrix& m)
{
    matrix = m;
    ResetDecomposition();
    Decompose();
}

bool DecomposedMatrix::IsDecompositionEmpty() const
{
    return translateX == 0 && translateY == 0 && scaleX == 1 && scaleY == 1 && rotation == 0 &&
           skewX == 0 && skewY == 0;
}

void DecomposedMatrix::ResetDecomposition()
{
    translateX = translateY = 0;
    scaleX = scaleY = 1;
    rotation = 0;
    skewX = skewY = 0;
}

void DecomposedMatrix::Decompose()
{
    // Splitting again would overwrite the parts held, edits included.
    if (!IsDecompositionEmpty())
        return;
    Matrix& m = matrix;
    // The translation applies last and no other part has one, so e and f can be lifted out
    // whatever the linear part is.
    translateX = m.e;
    translateY = m.f;
    m.e = m.f = 0;

    // Tested before the rotation, so an exact half turn [-1 0 0 -1] is held as scale (-1, -1) with
    // rotation 0.
    if (m.b == 0 && m.c == 0 && m.a != 0 && m.d != 0) {
        scaleX = m.a;
        scaleY = m.d;
        m.a = m.d = 1;
        return;
    }
    double angle = 0;
    if (RotationAngle(m, angle)) {
        rotation = angle;
        m.a = m.d = 1;
        m.b = m.c = 0;
        return;
    }
    // A linear part that fits no case, such as [2 1 0 1], stays whole in `matrix`.
    if (IsInvertibleSkew(m)) {
        skewX = std::atan(m.b);
        skewY = std::atan(m.c);
        m.b = m.c = 0;
    }
}

Matrix DecomposedMatrix::GetDecomposedPart() const
{
    Matrix r;
    // Each Premultiply puts its factor in front, so starting with the translation and ending with
    // the skew yields K x S x R x T.
    r.Premultiply(Matrix(1, 0, 0, 1, translateX, translateY));
    const double cs = std::cos(rotation), sn = std::sin(rotation);
    r.Premultiply(Matrix(cs, sn, -sn, cs, 0, 0));
    r.Premultiply(Matrix(scaleX, 0, 0, scaleY, 0, 0));
    r.Premultiply(Matrix(1, std::tan(skewX), std::tan(skewY), 1, 0, 0));
    return r;
}

void DecomposedMatrix::Flatten()
{
    // Taken before the reset, which would turn it into the identity.
    const Matrix part = GetDecomposedPart();
    ResetDecomposition();
    matrix = matrix * part;
}

Matrix DecomposedMatrix::GetMatrix() const
{
    DecomposedMatrix copy(*this);
    copy.Flatten();
    return copy.matrix;
}

// Compares the split, not the product: an object and its flattened copy can differ here though
// GetMatrix agrees.
bool DecomposedMatrix::operator==(const DecomposedMatrix& o) const
{
    return matrix == o.matrix && translateX == o.translateX && translateY == o.translateY &&
           scaleX == o.scaleX && scaleY == o.scaleY && rotation == o.rotation && skewX == o.skewX &&
           skewY == o.skewY;
}

} // namespace DOD
} // namespace Corvanta
