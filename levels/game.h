#pragma once
// The level menu: one button per level, in level order; the buttons of levels not yet reached are
// made non-interactable from the stored "levelNum". Play, Play2 and Play3 open fixed scenes.
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "platform/ui/widgets.h"

namespace redline {

class Game : public Behaviour {
public:
    std::vector<Ref<Button>> lvlButton;  // button j stands for the level unlocked at "levelNum" j + 2

    void onStart() override;

    static void describe(Describe<Game>& d);

private:
    template <int BuildIndex>
    void open();
};

}  // namespace redline
