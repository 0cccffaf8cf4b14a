// What a palette entry restyles on an element: its image, its text (colour and font), its
// text's shadow, or only the text's colour or font.
#pragma once

enum class UIType { Image = 0, Text = 1, Shadow = 2, TextColor = 3, TextFont = 4 };

void RegisterUIType();
