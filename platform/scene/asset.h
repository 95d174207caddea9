#pragma once
// Shared, immutable content named in files (sound clips, materials, meshes). A kind of asset names
// itself with AssetKind<T>; the asset library loads it by name for the scene loader.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace redline {

// Specialise for every asset type: template <> struct AssetKind<SoundClip> { static constexpr std::string_view name = "sound"; };
template <typename T>
struct AssetKind;

template <typename T>
class Asset {
public:
    Asset() = default;
    Asset(std::shared_ptr<const T> asset, std::string name) : asset_(std::move(asset)), name_(std::move(name)) {}

    const T* get() const { return asset_.get(); }
    const T* operator->() const { return asset_.get(); }
    const T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::string& name() const { return name_; }
    const std::shared_ptr<const T>& shared() const { return asset_; }

private:
    std::shared_ptr<const T> asset_;
    std::string name_;
};

// An asset of a kind known only at run time, as the loader hands it over.
class AnyAsset {
public:
    AnyAsset() : type_(typeid(void)) {}
    AnyAsset(std::shared_ptr<const void> asset, std::type_index type, std::string name)
        : asset_(std::move(asset)), type_(type), name_(std::move(name)) {}

    template <typename T>
    Asset<T> as() const {
        if (type_ != std::type_index(typeid(T))) return {};
        return Asset<T>(std::static_pointer_cast<const T>(asset_), name_);
    }
    std::type_index type() const { return type_; }
    const std::string& name() const { return name_; }

private:
    std::shared_ptr<const void> asset_;
    std::type_index type_;
    std::string name_;
};

}  // namespace redline
