/*
 * Gives ids, colours and vectors their text forms and decides whether two vectors differ.
 */
#include "platform/net/value.h"

#include <cmath>
#include <cstdio>

#include "platform/net/guid.h"

namespace redline {
namespace {

// Keeps at most six significant digits, so 0.25 stays 0.25 and 1234567 becomes 1.23457e+06; 32
// characters hold any float in this form.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

std::string Guid::toString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const auto byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::string NetworkId::toString() const {
    return "NetworkId(" + std::to_string(connection) + ":" + std::to_string(entity) + ")";
}

std::string toString(Color c) {
    return "rgba(" + number(c.r) + ", " + number(c.g) + ", " + number(c.b) + ", " + number(c.a) + ")";
}

std::string toString(Vec3 v) { return "(" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + ")"; }

bool differs(Vec3 a, Vec3 b, bool strict) {
    if (strict) return a != b;
    // Each axis is judged alone, so a shift of 0.000009 on all three counts as no difference.
    return std::fabs(a.x - b.x) > kVectorTolerance || std::fabs(a.y - b.y) > kVectorTolerance ||
           std::fabs(a.z - b.z) > kVectorTolerance;
}

}  // namespace redline
