// The scene-object family: component lookups, hierarchy walks (parent counts climb n + 1
// levels; child paths are ChildPath lists or text), activation, destroying, rendering and
// colour, tags and rigid-body shortcuts. Every member takes any Subject (Subject.h), so the
// component and collision families are these same members.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "toolkit/ChildPath.h"
#include "toolkit/Mat.h"
#include "toolkit/extensions/ExtensionRigidbody.h"
#include "toolkit/extensions/Subject.h"

namespace ext {

// ---- component lookup -------------------------------------------------------------------

template <class T, Subject S>
T* Gc(const S& s) {
    return GoOf(s)->template GetComponent<T>();
}
template <class T, Subject S>
T* Gcic(const S& s) {
    return GoOf(s)->template GetComponentInChildren<T>();
}
template <class T, Subject S>
T* Gcip(const S& s) {
    return GoOf(s)->template GetComponentInParent<T>();
}
template <class T, Subject S>
std::vector<T*> Gcs(const S& s) {
    return GoOf(s)->template GetComponents<T>();
}
template <class T, Subject S>
std::vector<T*> Gcsic(const S& s) {
    return GoOf(s)->template GetComponentsInChildren<T>();
}
template <class T, Subject S>
std::vector<T*> Gcsip(const S& s) {  // nearest object first
    std::vector<T*> out;
    for (engine::Transform* t = TfOf(s); t; t = t->parent())
        for (T* c : t->gameObject()->template GetComponents<T>()) out.push_back(c);
    return out;
}
// The object's own T first, then those of it and its descendants: an own T appears twice.
template <class T, Subject S>
std::vector<T*> Gca(const S& s) {
    std::vector<T*> out;
    if (Gc<T>(s)) out = Gcs<T>(s);
    std::vector<T*> below = Gcsic<T>(s);
    out.insert(out.end(), below.begin(), below.end());
    return out;
}
template <class T, Subject S>
bool Contains(const S& s) {
    return Gc<T>(s) != nullptr;
}

// ---- hierarchy --------------------------------------------------------------------------

template <Subject S>
engine::Transform* Parent(const S& s, int n = 0) {  // null above the root
    engine::Transform* t = TfOf(s);
    for (int i = 0; i <= n && t; ++i) t = t->parent();
    return t;
}
template <Subject S>
engine::GameObject* ParentGo(const S& s, int n = 0) {
    return Pick<engine::GameObject>(Parent(s, n));
}
template <class T, Subject S>
T* Parent(const S& s, int n = 0) {
    return Pick<T>(Parent(s, n));
}

template <Subject S>
engine::Transform* Child(const S& s, const ChildPath& path) {
    return path.Walk(TfOf(s));
}
template <Subject S>
engine::GameObject* ChildGo(const S& s, const ChildPath& path) {
    return Pick<engine::GameObject>(Child(s, path));
}
template <class T, Subject S>
T* Child(const S& s, const ChildPath& path) {
    return Pick<T>(Child(s, path));
}

template <Subject S>
engine::Transform* ParentChild(const S& s, int n, const ChildPath& path) {
    return path.Walk(Parent(s, n));
}
template <Subject S>
engine::GameObject* ParentChildGo(const S& s, int n, const ChildPath& path) {
    return Pick<engine::GameObject>(ParentChild(s, n, path));
}
template <class T, Subject S>
T* ParentChild(const S& s, int n, const ChildPath& path) {
    return Pick<T>(ParentChild(s, n, path));
}

template <Subject S>
engine::Transform* Sibling(const S& s, int i) {
    return ParentChild(s, 0, {i});
}
template <Subject S>
engine::GameObject* SiblingGo(const S& s, int i) {
    return Pick<engine::GameObject>(Sibling(s, i));
}
template <class T, Subject S>
T* Sibling(const S& s, int i) {
    return Pick<T>(Sibling(s, i));
}

template <Subject S>
std::vector<engine::Transform*> Childs(const S& s) {
    return TfOf(s)->children();
}
template <Subject S>
std::vector<engine::GameObject*> ChildGos(const S& s) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* c : TfOf(s)->children()) out.push_back(c->gameObject());
    return out;
}
template <class T, Subject S>
std::vector<T*> Childs(const S& s) {  // children without a T are skipped
    std::vector<T*> out;
    for (engine::Transform* c : TfOf(s)->children())
        if (T* t = Pick<T>(c)) out.push_back(t);
    return out;
}

