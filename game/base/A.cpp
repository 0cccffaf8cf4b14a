#include "game/base/A.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/ui/SpriteTexture.h"
#include "game/base/MB.h"
#include "game/base/PlayVariables.h"

bool A::IsStarting() { return MB::IsStarting(); }
bool A::IsPlaying() { return MB::IsPlaying(); }
bool A::IsPause() { return MB::IsPause(); }
bool A::IsLevelCompleted() { return MB::IsLevelCompleted(); }
bool A::IsGameOver() { return MB::IsGameOver(); }
bool A::IsSettings() { return MB::IsSettings(); }
bool A::IsShifting() { return MB::IsShifting(); }

bool A::IsDown() { return MB::IsDown(); }
bool A::IsClick() { return MB::IsClick(); }
bool A::IsUp() { return MB::IsUp(); }
Vector3 A::MP() { return MB::MP(); }
float A::DT() { return MB::DT(); }

engine::Camera* A::Cam() { return engine::Camera::main(); }
Vector3 A::G() { return engine::Physics::gravity(); }
void A::G(Vector3 gravity) { engine::Physics::setGravity(gravity); }

std::string A::Number(float data) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", double(data));
    std::string s = buf;
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

void A::Vibrate(long ms) { engine::Services::GetHaptics().Vibrate(ms); }

void A::Vibrate(Vib v) {
    if (!PlayVariables::IsVibration) return;
    engine::Haptics& haptics = engine::Services::GetHaptics();
    // Patterns as a phone's vibrator takes them: off, on, ... milliseconds, played once.
    switch (v) {
        case Vib::Success:
            haptics.Vibrate({20, 20}, -1);
            break;
        case Vib::Warning:
            haptics.Vibrate({10, 10}, -1);
            break;
        case Vib::Error:
            haptics.Vibrate({20, 20, 20}, -1);
            break;
        case Vib::Light:
            haptics.Vibrate(10);
            break;
        case Vib::Medium:
            haptics.Vibrate(15);
            break;
        case Vib::Heavy:
            haptics.Vibrate(20);
            break;
    }
}

namespace {
std::string ReplaceAll(std::string s, const std::string& key, const std::string& value) {
    if (key.empty()) return s;
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
        s.replace(at, key.size(), value);
    return s;
}
}  // namespace

std::string A::Format(const std::string& format, const std::vector<std::string>& keyDatas) {
    if (keyDatas.size() < 2) return format;
    if (keyDatas.size() == 2) {
        const std::string& key = keyDatas[0];
        if (key.empty() || format.find(key) == std::string::npos) return format + keyDatas[1];
        return ReplaceAll(format, key, keyDatas[1]);
    }
    std::string s = format;
    for (size_t i = 0; i + 1 < keyDatas.size(); i += 2)
        if (!keyDatas[i].empty() && s.find(keyDatas[i]) != std::string::npos)
            s = ReplaceAll(s, keyDatas[i], keyDatas[i + 1]);
    return s;
}

// Given name, family name, in turn; "Jordan" and "Grant" each come twice.
const std::vector<std::string> A::Names = {
    "Liam",   "Smith",   "Olivia",  "Brown",    "Noah",   "Taylor",   "Emma",   "Wilson",
    "Oliver", "Clarke",  "Ava",     "Walker",   "Elijah", "Wright",   "Sophia", "Hughes",
    "Lucas",  "Green",   "Mia",     "Hall",     "Mason",  "Wood",     "Amelia", "Harris",
    "Logan",  "Lewis",   "Harper",  "Martin",   "Ethan",  "Cooper",   "Evelyn", "King",
    "Aiden",  "Baker",   "Abigail", "Turner",   "Jacob",  "Hill",     "Emily",  "Moore",
    "Leo",    "Ward",    "Ella",    "Morris",   "Henry",  "Mills",    "Chloe",  "Parker",
    "Owen",   "Bell",    "Grace",   "Carter",   "Caleb",  "Murray",   "Nora",   "Price",
    "Isaac",  "Bennett", "Zoe",     "Reed",     "Wyatt",  "Fisher",   "Lily",   "Marsh",
    "Julian", "Hunt",    "Hannah",  "Stone",    "Levi",   "Fox",      "Aria",   "Cole",
    "Mateo",  "Dean",    "Layla",   "Lane",     "Hugo",   "Holt",     "Stella", "Webb",
    "Felix",  "Ross",    "Ruby",    "Shaw",     "Oscar",  "Rose",     "Clara",  "Ford",
    "Milo",   "Hart",    "Alice",   "Lloyd",    "Theo",   "Page",     "Iris",   "Bishop",
    "Max",    "Knight",  "Ivy",     "Porter",   "Adam",   "Fletcher", "Lucy",   "Gray",
    "Ezra",   "Hayes",   "Maya",    "Barker",   "Ryan",   "Burke",    "Sara",   "Day",
    "Dylan",  "Ellis",   "Anna",    "Frost",    "Finn",   "Garner",   "Eva",    "Gibbs",
    "Aaron",  "Hale",    "Rosa",    "Hobbs",    "Kai",    "Hudson",   "Lena",   "Irwin",
    "Jonas",  "Keane",   "Nina",    "Lamb",     "Elias",  "Lowe",     "Mila",   "Marlow",
    "Luca",   "Nash",    "Alma",    "Oakley",   "Nils",   "Pike",     "Freya",  "Quinn",
    "Marco",  "Rhodes",  "Selma",   "Sharp",    "Tomas",  "Tate",     "Ines",   "Vaughn",
    "Pablo",  "Wade",    "Lara",    "Yates",    "Ivan",   "Archer",   "Vera",   "Brooks",
    "Emil",   "Booth",   "Ada",     "Chandler", "Otto",   "Dale",     "Greta",  "Everett",
    "Axel",   "Flynn",   "Maja",    "Grant",    "Anton",  "Jordan",   "Elsa",   "Harlow",
    "Jordan", "Ingram",  "Tilda",   "Jarvis",   "Arlo",   "Kemp",     "Wren",   "Lynch",
    "Ronan",  "Morgan",  "Hazel",   "Norris",   "Silas",  "Osborne",  "Mabel",  "Payne",
    "Jasper", "Rowe",    "Daisy",   "Sutton",   "Rowan",  "Thorne",   "Pearl",  "Grant",
};

