#pragma once
// The content folder: scene files, templates, assets and the build list, read through the component
// registry. File formats (JSON, comments allowed):
//
//   scene     { "objects": [ OBJECT, ... ] }
//   template  { "object": OBJECT }
//   OBJECT    { "name": "Car", "tag": "Player", "active": true,
//               "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//               "template": "templates/cars/hatch.json"  (optional: start from a copy of it),
//               "components": [ { "type": "controller", "maxRPM": 7000, ... } ],
//               "children": [ OBJECT, ... ] }
//
// A component's fields are those its type declares in describe(). References are paths of object
// names: "Car/wheelColliders/0" from the top of the file, "./wheelColliders/0" from the component's
// own object, "." for that object itself, or null. A component reference names the object; the
// field's type picks the component. On an object made from a template, a listed component whose type
// the copy already has updates that component's fields instead of adding another.
//
// A file is refused when a key appears twice in one JSON object, a number does not fit its field,
// objects nest deeper than 64 levels, or a component breaks a rule its type was registered with.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/asset.h"
#include "platform/scene/content_error.h"
#include "platform/scene/template.h"

namespace redline {

class ComponentRegistry;
class Scene;
class SceneBuild;
class Time;
class Engine;

class ContentLibrary {
public:
    ContentLibrary(std::filesystem::path root, const ComponentRegistry& registry);
    ~ContentLibrary();

    const std::filesystem::path& root() const { return root_; }
    const ComponentRegistry& registry() const { return registry_; }

    // A kind of asset that files may name; `load` gets the name and returns the asset or null.
    template <typename T>
    void registerAssetKind(std::function<std::shared_ptr<const T>(std::string_view name)> load) {
        assetKinds_[std::type_index(typeid(T))] = {
            std::string(AssetKind<T>::name),
            [load = std::move(load)](std::string_view name) -> std::shared_ptr<const void> { return load(name); }};
    }
    // Throws ContentError naming the kind and the asset when it is unknown.
    AnyAsset asset(std::type_index type, std::string_view name);

    // Read once, then shared. Throws ContentError.
    std::shared_ptr<const Template> loadTemplate(const std::string& path);

    // The build list (content/build.json: { "scenes": ["demo", ...] }); scene NAME is scenes/NAME.json.
    const std::vector<std::string>& buildList();
    // -1 when the name is not in the build list.
    int buildIndexOf(std::string_view sceneName);
    std::filesystem::path sceneFile(std::string_view sceneName) const;

    // Reads a whole scene file into a scene that is not yet open. Throws ContentError.
    std::unique_ptr<Scene> loadScene(std::string_view sceneName, int buildIndex, const Time& time, Engine* engine);
    // The same in steps, for loading in the background (see SceneBuild).
    std::unique_ptr<SceneBuild> beginScene(std::string_view sceneName, int buildIndex, const Time& time,
                                           Engine* engine);

private:
    friend class TreeBuilder;
    struct AssetKindEntry {
        std::string name;
        std::function<std::shared_ptr<const void>(std::string_view)> load;
    };

    std::filesystem::path root_;
    const ComponentRegistry& registry_;
    std::map<std::type_index, AssetKindEntry> assetKinds_;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates_;
    std::vector<std::string> templatesLoading_;  // to refuse a template that contains itself
    std::map<std::string, AnyAsset, std::less<>> assets_;
    std::vector<std::string> buildList_;
    bool buildListRead_ = false;
};

// A scene being read a piece at a time: the file, then one top-level object per step, then the
// fields. progress() runs from 0 to 1 over the steps; take() hands over the finished scene.
class SceneBuild {
public:
    virtual ~SceneBuild() = default;
    // Does the next piece of work; throws ContentError. Returns false once everything is built.
    virtual bool step() = 0;
    virtual float progress() const = 0;
    virtual std::unique_ptr<Scene> take() = 0;
};

}  // namespace redline
