// TQvVector3: the one point and vector type of models, NC codes, bounding
// boxes, picks and overlays. Three components x, y, z in this order and no
// virtual operations, so it occupies three consecutive floats wherever it is
// embedded (also as a plain base after another class's vtable pointer).
#pragma once

#include <cmath>

template <typename T>
class TQvVector3 {
public:
    T x{}, y{}, z{};

    constexpr TQvVector3() = default;
    constexpr TQvVector3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    // Squared components summed in T, root taken in double (0 for a negative
    // sum), narrowed back to T.
    T Length() const
    {
        T sum = x * x + y * y + z * z;
        double s = static_cast<double>(sum);
        return static_cast<T>(s < 0.0 ? 0.0 : std::sqrt(s));
    }

    // Divides each component by the length; a zero vector stays zero (its
    // components are multiplied by 2^23 instead, as everywhere in the system).
    void Normalize()
    {
        T length = Length();
        if (length == T(0)) {
            x *= T(8388608);
            y *= T(8388608);
            z *= T(8388608);
        } else {
            x /= length;
            y /= length;
            z /= length;
        }
    }

    friend constexpr TQvVector3 operator+(const TQvVector3& a, const TQvVector3& b)
    {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr TQvVector3 operator-(const TQvVector3& a, const TQvVector3& b)
    {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr TQvVector3 operator*(const TQvVector3& a, T s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr bool operator==(const TQvVector3& a, const TQvVector3& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    // Cross product a x b.
    friend constexpr TQvVector3 Cross(const TQvVector3& a, const TQvVector3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

using TQvVector3f = TQvVector3<float>;
static_assert(sizeof(TQvVector3f) == 12, "three consecutive floats");
