// One number written into a text template: "LEVEL (data)" with 7 reads LEVEL 7; a template
// without the key gets the number appended.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Text;
}

class FormatTxt : public MB {
public:
    static void Register();  // its fields, for content

    static constexpr const char* kKey = "(data)";

    engine::Ref<engine::Text> txt;
    std::string format = kKey;

    void Data(float data);  // through A::Format with the key "(data)"
    // The general numeric form: integral values without a point, at most 7 significant digits,
    // exponent form past that (1e+07 reads 1E+07).
    static std::string Number(float data);
};
