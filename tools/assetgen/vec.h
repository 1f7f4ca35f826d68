// Small float vector maths for the procedural pictures.
#pragma once

#include <algorithm>
#include <cmath>

namespace assetgen {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s)
{
    return {a.x * s, a.y * s};
}
inline Vec2 operator*(float s, Vec2 a)
{
    return a * s;
}
inline float dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
inline float length(Vec2 a)
{
    return std::sqrt(dot(a, a));
}
// With y pointing down, a positive angle in radians turns clockwise on screen: (1, 0) by a quarter
// turn becomes (0, 1).
inline Vec2 rotate(Vec2 p, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator-(Vec3 a)
{
    return {-a.x, -a.y, -a.z};
}
// Multiplies component by component, as for tinting a colour; dot and cross are separate
// functions.
inline Vec3 operator*(Vec3 a, Vec3 b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Vec3 operator*(Vec3 a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator*(float s, Vec3 a)
{
    return a * s;
}
// Divides once and multiplies three times. A zero s gives infinities or NaN, so callers must rule
// it out.
inline Vec3 operator/(Vec3 a, float s)
{
    return a * (1.0f / s);
}
inline Vec3& operator+=(Vec3& a, Vec3 b)
{
    return a = a + b;
}
inline Vec3& operator*=(Vec3& a, float s)
{
    return a = a * s;
}
inline Vec3& operator*=(Vec3& a, Vec3 b)
{
    return a = a * b;
}
inline float dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order matters: x cross y gives +z, and swapping the arguments flips the sign.
inline Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a)
{
    return std::sqrt(dot(a, a));
}
// The vector must not have zero length, which would give NaN. (3, 0, 4) has length 5 and becomes
// (0.6, 0, 0.8).
inline Vec3 normalize(Vec3 a)
{
    return a / length(a);
}
inline Vec3 grey(float v)
{
    return {v, v, v};
}

// The argument order also turns NaN into 0, because std::max keeps its first argument when the
// comparison is false.
inline float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}
// t is not clamped, so values outside [0, 1] extrapolate past a or b.
inline float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline Vec3 mix(Vec3 a, Vec3 b, float t)
{
    return a + (b - a) * t;
}
// The edges must differ. With e0 above e1 the ramp falls: edges 1 and 0 with v = 0.25 give t =
// 0.75 and a result of about 0.84.
inline float smoothstep(float e0, float e1, float v)
{
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
inline Vec3 expv(Vec3 a)
{
    return {std::exp(a.x), std::exp(a.y), std::exp(a.z)};
}
inline Vec3 maxv(Vec3 a, float m)
{
    return {std::max(a.x, m), std::max(a.y, m), std::max(a.z, m)};
}

}  // namespace assetgen