namespace {

template <class V>
const V& As(const void* p) {
    return *static_cast<const V*>(p);
}

float Len(float x, float y, float z = 0, float w = 0) {
    return std::sqrt(x * x + y * y + z * z + w * w);
}

// Integer differences are taken in integers: through float, coordinates above 2^24 would round
// before they are subtracted (16777217 - 16777216 would read 0).
double Diff(int a, int b) { return double(std::int64_t(a) - std::int64_t(b)); }
float IntLen(double x, double y, double z = 0) { return float(std::sqrt(x * x + y * y + z * z)); }

constexpr float kFar = std::numeric_limits<float>::infinity();  // where a missing object is

// World position of an object held by pointer; null ones read as missing.
std::optional<Vector3> PosOf(const engine::Transform* t) {
    return t ? std::optional(t->position()) : std::nullopt;
}
std::optional<Vector3> PosOf(const engine::GameObject* g) {
    return g ? PosOf(g->transform()) : std::nullopt;
}
std::optional<Vector3> PosOf(const engine::Component* c) {
    return c ? PosOf(c->gameObject()) : std::nullopt;
}

template <class P>
float ObjDis(const void* a, const void* b) {
    auto pa = PosOf(As<P>(a)), pb = PosOf(As<P>(b));
    return pa && pb ? Vector3::Distance(*pa, *pb) : kFar;
}
template <class P>
float ObjPosDis(const void* a, Vector3 pos) {
    auto pa = PosOf(As<P>(a));
    return pa ? Vector3::Distance(*pa, pos) : kFar;
}

}  // namespace

const std::unordered_map<std::type_index, A::DisFunc> A::dicDisFunc = {
    {typeid(int),
     [](const void* a, const void* b) { return float(std::fabs(Diff(As<int>(a), As<int>(b)))); }},
    {typeid(float),
     [](const void* a, const void* b) { return std::fabs(As<float>(a) - As<float>(b)); }},
    {typeid(Vector2),
     [](const void* a, const void* b) {
         return Len(As<Vector2>(a).x - As<Vector2>(b).x, As<Vector2>(a).y - As<Vector2>(b).y);
     }},
    {typeid(Vector2Int),
     [](const void* a, const void* b) {
         const auto &p = As<Vector2Int>(a), &q = As<Vector2Int>(b);
         return IntLen(Diff(p.x, q.x), Diff(p.y, q.y));
     }},
    {typeid(Vector3),
     [](const void* a, const void* b) {
         return Vector3::Distance(As<Vector3>(a), As<Vector3>(b));
     }},
    {typeid(Vector3Int),
     [](const void* a, const void* b) {
         const auto &p = As<Vector3Int>(a), &q = As<Vector3Int>(b);
         return IntLen(Diff(p.x, q.x), Diff(p.y, q.y), Diff(p.z, q.z));
     }},
    {typeid(Vector4),
     [](const void* a, const void* b) {
         const auto &p = As<Vector4>(a), &q = As<Vector4>(b);
         return Len(p.x - q.x, p.y - q.y, p.z - q.z, p.w - q.w);
     }},
    {typeid(engine::Transform*), ObjDis<const engine::Transform*>},
    {typeid(engine::GameObject*), ObjDis<const engine::GameObject*>},
    {typeid(engine::Component*), ObjDis<const engine::Component*>},
};

const std::unordered_map<std::type_index, A::PosDisFunc> A::dicPosDisFunc = {
    {typeid(Vector3),
     [](const void* a, Vector3 pos) { return Vector3::Distance(As<Vector3>(a), pos); }},
    {typeid(engine::Transform*), ObjPosDis<const engine::Transform*>},
    {typeid(engine::GameObject*), ObjPosDis<const engine::GameObject*>},
    {typeid(engine::Component*), ObjPosDis<const engine::Component*>},
};

std::shared_ptr<engine::Sprite> A::TexSpr(std::shared_ptr<engine::SpriteTexture> tex) {
    if (!tex) return nullptr;
    engine::Rect whole(0, 0, float(tex->width()), float(tex->height()));
    return engine::Sprite::FromTexture(tex, whole, {0.5f, 0.5f});
}

bool A::Screenshot(const std::string& path, const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        engine::Log::Error("screenshot: cannot make the directory " + path + ": " + ec.message());
        return false;
    }
    auto* renderer = engine::Runtime::HasCurrent()
                         ? engine::Runtime::Current().GetSubsystem<engine::RenderSystem>()
                         : nullptr;
    if (!renderer) {
        engine::Log::Error("screenshot: nothing renders, so " + path + "/" + name +
                           ".png is not written");
        return false;
    }
    renderer->RequestScreenshot(path + "/" + name + ".png");
    return true;
}
