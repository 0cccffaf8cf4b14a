// Integer 2- and 3-vectors: grid cells and map coordinates.
#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace engine {

struct Vector2Int {
    int x = 0, y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    // A float holds every integer exactly only up to 16777216; beyond that, neighbouring
    // coordinates can merge, as 16777217 becomes 16777216.
    constexpr operator Vector2() const { return {float(x), float(y)}; }  // NOLINT: widening

    constexpr int& operator[](int i) { return i == 0 ? x : y; }
    constexpr int operator[](int i) const { return i == 0 ? x : y; }

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
        return {a.x + b.x, a.y + b.y};
    }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
        return {a.x - b.x, a.y - b.y};
    }
    friend constexpr Vector2Int operator*(Vector2Int a, int s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2Int operator*(int s, Vector2Int a) { return {a.x * s, a.y * s}; }
    constexpr Vector2Int operator-() const { return {-x, -y}; }
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) = default;
};

struct Vector3Int {
    int x = 0, y = 0, z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
    constexpr operator Vector3() const {
        return {float(x), float(y), float(z)};
    }  // NOLINT: widening

    constexpr int& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr int operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3Int operator*(Vector3Int a, int s) {
        return {a.x * s, a.y * s, a.z * s};
    }
    friend constexpr Vector3Int operator*(int s, Vector3Int a) { return a * s; }
    constexpr Vector3Int operator-() const { return {-x, -y, -z}; }
    friend constexpr bool operator==(Vector3Int a, Vector3Int b) = default;
};

}  // namespace engine
