#include "app/game.h"

#include <memory>

#include "app/demo/demo_components.h"
#include "feedback/register.h"
#include "garage/register.h"
#include "levels/register.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/sound.h"
#include "platform/engine/autopilot.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation_system.h"
#include "platform/navigation/register.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/mesh_file.h"
#include "platform/render/presentation_clock.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "race/register.h"
#include "rigs/register.h"

namespace redline {

void setUpGame(Engine& engine, const GameOptions& options) {
    ComponentRegistry& components = engine.components();
    registerPhysicsComponents(components);
    registerUiComponents(components);
    registerRenderComponents(components);
    registerAudioComponents(components);
    registerRaceComponents(components);
    registerFeedbackComponents(components);
    registerGarageComponents(components);
    registerNavigationComponents(components);
    registerLevelComponents(components);
    registerRigComponents(components);
    demo::registerDemoComponents(components);
    registerClipLibrary(engine.content());
    registerMeshLibrary(engine.content());

    // Frame order: the interface's clicks, then physics in every step, then the presentation clock;
    // the quality level is only held, for the renderer and the game's quality switch.
    engine.addSystem(std::make_unique<UiSystem>(engine));
    engine.addSystem(std::make_unique<PhysicsWorld>());
    // Agents walk in frame start, so behaviours see them placed before their onFrame.
    engine.addSystem(std::make_unique<NavigationSystem>());
    engine.addSystem(std::make_unique<PresentationClock>(options.drawn));
    engine.addSystem(std::make_unique<GraphicsQuality>());
    if (options.autopilot) engine.input().addDevice(std::make_unique<Autopilot>(engine));
}

}  // namespace redline
