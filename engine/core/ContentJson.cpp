#include "engine/core/ContentJson.h"

#include <unordered_set>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// One step from a value to a value inside it.
struct Step {
    bool isIndex = false;
    std::size_t index = 0;
    std::string key;
};

void Append(std::string& field, const Step& s) {
    if (s.isIndex)
        field += "[" + std::to_string(s.index) + "]";
    else
        field += (field.empty() ? "" : ".") + s.key;
}

// Null stands for a place not built yet or of another shape, and passes through further calls, so
// a path can be followed past the end of what was read.
const json* Child(const json* node, const Step& s) {
    if (!node) return nullptr;
    if (s.isIndex) return node->is_array() && s.index < node->size() ? &(*node)[s.index] : nullptr;
    if (!node->is_object()) return nullptr;
    auto it = node->find(s.key);
    return it == node->end() ? nullptr : &*it;
}

std::string NameOf(const json* object) {
    if (object && object->is_object()) {
        auto it = object->find("name");
        if (it != object->end() && it->is_string()) return it->get<std::string>();
    }
    // Also the answer when the name comes later in the file than the fault, as it has not been
    // read by then.
    return "GameObject";
}

// Names the place of `steps` inside a (partly read) file the way the loader names its faults:
// objects by slash path, the component by type, the rest as the field.
void Locate(const json& root, const std::vector<Step>& steps, ContentError& e) {
    enum class In { Top, Object, Component, Field } in = In::Top;
    const json* node = &root;
    auto enterObject = [&](const json* o) {
        node = o;
        e.object += (e.object.empty() ? "" : "/") + NameOf(o);
        in = In::Object;
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        bool indexNext = i + 1 < steps.size() && steps[i + 1].isIndex;
        const json* next = Child(node, s);
        if (in == In::Field) {
            Append(e.field, s);
        } else if (in == In::Top && !s.isIndex && s.key == "root") {
            enterObject(next);
        } else if (indexNext && !s.isIndex &&
                   ((in == In::Top && s.key == "objects") ||
                    (in == In::Object && s.key == "children"))) {
            enterObject(Child(next, steps[++i]));
        } else if (in == In::Object && indexNext && s.key == "components") {
            node = Child(next, steps[++i]);
            auto type = node && node->is_object() ? node->find("type") : json::const_iterator();
            e.component = node && node->is_object() && type != node->end() && type->is_string()
                              ? type->get<std::string>()
                              : "?";
            in = In::Component;
        } else if (in == In::Component && !s.isIndex && s.key == "fields") {
            in = In::Field;
        } else {
            Append(e.field, s);
            in = In::Field;
        }
    }
}

// Builds the value as the library's own reader does, with the checks of this file on top.
class CheckedReader {
public:
    // Both members refer to the same document, so Locate can look up names the builder has already
    // stored.
    explicit CheckedReader(json& out) : root_(out), dom_(out, /*allow_exceptions=*/false) {}

    bool null() { return Scalar() && dom_.null(); }
    bool boolean(bool v) { return Scalar() && dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return Scalar() && dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Scalar() && dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return Scalar() && dom_.number_float(v, s);
    }
    bool string(json::string_t& v) { return Scalar() && dom_.string(v); }
    bool binary(json::binary_t& v) { return Scalar() && dom_.binary(v); }

    // Open runs first, so a level that is too deep never reaches the builder.
    bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
    bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
    bool end_object() { return Close() && dom_.end_object(); }
    bool end_array() { return Close() && dom_.end_array(); }

    bool key(json::string_t& k) {
        Level& l = levels_.back();
        if (!l.keys.insert(k).second) {
            l.step.key = k;
            return Fail(ContentError::Kind::Malformed,
                        "the key '" + k + "' appears twice in one object", true);
        }
        l.step.key = k;
        return dom_.key(k);
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string& token, const Exception& ex) {
        if (ex.id == 406)  // a number too large for a double
            return Fail(ContentError::Kind::BadValue, "the number " + token + " is out of range",
                        true);
        std::string what = ex.what();
        if (auto p = what.find("] "); p != std::string::npos)
            what = what.substr(p + 2);  // drop the exception id
        return Fail(ContentError::Kind::Malformed, what, false);
    }

