#pragma once

#include "engine/director.hpp"
#include "engine/services/message_box.hpp"
#include "runtime/runtime.hpp"
#include "tests/support/fake_services.hpp"

#include <memory>

namespace snug::testing {

// A process as a host starts it: the recording services and a runtime on the test's pictures, before
// the first surface creation. The test calls runtime->surfaceCreated itself; everything the game keeps
// goes with the fixture.
class LaunchFixture {
public:
    // `renderer` and `messageBox` replace the fakes' own when given; the test keeps them alive.
    explicit LaunchFixture(Renderer* renderer = nullptr, MessageBox* messageBox = nullptr) {
        if (renderer) {
            fakes.renderer = renderer;
        }
        RuntimeConfig config;
        config.services = fakes.services();
        if (messageBox) {
            config.services.messageBox = messageBox;
        }
        config.assetFolder = SNUG_TEST_ASSET_DIR;
        runtime = std::make_unique<Runtime>(std::move(config));
        director = &runtime->director();
    }
    LaunchFixture(const LaunchFixture&) = delete;
    LaunchFixture& operator=(const LaunchFixture&) = delete;

    // The running scene's first layer of type T, or nullptr.
    template <class T> [[nodiscard]] T* layer() const { return runningLayer<T>(*director); }

    FakeServices fakes;
    std::unique_ptr<Runtime> runtime;
    Director* director = nullptr;
};

} // namespace snug::testing
