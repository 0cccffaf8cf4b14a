#include "toolkit/RotModel.h"

#include <string>
#include "engine/core/TypeRegistry.h"

#include "toolkit/Msh.h"

void RotModel::UpdateMesh() {
    Msh::Init(mesh, gameObject());
    // Init must come first, as mesh is null until built and is dereferenced here.
    Msh::RotModel(*mesh, isFill, isDisUv, n, points, t);
}

void RotModel::Register() {
    engine::TypeRegistry::Register<RotModel>("RotModel")
        .Field("isFill", &RotModel::isFill)
        .Field("isDisUv", &RotModel::isDisUv)
        .Field("n", &RotModel::n)
        .Field("points", &RotModel::points)
        .Field("t", &RotModel::t);
}

bool RotModel::CheckFields(FieldProblem& problem) const {
    if (n >= 0 && n <= Msh::kMaxSegments) return true;
    problem = {"n", "expected 0 to " + std::to_string(Msh::kMaxSegments) + " sides, got " +
                        std::to_string(n)};
    return false;
}
