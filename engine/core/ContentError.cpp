#include "engine/core/ContentError.h"

namespace engine {

const char* ContentErrorKindName(ContentError::Kind kind) {
    switch (kind) {
        case ContentError::Kind::None:
            return "none";
        case ContentError::Kind::MissingFile:
            return "missing file";
        case ContentError::Kind::Malformed:
            return "malformed content";
        case ContentError::Kind::UnknownType:
            return "unknown type";
        case ContentError::Kind::UnknownField:
            return "unknown field";
        case ContentError::Kind::BadValue:
            return "bad value";
        case ContentError::Kind::MissingReference:
            return "missing reference";
        case ContentError::Kind::MissingAsset:
            return "missing asset";
        case ContentError::Kind::WrongAssetType:
            return "wrong asset type";
        case ContentError::Kind::Unregistered:
            return "unregistered type";
        case ContentError::Kind::Interrupted:
            return "interrupted";
        case ContentError::Kind::TooLarge:
            return "too large";
    }
    return "?";
}

std::string ContentError::text() const {
    if (kind ==
        Kind::Interrupted) {  // the content is fine: say where the load was, not what is wrong
        std::string s = "loading " + file + " stopped";
        if (!object.empty()) s += " at object '" + object + "'";
        return s + ": " + message;
    }
    std::string s = "content error in " + (file.empty() ? std::string("(no file)") : file);
    if (!object.empty()) s += ", object '" + object + "'";
    if (!component.empty()) s += ", component " + component;
    if (!field.empty()) s += ", field '" + field + "'";
    s += ": " + message;
    return s;
}

}  // namespace engine
