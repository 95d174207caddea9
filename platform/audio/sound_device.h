#pragma once
// The sound device: plays the scene's SoundSources through the default output, heard from the
// scene's main camera (from the origin when there is none). It works in frameEnd, after the
// PresentationClock has moved playback on, and only mirrors that state: playback time stays the
// game's. Headless runs open none.
#include <memory>

#include "platform/engine/engine.h"

namespace redline {

class SoundDevice : public EngineSystem {
public:
    // False for the silent stand-in used when no output could be opened.
    virtual bool isOpen() const = 0;
    // Scales everything heard, 0..1.
    virtual void setMasterVolume(float volume) = 0;
};

// Opens the default output. When none opens, says so in one warning and returns a device that
// plays nothing; the game runs on unchanged.
std::unique_ptr<SoundDevice> openSoundDevice();

}  // namespace redline
