#include "toolkit/Crt.h"

#include <iterator>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "toolkit/Col.h"
#include "toolkit/Q.h"
#include "toolkit/Rnd.h"
#include "toolkit/V3.h"

using engine::GameObject;
using engine::Transform;

GameObject* Crt::Copy(const GameObject* goPf, const Tf& tf, std::string_view name,
                      Transform* parTf) {
    GameObject* go = engine::Instantiate(goPf, tf.t, tf.q(), parTf);
    if (!go) return nullptr;
    go->transform()->setLocalScale(tf.s);
    if (!name.empty()) go->setName(std::string(name));
    return go;
}

// Hands the object back so calls can nest. DstGoChild schedules the root before descending, so the
// whole copy is removed and not just the descendant.
GameObject* Crt::DestroyLater(GameObject* go, float time) {
    if (go) engine::Destroy(go, time);
    return go;
}

// Null can also mean that the path led nowhere; the copy itself is in the scene all the same.
GameObject* Crt::Descend(GameObject* go, const ChildPath& childs) {
    Transform* t = go ? childs.Walk(go->transform()) : nullptr;
    return t ? t->gameObject() : nullptr;
}

GameObject* Crt::Pri(PrimitiveShapeType type, const Tf& tf, Color col, std::string_view name,
                     Transform* parTf) {
    static constexpr const char* kNames[] = {"Box",      "Cone",      "Cylinder",
                                             "UvSphere", "IcoSphere", "Torus"};
    int kind = int(type);
    const char* typeName = kind >= 0 && kind < int(std::size(kNames)) ? kNames[kind] : "Shape";
    GameObject* go = GameObject::Create(name.empty() ? typeName : std::string(name));
    auto* shape = go->AddComponent<PrimitiveShape>();
    shape->type = type;
    shape->rebuildEveryFrame = false;
    shape->Build();
    Col::Def(col, Col::white);
    go->GetComponent<engine::MeshRenderer>()->material()->setColor(col);
    go->transform()->SetPositionAndRotation(tf.t, tf.q());
    go->transform()->setLocalScale(tf.s);
    if (parTf) go->transform()->SetParent(parTf, true);
    return go;
}

GameObject* Crt::Effect(Vector3 pos, Color col, Transform* parTf) {
    GameObject* go =
        engine::Instantiate(engine::Assets::Load<GameObject>(kEffectPath), pos, Q::O, parTf);
    if (!go) return nullptr;
    if (auto* r = go->GetComponentInChildren<engine::MeshRenderer>(true))
        if (engine::Material* m = r->material()) m->setColor(col);
    engine::Destroy(go, kEffectLife);
    return go;
}

GameObject* Crt::RndGo(Vector3 pos, std::span<GameObject* const> goPfs, RotType rt, Quaternion rot,
                       Transform* parTf) {
    if (goPfs.empty()) return nullptr;
    GameObject* pf = Rnd::List(goPfs);
    if (!pf) return nullptr;
    Quaternion q = rt == RotType::Rnd   ? Q::Euler(0, Rnd::Ang(), 0)
                   : rt == RotType::Rot ? rot
                                        : pf->transform()->rotation();
    return engine::Instantiate(pf, pos, q, parTf);
}

GameObject* Crt::RndGo(Vector3 a, Vector3 b, std::span<GameObject* const> goPfs, RotType rt,
                       Quaternion rot, Transform* parTf) {
    return RndGo(Rnd::Pos(a, b), goPfs, rt, rot, parTf);
}

std::vector<GameObject*> Crt::RndGos(Vector3 a, Vector3 b, std::span<GameObject* const> goPfs,
                                     int n, RotType rt, Quaternion rot, Transform* parTf) {
    std::vector<GameObject*> out;
    for (int i = 0; i < n; ++i) out.push_back(RndGo(a, b, goPfs, rt, rot, parTf));
    return out;
}

std::vector<GameObject*> Crt::RndGos(Vector3 a, Vector3 b, std::span<GameObject* const> goPfs,
                                     int n, float dis, RotType rt, Quaternion rot,
                                     Transform* parTf) {
    return RndGos(a, b, {}, goPfs, n, dis, rt, rot, parTf);
}

std::vector<GameObject*> Crt::RndGos(Vector3 a, Vector3 b, std::span<GameObject* const> gos,
                                     std::span<GameObject* const> goPfs, int n, float dis,
                                     RotType rt, Quaternion rot, Transform* parTf) {
    std::vector<Vector3> taken;
    for (GameObject* g : gos)
        if (g) taken.push_back(g->transform()->position());
    std::vector<GameObject*> out;
    if (goPfs.empty()) return out;  // nothing to copy: drawing points would only spin
    for (int draws = 0; int(taken.size()) < n && draws < kMaxDraws; ++draws) {
        Vector3 p = Rnd::Pos(a, b);
        bool free = true;
        for (Vector3 q : taken)
            if (V3::Dis(p, q) < dis) {
                free = false;
                break;
            }
        if (!free) continue;
        taken.push_back(p);
        out.push_back(RndGo(p, goPfs, rt, rot, parTf));
    }
    return out;
}
