/*
 * Checks the arithmetic of a six-number affine matrix and the splitting of such a matrix into
 * translation, scale, skew and rotation. Points are row vectors, x' = a*x + c*y + e and y' = b*x +
 * d*y + f, so in a product the left operand acts first. A decomposition holds its parts beside a
 * remaining matrix, and its GetMatrix multiplies that remainder by the parts. Exact comparison is
 * used where the result must be bit for bit the same, and a tolerance where sines, cosines or
 * division round.
 */
#include "DOD/Util/Matrix.h"
#include "DOD/Util/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Corvanta::DOD::DecomposedMatrix;
using Corvanta::DOD::Matrix;
namespace DOD = Corvanta::DOD;

namespace {

const double kPi = std::acos(-1.0);

// The tolerance is absolute and applies to each coefficient by itself, so it suits the small
// values used here; large shifts would need a wider one.
void ExpectNear(const Matrix& m, const Matrix& expected, double tol = 1e-9)
{
    EXPECT_NEAR(m.a, expected.a, tol);
    EXPECT_NEAR(m.b, expected.b, tol);
    EXPECT_NEAR(m.c, expected.c, tol);
    EXPECT_NEAR(m.d, expected.d, tol);
    EXPECT_NEAR(m.e, expected.e, tol);
    EXPECT_NEAR(m.f, expected.f, tol);
}

Matrix Rotation(double t)
{
    return Matrix(std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0, 0);
}

} // namespace

TEST(MatrixTest, ProductAppliesLeftOperandFirst)
{
    const Matrix m(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(Matrix() * m, m);
    EXPECT_EQ(m * Matrix(), m);

    // Shift, then double: (1 + 10) * 2 = 22 and (1 + 20) * 2 = 42. The opposite order would give
    // 12 and 22.
    const Matrix p = Matrix(1, 0, 0, 1, 10, 20) * Matrix(2, 0, 0, 2, 0, 0);
    double x = 1, y = 1;
    p.TransformPoint(x, y);
    EXPECT_EQ(x, 22);
    EXPECT_EQ(y, 42);

    // Premultiply puts the argument first.
    Matrix q(2, 0, 0, 2, 0, 0);
    q.Premultiply(Matrix(1, 0, 0, 1, 10, 20));
    EXPECT_EQ(q, p);

    const double arr[6] = {0, 1, -1, 0, 3, 4};
    EXPECT_EQ(m * arr, m * Matrix(arr));
}

TEST(MatrixTest, TransformPointUsesOriginalCoordinates)
{
    const Matrix m(0, 1, -1, 0, 5, 7); // quarter turn + shift
    double x = 2, y = 3;
    m.TransformPoint(x, y);
    EXPECT_EQ(x, -3 + 5);
    EXPECT_EQ(y, 2 + 7);
}

TEST(MatrixTest, InverseAndSingular)
{
    // The inverse shift is scaled too: -6 / 2 = -3 and -8 / 4 = -2.
    EXPECT_EQ(Matrix(2, 0, 0, 4, 6, 8).Inverted(), Matrix(0.5, 0, 0, 0.25, -3, -2));

    const Matrix general(1.5, -2, 0.25, 3, 7, -11);
    ExpectNear(general * general.Inverted(), Matrix());

    // The determinant is 1*4 - 2*2 = 0.
    Matrix singular(1, 2, 2, 4, 0, 0);
    EXPECT_TRUE(singular.IsBad());
    try {
        singular.Inverse();
        FAIL() << "singular matrix inverted";
    } catch (const DOD::Error& e) {
        EXPECT_EQ(e.Code(), DOD::ERR_WRONG_PARAM);
    }
    // Inverse works in place, so a refused call must leave the old coefficients intact.
    EXPECT_EQ(singular, Matrix(1, 2, 2, 4, 0, 0));
    EXPECT_THROW(singular.Inverted(), DOD::Error);
    EXPECT_FALSE(general.IsBad());
}

TEST(MatrixTest, ComparisonsAndTolerance)
{
    EXPECT_TRUE(Matrix::Equal(0, 0.000009));
    EXPECT_FALSE(Matrix::Equal(0, 0.00002));
    // 1.00001 - 1 comes out slightly above 0.00001 in a double, so this pins the limit closely
    // from above.
    EXPECT_FALSE(Matrix::Equal(1, 1.00001));

    EXPECT_TRUE(Matrix().IsIdentity());
    for (int i = 0; i < 6; ++i) {
        double v[6] = {1, 0, 0, 1, 0, 0};
        // Unlike Equal, IsIdentity and the operators have no tolerance: a change of 1e-12 in one
        // coefficient counts.
        v[i] += 1e-12;
        EXPECT_FALSE(Matrix(v).IsIdentity()) << i;
        EXPECT_NE(Matrix(v), Matrix());
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Matrix withNan(nan, 0, 0, 1, 0, 0);
    EXPECT_NE(withNan, withNan);

    Matrix m;
    m = 3.0;
    EXPECT_EQ(m, Matrix(3, 3, 3, 3, 3, 3));
    double out[6];
    Matrix(1, 2, 3, 4, 5, 6).Fill(out);
    EXPECT_EQ(Matrix(1, 2, 3, 4, 5, 6), out);
    EXPECT_EQ(m.MakeIdentity(), Matrix());
}

TEST(MatrixTest, PartQueries)
{
    double sx, sy;
    Matrix(2, 0, 0, 3, 9, 9).GetScaling(sx, sy);
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 3);
    // A nonzero b means this is no pure scale, which is reported as 0, 0 rather than as the
    // diagonal; the shift of 9, 9 above did not matter.
    Matrix(2, 0.1, 0, 3, 0, 0).GetScaling(sx, sy);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);

    double kx, ky;
    Matrix(1, 0.5, 0.25, 1, 0, 0).GetSkewing(kx, ky);
    EXPECT_DOUBLE_EQ(kx, std::atan(0.5));
    EXPECT_DOUBLE_EQ(ky, std::atan(0.25));
    Matrix(1, 2, 0.5, 1, 0, 0).GetSkewing(kx, ky); // singular
    EXPECT_EQ(kx, 0);
    EXPECT_EQ(ky, 0);

    EXPECT_NEAR(Rotation(kPi / 6).GetRotation(), kPi / 6, 1e-12);
    EXPECT_NEAR(Rotation(-kPi / 6).GetRotation(), -kPi / 6, 1e-12);
    EXPECT_EQ(Matrix(2, 0, 0, 2, 0, 0).GetRotation(), 0);
    // The determinant is 2*2 + 1*1 = 5, not 1, so no angle is reported.
    EXPECT_EQ(Matrix(2, 1, -1, 2, 0, 0).GetRotation(), 0); // rotation with scale
}

