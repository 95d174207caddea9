/*
 * Turns JSON content files into scenes and templates, and caches the templates, assets and build
 * list it has loaded. A TreeBuilder first creates the objects and components of a file, cloning
 * templates where they are named, and remembers each component entry; assignFields then fills in
 * the fields, when each reference target exists. Templates go through both passes in one call,
 * while a scene build spreads them over repeated step calls. Faults surface as ContentError with
 * the file and the JSON path, and nothing is cached until it has loaded completely.
 */
#include "platform/scene/content_library.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/scene/component_registry.h"
#include "platform/scene/detail/content_json.h"
#include "platform/scene/field_rules.h"
#include "platform/scene/scene.h"

namespace redline {

using Json = nlohmann::json;

namespace {

// The file is opened by its full path, but errors show shownName, which is the path relative to
// the content root.
std::string readText(const std::filesystem::path& file, const std::string& shownName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(shownName, "", "cannot be read (" + std::string(std::strerror(errno)) + ")");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* kindName(const Json& value) { return value.type_name(); }

// Deeper trees are surely mistakes, and the builder recurses once per level.
constexpr std::size_t kMaxObjectDepth = 64;

// Levels of objects from `object` down, itself included.
std::size_t treeHeight(const SceneObject& object) {
    // An object without children has height 1, and one with a child and a grandchild has height 3.
    std::size_t below = 0;
    for (std::size_t i = 0; i < object.childCount(); ++i) below = std::max(below, treeHeight(*object.child(i)));
    return below + 1;
}

}  // namespace

// Builds object trees from parsed JSON: first every object and component, then every field, so a
// reference may point anywhere in the file.
class TreeBuilder {
public:
    TreeBuilder(ContentLibrary& library, std::string file) : library_(library), file_(std::move(file)) {}