// By name or "a/b/c" path below the object.
template <Subject S>
engine::Transform* Find(const S& s, std::string_view name) {
    return TfOf(s)->Find(name);
}
template <Subject S>
engine::GameObject* FindGo(const S& s, std::string_view name) {
    return Pick<engine::GameObject>(Find(s, name));
}
template <class T, Subject S>
T* Find(const S& s, std::string_view name) {
    return Pick<T>(Find(s, name));
}

template <Subject S>
void Parent(const S& s, engine::Transform* parTf) {
    TfOf(s)->SetParent(parTf, true);
}  // world kept

template <Subject S>
void SibIdx(const S& s, int i) {
    TfOf(s)->SetSiblingIndex(i);
}
template <Subject S>
int SibIdx(const S& s) {
    return TfOf(s)->GetSiblingIndex();
}
template <Subject S>
void SibFirst(const S& s) {
    TfOf(s)->SetAsFirstSibling();
}
template <Subject S>
void SibLast(const S& s) {
    TfOf(s)->SetAsLastSibling();
}

// Destroys (at the end of the frame) the children with list index sta up to end - 1; end < 0
// means to the last. The <T> form counts only the children that have a T.
template <Subject S>
void DestroyChilds(const S& s, int sta = 0, int end = -1) {
    std::vector<engine::GameObject*> gos = ChildGos(s);
    int stop = end < 0 ? int(gos.size()) : std::min(end, int(gos.size()));
    for (int i = std::max(sta, 0); i < stop; ++i) engine::Destroy(gos[size_t(i)]);
}
template <class T, Subject S>
void DestroyChilds(const S& s, int sta = 0, int end = -1) {
    std::vector<engine::GameObject*> gos;
    for (engine::Transform* c : TfOf(s)->children())
        if (Pick<T>(c)) gos.push_back(c->gameObject());
    int stop = end < 0 ? int(gos.size()) : std::min(end, int(gos.size()));
    for (int i = std::max(sta, 0); i < stop; ++i) engine::Destroy(gos[size_t(i)]);
}
template <Subject S>
void Destroy(const S& s, float t = 0) {
    engine::Destroy(GoOf(s), t);
}

// ---- activation -------------------------------------------------------------------------

namespace detail {
inline void SetActive(engine::GameObject* g, bool b) {
    if (g) g->SetActive(b);
}
inline void SetActive(engine::Transform* t, bool b) { SetActive(t ? t->gameObject() : nullptr, b); }
}  // namespace detail

template <Subject S>
void Active(const S& s, bool b) {
    detail::SetActive(GoOf(s), b);
}
template <Subject S>
void Hide(const S& s) {
    Active(s, false);
}
template <Subject S>
void Show(const S& s) {
    Active(s, true);
}
template <Subject S>
void SiblingActive(const S& s, bool b, int i) {
    detail::SetActive(Sibling(s, i), b);
}
template <Subject S>
void SiblingHide(const S& s, int i) {
    SiblingActive(s, false, i);
}
template <Subject S>
void SiblingShow(const S& s, int i) {
    SiblingActive(s, true, i);
}
template <Subject S>
void ParentActive(const S& s, bool b, int n = 0) {
    detail::SetActive(Parent(s, n), b);
}
template <Subject S>
void ParentHide(const S& s, int n = 0) {
    ParentActive(s, false, n);
}
template <Subject S>
void ParentShow(const S& s, int n = 0) {
    ParentActive(s, true, n);
}
template <Subject S>
void ChildActive(const S& s, bool b, const ChildPath& path) {
    detail::SetActive(Child(s, path), b);
}
template <Subject S>
void ChildHide(const S& s, const ChildPath& path) {
    ChildActive(s, false, path);
}
template <Subject S>
void ChildShow(const S& s, const ChildPath& path) {
    ChildActive(s, true, path);
}
template <Subject S>
void ParentChildActive(const S& s, bool b, int n, const ChildPath& path) {
    detail::SetActive(ParentChild(s, n, path), b);
}
template <Subject S>
void ParentChildHide(const S& s, int n, const ChildPath& path) {
    ParentChildActive(s, false, n, path);
}
template <Subject S>
void ParentChildShow(const S& s, int n, const ChildPath& path) {
    ParentChildActive(s, true, n, path);
}

