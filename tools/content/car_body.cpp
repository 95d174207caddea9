#include "tools/content/car_body.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "platform/geometry/mesh.h"
#include "platform/math/vec.h"
#include "tools/content/templates.h"

namespace redline::content {
namespace {

// The side view and plan of one car's body. Heights are metres above the ground; places along the
// body run from 0 at the nose to 1 at the tail.
struct BodyProfile {
    const char* file;    // the car's row in the line-up (CarSpec::file)
    float clearance;     // m: the sills
    float nose, bonnet;  // m: top of the front fascia; the bonnet where it meets the windscreen
    float deck, tail;    // m: the boot lid at the rear window's foot; top of the tail fascia
    float roof;          // m: the roof, or an open car's windscreen top
    float screenFoot, roofFront, roofRear, rearFoot;  // 0..1 along the body
    float tumblehome;    // m the roof's sides sit inside the body's
    float flare;         // m the wheel arches stand out past the collider box's sides
    bool open;           // no roof: a windscreen, a cockpit and seat backs
};

const BodyProfile kProfiles[] = {
    // Short and tall: a short bonnet, a long roof, and a hatch standing almost upright at the tail.
    {.file = "hatchback", .clearance = 0.26f, .nose = 0.78f, .bonnet = 0.97f, .deck = 1.01f, .tail = 0.97f, .roof = 1.5f,
     .screenFoot = 0.27f, .roofFront = 0.44f, .roofRear = 0.9f, .rearFoot = 0.97f, .tumblehome = 0.14f, .flare = 0.05f, .open = false},
    // Low and open: a long bonnet, a raked windscreen, two seats behind it and a short deck.
    {.file = "roadster", .clearance = 0.2f, .nose = 0.6f, .bonnet = 0.84f, .deck = 0.86f, .tail = 0.82f, .roof = 1.16f,
     .screenFoot = 0.42f, .roofFront = 0.52f, .roofRear = 0.52f, .rearFoot = 0.74f, .tumblehome = 0.1f, .flare = 0.07f, .open = true},
    // Chunky: high off the ground, upright glass and wide arches over the long-travel wheels.
    {.file = "rally", .clearance = 0.36f, .nose = 0.9f, .bonnet = 1.04f, .deck = 1.08f, .tail = 1.04f, .roof = 1.58f,
     .screenFoot = 0.3f, .roofFront = 0.45f, .roofRear = 0.8f, .rearFoot = 0.9f, .tumblehome = 0.12f, .flare = 0.1f, .open = false},
    // A long flat bonnet, the cabin set well back, a fastback sloping to a short boot.
    {.file = "muscle", .clearance = 0.26f, .nose = 0.88f, .bonnet = 0.98f, .deck = 1.0f, .tail = 0.98f, .roof = 1.42f,
     .screenFoot = 0.45f, .roofFront = 0.57f, .roofRear = 0.74f, .rearFoot = 0.87f, .tumblehome = 0.16f, .flare = 0.07f, .open = false},
    // A very low, wide wedge: the nose near the road, fenders rising over the wheels, a low bubble cabin.
    {.file = "hyper", .clearance = 0.15f, .nose = 0.48f, .bonnet = 0.8f, .deck = 0.92f, .tail = 0.9f, .roof = 1.13f,
     .screenFoot = 0.3f, .roofFront = 0.46f, .roofRear = 0.6f, .rearFoot = 0.86f, .tumblehome = 0.2f, .flare = 0.11f, .open = false},
};

const BodyProfile* profileOf(const CarSpec& car) {
    for (const BodyProfile& profile : kProfiles)
        if (car.file == profile.file) return &profile;
    return nullptr;
}

const BodyProfile& profileFor(const CarSpec& car) {
    const BodyProfile* profile = profileOf(car);
    assert(profile && "every car has a body profile (make_content checks bodyProfileFaults first)");
    return *profile;
}

constexpr float kArchRadius = kWheelRadius + 0.08f;  // m: the tyre's clearance under its arch
constexpr int kArchSegments = 6;                     // straight pieces round each arch
constexpr float kArchFade = 0.3f;                    // m past the arch over which its flare fades into the side
constexpr float kSideGap = 0.02f;                    // m the shell stands past the collider box between the arches
constexpr float kFenderHeight = 0.1f;                // m the fender's top stands above its arch
constexpr float kCrown = 0.015f;                     // m the middle of the bonnet and lid rises above their edges
constexpr float kSunk = 0.05f;                       // m glass and pillars reach down into the body, so no seam shows
constexpr float kPillar = 0.07f;                     // m across a pillar

// A mesh as the content tool writes it: corners and triangles, each triangle's front facing out of
// the solid it bounds.
class ModelBuilder {
public:
    std::uint32_t add(Vec3 p) {
        vertices_.push_back(p);
        return static_cast<std::uint32_t>(vertices_.size() - 1);
    }
    // A triangle of a flat piece, turned to face away from `inside`.
    void face(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 inside) {
        const Vec3 pa = vertices_[a], pb = vertices_[b], pc = vertices_[c];
        if (dot(faceNormal(pa, pb, pc), (pa + pb + pc) / 3 - inside) < 0) std::swap(b, c);
        triangles_.push_back({a, b, c});
    }
    // A closed solid through rings of corners in the same order round, each end closed by a fan
    // about its middle. The rings' order fixes every triangle's winding up to one choice for the
    // whole solid, taken so that it encloses a positive volume: then every front faces out, even
    // where the surface is not convex (a bonnet dipping between raised fenders).
    void loft(const std::vector<std::vector<Vec3>>& rings) {
        const std::size_t firstTriangle = triangles_.size();
        std::vector<std::uint32_t> first;
        for (const auto& ring : rings) {
            first.push_back(static_cast<std::uint32_t>(vertices_.size()));
            for (const Vec3& p : ring) add(p);
        }
        const auto n = static_cast<std::uint32_t>(rings.front().size());
        for (std::size_t r = 0; r + 1 < rings.size(); ++r)
            for (std::uint32_t k = 0; k < n; ++k) {
                const std::uint32_t next = (k + 1) % n;
                triangles_.push_back({first[r] + k, first[r] + next, first[r + 1] + next});
                triangles_.push_back({first[r] + k, first[r + 1] + next, first[r + 1] + k});
            }
        for (const std::size_t end : {std::size_t{0}, rings.size() - 1}) {
            Vec3 centre{};
            for (const Vec3& p : rings[end]) centre += p / static_cast<float>(n);
            const std::uint32_t middle = add(centre);
            for (std::uint32_t k = 0; k < n; ++k) {
                const std::uint32_t a = first[end] + k, b = first[end] + (k + 1) % n;
                triangles_.push_back(end == 0 ? std::array{middle, b, a} : std::array{middle, a, b});
            }
        }
        // Twice the enclosed volume times three, by the divergence theorem over the fronts.
        float volume = 0;
        for (std::size_t t = firstTriangle; t < triangles_.size(); ++t) {
            const Vec3 a = vertices_[triangles_[t][0]], b = vertices_[triangles_[t][1]], c = vertices_[triangles_[t][2]];
            volume += dot(a + b + c, cross(c - a, b - a));
        }
        if (volume < 0)
            for (std::size_t t = firstTriangle; t < triangles_.size(); ++t) std::swap(triangles_[t][1], triangles_[t][2]);
    }
    // A box of any shape: four corners round one end and the matching four round the other.
    void block(const std::array<Vec3, 4>& one, const std::array<Vec3, 4>& other) {
        loft({{one.begin(), one.end()}, {other.begin(), other.end()}});
    }
    // A square bar `thickness` across from `from` to `to` (pillars, a windscreen frame).
    void beam(Vec3 from, Vec3 to, float thickness) {
        const Vec3 along = (to - from).normalized();
        const Vec3 a = cross(along, std::fabs(along.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0}).normalized() * (thickness / 2);
        const Vec3 b = cross(along, a).normalized() * (thickness / 2);
        const auto ring = [&](Vec3 c) { return std::array<Vec3, 4>{c - a - b, c + a - b, c + a + b, c - a + b}; };
        block(ring(from), ring(to));
    }
    // A flat polygon facing away from `inside`, as a fan about its first corner (convex outlines only).
    void flat(const std::vector<Vec3>& outline, Vec3 inside) {
        const std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
        for (const Vec3& p : outline) add(p);
        for (std::uint32_t k = 1; k + 1 < outline.size(); ++k) face(first, first + k, first + k + 1, inside);
    }

