/*
 * Turns the JSON text of a bindings file into an InputBindings value and stops with an
 * InputFileError at the first thing it refuses. Every JSON object on the way is wrapped in a
 * JsonObject, which remembers the fields taken from it, so finish() has to follow the last read:
 * called earlier, it would refuse a valid field as unknown. The path of each nested value is built
 * on the way down, so that an error can name the exact place.
 */
#include "platform/input/axis_binding.h"

#include <map>

#include "platform/input/detail/json_object.h"

namespace redline {
namespace {

using detail::Json;
using detail::JsonObject;

// An absent list gives an empty vector. Names keep their file order and repeats stay in; a bad
// second key of the first axis is reported at axes[0].positive[1].
template <typename Enum>
std::vector<Enum> namesIn(JsonObject& object, std::string_view key, detail::NameLookup<Enum> lookup,
                          std::string_view what) {
    std::vector<Enum> values;
    if (const Json* list = object.optionalArray(key))
        for (std::size_t i = 0; i < list->size(); ++i)
            values.push_back(detail::nameAt((*list)[i], detail::indexPath(object.pathOf(key), i), object.source(),
                                            lookup, what));
    return values;
}

PadAxisBinding readPadAxis(const Json& value, std::string path, const std::filesystem::path& source) {
    JsonObject object(value, std::move(path), source);
    PadAxisBinding binding;
    binding.axis = object.name<GamepadAxis>("axis", gamepadAxisFromName, "pad axis");
    binding.invert = object.optionalBool("invert").value_or(false);
    object.finish();
    return binding;
}

AxisBinding readAxis(const Json& value, std::string path, const std::filesystem::path& source) {
    JsonObject object(value, std::move(path), source);
    AxisBinding axis;
    axis.name = object.string("name");
    axis.positiveKeys = namesIn<Key>(object, "positive", keyFromName, "key");
    axis.negativeKeys = namesIn<Key>(object, "negative", keyFromName, "key");
    axis.positiveButtons = namesIn<GamepadButton>(object, "positiveButtons", gamepadButtonFromName, "pad button");
    axis.negativeButtons = namesIn<GamepadButton>(object, "negativeButtons", gamepadButtonFromName, "pad button");
    if (const Json* pads = object.optionalArray("padAxes"))
        for (std::size_t i = 0; i < pads->size(); ++i)
            axis.padAxes.push_back(readPadAxis((*pads)[i], detail::indexPath(object.pathOf("padAxes"), i), source));

    // From here on a field left out keeps the initialiser in AxisBinding, so the defaults are
    // written in one place.
    if (auto gravity = object.optionalNumber("gravity")) {
        if (*gravity < 0) object.fail("gravity", "must be at least 0");
        axis.gravity = static_cast<float>(*gravity);
    }
    if (auto sensitivity = object.optionalNumber("sensitivity")) {
        if (*sensitivity <= 0) object.fail("sensitivity", "must be greater than 0");
        axis.sensitivity = static_cast<float>(*sensitivity);
    }
    if (auto deadZone = object.optionalNumber("deadZone")) {
        if (*deadZone < 0 || *deadZone >= 1) object.fail("deadZone", "must be at least 0 and less than 1");
        axis.deadZone = static_cast<float>(*deadZone);
    }
    axis.snap = object.optionalBool("snap").value_or(axis.snap);
    object.finish();
    return axis;
}

ButtonBinding readButton(const Json& value, std::string path, const std::filesystem::path& source) {
    JsonObject object(value, std::move(path), source);
    ButtonBinding binding;
    binding.button = object.name<GamepadButton>("button", gamepadButtonFromName, "pad button");
    binding.key = object.name<Key>("key", keyFromName, "key");
    object.finish();
    return binding;
}

}  // namespace

InputBindings parseInputBindings(std::string_view text, const std::filesystem::path& source) {
    // JsonObject refers to the parsed value without copying it, so root has to outlive every read
    // below.
    const Json root = detail::parseInputJson(text, source);
    JsonObject object(root, "", source);
    InputBindings bindings;

    const Json& axes = object.array("axes");
    std::map<std::string, std::size_t, std::less<>> firstIndex;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const std::string path = detail::indexPath("axes", i);
        AxisBinding axis = readAxis(axes[i], path, source);
        // emplace leaves an existing entry alone, so `previous` still holds the first index. With
        // "Vertical" at axes[0] and axes[2], the error is placed at axes[2].name and mentions
        // axes[0]. Input keeps one state per name, so a repeat would otherwise replace the earlier
        // axis.
        const auto [previous, isNew] = firstIndex.emplace(axis.name, i);
        if (!isNew)
            throw InputFileError(source, detail::childPath(path, "name"),
                                 "axis '" + axis.name + "' is already bound at axes[" +
                                     std::to_string(previous->second) + "]");
        bindings.axes.push_back(std::move(axis));
    }
    // Repeats are allowed here: several pad buttons may hold one key, and one button several keys.
    if (const Json* buttons = object.optionalArray("buttons"))
        for (std::size_t i = 0; i < buttons->size(); ++i)
            bindings.buttons.push_back(readButton((*buttons)[i], detail::indexPath("buttons", i), source));
    object.finish();
    return bindings;
}

InputBindings loadInputBindings(const std::filesystem::path& file) {
    return parseInputBindings(detail::readInputFile(file), file);
}

// The buttons are still parsed and checked before being dropped, so a bad button entry fails this
// call too.
std::vector<AxisBinding> loadAxisBindings(const std::filesystem::path& file) { return loadInputBindings(file).axes; }

}  // namespace redline
