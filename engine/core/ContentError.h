// What went wrong while reading a scene, prefab or asset file and where: the file, the object
// path inside it, the component and the field. One of these stops a load.
#pragma once

#include <string>

namespace engine {

struct ContentError {
    enum class Kind {
        None,
        MissingFile,       // the file itself does not exist
        Malformed,         // not valid JSON, or not the shape the file kind needs
        UnknownType,       // unknown component, asset or enum type name
        UnknownField,      // a field the registered type does not have
        BadValue,          // a value of the wrong type or out of range
        MissingReference,  // a reference to an object or component that is not in the file
        MissingAsset,      // a reference to an asset path that has no file
        WrongAssetType,    // an asset that is not of the type asked for
        Unregistered,      // a C++ type the field registry does not know (copying, refs)
        Interrupted,       // a stop was asked for (SIGINT, SIGTERM) while loading: not a fault
        TooLarge,          // over a budget: a file larger than content may be, too many objects
    };

    Kind kind = Kind::None;
    std::string file;       // relative to the content root: "scenes/Main.json"
    std::string object;     // slash path of the object inside the file; "" when not about one
    std::string component;  // registered component type; "" when not about one
    std::string field;      // field and the place inside it: "levels[2].speed"; "" when none
    std::string message;

    explicit operator bool() const { return kind != Kind::None; }
    std::string text() const;  // one line naming everything above
};

const char* ContentErrorKindName(ContentError::Kind kind);

}  // namespace engine