    // `depth` counts the levels of objects down to this one, 1 for a top object.
    std::unique_ptr<SceneObject> buildObject(const Json& json, const std::string& where, std::size_t depth = 1) {
        expectObject(json, where);
        // Unknown keys are refused before anything is built, so a misspelt optional key is
        // reported instead of being silently ignored.
        for (const auto& [key, value] : json.items())
            if (!isObjectKey(key)) fail(where + "." + key, "unknown key '" + key + "' (an object has name, tag, active, position, rotation, scale, template, components, children)");

        std::unique_ptr<SceneObject> object;
        // A template supplies the starting state of the object; the keys read further down then
        // override parts of it. Without a template the object starts empty and has to bring its
        // own name.
        if (const auto found = json.find("template"); found != json.end()) {
            const std::string path = expectString(*found, where + ".template");
            std::shared_ptr<const Template> original;
            try {
                original = library_.loadTemplate(path);
            } catch (const ContentError& error) {
                fail(where + ".template", "template '" + path + "' could not be loaded: " + error.what());
            }
            // The template's root takes the place of this object, so this level must not be
            // counted twice. At depth 60 a template of height 5 reaches level 64 and is accepted,
            // while height 6 would reach 65 and is refused.
            if (depth - 1 + treeHeight(original->root()) > kMaxObjectDepth)
                fail(where + ".template", "template '" + path + "' would nest objects deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            // The cached template is shared by its users, so the overrides below are applied to a
            // copy of its tree.
            object = cloneTree(original->root(), library_.registry());
        } else {
            if (!json.contains("name")) fail(where, "an object needs a \"name\"");
            object = std::make_unique<SceneObject>("");
        }
        if (const auto found = json.find("name"); found != json.end()) object->setName(expectString(*found, where + ".name"));
        if (const auto found = json.find("tag"); found != json.end()) object->setTag(expectString(*found, where + ".tag"));
        if (const auto found = json.find("active"); found != json.end()) {
            if (!found->is_boolean()) fail(where + ".active", std::string("expected true or false, found ") + kindName(*found));
            object->activeSelf_ = found->get<bool>();
        }
        // Each part of the transform is set only when its key is present, so an object made from a
        // template keeps the template's values for the others.
        Transform& transform = object->transform();
        if (const auto found = json.find("position"); found != json.end())
            transform.setLocalPosition(readVec3(*found, where + ".position"));
        if (const auto found = json.find("rotation"); found != json.end())
            transform.setLocalEulerAngles(readVec3(*found, where + ".rotation"));
        if (const auto found = json.find("scale"); found != json.end())
            transform.setLocalScale(readVec3(*found, where + ".scale"));

        if (const auto found = json.find("components"); found != json.end()) {
            if (!found->is_array()) fail(where + ".components", "expected an array of components");
            for (std::size_t i = 0; i < found->size(); ++i)
                addComponent(*object, (*found)[i], where + ".components[" + std::to_string(i) + "]");
        }
        // Children listed here are added after those that came with the template; they do not
        // replace them.
        if (const auto found = json.find("children"); found != json.end()) {
            if (!found->is_array()) fail(where + ".children", "expected an array of objects");
            // An empty list is accepted even at the deepest level, since it adds no level of its
            // own.
            if (!found->empty() && depth == kMaxObjectDepth)
                fail(where + ".children", "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            for (std::size_t i = 0; i < found->size(); ++i) {
                auto child = buildObject((*found)[i], where + ".children[" + std::to_string(i) + "]", depth + 1);
                child->parent_ = object.get();
                // The parent pointer is written directly, so the transform has to be told about it
                // once the pointer is in place.
                child->transform().parentChanged();
                object->children_.push_back(std::move(child));
            }
        }
        return object;
    }

    // Second pass: every field of every listed component, once all objects exist.
    void assignFields(const std::vector<const SceneObject*>& tops) {
        // From here on, paths that do not start at the component itself are looked up among these
        // top objects.
        tops_ = tops;
        for (const Pending& pending : pending_) {
            for (const auto& [key, value] : pending.json->items()) {
                if (key == "type") continue;
                const FieldDescriptor* field = pending.type->field(key);
                const std::string where = pending.where + "." + key;
                if (!field) fail(where, "'" + pending.type->name() + "' has no field '" + key + "'" + fieldList(*pending.type));
                // Assignment follows the entry's keys, so a field the entry does not mention keeps
                // the value from the template or from the component's own defaults.
                field->assign(*pending.component, readValue(field->type, value, where, *pending.component));
            }
        }
        // Rules run after the fields of all entries are assigned, so they judge final values and
        // do not depend on the order of keys. The fault's place is appended to the entry's own,
        // giving a path such as "objects[0].components[1].mass".
        for (const Pending& pending : pending_)
            if (const auto fault = pending.type->fault(*pending.component)) fail(pending.where + "." + fault->at, fault->reason);
        // The entries point into the JSON document, so they are dropped as soon as they have been
        // used.
        pending_.clear();
    }

private:
    // One component entry waiting for its fields. It owns neither the component nor the JSON, so
    // the object tree and the parsed document must both stay alive and unmoved until assignFields
    // has finished.
    struct Pending {
        Component* component;
        const ComponentType* type;
        const Json* json;
        std::string where;
    };

    [[noreturn]] void fail(const std::string& where, const std::string& reason) const {
        throw ContentError(file_, where, reason);
    }

    static bool isObjectKey(const std::string& key) {
        static const char* const keys[] = {"name", "tag", "active", "position", "rotation", "scale", "template", "components", "children"};
        return std::any_of(std::begin(keys), std::end(keys), [&key](const char* k) { return key == k; });
    }

    void expectObject(const Json& json, const std::string& where) const {
        if (!json.is_object()) fail(where, std::string("expected an object, found ") + kindName(json));
    }

    std::string expectString(const Json& json, const std::string& where) const {
        if (!json.is_string()) fail(where, std::string("expected a string, found ") + kindName(json));
        return json.get<std::string>();
    }

    // Numbers end up in floats, where a larger one would become infinity.
    double expectNumber(const Json& json, const std::string& where) const {
        if (!json.is_number()) fail(where, std::string("expected a number, found ") + kindName(json));
        const auto value = json.get<double>();
        if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
            fail(where, "the number " + numberText(value) + " is too large for a float");
        return value;
    }

    // Refuses numbers written with a fraction, even 2.0, because the parser stores them as
    // floating point.
    std::int32_t expectInt32(const Json& json, const std::string& where) const {
        if (!json.is_number_integer()) fail(where, std::string("expected a whole number, found ") + kindName(json));
        constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
        constexpr auto highest = std::numeric_limits<std::int32_t>::max();
        // The parser keeps non-negative whole numbers as unsigned, so those are compared without a
        // sign: 3000000000 is refused here instead of wrapping to a negative value. Negative
        // numbers take the signed branch, where both limits are checked.
        const bool fits = json.is_number_unsigned() ? json.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                                                    : json.get<std::int64_t>() >= lowest && json.get<std::int64_t>() <= highest;
        if (!fits) fail(where, "the number does not fit in 32 bits");
        return static_cast<std::int32_t>(json.get<std::int64_t>());
    }

    // Reads an array of min to max numbers, both included. Callers can therefore index the first
    // min elements without checking, but have to look at the size for the rest.
    std::vector<float> numbers(const Json& json, const std::string& where, std::size_t min, std::size_t max) const {
        if (!json.is_array() || json.size() < min || json.size() > max)
            fail(where, "expected an array of " + (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) + " numbers");
        std::vector<float> out;
        for (std::size_t i = 0; i < json.size(); ++i)
            out.push_back(static_cast<float>(expectNumber(json[i], where + "[" + std::to_string(i) + "]")));
        return out;
    }

    Vec3 readVec3(const Json& json, const std::string& where) const {
        const auto n = numbers(json, where, 3, 3);
        return {n[0], n[1], n[2]};
    }

    static std::string fieldList(const ComponentType& type) {
        if (type.fields().empty()) return " (it has no fields)";
        std::string list = " (fields:";
        for (const auto& field : type.fields()) list += " " + field.name;
        return list + ")";
    }

    // Attaches the component an entry describes, or finds the one already there, and queues the
    // entry for assignFields. No field is read yet, because a reference in it may name an object
    // that has not been built.
    void addComponent(SceneObject& object, const Json& json, const std::string& where) {
        expectObject(json, where);
        const auto typeName = json.find("type");
        if (typeName == json.end()) fail(where, "a component needs a \"type\"");
        const std::string name = expectString(*typeName, where + ".type");
        const ComponentType* type = library_.registry().find(name);
        if (!type) fail(where + ".type", "unknown component '" + name + "'");
        Component* target = nullptr;
        // A component of the same exact type, usually one that came with a template, is reused, so
        // the entry overrides its fields instead of adding a second component. Two entries of one
        // type in the same list likewise configure one component, and the later value of a field
        // wins.
        for (const auto& existing : object.components()) {
            const Component& candidate = *existing;
            if (std::type_index(typeid(candidate)) == type->type()) target = existing.get();
        }
        if (!target) target = &object.addComponent(type->create());
        pending_.push_back({target, type, &json, where});
    }

    // Walks a path one name at a time. "./wheel/rim" starts at the object holding the component
    // and goes down through wheel to rim, "." is that object itself, and "car/wheel" starts at the
    // top object named car. An empty path finds nothing and is an error.
    SceneObject* resolvePath(const std::string& path, const Component& from, const std::string& where) const {
        const bool relative = path == "." || path.starts_with("./");
        const SceneObject* node = relative ? &from.object() : nullptr;
        // Removes the leading "./"; for a lone "." the minimum is 1, which leaves an empty rest
        // and so skips the walk.
        std::string_view rest = relative ? std::string_view(path).substr(std::min<std::size_t>(path.size(), 2)) : path;
        while (!rest.empty()) {
            const std::size_t cut = std::min(rest.find('/'), rest.size());
            const std::string_view name = rest.substr(0, cut);
            if (!node) {
                // When several top objects share a name, the first one in file order is taken.
                for (const SceneObject* top : tops_)
                    if (top->name() == name) {
                        node = top;
                        break;
                    }
            } else {
                node = node->findChild(name);
            }
            if (!node) fail(where, "no object at '" + path + "' (missing '" + std::string(name) + "')");
            // The last name has no slash after it, so cut equals the size and the rest becomes
            // empty, which ends the loop. A trailing slash also leaves an empty rest and has no
            // effect.
            rest = cut < rest.size() ? rest.substr(cut + 1) : std::string_view{};
        }
        if (!node) fail(where, "no object at '" + path + "'");
        // The objects being built are not const themselves; tops_ and the walk only view them that
        // way.
        return const_cast<SceneObject*>(node);
    }

    // Converts one JSON value into the form its field type asks for, calling itself for the
    // elements of an array. `from` is the component being filled and serves as the starting point
    // of relative paths; `where` grows with each level, so a fault names the exact element.
    FieldValue readValue(const FieldType& type, const Json& json, const std::string& where, Component& from) {
        switch (type.kind) {
        case FieldKind::Float: return {expectNumber(json, where)};
        case FieldKind::Int: return {static_cast<std::int64_t>(expectInt32(json, where))};
        case FieldKind::Bool:
            if (!json.is_boolean()) fail(where, std::string("expected true or false, found ") + kindName(json));
            return {json.get<bool>()};
        case FieldKind::String: return {expectString(json, where)};
        case FieldKind::Enum: {
            const std::string name = expectString(json, where);
            std::string members;
            // The member names are gathered during the search, so that a failed search can list
            // every accepted name.
            for (const auto& [member, value] : type.enumMembers) {
                if (member == name) return {static_cast<std::int64_t>(value)};
                members += (members.empty() ? "" : ", ") + member;
            }
            fail(where, "'" + name + "' is not one of " + members);
        }
        case FieldKind::Vec2: {
            const auto n = numbers(json, where, 2, 2);
            return {Vec2{n[0], n[1]}};
        }
        case FieldKind::Vec3: return {readVec3(json, where)};
        case FieldKind::Color: return {readColor(json, where)};
        case FieldKind::Curve: return {readCurve(json, where)};
        case FieldKind::FrictionCurve: return {readFrictionCurve(json, where)};
        case FieldKind::ObjectRef:
            // An explicit null clears the reference, which lets an entry remove one that its
            // template had set.
            if (json.is_null()) return {static_cast<SceneObject*>(nullptr)};
            return {resolvePath(expectString(json, where), from, where)};
        case FieldKind::ComponentRef: {
            if (json.is_null()) return {static_cast<Component*>(nullptr)};
            const std::string path = expectString(json, where);
            Component* component = type.findComponent(*resolvePath(path, from, where));
            if (!component) fail(where, "'" + path + "' has no component of the type this field needs");
            return {component};
        }
        case FieldKind::Asset:
            if (json.is_null()) return {AnyAsset{}};
            try {
                return {library_.asset(type.assetType, expectString(json, where))};
            } catch (const ContentError& error) {
                // An asset read from a file of its own (a mesh) names that file and the place in it.
                fail(where, error.file().empty() ? error.reason() : error.what());
            }
        case FieldKind::Template: {
            if (json.is_null()) return {std::shared_ptr<const Template>{}};
            const std::string path = expectString(json, where);
            try {
                return {library_.loadTemplate(path)};
            } catch (const ContentError& error) {
                // The inner error's full text already names the template's file and place, so a
                // fault several templates deep shows the whole chain from this field down to its
                // cause.
                fail(where, "template '" + path + "' could not be loaded: " + error.what());
            }
        }
        case FieldKind::Actions: return {readActions(json, where, from)};
        case FieldKind::Array: {
            if (!json.is_array()) fail(where, std::string("expected an array, found ") + kindName(json));
            // A maxCount of 0 means that the length is not limited.
            if (type.maxCount && json.size() > type.maxCount)
                fail(where, "at most " + std::to_string(type.maxCount) + " entries, found " + std::to_string(json.size()));
            FieldArray items;
            for (std::size_t i = 0; i < json.size(); ++i)
                items.push_back(readValue(*type.element, json[i], where + "[" + std::to_string(i) + "]", from));
            return {std::move(items)};
        }
        }
        fail(where, "unsupported field kind");
    }

    Color readColor(const Json& json, const std::string& where) const {
        if (json.is_string()) {
            const std::string hex = json.get<std::string>();
            // The shape is checked in full before any digits are converted, so std::stoi below is
            // only given valid pairs of hex digits.
            const bool shaped = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#' &&
                                hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!shaped) fail(where, "expected a colour as \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
            // Each pair of digits is scaled to the range 0 to 1: "#ff8000" gives red 255/255 = 1,
            // green 128/255, about 0.502, and blue 0, with alpha 1 because no fourth pair is
            // given.
            const auto channel = [&hex](std::size_t at) { return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f; };
            return {channel(1), channel(3), channel(5), hex.size() == 9 ? channel(7) : 1.0f};
        }
        // Numbers in an array are taken as they stand, without dividing by 255, and alpha again
        // defaults to 1.
        const auto n = numbers(json, where, 3, 4);
        return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
    }

    Curve readCurve(const Json& json, const std::string& where) const {
        // [[time, value], ...] gets smooth tangents; [time, value, in, out] keys keep theirs.
        if (!json.is_array()) fail(where, "expected an array of keys [time, value] or [time, value, inTangent, outTangent]");
        std::vector<std::pair<float, float>> points;
        std::vector<std::vector<float>> raw;
        for (std::size_t i = 0; i < json.size(); ++i) {
            raw.push_back(numbers(json[i], where + "[" + std::to_string(i) + "]", 2, 4));
            // The length check above lets 2 to 4 numbers through, so 3 has to be refused
            // separately: a key gives both tangents or neither.
            if (raw.back().size() == 3) fail(where + "[" + std::to_string(i) + "]", "a key has 2 or 4 numbers");
            points.emplace_back(raw.back()[0], raw.back()[1]);
        }
        std::vector<CurveKey> keys = Curve::smooth(points).keys();
        // Explicit tangents are put back over the smoothed ones, matching keys by time and value.
        // With [[0, 0], [1, 2, 0, 0]] the first key keeps its smooth tangents and the second gets
        // 0 for both.
        for (const auto& key : raw)
            if (key.size() == 4)
                for (CurveKey& k : keys)
                    if (k.time == key[0] && k.value == key[1]) {
                        k.inTangent = key[2];
                        k.outTangent = key[3];
                    }
        return Curve(std::move(keys));
    }

    FrictionCurve readFrictionCurve(const Json& json, const std::string& where) const {
        expectObject(json, where);
        FrictionCurve curve;
        const std::pair<const char*, float FrictionCurve::*> members[] = {
            {"extremumSlip", &FrictionCurve::extremumSlip},   {"extremumValue", &FrictionCurve::extremumValue},
            {"asymptoteSlip", &FrictionCurve::asymptoteSlip}, {"asymptoteValue", &FrictionCurve::asymptoteValue},
            {"stiffness", &FrictionCurve::stiffness}};
        for (const auto& [name, member] : members) {
            const auto found = json.find(name);
            if (found == json.end()) fail(where, std::string("a friction curve needs \"") + name + "\"");
            curve.*member = static_cast<float>(expectNumber(*found, where + "." + name));
        }
        // All five members have been found by now, so any other size means that the object holds
        // an extra key.
        if (json.size() != std::size(members)) fail(where, "a friction curve has exactly extremumSlip, extremumValue, asymptoteSlip, asymptoteValue and stiffness");
        return curve;
    }

    // Binds each entry to an operation of a component that already exists. The target path follows
    // the same rules as a reference field and may start at the component that holds the list,
    // which is why this can only run in the second pass.
    ActionList readActions(const Json& json, const std::string& where, Component& from) const {
        if (!json.is_array()) fail(where, "expected an array of {\"target\", \"component\", \"operation\"}");
        ActionList actions;
        for (std::size_t i = 0; i < json.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            const Json& entry = json[i];
            expectObject(entry, at);
            for (const char* key : {"target", "component", "operation"})
                if (!entry.contains(key)) fail(at, std::string("an action needs \"") + key + "\"");
            SceneObject* target = resolvePath(expectString(entry["target"], at + ".target"), from, at + ".target");
            const std::string componentName = expectString(entry["component"], at + ".component");
            const ComponentType* type = library_.registry().find(componentName);
            if (!type) fail(at + ".component", "unknown component '" + componentName + "'");
            Component* component = nullptr;
            // The target must hold a component of exactly the named type; unlike addComponent,
            // this does not create one.
            for (const auto& candidate : target->components()) {
                const Component& held = *candidate;
                if (std::type_index(typeid(held)) == type->type()) component = candidate.get();
            }
            if (!component) fail(at + ".component", "'" + target->path() + "' has no '" + componentName + "'");
            const std::string operationName = expectString(entry["operation"], at + ".operation");
            const OperationDescriptor* operation = type->operation(operationName);
            if (!operation) fail(at + ".operation", "'" + componentName + "' has no operation '" + operationName + "'");
            const auto argument = entry.find("argument");
            // An argument has to be present exactly when the operation takes one, so both a
            // missing and a surplus argument are refused.
            if (operation->takesArgument && argument == entry.end())
                fail(at, "'" + operationName + "' needs an integer \"argument\"");
            if (!operation->takesArgument && argument != entry.end())
                fail(at + ".argument", "'" + operationName + "' takes no argument");
            std::int32_t value = 0;
            if (argument != entry.end()) value = expectInt32(*argument, at + ".argument");
            // The closure keeps its own copy of the function and the argument, and acts on
            // whichever component it is handed when it is called. Operations without an argument
            // receive 0.
            auto invoke = operation->invoke;
            actions.bind(*component, operationName, [invoke, value](Component& c) { invoke(c, value); });
        }
        return actions;
    }

    ContentLibrary& library_;
    std::string file_;
    std::vector<Pending> pending_;
    // Empty until assignFields sets it, so paths from the top of the file cannot be resolved
    // before then.
    std::vector<const SceneObject*> tops_;
};

ContentLibrary::ContentLibrary(std::filesystem::path root, const ComponentRegistry& registry)
    : root_(std::move(root)), registry_(registry) {}

ContentLibrary::~ContentLibrary() = default;

// Returns the cached asset or asks the loader registered for this type. Errors raised here carry
// no file name, because only the caller knows which content file and field asked; readValue adds
// both.
AnyAsset ContentLibrary::asset(std::type_index type, std::string_view name) {
    const auto kind = assetKinds_.find(type);
    if (kind == assetKinds_.end()) throw ContentError("", "", "no kind of asset is registered for this field");
    // The kind is part of the key, so assets of two kinds may share a name: "mesh:wheel" and
    // "sound:wheel" are separate entries.
    const std::string key = kind->second.name + ":" + std::string(name);
    if (const auto cached = assets_.find(key); cached != assets_.end()) return cached->second;
    auto loaded = kind->second.load(name);
    // A failed load is not cached, so the next request for the same name asks the loader again.
    if (!loaded) throw ContentError("", "", "unknown " + kind->second.name + " '" + std::string(name) + "'");
    AnyAsset asset(std::move(loaded), type, std::string(name));
    assets_.emplace(key, asset);
    return asset;
}

// Loads a template together with the templates it uses, since building its tree or fields can call
// back into this method. Each path is built once and then shared; the cache is keyed by the path
// text exactly as given.
std::shared_ptr<const Template> ContentLibrary::loadTemplate(const std::string& path) {
    if (const auto cached = templates_.find(path); cached != templates_.end()) return cached->second;
    // Only unfinished loads are on this list. If a.json uses b.json and b.json uses a.json, the
    // second request for a.json finds it here and stops, where it would otherwise recurse without
    // end.
    if (std::find(templatesLoading_.begin(), templatesLoading_.end(), path) != templatesLoading_.end())
        throw ContentError(path, "", "the template contains itself");
    templatesLoading_.push_back(path);
    // Removes the path on every way out, exceptions included; otherwise a template that failed
    // once would later be reported as containing itself. Nested loads finish before their caller,
    // so the last entry is this call's own.
    struct Done {
        std::vector<std::string>& loading;
        ~Done() { loading.pop_back(); }
    } done{templatesLoading_};

    const Json json = parseContentJson(readText(root_ / path, path), path);
    if (!json.is_object() || !json.contains("object"))
        throw ContentError(path, "", "a template file is { \"object\": { ... } }");
    for (const auto& [key, value] : json.items())
        if (key != "object") throw ContentError(path, key, "unknown key '" + key + "' (a template file has only \"object\")");
    TreeBuilder builder(*this, path);
    auto root = builder.buildObject(json["object"], "object");
    // The template's root is the only top object, so a path that is not relative has to begin with
    // the root's name and cannot reach into the scene that uses the template.
    builder.assignFields({root.get()});
    auto made = std::make_shared<const Template>(path, std::move(root));
    // Stored only when complete, so a file that fails is read afresh on the next request.
    templates_.emplace(path, made);
    return made;
}

// Reads the list on first use and keeps it. The names are gathered in a local vector and the flag
// is set last, so after an error the next call starts over.
const std::vector<std::string>& ContentLibrary::buildList() {
    if (buildListRead_) return buildList_;
    const std::string shown = "build.json";
    const Json json = parseContentJson(readText(root_ / shown, shown), shown);
    if (!json.is_object() || !json.contains("scenes") || !json["scenes"].is_array())
        throw ContentError(shown, "", "the build list is { \"scenes\": [\"name\", ...] }");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < json["scenes"].size(); ++i) {
        const Json& name = json["scenes"][i];
        if (!name.is_string()) throw ContentError(shown, "scenes[" + std::to_string(i) + "]", "expected a scene name");
        names.push_back(name.get<std::string>());
    }
    buildList_ = std::move(names);
    buildListRead_ = true;
    return buildList_;
}

// The index is the scene's position in the build list, counted from 0, and -1 means that it is not
// listed. The first call may read the file and can therefore throw.
int ContentLibrary::buildIndexOf(std::string_view sceneName) {
    const auto& names = buildList();
    const auto found = std::find(names.begin(), names.end(), sceneName);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::filesystem::path ContentLibrary::sceneFile(std::string_view sceneName) const {
    return root_ / "scenes" / (std::string(sceneName) + ".json");
}

namespace {

// Builds a scene in small steps, so that a caller can spread the work out. The first step reads
// the file, each following one builds one top object, and the last assigns all fields and hands
// the objects to the scene. Until that last step the scene holds none of them.
class JsonSceneBuild final : public SceneBuild {
public:
    JsonSceneBuild(ContentLibrary& library, std::string_view sceneName, int buildIndex, const Time& time, Engine* engine)
        : library_(library), shown_("scenes/" + std::string(sceneName) + ".json"), builder_(library, shown_),
          scene_(std::make_unique<Scene>(std::string(sceneName), buildIndex, time, library.registry(), engine)) {}

    // Returns true while work remains. A file with three objects takes five calls: one to read,
    // three to build and a last one that assigns and returns false. Callers stop at the first
    // false, as loadScene does.
    bool step() override {
        if (!read_) {
            json_ = parseContentJson(readText(library_.sceneFile(scene_->name()), shown_), shown_);
            if (!json_.is_object() || !json_.contains("objects") || !json_["objects"].is_array())
                throw ContentError(shown_, "", "a scene file is { \"objects\": [ ... ] }");
            for (const auto& [key, value] : json_.items())
                if (key != "objects") throw ContentError(shown_, key, "unknown key '" + key + "' (a scene file has only \"objects\")");
            read_ = true;
            return true;
        }
        const Json& objects = json_["objects"];
        if (built_.size() < objects.size()) {
            // The number of objects built so far is also the index of the next one, so no separate
            // counter is needed.
            const std::size_t i = built_.size();
            built_.push_back(builder_.buildObject(objects[i], "objects[" + std::to_string(i) + "]"));
            return true;
        }
        if (!assigned_) {
            std::vector<const SceneObject*> tops;
            for (const auto& top : built_) tops.push_back(top.get());
            // Fields are assigned before the scene adopts anything, so an error in any field
            // leaves the scene without objects. Adopting moves only the ownership, and the
            // references just assigned stay valid.
            builder_.assignFields(tops);
            for (auto& top : built_) scene_->adopt(std::move(top));
            built_.clear();
            assigned_ = true;
        }
        return false;
    }

    float progress() const override {
        if (!read_) return 0;
        if (assigned_) return 1;
        // The 2 stands for the reading and the assigning step. With three objects the total is 5:
        // progress is 0.2 after reading, 0.8 once all three are built, and 1 after assigning.
        const float total = static_cast<float>(json_["objects"].size() + 2);
        return static_cast<float>(built_.size() + 1) / total;
    }

    // Gives the scene away, so it can be called once, after step has returned false; step itself
    // still uses the scene before that.
    std::unique_ptr<Scene> take() override { return std::move(scene_); }

private:
    ContentLibrary& library_;
    // Declared before builder_ and scene_ because members are initialised in this order and the
    // builder is given this name.
    std::string shown_;
    TreeBuilder builder_;
    std::unique_ptr<Scene> scene_;
    // The builder's waiting entries point into this document, so it must not change between the
    // first step and the last.
    Json json_;
    std::vector<std::unique_ptr<SceneObject>> built_;
    bool read_ = false;
    bool assigned_ = false;
};

}  // namespace

// The build keeps a reference to this library, which therefore has to outlive it. No file is read
// until the first step.
std::unique_ptr<SceneBuild> ContentLibrary::beginScene(std::string_view sceneName, int buildIndex, const Time& time,
                                                       Engine* engine) {
    return std::make_unique<JsonSceneBuild>(*this, sceneName, buildIndex, time, engine);
}

std::unique_ptr<Scene> ContentLibrary::loadScene(std::string_view sceneName, int buildIndex, const Time& time,
                                                 Engine* engine) {
    auto build = beginScene(sceneName, buildIndex, time, engine);
    // Runs every step at once; an error in any of them leaves through here and discards the
    // unfinished scene.
    while (build->step()) {
    }
    return build->take();
}

}  // namespace redline
