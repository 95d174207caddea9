#pragma once
// Rules for ComponentType::check: the values a file may give a field, with the reason a loader
// reports when it gives another ("must be above 0, found -3").
#include <cstddef>
#include <string>

#include "platform/scene/describe.h"

namespace redline {

// A number above `limit`.
FieldRule above(double limit);
// A number not below `limit`.
FieldRule atLeast(double limit);
// An array, or the keys of a curve, with at least `count` entries.
FieldRule atLeastEntries(std::size_t count);
// Every entry of an array meets `rule`; a fault names the entry ("[2]").
FieldRule eachEntry(FieldRule rule);

// A number as a content author wrote it: "-3", "0.34", "1e+308".
std::string numberText(double value);

}  // namespace redline
