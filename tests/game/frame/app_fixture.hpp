#pragma once

#include "engine/director.hpp"
#include "engine/services/message_box.hpp"
#include "game/app/app_delegate.hpp"
#include "game/common/game_state.hpp"
#include "tests/support/fake_services.hpp"

#include <memory>
#include <string>
#include <vector>

namespace snug::testing {

// A process as a host starts it: services and a director without a view, before the first surface
// creation. The test calls onSurfaceCreated itself; the application object goes with the fixture.
class LaunchFixture {
public:
    // `renderer` and `messageBox` replace the fakes' own when given; the test keeps them alive.
    explicit LaunchFixture(Renderer* renderer = nullptr, MessageBox* messageBox = nullptr) {
        resetGameState();
        if (renderer) {
            fakes.renderer = renderer;
        }
        Services services = fakes.services();
        if (messageBox) {
            services.messageBox = messageBox;
        }
        director = std::make_unique<Director>(services);
    }
    ~LaunchFixture() {
        resetApplication();
        director.reset();
    }
    LaunchFixture(const LaunchFixture&) = delete;
    LaunchFixture& operator=(const LaunchFixture&) = delete;

    // The running scene's first layer of type T, or nullptr.
    template <class T> [[nodiscard]] T* layer() const { return runningLayer<T>(*director); }

    FakeServices fakes;
    std::unique_ptr<Director> director;
};

} // namespace snug::testing
