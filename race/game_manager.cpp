#include "race/game_manager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "race/best_time.h"
#include "race/input_manager.h"
#include "race/number_format.h"

namespace redline {
namespace {

constexpr double kStandingsSeconds = 0.7;
constexpr float kCountdownOver = -5;   // s: below this the countdown no longer runs
constexpr float kNeedleFullScale = 10000;  // rpm at the end of the dial
constexpr float kNitroGaugeFull = 45;  // s of boost that would fill the gauge
constexpr std::int32_t kRowSpacing = 50;

void show(const Ref<TextLabel>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void showChildText(const SceneObject& row, std::string_view child, std::string text) {
    if (const SceneObject* part = row.findChild(child))
        if (auto* label = part->getComponent<TextLabel>()) label->text = std::move(text);
}

void labelRow(const SceneObject& row, const vehicle& car) {
    showChildText(row, "vehicle name", car.name);
    showChildText(row, "vehicle node", car.hasFinished ? "finished" : "");
    showChildText(row, "vehicle time", car.finishSeconds >= 0 ? formatRaceTime(car.finishSeconds) : "");
}

// A car's current standing, or nothing for a car that has lost its drive model or driver.
std::optional<vehicle> recordOf(const SceneObject& car) {
    const auto* drive = car.getComponent<controller>();
    const auto* driver = car.getComponent<inputManager>();
    if (!drive || !driver) return std::nullopt;
    return vehicle(driver->currentNode, drive->carName, drive->hasFinished);
}

}  // namespace

void GameManager::describe(Describe<GameManager>& d) {
    d.field("list", &GameManager::list)
        .field("RR", &GameManager::RR)
        .field("neeedle", &GameManager::neeedle)
        .field("startPosition", &GameManager::startPosition)
        .field("kph", &GameManager::kph)
        .field("currentPosition", &GameManager::currentPosition)
        .field("gearNum", &GameManager::gearNum)
        .field("nitrusSlider", &GameManager::nitrusSlider)
        .field("timeLeft", &GameManager::timeLeft)
        .field("timeLeftText", &GameManager::timeLeftText)
        .field("raceClock", &GameManager::raceClock)
        .field("uiList", &GameManager::uiList)
        .field("uiListFolder", &GameManager::uiListFolder)
        .field("backImage", &GameManager::backImage)
        .operation("loadAwakeScene", &GameManager::loadAwakeScene);
}

void GameManager::onCreate() {
    placePlayerCar();
    const SceneObject* player = scene()->findWithTag("Player");
    RR = player ? player->getComponent<controller>() : nullptr;
    // Without a player car that has a driver there is no race to run.
    if (RR && !RR->getComponent<inputManager>()) RR = nullptr;
    if (!RR) return;
    registerCars();
    startLoop(timedLoop());
}

void GameManager::placePlayerCar() {
    if (!list || list->vehicles.empty() || !startPosition) return;
    const std::int32_t pointer = engine()->store().getInt("pointer", 0);
    // A stored index outside the list (a list shortened since it was stored) races the first car.
    const bool inList = pointer >= 0 && static_cast<std::size_t>(pointer) < list->vehicles.size();
    const auto& chosen = list->vehicles[inList ? static_cast<std::size_t>(pointer) : 0];
    if (!chosen) return;
    const Transform& start = startPosition->transform();
    scene()->instantiate(*chosen, start.position(), start.rotation());
}

void GameManager::registerCars() {
    for (SceneObject* car : scene()->findAllWithTag("AI"))
        if (recordOf(*car)) presentAIVehicles_.emplace_back(car);
    fullArray_ = presentAIVehicles_;
    fullArray_.emplace_back(&RR->object());
    for (const auto& car : fullArray_) presentVehicles_.push_back(*recordOf(*car));
    temporaryArray_.assign(fullArray_.size(), nullptr);
    finishSeconds_.assign(fullArray_.size(), -1);
}

Loop GameManager::timedLoop() {
    while (true) {
        co_await waitSeconds(kStandingsSeconds);
        sortArray();
    }
}

void GameManager::onPhysicsStep() {
    if (!RR) return;
    noteFinishers();
    if (RR->hasFinished) displayArray();
    show(kph, formatWhole(RR->KPH));
    updateNeedle();
    nitrusUI();
    coundDownTimer();
    runRaceClock();
}

void GameManager::runRaceClock() {
    // The countdown's overshoot below 0 is time already raced; once it stops, each step adds its own.
    raceSeconds_ = timeLeft > kCountdownOver ? static_cast<double>(std::max(0.0f, -timeLeft))
                                             : raceSeconds_ + static_cast<double>(time().deltaTime());
    const double playerFinish = finishSeconds_.back();
    show(raceClock, formatRaceTime(playerFinish >= 0 ? playerFinish : raceSeconds_));
}

void GameManager::updateNeedle() {
    desiredPosition_ = startPosiziton_ - endPosition_;
    if (!RR || !neeedle) return;
    const float z = startPosiziton_ + (RR->engineRPM / -kNeedleFullScale) * desiredPosition_;
    neeedle->transform().setEulerAngles({0, 0, z});
}

void GameManager::nitrusUI() {
    if (RR && nitrusSlider) nitrusSlider->setValue(RR->nitrusValue / kNitroGaugeFull);
}

void GameManager::changeGear() {
    if (RR) show(gearNum, RR->reverse ? "R" : std::to_string(RR->gearNum + 1));
}

void GameManager::loadAwakeScene() { engine()->scenes().load("awakeScene"); }

void GameManager::coundDownTimer() {
    if (timeLeft <= kCountdownOver) return;
    timeLeft -= time().deltaTime();
    if (timeLeft <= 0)
        unfreezePlayers();
    else
        freezePlayers();
    if (timeLeft > 1)
        show(timeLeftText, formatWhole(timeLeft));
    else if (timeLeft >= -1)
        show(timeLeftText, "GO!");
    else
        show(timeLeftText, "");
}

// Only the bodies are held: engines, drivers and effects keep running, so cars can rev on the grid.
void GameManager::freezePlayers() {
    if (countdownFlag_) return;
    setCarsKinematic(true);
    countdownFlag_ = true;
}

void GameManager::unfreezePlayers() {
    if (!countdownFlag_) return;
    setCarsKinematic(false);
    countdownFlag_ = false;
}

void GameManager::setCarsKinematic(bool kinematic) {
    for (const auto& car : fullArray_)
        if (car)
            if (auto* body = car->getComponent<RigidBody>()) body->setKinematic(kinematic);
}

void GameManager::sortArray() {
    if (!RR) return;
    // Position k describes car k of the registration order again, whatever order the last refresh left.
    for (std::size_t k = 0; k < fullArray_.size(); ++k)
        if (const SceneObject* car = fullArray_[k].get())
            if (auto record = recordOf(*car)) {
                presentVehicles_[k] = std::move(*record);
                presentVehicles_[k].finishSeconds = finishSeconds_[k];
            }
    noteFinishers();  // a car through the line since the manager's last physics step
    if (RR->hasFinished) {
        showFinalStandings();
        return;
    }

    // A plain exchange sort, ascending by node. It is not stable, and the order of cars on equal
    // nodes (the starting grid) comes from it, so it must stay this sort.
    const std::size_t n = presentVehicles_.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (presentVehicles_[j].node < presentVehicles_[i].node)
                std::swap(presentVehicles_[i], presentVehicles_[j]);

    if (arrarDisplayed_) labelRows();

    std::reverse(presentVehicles_.begin(), presentVehicles_.end());
    const std::string count = std::to_string(presentVehicles_.size());
    for (std::size_t k = 0; k < presentVehicles_.size(); ++k)
        if (presentVehicles_[k].name == RR->carName) show(currentPosition, std::to_string(k + 1) + "/" + count);
}

void GameManager::noteFinishers() {
    for (std::size_t k = 0; k < fullArray_.size(); ++k) {
        const SceneObject* car = fullArray_[k].get();
        const auto* drive = car ? car->getComponent<controller>() : nullptr;
        if (drive && drive->hasFinished && std::find(finishOrder_.begin(), finishOrder_.end(), k) == finishOrder_.end()) {
            finishOrder_.push_back(k);
            finishSeconds_[k] = raceSeconds_;
            if (k == fullArray_.size() - 1)  // the player car is registered last
                offerBestTime(engine()->store(), scene()->name(), RR->carName, raceSeconds_);
        }
    }
}

// Once the player is through, a finished car's node restarts from the line and says nothing of its
// place: the standings become the finishing order, then the cars still racing by progress.
void GameManager::showFinalStandings() {
    const std::vector<std::size_t> order = finishingOrder();
    const std::size_t player = fullArray_.size() - 1;  // the player car is registered last
    std::vector<vehicle> ranked;
    ranked.reserve(order.size());
    std::size_t playerPlace = 0;
    for (std::size_t place = 0; place < order.size(); ++place) {
        ranked.push_back(presentVehicles_[order[place]]);
        if (order[place] == player) playerPlace = place;
    }
    presentVehicles_ = std::move(ranked);
    if (arrarDisplayed_) labelRows();
    show(currentPosition, std::to_string(playerPlace + 1) + "/" + std::to_string(presentVehicles_.size()));
}

// Indices into fullArray_, first place first; cars racing on the same node keep registration order.
std::vector<std::size_t> GameManager::finishingOrder() const {
    std::vector<std::size_t> order = finishOrder_;
    std::vector<std::size_t> racing;
    for (std::size_t k = 0; k < fullArray_.size(); ++k)
        if (std::find(order.begin(), order.end(), k) == order.end()) racing.push_back(k);
    std::stable_sort(racing.begin(), racing.end(),
                     [this](std::size_t a, std::size_t b) { return presentVehicles_[a].node > presentVehicles_[b].node; });
    order.insert(order.end(), racing.begin(), racing.end());
    return order;
}

void GameManager::labelRows() {
    for (std::size_t k = 0; k < temporaryArray_.size(); ++k)
        if (const SceneObject* row = temporaryArray_[k].get())
            labelRow(*row, presentVehicles_[k]);
}

void GameManager::displayArray() {
    if (arrarDisplayed_) return;
    if (uiList) uiList->setActive(true);
    for (std::size_t i = 0; i < presentVehicles_.size(); ++i)
        generateList(static_cast<std::int32_t>(i), presentVehicles_[i]);
    arrarDisplayed_ = true;
    if (backImage) backImage->setActive(true);
}

void GameManager::generateList(std::int32_t index, const vehicle& car) {
    if (!uiList) return;
    const Transform& original = uiList->transform();
    SceneObject& row = scene()->instantiate(*uiList, original.position(), original.rotation());
    temporaryArray_[static_cast<std::size_t>(index)] = &row;
    row.setParent(uiListFolder.get());
    if (auto* layout = row.getComponent<UiElement>())
        layout->anchoredPosition = {0, static_cast<float>(startPositionXvalue_)};
    labelRow(row, car);
    startPositionXvalue_ += kRowSpacing;
}

}  // namespace redline
