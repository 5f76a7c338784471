/*
 * Builds rotations from angles, axes and pairs of directions, reads Euler angles back and blends
 * two rotations. Most builders work on DQuat or double arrays and round to float once, in Narrow;
 * Inverse and LerpUnclamped stay in float. Directions pass through NormalizeInPlace first, and its
 * false result selects each builder's fallback, so a zero vector never leads to a division by
 * zero.
 */
#include "engine/core/Quaternion.h"

#include <cmath>

namespace Engine {

namespace {

// Rotations are composed in double and narrowed once, so a composed Euler
// rotation is the nearest float quaternion to the exact one.
struct DQuat {
    double x, y, z, w;
};

// The product turns by `r` first and then by `l`, so the order of the arguments matters.
DQuat Mul(const DQuat& l, const DQuat& r) {
    return {l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y, l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
            l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x, l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
}

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// The axis must already have unit length. A quaternion holds half the angle: 90 degrees about y
// gives y = w = sin 45 = 0.7071.
DQuat AxisRotation(double degrees, double ax, double ay, double az) {
    double half = degrees * kDeg2Rad * 0.5;
    double s = std::sin(half);
    return {ax * s, ay * s, az * s, std::cos(half)};
}

Quaternion Narrow(const DQuat& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

// Degrees into [0, 360) after narrowing (a tiny negative angle would round to 360).
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    float f = static_cast<float>(wrapped);
    if (f >= 360.0f) f -= 360.0f;
    if (f < 0.0f) f = 0.0f;
    return f;
}

// Unit quaternion from the columns of an orthonormal basis (right, up, forward).
Quaternion FromBasis(const double r[3], const double u[3], const double f[3]) {
    // Matrix m[row][col] with columns r, u, f.
    double m00 = r[0], m01 = u[0], m02 = f[0];
    double m10 = r[1], m11 = u[1], m12 = f[1];
    double m20 = r[2], m21 = u[2], m22 = f[2];
    // For a rotation matrix the trace is 4w² - 1, so a positive one means |w| > 0.5. Otherwise the
    // largest diagonal element picks the largest of x, y and z. Either way `s` is four times the
    // chosen component, which keeps the divisor well away from zero. Half a turn about y has the
    // diagonal (-1, 1, -1): the third case gives s = 4 and y = 1.
    double trace = m00 + m11 + m22;
    DQuat q{};
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return Narrow(q);
}

void Cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Leaves `v` untouched when it returns false, so the caller must then take another path.
bool NormalizeInPlace(double v[3]) {
    double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len < 1e-12) return false;
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
    return true;
}

} // namespace

Vector3 Quaternion::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    // The matrix terms below hold only for unit length. A default-made quaternion is all zeros and
    // yields zero angles.
    double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (norm < 1e-30) return Vector3::zero();
    qx /= norm;
    qy /= norm;
    qz /= norm;
    qw /= norm;
    // The rotation is Ry(yaw) * Rx(pitch) * Rz(roll); read the angles off its matrix.
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m20 = 2.0 * (qx * qz - qw * qy);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    double sinPitch = -m12;
    // Rounding can carry the sine just past 1, where asin would return NaN.
    if (sinPitch > 1.0) sinPitch = 1.0;
    if (sinPitch < -1.0) sinPitch = -1.0;
    double pitch = std::asin(sinPitch);
    double yaw, roll;
    // m10 and m11 are cos(pitch) times the sine and cosine of roll, so this root is |cos(pitch)|.
    // Near zero, both atan2 calls would be fed little but rounding noise.
    if (std::sqrt(m10 * m10 + m11 * m11) > 1e-6) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; roll is 0.
        yaw = std::atan2(-m20, m00);
        // The yaw takes up the whole turn: Euler(90, 30, 10) reads back as about (90, 20, 0),
        // which is the same rotation.
        roll = 0.0;
    }
    return {WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg), WrapDegrees(roll * kRad2Deg)};
}

