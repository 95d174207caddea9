#pragma once
// The game's sound clips, synthesised in code on first use (no sound files are shipped):
//   engine_idle, engine_low, engine_mid, engine_high   looping engine notes, low to high
//   skid                                               looping tyre squeal (band-passed noise)
//   nitro                                              looping rush (broad-band noise)
// Every clip loops without a seam.
#include <memory>
#include <string_view>

#include "platform/audio/sound.h"

namespace redline {

class ContentLibrary;

// The clip of that name, or null when there is none.
std::shared_ptr<const SoundClip> synthesiseClip(std::string_view name);
// Registers the "sound" asset kind, so files name clips by the names above.
void registerClipLibrary(ContentLibrary& content);

}  // namespace redline
