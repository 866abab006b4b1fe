#pragma once

#include "engine/geometry.hpp"
#include "engine/layer.hpp"
#include "tests/support/fake_services.hpp"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace snug::testing {

// Plays a scene the way a child would: touches in design units, the back key, the passing of time.
// Reads back what the scene did through the fakes.
class Scenario : public EngineFixture {
public:
    explicit Scenario(Renderer* renderer = nullptr, HostPhotos photos = HostPhotos::Kept)
        : EngineFixture(renderer, photos) {}

    // Runs `scene` as the first scene and draws one frame so its actions take their first step.
    void start(std::shared_ptr<Scene> scene);

    // A finger down, moves and up at design points. Nothing advances time.
    void press(Vec2 at, int finger = 0);
    void moveTo(Vec2 to, int finger = 0);
    // Moves in `steps` events along a straight line from the last point to `to`.
    void drag(Vec2 to, int steps = 10, int finger = 0);
    void release(int finger = 0);
    void release(Vec2 at, int finger = 0);
    // Press and release at one point, then one frame, so a scene change takes effect.
    void tap(Vec2 at);
    void back();

    void frames(int count = 1);
    // Frames of the director's interval covering at least `seconds`.
    void wait(double seconds);

    [[nodiscard]] Scene* scene() const { return Director::instance().runningScene(); }
    // The first child of the running scene that is a T (the scene layer), or nullptr.
    template <class T> [[nodiscard]] T* layer() const { return runningLayer<T>(Director::instance()); }

    [[nodiscard]] RecordingAudio& audio() { return fakes().audio; }
    [[nodiscard]] RecordingHttp& http() { return fakes().http; }
    [[nodiscard]] MemoryStore& store() { return fakes().store; }
    [[nodiscard]] RecordingHostBridge& host() { return fakes().host; }
    [[nodiscard]] RecordingMessageBox& messageBoxes() { return fakes().messageBox; }
    [[nodiscard]] RecordingLog& log() { return fakes().log; }
    [[nodiscard]] RecordingPhotoAlbum& photos() { return fakes().photos; }

private:
    [[nodiscard]] TouchPoint point(Vec2 design, int finger) const;

    std::vector<Vec2> m_fingers = std::vector<Vec2>(10);
};

} // namespace snug::testing