    Json json() const {
        Json vertices = Json::array();
        for (const Vec3& p : vertices_) vertices.push_back(Json::array({p.x, p.y, p.z}));
        Json triangles = Json::array();
        for (const auto& t : triangles_) triangles.push_back(Json::array({t[0], t[1], t[2]}));
        return {{"vertices", vertices}, {"triangles", triangles}};
    }

private:
    std::vector<Vec3> vertices_;
    std::vector<std::array<std::uint32_t, 3>> triangles_;
};

// The body's measurements in the car's frame, worked out once from the car row and its profile.
class BodyShape {
public:
    explicit BodyShape(const CarSpec& car) : car_(car), p_(profileFor(car)) {}

    float half() const { return car_.length / 2; }
    float z(float along) const { return half() - along * car_.length; }
    float along(float z) const { return (half() - z) / car_.length; }
    float axle() const { return half() - 0.7f; }  // as wheelCorners places the wheels
    const BodyProfile& profile() const { return p_; }
    const CarSpec& car() const { return car_; }

    // The bonnet, belt and lid line down the middle of the body, before the ends are rounded off.
    float topLine(float z) const {
        const float t = along(z);
        const std::pair<float, float> keys[] = {{0, p_.nose}, {p_.screenFoot, p_.bonnet}, {p_.rearFoot, p_.deck}, {1, p_.tail}};
        for (std::size_t i = 0; i + 1 < std::size(keys); ++i)
            if (t <= keys[i + 1].first) {
                const float f = (t - keys[i].first) / (keys[i + 1].first - keys[i].first);
                return keys[i].second + (keys[i + 1].second - keys[i].second) * std::clamp(f, 0.0f, 1.0f);
            }
        return p_.tail;
    }
    // How far `z` is from the nearer axle's arch, 0 inside it.
    float pastArch(float z) const {
        const float dz = std::min(std::fabs(z - axle()), std::fabs(z + axle()));
        return std::max(0.0f, dz - kArchRadius);
    }
    // The underside: the sills, rising round each wheel.
    float bottom(float z) const {
        const float dz = std::min(std::fabs(z - axle()), std::fabs(z + axle()));
        if (dz >= kArchRadius) return p_.clearance;
        return std::max(p_.clearance, kWheelRadius + std::sqrt(kArchRadius * kArchRadius - dz * dz));
    }
    // Over a wheel the fender follows the arch a hand above it, whatever the bonnet does; a low
    // nose or deck dips between the two fenders.
    float fender(float z) const {
        const float dz = std::min(std::fabs(z - axle()), std::fabs(z + axle()));
        return dz >= kArchRadius ? 0.0f : kWheelRadius + std::sqrt(kArchRadius * kArchRadius - dz * dz) + kFenderHeight;
    }
    // Half the body's width at `z`: flared over the wheels, drawn in at the rounded ends.
    float halfWidth(float z) const {
        const float flare = p_.flare * std::clamp(1 - pastArch(z) / kArchFade, 0.0f, 1.0f);
        return car_.width / 2 + kSideGap + flare - endRounding(z).first;
    }
    // How much the ends are drawn in (across) and lowered, by the distance from the nearer end.
    std::pair<float, float> endRounding(float z) const {
        const float fromEnd = half() - std::fabs(z);
        const float f = std::clamp(1 - fromEnd / 0.3f, 0.0f, 1.0f);
        return {0.13f * f * f, 0.06f * f * f};
    }
    // The cross-section at `z`, round from the right sill over the top to the left sill.
    std::vector<Vec3> section(float z) const {
        const float w = halfWidth(z);
        const float drop = endRounding(z).second;
        const float low = bottom(z);
        const float middle = topLine(z) - drop + kCrown;
        const float side = std::max(topLine(z) - drop, fender(z));
        const float height = side - low;
        const Vec3 right[] = {{w - 0.06f, low, z}, {w, low + 0.3f * height, z}, {w - 0.02f, low + 0.8f * height, z}, {w - 0.09f, side, z}};
        std::vector<Vec3> ring(std::begin(right), std::end(right));
        ring.push_back({0, middle, z});
        for (int i = 3; i >= 0; --i) ring.push_back({-right[i].x, right[i].y, z});
        return ring;
    }
    // Where the lower body is cut into rings: the ends and their rounding, each arch and its fade,
    // and the feet of the glass, nose first.
    std::vector<float> stations() const {
        std::vector<float> zs{half(), -half()};
        for (const float fromEnd : {0.12f, 0.3f}) {
            zs.push_back(half() - fromEnd);
            zs.push_back(-half() + fromEnd);
        }
        for (const float a : {axle(), -axle()}) {
            for (int k = 0; k <= kArchSegments; ++k)
                zs.push_back(a + kArchRadius * std::cos(3.14159265f * static_cast<float>(k) / kArchSegments));
            for (const float side : {-1.0f, 1.0f}) {
                zs.push_back(a + side * (kArchRadius + 0.02f));
                zs.push_back(a + side * (kArchRadius + kArchFade));
            }
        }
        for (const float t : {p_.screenFoot, p_.rearFoot}) zs.push_back(z(t));
        std::sort(zs.begin(), zs.end(), std::greater<>());
        std::vector<float> kept;
        for (const float z : zs)
            if (std::fabs(z) <= half() && (kept.empty() || kept.back() - z > 0.015f)) kept.push_back(z);
        return kept;
    }
    // Half the glass's width at its foot, inside the body's top edge.
    float glassHalfWidth() const { return car_.width / 2 + kSideGap - 0.12f; }

private:
    const CarSpec& car_;
    const BodyProfile& p_;
};

using Corners = std::array<Vec3, 4>;

// The greenhouse of a closed car: front foot left, front foot right, rear foot right, rear foot left,
// then the roof's corners in the same order.
std::pair<Corners, Corners> greenhouse(const BodyShape& body) {
    const BodyProfile& p = body.profile();
    const float foot = body.glassHalfWidth();
    const float top = foot - p.tumblehome;
    const float front = body.z(p.screenFoot), rear = body.z(p.rearFoot);
    const float frontFoot = body.topLine(front) - kSunk, rearFoot = body.topLine(rear) - kSunk;
    const float roofFront = body.z(p.roofFront), roofRear = body.z(p.roofRear);
    return {{Vec3{-foot, frontFoot, front}, {foot, frontFoot, front}, {foot, rearFoot, rear}, {-foot, rearFoot, rear}},
            {Vec3{-top, p.roof, roofFront}, {top, p.roof, roofFront}, {top, p.roof, roofRear}, {-top, p.roof, roofRear}}};
}

// An open car's windscreen: its foot and its top edge, left then right.
std::pair<std::array<Vec3, 2>, std::array<Vec3, 2>> windscreen(const BodyShape& body) {
    const BodyProfile& p = body.profile();
    const float foot = body.glassHalfWidth() - 0.04f;
    const float front = body.z(p.screenFoot), topZ = body.z(p.roofFront);
    const float footY = body.topLine(front) - kSunk;
    return {{Vec3{-foot, footY, front}, {foot, footY, front}}, {Vec3{-foot + 0.06f, p.roof, topZ}, {foot - 0.06f, p.roof, topZ}}};
}

Vec3 middle(Vec3 a, Vec3 b) { return (a + b) / 2; }

// Corners moved by (dx, dy, dz) away from their middle: out where positive, in where negative.
Corners grown(const Corners& corners, float dx, float dy, float dz) {
    Vec3 centre{};
    for (const Vec3& c : corners) centre += c / 4;
    Corners out = corners;
    for (Vec3& c : out) c += Vec3{c.x > centre.x ? dx : -dx, dy, c.z > centre.z ? dz : -dz};
    return out;
}

// Everything of one mesh lifted into the body object's frame.
Json inBodyFrame(ModelBuilder& builder, const CarSpec& car);

Json shellMesh(const CarSpec& car) {
    const BodyShape body(car);
    ModelBuilder shell;
    std::vector<std::vector<Vec3>> rings;
    for (const float z : body.stations()) rings.push_back(body.section(z));
    shell.loft(rings);
    if (body.profile().open) {
        // The windscreen's frame: its two sides and its top.
        const auto [foot, top] = windscreen(body);
        shell.beam(foot[0], top[0], 0.05f);
        shell.beam(foot[1], top[1], 0.05f);
        shell.beam(top[0], top[1], 0.05f);
    } else {
        const auto [foot, roof] = greenhouse(body);
        // The roof panel, a little wider than the glass under it and chamfered on top.
        const Corners under = grown(roof, 0.025f, -0.02f, 0.025f);
        const Corners over = grown(roof, -0.02f, 0.035f, -0.02f);
        shell.block(under, over);
        // A, B and C pillars on each side.
        for (const std::size_t side : {std::size_t{0}, std::size_t{1}}) {
            const std::size_t front = side, rear = 3 - side;
            shell.beam(foot[front], roof[front], kPillar);
            shell.beam(foot[rear], roof[rear], kPillar);
            shell.beam(middle(foot[front], foot[rear]), middle(roof[front], roof[rear]), kPillar);
        }
    }
    return inBodyFrame(shell, car);
}

Json glassMesh(const CarSpec& car) {
    const BodyShape body(car);
    const BodyProfile& p = body.profile();
    ModelBuilder glass;
    if (p.open) {
        const auto [foot, top] = windscreen(body);
        const Vec3 thick{0, 0, -0.025f};
        glass.block({foot[0], foot[1], top[1], top[0]}, {foot[0] + thick, foot[1] + thick, top[1] + thick, top[0] + thick});
        // The cockpit: a dark tub just proud of the deck, and the two seat backs standing out of it.
        const float front = body.z(p.roofFront) - 0.05f, rear = body.z(p.rearFoot);
        const float inner = car.width / 2 - 0.2f;
        const float frontTop = body.topLine(front) + kCrown + 0.012f, rearTop = body.topLine(rear) + kCrown + 0.012f;
        const float floor = std::min(frontTop, rearTop) - 0.1f;
        glass.block({Vec3{-inner, floor, front}, {inner, floor, front}, {inner, floor, rear}, {-inner, floor, rear}},
                    {Vec3{-inner, frontTop, front}, {inner, frontTop, front}, {inner, rearTop, rear}, {-inner, rearTop, rear}});
        for (const float x : {-0.38f, 0.38f}) {
            const float back = rear + 0.2f;
            const float base = body.topLine(back) - 0.05f, head = base + 0.4f;
            glass.block({Vec3{x - 0.2f, base, back + 0.1f}, {x + 0.2f, base, back + 0.1f}, {x + 0.2f, base, back}, {x - 0.2f, base, back}},
                        {Vec3{x - 0.16f, head, back + 0.04f}, {x + 0.16f, head, back + 0.04f}, {x + 0.16f, head, back - 0.04f}, {x - 0.16f, head, back - 0.04f}});
        }
    } else {
        const auto [foot, roof] = greenhouse(body);
        glass.block(foot, roof);
    }
    // The grille: a dark intake low in the nose, between the lamps.
    const float nose = body.half();
    const float grilleTop = p.nose - 0.2f, grilleFoot = p.clearance + 0.06f;
    if (grilleTop - grilleFoot > 0.05f) {
        const float across = body.halfWidth(nose) * 0.5f;
        glass.block({Vec3{-across, grilleFoot, nose - 0.02f}, {across, grilleFoot, nose - 0.02f}, {across, grilleTop, nose - 0.02f}, {-across, grilleTop, nose - 0.02f}},
                    {Vec3{-across, grilleFoot, nose + 0.015f}, {across, grilleFoot, nose + 0.015f}, {across, grilleTop, nose + 0.015f}, {-across, grilleTop, nose + 0.015f}});
    }
    return inBodyFrame(glass, car);
}

Json inBodyFrame(ModelBuilder& builder, const CarSpec& car) {
    Json json = builder.json();
    const float lift = bodyCentreHeight(car);
    for (Json& vertex : json["vertices"]) vertex[1] = vertex[1].get<float>() - lift;
    return json;
}

// Five spokes, a hub and a rim ring on the outer face of a right-hand tyre, standing just off it;
// the left wheels draw it mirrored. The inner face is left bare, as it shows only through the arches.
Json rimMesh() {
    ModelBuilder rim;
    constexpr float kTyreHalfWidth = 0.12f;  // m: half the tyre cylinder's width (templates.cpp)
    constexpr float kTwoPi = 6.2831853f;
    const auto at = [](float x, float radius, float angle) { return Vec3{x, radius * std::cos(angle), radius * std::sin(angle)}; };
    const float face = kTyreHalfWidth + 0.01f;
    constexpr int kRing = 20;
    for (int k = 0; k < kRing; ++k) {
        const float a = kTwoPi * static_cast<float>(k) / kRing, b = kTwoPi * static_cast<float>(k + 1) / kRing;
        rim.flat({at(face, 0.165f, a), at(face, 0.2f, a), at(face, 0.2f, b), at(face, 0.165f, b)}, Vec3::zero());
    }
    for (int k = 0; k < 5; ++k) {
        const float a = kTwoPi * static_cast<float>(k) / 5;
        const Vec3 across = Vec3{0, -std::sin(a), std::cos(a)} * 0.025f;
        const Vec3 inner = at(face, 0.05f, a), outer = at(face, 0.166f, a);
        rim.flat({inner - across, outer - across, outer + across, inner + across}, Vec3::zero());
    }
    std::vector<Vec3> hub;
    for (int k = 0; k < 8; ++k) hub.push_back(at(face + 0.006f, 0.065f, kTwoPi * static_cast<float>(k) / 8));
    rim.flat(hub, Vec3::zero());
    return rim.json();
}

std::string meshName(const CarSpec& car, const char* part) { return "cars/" + car.file + "/" + part; }

Json modelShape(const std::string& mesh) { return {{"type", "modelShape"}, {"mesh", mesh}}; }

// A pair of lamps standing a few centimetres proud of the fascia at one end of the body (+1 the
// nose, -1 the tail), their middles `height` above the ground; tail lamps are joined by a thin bar
// across the tail, as the lamps of a car seen from behind are.
Json lampMesh(const CarSpec& car, float end, float height, bool withBar) {
    const BodyShape body(car);
    const float z = end * body.half();
    const float outer = body.halfWidth(z) - 0.22f;
    ModelBuilder lamps;
    const auto lamp = [&](float x, float halfAcross, float halfHigh, float proud) {
        const auto face = [&](float at) {
            return Corners{Vec3{x - halfAcross, height - halfHigh, at}, {x + halfAcross, height - halfHigh, at},
                           {x + halfAcross, height + halfHigh, at}, {x - halfAcross, height + halfHigh, at}};
        };
        lamps.block(face(z - end * 0.03f), face(z + end * proud));
    };
    for (const float side : {-1.0f, 1.0f}) lamp(side * outer, 0.18f, 0.06f, 0.02f);
    if (withBar) lamp(0, outer - 0.15f, 0.018f, 0.012f);
    return inBodyFrame(lamps, car);
}

}  // namespace

std::vector<MeshFile> carMeshFiles() {
    std::vector<MeshFile> files;
    for (const CarSpec& car : carLineUp()) {
        files.push_back({meshName(car, "body"), shellMesh(car)});
        files.push_back({meshName(car, "glass"), glassMesh(car)});
        const BodyProfile& p = profileFor(car);
        files.push_back({meshName(car, "headlamps"), lampMesh(car, 1, p.nose - 0.14f, false)});
        files.push_back({meshName(car, "taillamps"), lampMesh(car, -1, p.tail - 0.14f, true)});
    }
    files.push_back({"cars/rim", rimMesh()});
    return files;
}

std::vector<std::string> bodyProfileFaults() {
    std::vector<std::string> faults;
    for (const CarSpec& car : carLineUp())
        if (!profileOf(car)) faults.push_back("car '" + car.file + "' has no row in the body-profile table (tools/content/car_body.cpp)");
    return faults;
}

float bodyCentreHeight(const CarSpec& car) { return 0.45f + car.height * 0.5f; }

Json bodyShell(const CarSpec& car) { return modelShape(meshName(car, "body")); }

Json bodyTrim(const CarSpec& car) {
    // Dark, nearly matte glass: a window is one flat face that takes the sun's highlight whole, so
    // glossy glass would flash pale from the chase camera.
    Json glass = part("glass", nullptr, Json::array({modelShape(meshName(car, "glass")), material(0.02f, 0.03f, 0.045f, 0.05f)}));
    Json head = part("head lights", nullptr,
                     Json::array({modelShape(meshName(car, "headlamps")),
                                  {{"type", "material"}, {"color", Json::array({0.9f, 0.9f, 0.85f})}, {"emission", Json::array({1.2f, 1.1f, 0.9f})}}}));
    Json brake = part("brake lights", nullptr, Json::array({modelShape(meshName(car, "taillamps")), material(0.35f, 0.02f, 0.02f, 0.9f)}));
    return Json::array({glass, head, brake});
}

Json wheelRim(bool left) {
    Json rim = part("rim", nullptr, Json::array({modelShape("cars/rim"), material(0.72f, 0.72f, 0.76f, 0.85f)}));
    if (left) rim["scale"] = Json::array({-1, 1, 1});
    return rim;
}

Json contactShadowObject(const CarSpec& car) {
    // Just above the road, a little larger than the body so that its soft rim shows round it.
    return part("shadow", Json::array({0, 0.03f, 0}),
                Json::array({{{"type", "contactShadow"}, {"size", Json::array({car.width + 0.6f, car.length + 0.8f})}, {"opacity", 0.65f}}}));
}

SpoilerSeat spoilerSeat(const CarSpec& car) {
    const BodyShape body(car);
    const BodyProfile& p = body.profile();
    const float lid = -body.half() + 0.3f;
    // A hatch reaches the tail: the spoiler goes on the roof's trailing edge instead.
    if (!p.open && body.z(p.rearFoot) < lid) return {p.roof + 0.035f, body.z(p.roofRear) + 0.05f};
    return {body.topLine(lid) + kCrown, lid};
}

}  // namespace redline::content
