/*
 * Builds frame lists from ready textures or picture names, then turns an action's progress into a
 * frame number and puts that frame on the target sprite. The length handed to Action is delay
 * times frame count, so equal slices of progress give the frames equal time. Starting the action
 * clears the remembered frame, and updates then touch the sprite only when the number changes.
 */
#include "engine/animate.hpp"

#include "engine/director.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_cache.hpp"

#include <algorithm>
#include <cmath>

namespace snug {

std::shared_ptr<Animation> Animation::create(std::vector<std::shared_ptr<Texture>> frames,
                                             float delayPerFrame) {
    return std::make_shared<Animation>(std::move(frames), delayPerFrame);
}

std::shared_ptr<Animation> Animation::createWithNames(const std::vector<std::string>& names,
                                                      float delayPerFrame) {
    std::vector<std::shared_ptr<Texture>> frames;
    frames.reserve(names.size());
    for (const std::string& name : names) {
        frames.push_back(Director::instance().textureCache().addImage(name));
    }
    return create(std::move(frames), delayPerFrame);
}

// The base is initialised before m_animation, so the pointer is still full when its delay and
// frames are read. It must not be null.
Animate::Animate(std::shared_ptr<Animation> animation)
    : Action(static_cast<double>(animation->delayPerFrame()) *
             static_cast<double>(animation->frames().size())),
      m_animation(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_shown = -1;
}

void Animate::update(float t) {
    const auto& frames = m_animation->frames();
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (frames.empty() || !sprite) {
        return;
    }
    const int count = static_cast<int>(frames.size());
    // With 4 frames, t = 0.5 gives 2, while t = 1 gives 4 and is clamped to 3, the last frame.
    const int index = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(count))), 0, count - 1);
    if (index != m_shown) {
        m_shown = index;
        sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)]);
    }
}

} // namespace snug
