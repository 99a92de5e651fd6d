#pragma once
// 2-D affine transformations of the PDF imaging model.

namespace Corvanta {
namespace DOD {

// [a b c d e f], the 3x3 matrix with rows (a b 0), (c d 0), (e f 1), applied
// to row vectors: (x, y) maps to (a*x + c*y + e, b*x + d*y + f).
class Matrix {
public:
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Matrix() = default;
    explicit Matrix(const double values[6]);
    Matrix(const double& a, const double& b, const double& c, const double& d, const double& e,
           const double& f);
    Matrix(const Matrix&) = default;

    Matrix& SetTo(const double values[6]);
    Matrix& SetTo(const double& a, const double& b, const double& c, const double& d,
                  const double& e, const double& f);
    Matrix& SetTo(const Matrix& other);

    Matrix& operator=(const Matrix&) = default;
    Matrix& operator=(const double values[6]);
    // Sets all six values to `value`.
    Matrix& operator=(double value);

    Matrix& MakeIdentity();

    // this x other: the transformation that applies this matrix first, then
    // the other.
    Matrix operator*(const Matrix& other) const;
    Matrix operator*(const double other[6]) const;

    // this := m x this (m applies first).
    Matrix& Premultiply(const Matrix& m);

    // Exact comparison; NaN never compares equal.
    bool operator==(const Matrix& other) const;
    bool operator!=(const Matrix& other) const { return !(*this == other); }
    bool operator==(const double other[6]) const;
    bool operator!=(const double other[6]) const { return !(*this == other); }

    double Determinant() const { return a * d - c * b; }

    // Throws ERR_WRONG_PARAM for a singular matrix, leaving it unchanged.
    Matrix& Inverse();
    Matrix Inverted() const;

    void Fill(double values[6]) const;
    void TransformPoint(double& x, double& y) const;

    bool IsIdentity() const;
    // True when the matrix cannot be inverted.
    bool IsBad() const { return a * d - b * c == 0; }

    // The tolerance of every approximate test on matrices.
    static bool Equal(double x, double y);

    // The angle of a pure rotation (no scale, no skew), else 0.
    double GetRotation() const;
    // (a, d) when the matrix is a pure scale, else (0, 0).
    void GetScaling(double& sx, double& sy) const;
    // (atan b, atan c) when the matrix is a pure, invertible skew, else (0, 0).
    void GetSkewing(double& kx, double& ky) const;
};

// A matrix kept as K x S x R x T (skew, scale, rotation, translation) behind
// a part that was not split, so that one part can be edited and the whole
// rebuilt.
class DecomposedMatrix {
public:
    Matrix matrix; // the part not decomposed
    double translateX = 0;
    double translateY = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double skewX = 0;
    double skewY = 0;

    DecomposedMatrix() = default;
    DecomposedMatrix(const DecomposedMatrix&) = default;
    explicit DecomposedMatrix(const double values[6]);
    DecomposedMatrix(const double& a, const double& b, const double& c, const double& d,
                     const double& e, const double& f);
    explicit DecomposedMatrix(const Matrix& m);

    DecomposedMatrix& operator=(const DecomposedMatrix&) = default;
    DecomposedMatrix& operator=(const Matrix& m);
    void SetMatrix(const Matrix& m);

    // Splits the undecomposed part; does nothing when a decomposition is held.
    void Decompose();
    // Folds the decomposition back into the undecomposed part.
    void Flatten();

    Matrix GetMatrix() const;
    Matrix GetDecomposedPart() const;
    Matrix GetNonDecomposedPart() const { return matrix; }

    bool operator==(const DecomposedMatrix& other) const;
    bool operator!=(const DecomposedMatrix& other) const { return !(*this == other); }

private:
    bool IsDecompositionEmpty() const;
    void ResetDecomposition();
};

} // namespace DOD
} // namespace Corvanta