    const ContentError& error() const { return error_; }

private:
    struct Level {
        bool array;
        Step step;  // the member or element being read
        std::unordered_set<std::string> keys;
    };

    // A value is done: the next one of an enclosing list has the next index.
    bool Scalar() {
        Done();
        return true;
    }
    void Done() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().step.index;
    }
    bool Open(bool array) {
        if (int(levels_.size()) >= ContentJson::kMaxDepth)
            return Fail(ContentError::Kind::Malformed,
                        "nested deeper than " + std::to_string(ContentJson::kMaxDepth) + " levels",
                        true);
        Level l{array, {}, {}};
        l.step.isIndex = array;
        levels_.push_back(std::move(l));
        return true;
    }
    bool Close() {
        levels_.pop_back();
        Done();
        return true;
    }
    bool Fail(ContentError::Kind kind, std::string message, bool located) {
        error_.kind = kind;
        error_.message = std::move(message);
        if (located) {
            std::vector<Step> steps;
            steps.reserve(levels_.size());
            for (const Level& l : levels_) steps.push_back(l.step);
            Locate(root_, steps, error_);
        }
        return false;
    }

    json& root_;
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<Level> levels_;
    ContentError error_;
};

}  // namespace

bool ContentJson::Parse(std::string_view text, json& out, ContentError& error) {
    out = json();
    CheckedReader reader(out);
    bool ok = false;
    try {
        ok = json::sax_parse(text, &reader, json::input_format_t::json, /*strict=*/true,
                             /*ignore_comments=*/true);
    } catch (const json::exception& e) {  // the library's own limits (sizes beyond memory)
        error = ContentError{};
        error.kind = ContentError::Kind::Malformed;
        error.message = e.what();
        out = json();
        return false;
    }
    if (ok) return true;
    error = reader.error();
    if (!error) {
        error.kind = ContentError::Kind::Malformed;
        error.message = "not valid JSON";
    }
    out = json();
    return false;
}

std::string ContentJson::Short(const json& j, std::size_t limit) {
    constexpr auto kReplace = json::error_handler_t::replace;  // a cut may split a UTF-8 sequence
    std::string out;
    // Strings longer than the limit are cut before they are quoted: never copied whole.
    auto quoted = [&](const std::string& s) {
        // A cut string is longer than the limit once quoted, so the result is sure to end in dots.
        out += json(s.size() > limit ? s.substr(0, limit) : s).dump(-1, ' ', false, kReplace);
    };
    struct Open {
        const json* node;
        json::const_iterator next;
        bool first;
    };
    // An explicit stack replaces recursion, and the loop ends as soon as the text passes the
    // limit, so a huge value costs little.
    std::vector<Open> open;
    auto visit = [&](const json& v) {
        if (v.is_array() || v.is_object()) {
            out += v.is_array() ? '[' : '{';
            open.push_back({&v, v.cbegin(), true});
        } else if (v.is_string()) {
            quoted(v.get_ref<const std::string&>());
        } else {
            out += v.dump(-1, ' ', false, kReplace);
        }
    };
    visit(j);
    while (!open.empty() && out.size() <= limit) {
        Open& o = open.back();
        if (o.next == o.node->cend()) {
            out += o.node->is_array() ? ']' : '}';
            open.pop_back();
            continue;
        }
        if (!o.first) out += ',';
        o.first = false;
        if (o.node->is_object()) {
            quoted(o.next.key());
            out += ':';
        }
        const json& v = *o.next;
        ++o.next;
        visit(v);  // may grow `open`: `o` is not used after this
    }
    // With limit 10, a string of twenty a's is cut to ten, becomes 12 characters with its quotes,
    // and ends as the opening quote, six a's and three dots.
    if (out.size() > limit) out = out.substr(0, limit >= 3 ? limit - 3 : 0) + "...";
    return out;
}

}  // namespace engine
