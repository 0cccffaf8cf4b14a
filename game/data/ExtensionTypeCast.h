// Text forms of vectors and colours (always with a decimal point, whatever the locale), and
// the typed shorthands through which game code reads the persistent keys: I(Data::Coin).
#pragma once

#include <string>
#include <string_view>

#include "game/enums/Data.h"
#include "toolkit/Types.h"

struct ExtensionTypeCast {
    // "(x, y)", "(x, y, z)", "(x, y, z, w)"; floats keep every bit ("0.1", "2.0", "1e+20").
    static std::string Str(Vector2 v);
    static std::string Str(Vector2Int v);
    static std::string Str(Vector3 v);
    static std::string Str(Vector3Int v);
    static std::string Str(Vector4 v);
    // "RGBA(r, g, b, a)" with three decimals each.
    static std::string Str(Color c);

    // Parsing: surrounding "(" ")" (or "RGBA(" ")") are dropped, the rest is split at every
    // comma; missing pieces give 0, surplus pieces are ignored, a piece that is not a number
    // gives 0. Spaces around a piece are allowed.
    static Vector2 V2(std::string_view text);
    static Vector2Int V2I(std::string_view text);
    static Vector3 V3(std::string_view text);
    static Vector3Int V3I(std::string_view text);
    static Vector4 V4(std::string_view text);
    static Color Col(std::string_view text);

    // A key's stored value (its default when absent); the type must be the key's own.
    static bool B(Data key);
    static int I(Data key);
    static float F(Data key);
    static std::string Str(Data key);
    static Vector2 V2(Data key);
    static Vector2Int V2I(Data key);
    static Vector3 V3(Data key);
    static Vector3Int V3I(Data key);
    static Vector4 V4(Data key);
    static Color Col(Data key);

    // One float as the vector text writes it.
    static std::string FloatText(float f);
};

// The forms game code writes: I(Data::Coin), B(Data::IsWin), Str(Data::PlayerName), Str(v).
// (The vector and colour readers stay qualified: V2, V3, ... are also the toolkit's helpers.)
inline bool B(Data key) { return ExtensionTypeCast::B(key); }
inline int I(Data key) { return ExtensionTypeCast::I(key); }
inline float F(Data key) { return ExtensionTypeCast::F(key); }
inline std::string Str(Data key) { return ExtensionTypeCast::Str(key); }
inline std::string Str(Vector2 v) { return ExtensionTypeCast::Str(v); }
inline std::string Str(Vector2Int v) { return ExtensionTypeCast::Str(v); }
inline std::string Str(Vector3 v) { return ExtensionTypeCast::Str(v); }
inline std::string Str(Vector3Int v) { return ExtensionTypeCast::Str(v); }
inline std::string Str(Vector4 v) { return ExtensionTypeCast::Str(v); }
inline std::string Str(Color c) { return ExtensionTypeCast::Str(c); }
