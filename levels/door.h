#pragma once
// Marks a door frame in free-roam scenes; it does nothing itself.
#include "platform/scene/behaviour.h"

namespace redline {

class Door : public Behaviour {};

}  // namespace redline
