#pragma once

#include "engine/node.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace snug {

class Texture;

// A particle emitter. Particles live in the emitter's parent space (they stay where they were emitted
// when the emitter moves); the emitter's scale sizes them.
class ParticleEmitter : public Node {
public:
    // The falling-snow preset: particles drift down from the emitter's position, turning slowly and fading
    // out at the end of their life. At most `totalParticles` are alive at once; the first is emitted at once.
    static std::shared_ptr<ParticleEmitter> createSnow(int totalParticles);
    // Emitters the running director makes from now on draw their particles from the sequence `seed`
    // starts. Each director starts the same sequence afresh, so a test that plays one scene twice, on
    // two directors, gets the same snow both times.
    static void reseedAll(std::uint32_t seed);

    explicit ParticleEmitter(int totalParticles);

    void setTexture(std::shared_ptr<Texture> texture) { m_texture = std::move(texture); }
    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return m_texture; }
    // Particles show only the top `share` of the picture (clamped to 0.05..1; 1 shows it whole): the
    // rounded tip of a long picture falls as a round piece.
    void setPictureTop(float share);
    // Acceleration in units per second squared.
    void setGravity(Vec2 gravity) { m_gravity = gravity; }
    [[nodiscard]] Vec2 gravity() const { return m_gravity; }
    // Seconds of emission; negative emits for ever.
    void setDuration(float seconds) { m_duration = seconds; }
    [[nodiscard]] float duration() const { return m_duration; }
    void setLife(float seconds, float variance) { m_life = seconds, m_lifeVar = variance; }
    // Initial speed along `angle` degrees (counter-clockwise from +x, -90 is straight down).
    void setSpeed(float speed, float variance) { m_speed = speed, m_speedVar = variance; }
    void setAngle(float degrees, float variance) { m_angle = degrees, m_angleVar = variance; }
    // Length of a particle's longer side, in units before the emitter's scale.
    void setStartSize(float size, float variance) { m_size = size, m_sizeVar = variance; }
    // Degrees turned over a particle's life.
    void setSpin(float degrees, float variance) { m_spin = degrees, m_spinVar = variance; }
    void setPositionVariance(Vec2 variance) { m_positionVar = variance; }
    // Removes the emitter from its parent once emission has ended and its last particle has died.
    void setAutoRemoveOnFinish(bool remove) { m_autoRemove = remove; }

    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] std::size_t particleCount() const { return m_particles.size(); }

    void onEnter() override;
    void update(float dt);
    void visit(DrawContext& context, const Affine& parentTransform) override;

private:
    float m_pictureTop = 1.0f;
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float size = 1;
        float rotation = 0;
        float spinRate = 0;
    };
    float random(float base, float variance);
    void emit();

    int m_total;
    std::vector<Particle> m_particles;
    std::shared_ptr<Texture> m_texture;
    Vec2 m_gravity;
    Vec2 m_positionVar;
    float m_duration = -1;
    float m_elapsed = 0;
    float m_emitCounter = 1; // one particle is due at the start
    float m_life = 3, m_lifeVar = 0;
    float m_speed = 0, m_speedVar = 0;
    float m_angle = -90, m_angleVar = 0;
    float m_size = 10, m_sizeVar = 0;
    float m_spin = 0, m_spinVar = 0;
    bool m_active = true;
    bool m_autoRemove = false;
    std::uint32_t m_seed;
};

} // namespace snug
