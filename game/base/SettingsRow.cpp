#include "game/base/SettingsRow.h"

#include <charconv>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/CharConv.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/base/ColorPicker.h"

namespace {

template <class T>
constexpr bool kIsVector =
    std::is_same_v<T, Vector2> || std::is_same_v<T, Vector2Int> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Vector3Int> || std::is_same_v<T, Vector4>;

template <class T>
constexpr int kComponents = 0;
template <>
constexpr int kComponents<Vector2> = 2;
template <>
constexpr int kComponents<Vector2Int> = 2;
template <>
constexpr int kComponents<Vector3> = 3;
template <>
constexpr int kComponents<Vector3Int> = 3;
template <>
constexpr int kComponents<Vector4> = 4;

template <class T>
auto& Component(T& v, int i) {
    if constexpr (std::is_same_v<T, Vector4>)
        return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w;
    else if constexpr (kComponents<T> == 3)
        return i == 0 ? v.x : i == 1 ? v.y : v.z;
    else
        return i == 0 ? v.x : v.y;
}

std::optional<double> Number(const DataValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<int>(&v)) return double(*i);
    if (auto* f = std::get_if<float>(&v)) return double(*f);
    return std::nullopt;
}

int Truncated(float f) {
    if (!(f == f)) return 0;  // NaN
    if (f >= 2147483648.0f) return 2147483647;
    if (f <= -2147483648.0f) return -2147483647 - 1;
    return int(f);  // toward zero
}

std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
    return t;
}

// The widget of the row's kind: on the row object itself or below it.
template <class W>
W* Widget(engine::GameObject* go) {
    return go ? go->GetComponentInChildren<W>(true) : nullptr;
}

// The Vector row's text fields: child i holds component i.
std::vector<engine::InputField*> VectorFields(engine::GameObject* row) {
    std::vector<engine::InputField*> out;
    engine::Transform* t = row->transform();
    for (int i = 0; i < t->childCount(); ++i)
        out.push_back(
            t->GetChild(i)->gameObject()->GetComponentInChildren<engine::InputField>(true));
    return out;
}

}  // namespace

std::string SettingsRow::NumberText(int i) { return std::to_string(i); }

std::string SettingsRow::NumberText(float f) {
    char buf[32];
    auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

int SettingsRow::ParseInt(std::string_view text) {
    text = Trim(text);
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size() && !text.empty() ? v : 0;
}

float SettingsRow::ParseFloat(std::string_view text) {
    text = Trim(text);
    float v = 0;
    auto [p, ec] = engine::FromChars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size() && !text.empty() ? v : 0;
}

SettingsRowKind SettingsRow::KindOf(const engine::GameObject* row) {
    if (!row) return SettingsRowKind::None;
    const std::string& n = row->name();
    if (n == "InputField") return SettingsRowKind::InputField;
    if (n == "Toggle") return SettingsRowKind::Toggle;
    if (n == "Slider") return SettingsRowKind::Slider;
    if (n == "Dropdown") return SettingsRowKind::Dropdown;
    if (n == "Vector") return SettingsRowKind::Vector;
    if (n == "ColorPicker") return SettingsRowKind::ColorPicker;
    return SettingsRowKind::None;
}

void SettingsRow::Show(engine::GameObject* row, const DataValue& value) {
    switch (KindOf(row)) {
        case SettingsRowKind::None:
            return;
        case SettingsRowKind::InputField:
            if (auto* f = Widget<engine::InputField>(row)) {
                if (auto* i = std::get_if<int>(&value))
                    f->SetTextWithoutNotify(NumberText(*i));
                else if (auto* x = std::get_if<float>(&value))
                    f->SetTextWithoutNotify(NumberText(*x));
                else if (auto* s = std::get_if<std::string>(&value))
                    f->SetTextWithoutNotify(*s);
            }
            return;
        case SettingsRowKind::Toggle:
            if (auto* t = Widget<engine::Toggle>(row); t && Number(value))
                t->SetIsOnWithoutNotify(*Number(value) != 0);
            return;
        case SettingsRowKind::Slider:
            if (auto* s = Widget<engine::Slider>(row); s && Number(value))
                s->SetValueWithoutNotify(float(*Number(value)));
            return;
        case SettingsRowKind::Dropdown:
            if (auto* d = Widget<engine::Dropdown>(row); d && Number(value))
                d->SetValueWithoutNotify(int(*Number(value)));
            return;
        case SettingsRowKind::Vector:
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (kIsVector<T>) {
                        std::vector<engine::InputField*> fields = VectorFields(row);
                        T copy = v;
                        for (int i = 0; i < kComponents<T> && i < int(fields.size()); ++i)
                            if (fields[size_t(i)])
                                fields[size_t(i)]->SetTextWithoutNotify(
                                    NumberText(Component(copy, i)));
                    }
                },
                value);
            return;
        case SettingsRowKind::ColorPicker:
            if (auto* c = Widget<ColorPicker>(row); c && std::holds_alternative<Color>(value))
                c->SetColor(std::get<Color>(value));
            return;
    }
}

DataValue SettingsRow::Read(engine::GameObject* row, const DataValue& current) {
    switch (KindOf(row)) {
        case SettingsRowKind::None:
            return current;
        case SettingsRowKind::InputField: {
            auto* f = Widget<engine::InputField>(row);
            if (!f) return current;
            if (std::holds_alternative<int>(current)) return ParseInt(f->text);
            if (std::holds_alternative<float>(current)) return ParseFloat(f->text);
            if (std::holds_alternative<std::string>(current)) return f->text;
            return current;
        }
        case SettingsRowKind::Toggle:
            if (auto* t = Widget<engine::Toggle>(row)) return t->isOn;
            return current;
        case SettingsRowKind::Slider:
            if (auto* s = Widget<engine::Slider>(row)) return s->value;
            return current;
        case SettingsRowKind::Dropdown:
            if (auto* d = Widget<engine::Dropdown>(row)) return d->value;
            return current;
        case SettingsRowKind::Vector:
            return std::visit(
                [&](const auto& v) -> DataValue {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (kIsVector<T>) {
                        std::vector<engine::InputField*> fields = VectorFields(row);
                        T out{};
                        for (int i = 0; i < kComponents<T>; ++i) {
                            float f = i < int(fields.size()) && fields[size_t(i)]
                                          ? ParseFloat(fields[size_t(i)]->text)
                                          : 0;
                            using C = std::decay_t<decltype(Component(out, i))>;
                            if constexpr (std::is_same_v<C, int>)
                                Component(out, i) = Truncated(f);
                            else
                                Component(out, i) = f;
                        }
                        return out;
                    } else {
                        return v;
                    }
                },
                current);
        case SettingsRowKind::ColorPicker:
            if (auto* c = Widget<ColorPicker>(row)) return c->Color();
            return current;
    }
    return current;
}
