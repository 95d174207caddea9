#pragma once
// The pieces of a car's drive model that the race car and the self-driving car share: steering
// geometry, down-force, wheel torques, the engine's rpm with its rev limiter, and the gearbox.
// Pure functions over the car's parts, so both drive models give the same numbers from the same
// state.
//
// Wheels are indexed 0 front-left, 1 front-right (the steered pair), 2 and 3 the rear wheels.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/curve.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace redline {

// Which wheels receive the motor torque.
enum class DriveWheels : std::int32_t { frontWheelDrive = 0, rearWheelDrive = 1, allWheelDrive = 2 };

using WheelSet = std::array<Ref<WheelCollider>, 4>;
using WheelMeshSet = std::array<Ref<SceneObject>, 4>;

inline constexpr float kKphPerMetrePerSecond = 3.6f;
inline constexpr float kRadiusLoopSeconds = 0.7f;  // s between two updates of the steering radius

// Every wheel and visible wheel is there.
bool allPresent(const WheelSet& wheels, const WheelMeshSet& meshes);

// The gear tables cover the gear range and `gearNum` lies in it, so no update reads past a table.
bool gearTablesFit(const std::vector<float>& gears, const std::vector<float>& gearChangeSpeed, std::int32_t gearNum);

// m: 6 m at standstill, widening with speed (km/h) so fast cars steer more gently.
float steeringRadius(float kph);

// Pushes the car along its own down axis, `coefficient` newtons per m/s of speed.
void addDownForce(RigidBody& body, Vec3 up, float coefficient);

// The visible wheels take the wheel colliders' poses.
void placeWheelMeshes(const WheelSet& wheels, const WheelMeshSet& meshes);

// Ackermann steering of the front pair for `horizontal` (+ right, 1 full) at `radius` metres.
void steerFrontWheels(const WheelSet& wheels, float radius, float horizontal);

// N·m of brake on every wheel for the input and the speed (km/h) of the previous update.
float brakeTorqueFor(float vertical, float kph);

// Splits `totalPower` over the driven wheels and puts `brakPower` on every wheel.
void driveWheels(const WheelSet& wheels, DriveWheels drive, float totalPower, float brakPower);

// Mean rpm of the four wheels, positive while they roll forwards.
float meanWheelRPM(const WheelSet& wheels);

// Sets `reverse` when the mean wheel rpm turns negative and clears it when it turns positive; true
// when it flipped.
bool followWheelDirection(float wheelsRPM, bool& reverse);

// The body's linear drag for the input: coasting cars slow down on their own.
float dragFor(float vertical);

// N·m of motor torque before the split, read off the power curve at `engineRPM`; negative input
// gives negative torque.
float engineTorque(const Curve& enginePower, float engineRPM, float vertical);

// The engine's speed and its rev limiter, as one update leaves them.
struct EngineRevs {
    float rpm = 0;
    bool limiting = false;  // the rev limiter holds the rpm down
    bool falling = false;   // the limiter acted and the rpm fell in this update
};

struct EngineStep {
    float wheelsRPM = 0;   // mean wheel rpm
    float gearRatio = 1;   // of the current gear
    float maxRPM = 0;      // rev limit
    float smoothTime = 0;  // s, smoothing of the rpm below the limit
    float lastValue = 0;   // rpm at the start of the update
    float deltaTime = 0;   // s
};

// Below the limit the rpm follows the wheels through the gear; at the limit it is pulled down until
// it is clear of it again. Never above maxRPM + 1000.
EngineRevs stepEngineRevs(EngineRevs revs, const EngineStep& step);

// One update of a drive model's engine revs, for either car: both keep the same named fields.
template <typename Car>
void advanceEngineRevs(Car& car, float deltaTime) {
    const EngineRevs revs = stepEngineRevs({car.engineRPM, car.flag, car.test},
                                           {.wheelsRPM = car.wheelsRPM,
                                            .gearRatio = car.gears[static_cast<std::size_t>(car.gearNum)],
                                            .maxRPM = car.maxRPM,
                                            .smoothTime = car.smoothTime,
                                            .lastValue = car.lastValue,
                                            .deltaTime = deltaTime});
    car.engineRPM = revs.rpm;
    car.flag = revs.limiting;
    car.test = revs.falling;
}

struct GearBox {
    const std::vector<float>& gears;            // ratios, index 0 the first gear
    const std::vector<float>& gearChangeSpeed;  // km/h: lowest speed to shift up out of gear i
    float maxRPM = 0;                           // up-shift above this
    float minRPM = 0;                           // down-shift below this
};

// The gear after one update: one up when the engine is over its limit in a forward gear that has
// one above and the car is fast enough for it, else one down when the engine is below minRPM.
// Only while all four wheels touch the ground.
std::int32_t nextGear(const GearBox& box, std::int32_t gearNum, float engineRPM, float kph, bool reverse,
                      const WheelSet& wheels);

}  // namespace redline