TEST(DecomposedMatrixTest, SplitsOnePartAndRebuilds)
{
    const DecomposedMatrix scale(2, 0, 0, 3, 10, 20);
    EXPECT_EQ(scale.translateX, 10);
    EXPECT_EQ(scale.translateY, 20);
    EXPECT_EQ(scale.scaleX, 2);
    EXPECT_EQ(scale.scaleY, 3);
    EXPECT_TRUE(scale.GetNonDecomposedPart().IsIdentity());
    EXPECT_EQ(scale.GetMatrix(), Matrix(2, 0, 0, 3, 10, 20));

    const DecomposedMatrix skew(1, 0.5, 0.25, 1, 0, 0);
    EXPECT_DOUBLE_EQ(skew.skewX, std::atan(0.5));
    EXPECT_DOUBLE_EQ(skew.skewY, std::atan(0.25));
    EXPECT_TRUE(skew.GetNonDecomposedPart().IsIdentity());
    ExpectNear(skew.GetMatrix(), Matrix(1, 0.5, 0.25, 1, 0, 0));

    const DecomposedMatrix singular(1, 2, 0.5, 1, 0, 0);
    EXPECT_EQ(singular.GetNonDecomposedPart(), Matrix(1, 2, 0.5, 1, 0, 0));
    EXPECT_EQ(singular.skewX, 0);

    // The 2x2 part is neither pure scale, skew nor rotation, so it stays whole in the remainder.
    // The translation is still taken out, and the unused parts keep their neutral values.
    const DecomposedMatrix mixed(2, 1, 1, 2, 5, 5);
    EXPECT_EQ(mixed.GetNonDecomposedPart(), Matrix(2, 1, 1, 2, 0, 0));
    EXPECT_EQ(mixed.translateX, 5);
    EXPECT_EQ(mixed.translateY, 5);
    EXPECT_EQ(mixed.scaleX, 1);
    EXPECT_EQ(mixed.rotation, 0);
    EXPECT_EQ(mixed.GetMatrix(), Matrix(2, 1, 1, 2, 5, 5));
}