// Dividing the conjugate by the squared length also inverts quaternions that are not of unit
// length: (0, 0, 0, 2) gives (0, 0, 0, 0.5). A zero quaternion skips the division.
Quaternion Quaternion::Inverse(Quaternion q) {
    float sqr = Dot(q, q);
    if (sqr == 0.0f) return {-q.x, -q.y, -q.z, q.w};
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    double a[3] = {axis.x, axis.y, axis.z};
    if (!NormalizeInPlace(a)) return identity();
    return Narrow(AxisRotation(angle, a[0], a[1], a[2]));
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    DQuat qy = AxisRotation(y, 0.0, 1.0, 0.0);
    DQuat qx = AxisRotation(x, 1.0, 0.0, 0.0);
    DQuat qz = AxisRotation(z, 0.0, 0.0, 1.0);
    return Narrow(Mul(Mul(qy, qx), qz));
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    double f[3] = {fromDirection.x, fromDirection.y, fromDirection.z};
    double t[3] = {toDirection.x, toDirection.y, toDirection.z};
    if (!NormalizeInPlace(f) || !NormalizeInPlace(t)) return identity();
    double d = f[0] * t[0] + f[1] * t[1] + f[2] * t[2];
    if (d >= 1.0 - 1e-12) return identity();
    if (d <= -1.0 + 1e-12) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        double axis[3];
        const double right[3] = {1.0, 0.0, 0.0};
        const double up[3] = {0.0, 1.0, 0.0};
        // This cross product vanishes when `f` lies along x; `up` is then perpendicular to it and
        // serves instead.
        Cross(right, f, axis);
        if (!NormalizeInPlace(axis)) {
            Cross(up, f, axis);
            NormalizeInPlace(axis);
        }
        return Narrow(DQuat{axis[0], axis[1], axis[2], 0.0});
    }
    double c[3];
    Cross(f, t, c);
    // The cross product has length sin(a) and w is 1 + cos(a), which after normalising are
    // sin(a/2) and cos(a/2), with no trigonometric call. From x to y: c = (0, 0, 1), d = 0, so z =
    // w = 0.7071, a quarter turn about z. At half a turn all four parts would vanish, hence the
    // case above.
    DQuat q{c[0], c[1], c[2], 1.0 + d};
    double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Narrow(DQuat{q.x / n, q.y / n, q.z / n, q.w / n});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    double f[3] = {forward.x, forward.y, forward.z};
    if (!NormalizeInPlace(f)) return identity();
    double u[3] = {upwards.x, upwards.y, upwards.z};
    double r[3];
    Cross(u, f, r);
    if (!NormalizeInPlace(r)) {
        // Up parallel to forward: any up perpendicular to forward will do.
        const double alt[3] = {std::fabs(f[1]) < 0.9 ? 0.0 : 1.0, std::fabs(f[1]) < 0.9 ? 1.0 : 0.0, 0.0};
        // `alt` is y unless forward is within 0.9 to 1 of it, then x, so this product cannot
        // vanish. A zero `upwards` ends up here too.
        Cross(alt, f, r);
        NormalizeInPlace(r);
    }
    double trueUp[3];
    // `upwards` need not be perpendicular to forward, so up is rebuilt from the other two axes;
    // FromBasis needs an orthonormal basis.
    Cross(f, r, trueUp);
    return FromBasis(r, trueUp, f);
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // q and -q are the same rotation; flipping `b` on a negative dot product blends along the
    // shorter arc.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float s = 1.0f - t;
    Quaternion r{a.x * s + b.x * t * sign, a.y * s + b.y * t * sign, a.z * s + b.z * t * sign,
                 a.w * s + b.w * t * sign};
    return Normalize(r);
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    double ax = a.x, ay = a.y, az = a.z, aw = a.w;
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    double cosTheta = ax * bx + ay * by + az * bz + aw * bw;
    if (cosTheta < 0.0) {  // take the short way round
        bx = -bx;
        by = -by;
        bz = -bz;
        bw = -bw;
        cosTheta = -cosTheta;
    }
    double wa, wb;
    // For nearly equal rotations sin(theta) is close to zero, so linear weights replace the
    // division. Inputs longer than unit length can push the cosine past 1; they land here as well
    // and never reach acos.
    if (cosTheta > 0.9999995) {
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(cosTheta);
        double sinTheta = std::sin(theta);
        // At t = 0.5 and theta = 60 degrees both weights are sin 30 / sin 60 = 0.577.
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    DQuat q{ax * wa + bx * wb, ay * wa + by * wb, az * wa + bz * wb, aw * wa + bw * wb};
    double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n < 1e-30) return identity();
    return Narrow(DQuat{q.x / n, q.y / n, q.z / n, q.w / n});
}

} // namespace Engine
