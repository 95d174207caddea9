#pragma once
// Sound clips and positional sound sources, as plain state the sound device plays from. A headless
// run keeps the same state (playback time advances) and plays nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/asset.h"
#include "platform/scene/describe.h"

namespace redline {

class ComponentRegistry;

// Mono samples at a sample rate; clips are made by the clip library, by name. A synthesised clip
// knows its length from the start but makes its samples only when they are first asked for (by a
// sound device about to play it), so a run that plays nothing never spends the time.
class SoundClip {
public:
    using Synthesis = std::function<std::vector<float>()>;

    SoundClip(std::string name, int sampleRate, std::vector<float> samples);
    // `frames` samples that `synthesise` makes on first use.
    SoundClip(std::string name, int sampleRate, std::size_t frames, Synthesis synthesise);

    std::string name;
    int sampleRate = 44100;  // Hz

    std::size_t frameCount() const { return frames_; }
    // −1..1; synthesised on the first call.
    const std::vector<float>& samples() const;
    bool isSynthesised() const { return !synthesise_; }
    float length() const {
        return sampleRate > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate) : 0;
    }

private:
    std::size_t frames_;
    // Filled in by the first samples() of a const clip, as sources share their clips read-only.
    mutable std::vector<float> samples_;
    mutable Synthesis synthesise_;  // empty once the samples are there
};

}  // namespace redline

template <>
struct redline::AssetKind<redline::SoundClip> {
    static constexpr std::string_view name = "sound";
};

namespace redline {

class SoundSource : public Component {
public:
    Asset<SoundClip> clip;
    float volume = 1;          // 0..1
    float pitch = 1;           // playback speed, > 0
    bool loop = false;
    bool playOnAwake = false;
    float spatialBlend = 1;    // 0 flat (2D) .. 1 positional (3D)
    float dopplerLevel = 1;    // 0 none .. 1 physical
    float minDistance = 1;     // m: full volume within it
    float maxDistance = 500;   // m: no quieter beyond it

    void play();  // from the start
    void stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }  // s into the clip
    void setTime(float seconds);
    // Counts play, stop and setTime (and the stop at a clip's end), so a device can tell a seek or a
    // restart from playback simply moving on.
    std::uint32_t playbackChanges() const { return playbackChanges_; }
    // The device's (or headless clock's) step: playback moves on by `seconds` × pitch.
    void advance(float seconds);
    static void describe(Describe<SoundSource>& d);

protected:
    void onAttach() override;
    void onDetach() override;
    void onActiveChanged(bool activeInHierarchy) override;

private:
    bool playing_ = false;
    float time_ = 0;
    std::uint32_t playbackChanges_ = 0;
};

void registerAudioComponents(ComponentRegistry& registry);

}  // namespace redline