// Every rotation that the split accepts rebuilds to itself, whatever the
// direction or size of the turn.
TEST(DecomposedMatrixTest, RotationsRebuildToThemselves)
{
    // The angles cover both signs and turns beyond 90 degrees, where the sine alone is ambiguous:
    // 120 and 60 degrees share one.
    for (double deg : {30.0, -30.0, 89.0, 120.0, -135.0, 179.0, 180.0}) {
        SCOPED_TRACE(deg);
        const double t = deg * kPi / 180;
        Matrix m = Rotation(t);
        m.e = 4;
        m.f = -6;
        const DecomposedMatrix dm(m);
        if (deg != 180.0) { // [-1 0 0 -1] is taken as a scale
            EXPECT_NEAR(dm.rotation, t, 1e-12);
            EXPECT_TRUE(dm.GetNonDecomposedPart().IsIdentity());
        }
        ExpectNear(dm.GetMatrix(), m);
    }
    // A mirrored matrix with |b| == |c| but c == b is no rotation.
    const double s = std::sin(kPi / 6), c = std::cos(kPi / 6);
    const DecomposedMatrix mirrored(c, s, s, c, 0, 0);
    EXPECT_EQ(mirrored.rotation, 0);
    EXPECT_EQ(mirrored.GetMatrix(), Matrix(c, s, s, c, 0, 0));
}

TEST(DecomposedMatrixTest, EditingAPartAndFlattening)
{
    const double t = kPi / 6;
    Matrix m = Rotation(t);
    m.e = 3;
    m.f = 4;
    DecomposedMatrix dm(m);
    dm.rotation += 0.1;
    // The translation acts after the rotation, so changing the angle leaves the shift at 3, 4.
    ExpectNear(dm.GetMatrix(), Rotation(t + 0.1) * Matrix(1, 0, 0, 1, 3, 4));
    // GetMatrix leaves the value split.
    EXPECT_NEAR(dm.rotation, t + 0.1, 1e-12);

    const Matrix full = dm.GetMatrix();
    // Flatten moves the parts into the remainder and resets them, so the total must equal the one
    // taken just before.
    dm.Flatten();
    EXPECT_EQ(dm.rotation, 0);
    EXPECT_EQ(dm.translateX, 0);
    EXPECT_EQ(dm.translateY, 0);
    EXPECT_EQ(dm.GetMatrix(), dm.GetNonDecomposedPart());
    EXPECT_EQ(dm.GetNonDecomposedPart(), full);
    EXPECT_TRUE(dm.GetDecomposedPart().IsIdentity());

    // A second split of a held decomposition changes nothing.
    DecomposedMatrix scaled(Matrix(2, 0, 0, 3, 1, 1));
    const DecomposedMatrix before(scaled);
    // The remainder is already the identity here; splitting it must not overwrite the held scale
    // and shift with neutral values.
    scaled.Decompose();
    EXPECT_EQ(scaled, before);
}

TEST(DecomposedMatrixTest, AssigningDiscardsOldDecomposition)
{
    DecomposedMatrix dm(Matrix(2, 0, 0, 3, 10, 20));
    dm = Matrix(1, 0.5, 0.25, 1, 0, 0);
    EXPECT_EQ(dm.scaleX, 1);
    EXPECT_EQ(dm.scaleY, 1);
    EXPECT_EQ(dm.translateX, 0);
    EXPECT_DOUBLE_EQ(dm.skewX, std::atan(0.5));
    ExpectNear(dm.GetMatrix(), Matrix(1, 0.5, 0.25, 1, 0, 0));

    // This matrix cannot be split, so a skewX of 0 shows that the earlier skew was cleared.
    dm.SetMatrix(Matrix(2, 1, 1, 2, 0, 0));
    EXPECT_EQ(dm.skewX, 0);
    EXPECT_EQ(dm.GetMatrix(), Matrix(2, 1, 1, 2, 0, 0));

    DecomposedMatrix copy;
    copy = dm;
    EXPECT_EQ(copy, dm);
    copy.scaleX = 5;
    EXPECT_NE(copy, dm);
}

// The whole chain K x S x R x T: skew first, then scale, rotation, translation.
TEST(DecomposedMatrixTest, DecomposedPartOrder)
{
    DecomposedMatrix dm;
    dm.skewX = std::atan(0.5);
    dm.scaleX = 2;
    dm.scaleY = 3;
    dm.rotation = kPi / 2;
    dm.translateX = 10;
    // The product works out to (-1.5, 2, -3, 0, 10, 0).
    const Matrix expected = Matrix(1, 0.5, 0, 1, 0, 0) * Matrix(2, 0, 0, 3, 0, 0) * Rotation(kPi / 2) *
                            Matrix(1, 0, 0, 1, 10, 0);
    ExpectNear(dm.GetDecomposedPart(), expected);
    // The remainder acts before the parts: its shift of 7 in y passes through the chain and gives
    // e = 7 * -3 + 10 = -11, f = 0. Applied last, it would give 10, 7.
    dm.matrix = Matrix(1, 0, 0, 1, 0, 7);
    ExpectNear(dm.GetMatrix(), Matrix(1, 0, 0, 1, 0, 7) * expected);
}
