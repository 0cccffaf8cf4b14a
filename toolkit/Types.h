// The engine's math value types under their plain names, so helper and game code reads naturally.
#pragma once

#include "engine/math/Math.h"

using Vector2 = engine::Vector2;
using Vector3 = engine::Vector3;
using Vector4 = engine::Vector4;
using Vector2Int = engine::Vector2Int;
using Vector3Int = engine::Vector3Int;
using Quaternion = engine::Quaternion;
using Color = engine::Color;
using Matrix4x4 = engine::Matrix4x4;
using Bounds = engine::Bounds;
using Ray = engine::Ray;
