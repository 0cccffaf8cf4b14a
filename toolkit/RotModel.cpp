#include "toolkit/RotModel.h"

#include "toolkit/Msh.h"

void RotModel::UpdateMesh() {
    Msh::Init(mesh, gameObject());
    Msh::RotModel(*mesh, isFill, isDisUv, n, points, t);
}
