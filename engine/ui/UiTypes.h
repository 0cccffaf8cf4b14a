// Registers the UI components, their records and enums, and the sprite asset type for content.
#pragma once

namespace engine {

// Images name their sprite as an asset: {"sprite": {"asset": "UI/Rounded"}}, where
// resources/UI/Rounded.json is {"type": "Sprite", "name": "Rounded"} (a sprite registered in
// code, found with Sprite::Find; built in: "Square", "Rounded", "Circle") or a sprite of its
// own, {"type": "Sprite", "shape": "RoundedRectangle", "cornerRadius": 48, "color": [...]}.
void RegisterUiTypes();

}  // namespace engine
