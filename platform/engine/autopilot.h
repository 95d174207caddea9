#pragma once
// A driver for headless runs: it steers the car tagged "Player" along the track (the children of
// the object tagged "path", in order) and works throttle and brake by the bends ahead, writing the
// named axes "Vertical" and "Horizontal" as a player's keys would. The game's code cannot tell it
// from a person.
#include <string>
#include <vector>

#include "platform/engine/points_by_x.h"
#include "platform/input/input_device.h"
#include "platform/math/vec.h"
#include "platform/scene/ref.h"

namespace redline {

class Engine;
class SceneObject;

struct AutopilotSettings {
    std::string carTag = "Player";
    std::string trackTag = "path";
    float lookAheadTime = 0.9f;    // s of travel to the point it steers at
    float minLookAhead = 10;       // m
    float wheelbase = 2.55f;       // m, for the steering geometry
    float cornerGrip = 8;          // m/s² of sideways acceleration it allows itself in a bend
    float braking = 6;             // m/s² it counts on when slowing for a bend
    float fullLockBase = 6;        // m: full steering input turns the wheels for this radius at standstill,
    float fullLockPerKph = 0.05f;  // m per km/h: growing with speed, as the race cars' steering does
};

class Autopilot : public InputDevice {
public:
    explicit Autopilot(Engine& engine, AutopilotSettings settings = {});
    void poll(InputFrame& frame, double gameTime) override;

    // What it decided last: throttle (−1..1), steering (−1..1), the speed it aims for (m/s).
    float throttle() const { return throttle_; }
    float steering() const { return steering_; }
    float targetSpeed() const { return targetSpeed_; }

private:
    void readTrack(SceneObject& track);
    Vec3 pointAhead(std::size_t from, Vec3 position, float distance) const;
    float safeSpeedAhead(std::size_t from, float speed) const;

    Engine& engine_;
    AutopilotSettings settings_;
    // The tagged car and track, found again when the scene's structure changes.
    Ref<SceneObject> carFound_;
    Ref<SceneObject> trackFound_;
    std::uint64_t foundAt_ = 0;
    Ref<SceneObject> track_;
    std::vector<Vec3> nodes_;
    PointsByX nodesByX_;
    std::size_t nearest_ = 0;  // the last answer, where the next search starts
    // Of the bend at each node, which stay as the track does: the flat length of the leg from it to
    // the next node (m), and the speed the bend after that leg allows (m/s).
    struct Bend {
        float legLength = 0;
        float speed = 0;
    };
    std::vector<Bend> bends_;
    Vec3 lastPosition_;
    double lastTime_ = -1;
    float speed_ = 0;  // m/s, from the car's movement between frames
    float throttle_ = 0;
    float steering_ = 0;
    float targetSpeed_ = 0;
};

}  // namespace redline
