#include "toolkit/ToolkitTypes.h"

#include "engine/core/TypeRegistry.h"
#include "toolkit/PrimitiveShape.h"
#include "toolkit/RotModel.h"
#include "toolkit/Tf.h"

using engine::TypeRegistry;

void RegisterToolkitTypes() {
    TypeRegistry::Register<Tf>("Tf").Field("t", &Tf::t).Field("r", &Tf::r).Field("s", &Tf::s);
    TypeRegistry::RegisterEnum<PrimitiveShapeType>("PrimitiveShapeType", {{"Box", PrimitiveShapeType::Box},
                                                                           {"Cone", PrimitiveShapeType::Cone},
                                                                           {"Cylinder", PrimitiveShapeType::Cylinder},
                                                                           {"UvSphere", PrimitiveShapeType::UvSphere},
                                                                           {"IcoSphere", PrimitiveShapeType::IcoSphere},
                                                                           {"Torus", PrimitiveShapeType::Torus}});
    TypeRegistry::Register<PrimitiveShape>("PrimitiveShape")
        .Field("type", &PrimitiveShape::type)
        .Field("isVertexNormal", &PrimitiveShape::isVertexNormal)
        .Field("t", &PrimitiveShape::t)
        .Field("boxSize", &PrimitiveShape::boxSize)
        .Field("cylinderVertices", &PrimitiveShape::cylinderVertices)
        .Field("cylinderRadius", &PrimitiveShape::cylinderRadius)
        .Field("cylinderDepth", &PrimitiveShape::cylinderDepth)
        .Field("coneVertices", &PrimitiveShape::coneVertices)
        .Field("coneRadius1", &PrimitiveShape::coneRadius1)
        .Field("coneRadius2", &PrimitiveShape::coneRadius2)
        .Field("coneDepth", &PrimitiveShape::coneDepth)
        .Field("uvSphereSegments", &PrimitiveShape::uvSphereSegments)
        .Field("uvSphereRings", &PrimitiveShape::uvSphereRings)
        .Field("uvSphereRadius", &PrimitiveShape::uvSphereRadius)
        .Field("icoSphereSubdivisions", &PrimitiveShape::icoSphereSubdivisions)
        .Field("icoSphereRadius", &PrimitiveShape::icoSphereRadius)
        .Field("torusMajorSegments", &PrimitiveShape::torusMajorSegments)
        .Field("torusMinorSegments", &PrimitiveShape::torusMinorSegments)
        .Field("torusMajorRadius", &PrimitiveShape::torusMajorRadius)
        .Field("torusMinorRadius", &PrimitiveShape::torusMinorRadius)
        .Field("rebuildEveryFrame", &PrimitiveShape::rebuildEveryFrame);
    TypeRegistry::Register<RotModel>("RotModel")
        .Field("isFill", &RotModel::isFill)
        .Field("isDisUv", &RotModel::isDisUv)
        .Field("n", &RotModel::n)
        .Field("points", &RotModel::points)
        .Field("t", &RotModel::t);
}
