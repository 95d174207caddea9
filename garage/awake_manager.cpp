/*
 * Runs the garage menu around one index, vehiclePointer, and the key-value store. Paging saves the
 * new index and swaps the car on the turntable; getCarInfo then reads the selection back from the
 * store to fill in price, ownership and buttons, so the index has to be saved before it runs. The
 * canvas buttons show and hide objects and set two glide flags, which the physics step turns into
 * camera movement.
 */
#include "garage/awake_manager.h"

#include <string>
#include <utility>

#include "garage/scene_names.h"
#include "garage/selected_car.h"
#include "garage/stored_keys.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/store/key_value_store.h"
#include "race/controller.h"

namespace redline {
namespace {

// An unset reference is skipped, so a scene can do without any of the canvases or buttons.
void setShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void setText(const Ref<TextLabel>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// Looks on the template itself, so a car's name and price can be read without placing the car in
// the scene. Null when there is no car or it has no drive model.
const controller* driveModelOf(const Template* car) { return car ? car->root().getComponent<controller>() : nullptr; }

}  // namespace

void awakeManager::describe(Describe<awakeManager>& d) {
    d.field("lerpTime", &awakeManager::lerpTime)
        .field("CameraObject", &awakeManager::CameraObject)
        .field("finalCameraPosition", &awakeManager::finalCameraPosition)
        .field("startCameraPosition", &awakeManager::startCameraPosition)
        .field("DeafaultCanvas", &awakeManager::DeafaultCanvas)
        .field("DeafaultCanvasCurrency", &awakeManager::DeafaultCanvasCurrency)
        .field("mapSelectorCanvas", &awakeManager::mapSelectorCanvas)
        .field("upgradesCurrency", &awakeManager::upgradesCurrency)
        .field("upgradesCanvas", &awakeManager::upgradesCanvas)
        .field("vehicleSelectCanvas", &awakeManager::vehicleSelectCanvas)
        .field("buyButton", &awakeManager::buyButton)
        .field("startButton", &awakeManager::startButton)
        .field("listOfVehicles", &awakeManager::listOfVehicles)
        .field("currency", &awakeManager::currency)
        .field("carInfo", &awakeManager::carInfo)
        .field("toRotate", &awakeManager::toRotate)
        .field("rotateSpeed", &awakeManager::rotateSpeed)
        .field("storeNotice", &awakeManager::storeNotice)
        .operation("rightButton", &awakeManager::rightButton)
        .operation("leftButton", &awakeManager::leftButton)
        .operation("BuyButton", &awakeManager::BuyButton)
        .operation("DeafaultCanvasStartButton", &awakeManager::DeafaultCanvasStartButton)
        .operation("vehicleSelectCanvasStartButton", &awakeManager::vehicleSelectCanvasStartButton)
        .operation("upgradesCanvasButton", &awakeManager::upgradesCanvasButton)
        .operation("startGameButton", &awakeManager::startGameButton)
        .operation("loadMarioMap", &awakeManager::loadMarioMap)
        .operation("loadComunityMap", &awakeManager::loadComunityMap);
}

void awakeManager::onCreate() {
    setShown(mapSelectorCanvas, false);
    setShown(DeafaultCanvas, true);
    setShown(vehicleSelectCanvas, false);

    // Written once, before onStart resets the money, so these two keep the money from before the reset.
    const std::string money = "$" + std::to_string(engine()->store().getInt(storedKeys::kCurrency, 0));
    setText(DeafaultCanvasCurrency, money);
    setText(upgradesCurrency, money);

    if (!listOfVehicles) return;
    const auto selected = selectedCarIndex(*listOfVehicles, engine()->store());
    // With no selected car the turntable stays empty and vehiclePointer keeps its value.
    if (!selected) return;
    vehiclePointer = static_cast<std::int32_t>(*selected);
    showCar();
    getCarInfo();
}

// The notice is taken after the money reset, so a store that refuses this first write says so now.
void awakeManager::onStart() {
    KeyValueStore& store = engine()->store();
    // Each start of the garage sets the same balance, whatever was stored before.
    store.setInt(storedKeys::kCurrency, storedKeys::kGarageStartMoney);
    if (std::string notice = store.takeUnsavedNotice(); !notice.empty()) setText(storeNotice, std::move(notice));
}

void awakeManager::onPhysicsStep() {
    if (toRotate) toRotate->transform().rotate(Vec3::up(), rotateSpeed * time().deltaTime());
    cameraTranzition();
}

void awakeManager::rightButton() { page(+1); }
void awakeManager::leftButton() { page(-1); }

void awakeManager::page(std::int32_t step) {
    if (!listOfVehicles) return;
    // Widened to 64 bits so that the step cannot overflow. An index of -1 or one past the last car
    // ends the call before anything is destroyed or stored.
    const std::int64_t next = std::int64_t{vehiclePointer} + step;
    if (next < 0 || next >= static_cast<std::int64_t>(listOfVehicles->vehicles.size())) return;
    // The old car goes before showCar places the next one, so that two cars never share the
    // turntable and the tag search has one garage car to find.
    if (SceneObject* shown = scene()->findWithTag("Player")) scene()->destroy(*shown);
    vehiclePointer = static_cast<std::int32_t>(next);
    engine()->store().setInt(storedKeys::kPointer, vehiclePointer);
    showCar();
    getCarInfo();
}

// Goes by vehiclePointer, while getCarInfo goes by the stored selection; page() writes both, so
// they move together.
const Template* awakeManager::shownTemplate() const {
    if (!listOfVehicles || vehiclePointer < 0) return nullptr;
    return carAt(*listOfVehicles, static_cast<std::size_t>(vehiclePointer));
}

// The new car takes the turntable's present rotation and then becomes its child, so the turning in
// onPhysicsStep carries it along.
void awakeManager::showCar() {
    const Template* car = shownTemplate();
    if (!car || !toRotate) return;
    SceneObject& shown = scene()->instantiate(*car, Vec3::zero(), toRotate->transform().rotation());
    shown.setParent(toRotate.get());
}

// If no car is selected or it has no drive model, labels and buttons keep what they last showed.
void awakeManager::getCarInfo() {
    if (!listOfVehicles) return;
    KeyValueStore& store = engine()->store();
    const auto selected = selectedCarIndex(*listOfVehicles, store);
    const controller* drive = selected ? driveModelOf(carAt(*listOfVehicles, *selected)) : nullptr;
    if (!drive) return;

    // This canvas writes its money with a leading "0", unlike the "$" labels.
    setText(currency, "0" + std::to_string(store.getInt(storedKeys::kCurrency, 0)));
    // Owned means that the key holds the car's own name; any other text counts as not owned.
    const bool owned = store.getString(storedKeys::ownershipKey(drive->carName)) == drive->carName;
    // A car named "Coupe" with a price of 2500 reads "Coupe 1 2500".
    setText(carInfo, owned ? std::string("Owned") : drive->carName + " 1 " + std::to_string(drive->carPrice));
    setShown(startButton, owned);
    setShown(buyButton, !owned);
}

// Buys the car on show. getCarInfo hides the buy button for an owned car, which is what keeps a
// car from being paid for twice.
void awakeManager::BuyButton() {
    const controller* drive = driveModelOf(shownTemplate());
    if (!drive) return;
    KeyValueStore& store = engine()->store();
    const std::int32_t money = store.getInt(storedKeys::kCurrency, 0);
    // Money equal to the price is enough: 500 buys a car for 500 and leaves 0.
    if (money < drive->carPrice) return;
    // Money and ownership as one change: a crash between them must not take the money for nothing.
    store.transaction([&] {
        store.setInt(storedKeys::kCurrency, money - drive->carPrice);
        store.setString(storedKeys::ownershipKey(drive->carName), drive->carName);
    });
    // Shows the new balance and swaps the buy button for the start button.
    getCarInfo();
}

void awakeManager::DeafaultCanvasStartButton() {
    setShown(DeafaultCanvas, false);
    setShown(vehicleSelectCanvas, true);
    setShown(mapSelectorCanvas, false);
    setShown(upgradesCanvas, false);
    // One flag is cleared as the other is set; with both set, each step would pull the camera
    // towards both marks.
    finalToStart = false;
    startToFinal = true;
}

void awakeManager::vehicleSelectCanvasStartButton() {
    setShown(DeafaultCanvas, true);
    setShown(vehicleSelectCanvas, false);
    setShown(mapSelectorCanvas, false);
    finalToStart = true;
    startToFinal = false;
}

// Like startGameButton, this leaves the glide flags alone, so the camera keeps heading for its
// last mark.
void awakeManager::upgradesCanvasButton() {
    setShown(vehicleSelectCanvas, false);
    setShown(upgradesCanvas, true);
}

void awakeManager::startGameButton() {
    setShown(DeafaultCanvas, false);
    setShown(vehicleSelectCanvas, false);
    setShown(mapSelectorCanvas, true);
}

void awakeManager::loadMarioMap() { engine()->scenes().load(sceneNames::kMarioMap); }
void awakeManager::loadComunityMap() { engine()->scenes().load(sceneNames::kComunityMap); }

// The glide never ends by itself: the flag stays set and the camera keeps closing in on its mark.
void awakeManager::cameraTranzition() {
    if (!CameraObject) return;
    // The share of the remaining gap covered in this step: a lerpTime of 2 and a step of 0.02 s
    // give 0.04, or 4%.
    const float t = lerpTime * time().deltaTime();
    Transform& camera = CameraObject->transform();
    // Both flags begin as false, so the camera rests where the scene put it until a canvas button
    // sets one.
    if (startToFinal && finalCameraPosition)
        camera.setPosition(lerp(camera.position(), finalCameraPosition->transform().position(), t));
    if (finalToStart && startCameraPosition)
        camera.setPosition(lerp(camera.position(), startCameraPosition->transform().position(), t));
}

}  // namespace redline
