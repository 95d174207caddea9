/*
 * Three behaviours whose describe functions tie string names to members, so scene code can reach
 * the members by name. Between them they cover plain values, an enum, vectors, colours, curves,
 * lists, a fixed-size array, object and component references, a template, an action list and an
 * asset. registerTestComponents then gives each type the name it goes by in a registry.
 */
#pragma once
// Small component types the scene tests build scenes from.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/scene/template.h"

namespace redline::testing {

// A stand-in for a real asset kind (sound clips, materials): a named value loaded on demand.
struct Tune {
    std::string title;
};

}  // namespace redline::testing

// The test namespace is closed around this because a specialisation of redline::AssetKind cannot
// be declared inside redline::testing. It stands ahead of KitchenSink so that it is known before
// Asset<Tune> is first used there.
template <>
struct redline::AssetKind<redline::testing::Tune> {
    static constexpr std::string_view name = "tune";
};

namespace redline::testing {

struct Probe : Behaviour {
    float speed = 0;
    static void describe(Describe<Probe>& d) { d.field("speed", &Probe::speed); }
};

struct Holder : Behaviour {
    Ref<SceneObject> target;
    // Holder is still incomplete here, so Ref has to work with a type that is only declared.
    Ref<Holder> partner;
    std::vector<Ref<Probe>> wheels;
    std::string note;
    static void describe(Describe<Holder>& d) {
        d.field("target", &Holder::target).field("partner", &Holder::partner).field("wheels", &Holder::wheels).field("note", &Holder::note);
    }
};

struct KitchenSink : Behaviour {
    enum class Drive { frontWheelDrive = 0, rearWheelDrive = 1, allWheelDrive = 2 };
    float number = 0;
    std::int32_t count = 0;
    bool flag = false;
    std::string label;
    Drive mode = Drive::frontWheelDrive;
    Vec3 offset;
    Vec2 size;
    Color tint;
    Color glow;
    Curve power;
    FrictionCurve grip;
    std::vector<float> gears;
    std::array<Ref<SceneObject>, 2> pair;
    Ref<SceneObject> goal;
    Ref<Probe> goalProbe;
    Ref<SceneObject> nothing;
    std::shared_ptr<const Template> car;
    ActionList onClick;
    Asset<Tune> tune;
    // Neither counter is described as a field; they change through the two operations below, one
    // without an argument and one with. From zero, add(2) then add(3) leaves added at 5.
    int bumps = 0;
    int added = 0;

    void bump() { ++bumps; }
    void add(std::int32_t amount) { added += amount; }

    // A new enumerator of Drive also needs its name in the list given for "mode".
    static void describe(Describe<KitchenSink>& d) {
        d.field("number", &KitchenSink::number)
            .field("count", &KitchenSink::count)
            .field("flag", &KitchenSink::flag)
            .field("label", &KitchenSink::label)
            .field("mode", &KitchenSink::mode,
                   {{"frontWheelDrive", Drive::frontWheelDrive}, {"rearWheelDrive", Drive::rearWheelDrive},
                    {"allWheelDrive", Drive::allWheelDrive}})
            .field("offset", &KitchenSink::offset)
            .field("size", &KitchenSink::size)
            .field("tint", &KitchenSink::tint)
            .field("glow", &KitchenSink::glow)
            .field("power", &KitchenSink::power)
            .field("grip", &KitchenSink::grip)
            .field("gears", &KitchenSink::gears)
            .field("pair", &KitchenSink::pair)
            .field("goal", &KitchenSink::goal)
            .field("goalProbe", &KitchenSink::goalProbe)
            .field("nothing", &KitchenSink::nothing)
            .field("car", &KitchenSink::car)
            .field("onClick", &KitchenSink::onClick)
            .field("tune", &KitchenSink::tune)
            .operation("bump", &KitchenSink::bump)
            .operation("add", &KitchenSink::add);
    }
};

inline void registerTestComponents(ComponentRegistry& registry) {
    registry.add<Probe>("probe");
    registry.add<Holder>("holder");
    registry.add<KitchenSink>("kitchenSink");
}

}  // namespace redline::testing
