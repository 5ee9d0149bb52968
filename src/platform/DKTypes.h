#pragma once
// Shared value types and the library's exception classes.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

using TAlphaColor = uint32_t; // 0xAARRGGBB
using TCursor = int32_t;      // integer cursor codes, mapped to Qt shapes only inside the control

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    // The common part; empty (IsEmpty) when the two do not meet.
    TRect Intersect(const TRect& other) const {
        return {std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
                std::min(Bottom, other.Bottom)};
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TKSRealPoint {
    double X = 0.0;
    double Y = 0.0;
    friend bool operator==(const TKSRealPoint&, const TKSRealPoint&) = default;
};

// A list operation was given an index that names no item.
class EListError : public std::out_of_range {
public:
    explicit EListError(int64_t index) : std::out_of_range("Index out of range : " + std::to_string(index)) {}
};

// A buffer or array access was given an index outside its count.
class ERangeError : public std::out_of_range {
public:
    explicit ERangeError(int64_t index)
        : std::out_of_range("Index out of range = " + std::to_string(index)) {}
};
