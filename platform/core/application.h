#pragma once
// Requests to end the application; the frame loop checks at the end of every frame.
namespace redline {

class Application {
public:
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    bool quitRequested_ = false;
};

}  // namespace redline
