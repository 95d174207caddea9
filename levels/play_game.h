#pragma once
// Buttons of the level menu that open the later levels at fixed build indices.
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class PlayGame : public Behaviour {
public:
    static void describe(Describe<PlayGame>& d);

private:
    template <int BuildIndex>
    void open();
};

}  // namespace redline
