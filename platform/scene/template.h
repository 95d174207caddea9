#pragma once
// A template: an object tree read from a file and kept outside any scene, cloned into scenes
// (the car templates, the finishing-list row). It is never live itself.
#include <memory>
#include <string>

#include "platform/scene/scene_object.h"

namespace redline {

class ComponentRegistry;

class Template {
public:
    Template(std::string path, std::unique_ptr<SceneObject> root) : path_(std::move(path)), root_(std::move(root)) {}

    // The file it came from, relative to the content folder ("templates/cars/hatch.json").
    const std::string& path() const { return path_; }
    const SceneObject& root() const { return *root_; }

private:
    std::string path_;
    std::unique_ptr<SceneObject> root_;
};

// A deep copy of `original` and everything below it, outside any scene. References from the copied
// components into the copied tree are pointed at the copies; references leaving it are kept.
std::unique_ptr<SceneObject> cloneTree(const SceneObject& original, const ComponentRegistry& registry);

}  // namespace redline
