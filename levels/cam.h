#pragma once
// Spins its object slowly about its own up axis (signs, backdrops).
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class Cam : public Behaviour {
public:
    float speed = 0.5f;  // degrees per second

    void onFrame() override;

    static void describe(Describe<Cam>& d);
};

}  // namespace redline
