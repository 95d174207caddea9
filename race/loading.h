#pragma once
// A loading screen: reads a scene in the background while a panel shows how far it has got, as a bar
// and a percentage, and quits the game on request. Both operations are bound to buttons.
#include <cstdint>
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "platform/ui/widgets.h"

namespace redline {

class loading : public Behaviour {
public:
    Ref<SceneObject> loadingScreen;  // the panel, shown when a load starts
    Ref<Slider> slider;              // progress 0..1
    Ref<TextLabel> text;             // progress in percent

    void LoadLevel(std::int32_t sceneIndex);
    void Quit();

    static void describe(Describe<loading>& d);

private:
    Loop loadAsynchronously(std::int32_t sceneIndex);
};

// Up to seven significant digits and no forced decimals: 45.5 → "45.5", 100 → "100".
std::string formatGeneral(float value);

}  // namespace redline
