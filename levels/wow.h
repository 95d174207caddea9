#pragma once
// A level's exit: a trigger volume that, when the player walks into it, opens the next scene of the
// build list and raises the stored "levelNum" to that scene's build index.
#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class Wow : public Behaviour {
public:
    std::int32_t nextScene = 0;  // build index opened on exit; the active scene's + 1 once started

    void onStart() override;
    // Only the walk in counts; standing in the gate adds nothing.
    void onTriggerEnter(Collider& other) override;

    static void describe(Describe<Wow>& d);
};

}  // namespace redline