// The object exists and is active itself (its parents' state aside). A null subject, or a Ref
// whose object was destroyed, reads false.
template <Subject S>
bool Enabled(const S& s) {
    if constexpr (std::is_pointer_v<S>) {
        if (!s) return false;
    }
    engine::GameObject* g = GoOf(s);
    return g && g->activeSelf();
}

// ---- rendering and colour ---------------------------------------------------------------

// The renderer's own copies (so a change touches only this object); null without a renderer.
template <Subject S>
engine::Material* RenMat(const S& s) {
    auto* r = Gc<engine::MeshRenderer>(s);
    return r ? r->material() : nullptr;
}
template <Subject S>
std::vector<engine::Material*> RenMats(const S& s) {
    auto* r = Gc<engine::MeshRenderer>(s);
    return r ? r->materials() : std::vector<engine::Material*>{};
}
template <Subject S>
void RenMatCol(const S& s, Color col) {
    if (engine::Material* m = RenMat(s)) m->setColor(col);
}
template <Subject S>
void RenMatCol(const S& s, std::string_view name, Color col) {
    if (engine::Material* m = RenMat(s)) m->SetColor(name, col);
}
template <Subject S>
Color RenMatCol(const S& s) {  // clear without a renderer
    engine::Material* m = RenMat(s);
    return m ? m->color() : Color::clear();
}
template <Subject S>
Color RenMatCol(const S& s, std::string_view name) {
    engine::Material* m = RenMat(s);
    return m ? m->GetColor(name) : Color::clear();
}
template <Subject S>
std::vector<engine::Material*> MatLis(const S& s) {
    std::vector<engine::Material*> out;
    for (engine::MeshRenderer* r : Gca<engine::MeshRenderer>(s))
        for (engine::Material* m : r->materials()) out.push_back(m);
    return out;
}
template <Subject S>
std::vector<engine::Material*> MatLisTransparent(const S& s) {
    std::vector<engine::Material*> out = MatLis(s);
    for (engine::Material* m : out) Mat::RenMode(m, RenderingMode::Transparent);
    return out;
}
// The colour of the object's image or UI text; col when it has neither. (The engine has one
// text kind, so there is no 3D or rich-text label to fall back on.)
template <Subject S>
Color UiCol(const S& s, Color col) {
    auto* g = Gc<engine::Graphic>(s);
    return g ? g->color : col;
}

// ---- other ------------------------------------------------------------------------------

template <Subject S>
bool Tag(const S& s, std::string_view tag) {
    return GoOf(s)->CompareTag(tag);
}
template <Subject S>
engine::Rigidbody* Rb(const S& s) {
    return Gc<engine::Rigidbody>(s);
}
template <Subject S>
void RbConstraints(const S& s, bool isFrzPosX, bool isFrzPosY, bool isFrzPosZ, bool isFrzRotX,
                   bool isFrzRotY, bool isFrzRotZ) {
    Constraints(Rb(s), isFrzPosX, isFrzPosY, isFrzPosZ, isFrzRotX, isFrzRotY, isFrzRotZ);
}
template <Subject S>
void RbFreezeAll(const S& s) {
    FreezeAll(Rb(s));
}
template <Subject S>
void RbFreezePos(const S& s) {
    FreezePos(Rb(s));
}
template <Subject S>
void RbFreezeRot(const S& s) {
    FreezeRot(Rb(s));
}
template <Subject S>
void RbNone(const S& s) {
    None(Rb(s));
}
template <Subject S>
void RbV0(const S& s) {
    V0(Rb(s));
}
template <Subject S>
void RbUseG(const S& s, bool b) {
    UseG(Rb(s), b);
}
template <Subject S>
void RbNoG(const S& s) {
    NoG(Rb(s));
}

}  // namespace ext
