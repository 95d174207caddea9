/*
 * Builds the checks that a field's value is tested against after reading. A factory captures its
 * limit, count or inner rule in a lambda, which later takes a FieldValue and gives back nothing,
 * or a fault with its place and reason.
 */
#include "platform/scene/field_rules.h"

#include <optional>
#include <sstream>
#include <utility>

namespace redline {

namespace {

// Floats and whole numbers alike; a field of another kind is a programming error of the rule.
double numberOf(const FieldValue& value) {
    // Whole numbers are widened to double so one comparison serves both kinds; std::get throws if
    // the value is neither.
    if (const auto* whole = std::get_if<std::int64_t>(&value.value)) return static_cast<double>(*whole);
    return std::get<double>(value.value);
}

std::size_t entriesOf(const FieldValue& value) {
    if (const auto* curve = std::get_if<Curve>(&value.value)) return curve->keys().size();
    return std::get<FieldArray>(value.value).size();
}

FieldRule numberRule(double limit, bool limitAllowed, std::string wording) {
    return [limit, limitAllowed, wording = std::move(wording)](const FieldValue& value) -> std::optional<FieldFault> {
        const double number = numberOf(value);
        // With limit 0 and a value of 0, above falls through to "must be above 0, found 0" while
        // atLeast passes. NaN fails both comparisons and is refused.
        if (number > limit || (limitAllowed && number == limit)) return std::nullopt;
        return FieldFault{"", "must be " + wording + " " + numberText(limit) + ", found " + numberText(number)};
    };
}

}  // namespace

std::string numberText(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

FieldRule above(double limit) { return numberRule(limit, false, "above"); }

FieldRule atLeast(double limit) { return numberRule(limit, true, "at least"); }

FieldRule atLeastEntries(std::size_t count) {
    return [count](const FieldValue& value) -> std::optional<FieldFault> {
        const std::size_t found = entriesOf(value);
        if (found >= count) return std::nullopt;
        return FieldFault{"", "needs at least " + std::to_string(count) + (count == 1 ? " entry" : " entries") +
                                  ", found " + std::to_string(found)};
    };
}

FieldRule eachEntry(FieldRule rule) {
    return [rule = std::move(rule)](const FieldValue& value) -> std::optional<FieldFault> {
        const auto& entries = std::get<FieldArray>(value.value);
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (auto fault = rule(entries[i])) {
                // Prefixing lets nested rules build a path outwards: an inner "[2]" inside entry 1
                // becomes "[1][2]".
                fault->at = "[" + std::to_string(i) + "]" + fault->at;
                return fault;
            }
        return std::nullopt;
    };
}

}  // namespace redline
