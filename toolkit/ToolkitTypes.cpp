#include "toolkit/ToolkitTypes.h"

#include "engine/core/TypeRegistry.h"
#include "toolkit/PrimitiveShape.h"
#include "toolkit/RotModel.h"
#include "toolkit/RotType.h"
#include "toolkit/Tf.h"
#include "toolkit/extensions/Subject.h"

void RegisterToolkitTypes() {
    // The toolkit's own enumerations, so that their values can be listed by name.
    engine::TypeRegistry::RegisterEnum<RotType>(
        "RotType", {{"Def", RotType::Def}, {"Rnd", RotType::Rnd}, {"Rot", RotType::Rot}});
    engine::TypeRegistry::RegisterEnum<ext::Space>(
        "Space", {{"Self", ext::Space::Self}, {"World", ext::Space::World}});
    Tf::Register();
    PrimitiveShape::Register();
    RotModel::Register();
}
