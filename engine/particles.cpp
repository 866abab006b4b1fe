/*
 * Emits, moves and draws short-lived textured particles. Entering the scene schedules update for
 * every frame; it emits new particles, advances them all and drops those whose life is over, and
 * visit then turns each one left into a quad. Particles are kept in the parent's space: the
 * emitter's position counts only at birth, so moving the emitter leaves earlier particles where
 * they were. Its scale affects their size, and its own rotation and children are not drawn.
 */
#include "engine/particles.hpp"

#include "engine/director.hpp"
#include "engine/draw_context.hpp"
#include "engine/texture.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace snug {
namespace {
// The seed of an emitter made with no director around (a test of the emitter alone).
constexpr std::uint32_t kLoneSeed = 0x2545F491u;
} // namespace

std::shared_ptr<ParticleEmitter> ParticleEmitter::createSnow(int totalParticles) {
    auto emitter = std::make_shared<ParticleEmitter>(totalParticles);
    emitter->setGravity({0, -10});
    emitter->setLife(2.5f, 0.5f);
    emitter->setSpeed(40, 15);
    // Angles run from -110 to -70 degrees, so a flake always starts toward negative y, the way
    // gravity pulls.
    emitter->setAngle(-90, 20);
    emitter->setStartSize(24, 6);
    emitter->setSpin(90, 120);
    emitter->setPositionVariance({4, 4});
    return emitter;
}

ParticleEmitter::ParticleEmitter(int totalParticles) : m_total(std::max(0, totalParticles)) {
    Director* director = Director::current();
    m_seed = director ? director->nextParticleSeed() : kLoneSeed;
    m_particles.reserve(static_cast<std::size_t>(m_total));
}

void ParticleEmitter::reseedAll(std::uint32_t seed) {
    // Without a director there is nothing to reseed: the next director starts its own sequence afresh.
    if (Director* director = Director::current()) {
        director->reseedParticles(seed);
    }
}

float ParticleEmitter::random(float base, float variance) {
    // Each call advances the seed, so the order of calls decides which value a particle gets. The
    // top 24 bits are used because a float holds them exactly.
    m_seed = m_seed * 1664525u + 1013904223u;
    const float unit = static_cast<float>(m_seed >> 8) / static_cast<float>(1u << 24); // 0..1
    return base + variance * (unit * 2.0f - 1.0f);
}

void ParticleEmitter::onEnter() {
    Node::onEnter();
    // The fixed key means that entering again replaces this schedule instead of adding a second
    // one.
    schedule([this](float dt) { update(dt); }, 0, "particles");
}

void ParticleEmitter::emit() {
    Particle p;
    p.position = position() + Vec2{random(0, m_positionVar.x), random(0, m_positionVar.y)};
    const double radians = static_cast<double>(random(m_angle, m_angleVar)) * std::numbers::pi / 180.0;
    const float speed = random(m_speed, m_speedVar);
    p.velocity = {speed * static_cast<float>(std::cos(radians)),
                  speed * static_cast<float>(std::sin(radians))};
    // The floor keeps the divisions by life, here and in visit, away from zero.
    p.life = std::max(0.05f, random(m_life, m_lifeVar));
    p.size = std::max(1.0f, random(m_size, m_sizeVar));
    p.rotation = random(0, 30);
    // Spin is the turn over a whole life, not per second: 90 degrees over 2.5 seconds gives 36
    // degrees a second.
    p.spinRate = random(m_spin, m_spinVar) / p.life;
    m_particles.push_back(p);
}

void ParticleEmitter::update(float dt) {
    if (m_active) {
        m_elapsed += dt;
        if (m_total > 0) {
            // The rate fills the total within one mean life: 50 particles living 2.5 seconds make
            // 20 a second, about one every third frame at 60 frames a second.
            m_emitCounter += dt * static_cast<float>(m_total) / m_life;
        }
        while (m_emitCounter >= 1.0f && m_particles.size() < static_cast<std::size_t>(m_total)) {
            m_emitCounter -= 1.0f;
            emit();
        }
        // While the emitter is full, credit would pile up and burst out later; the cap leaves at
        // most one particle due.
        m_emitCounter = std::min(m_emitCounter, 1.0f);
        // A negative duration never ends the emission.
        if (m_duration >= 0 && m_elapsed >= m_duration) {
            m_active = false;
        }
    }
    for (Particle& p : m_particles) {
        p.age += dt;
        // Velocity changes before position, so the new speed already counts in this step, also for
        // particles born just now.
        p.velocity = p.velocity + m_gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spinRate * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
    // Removal waits until the last particle is gone, so the effect does not break off when
    // emission ends.
    if (!m_active && m_particles.empty() && m_autoRemove) {
        removeFromParent(); // the scheduler holds us until this callback returns
    }
}

void ParticleEmitter::setPictureTop(float share) {
    // The lower bound keeps the picture's height above zero, and a share that is not finite shows
    // the whole picture.
    m_pictureTop = std::isfinite(share) ? std::clamp(share, 0.05f, 1.0f) : 1.0f;
}

void ParticleEmitter::visit(DrawContext& context, const Affine& parentTransform) {
    if (!isVisible() || !m_texture || m_texture->isEmpty()) {
        return;
    }
    // The longer side of the picture gets the particle's size, so a long picture keeps its shape.
    const float texW = static_cast<float>(m_texture->width());
    const float texH = static_cast<float>(m_texture->height()) * m_pictureTop;
    const float longer = std::max(texW, texH);
    const Color3B tint = color();
    // Texture coordinates of the picture, which may sit on an atlas page.
    Rect region = m_texture->region();
    region.size.height *= m_pictureTop;
    const Size drawn = m_texture->drawnSize();
    const Rect uv(region.minX() / drawn.width, region.minY() / drawn.height, region.size.width / drawn.width,
                  region.size.height / drawn.height);
    for (const Particle& p : m_particles) {
        // Fades over the last half second, or over the whole life if that is shorter. With a life
        // of 2.5 and an age of 2.25, fade is 0.25 / 0.5 = 0.5.
        const float fade = std::clamp((p.life - p.age) / std::min(0.5f, p.life), 0.0f, 1.0f);
        const auto alpha = static_cast<std::uint8_t>(static_cast<float>(opacity()) * fade);
        // A 64 by 32 picture at size 24 is drawn 24 wide and 12 high at scale 1.
        const float halfW = p.size * scaleX() * texW / longer / 2,
                    halfH = p.size * scaleY() * texH / longer / 2;
        const Affine local = parentTransform.then(Affine::translation(p.position.x, p.position.y))
                                 .then(Affine::rotationClockwise(p.rotation));
        const Vec2 bl = local.apply({-halfW, -halfH}), br = local.apply({halfW, -halfH});
        const Vec2 tl = local.apply({-halfW, halfH}), tr = local.apply({halfW, halfH});
        const Color4B c{tint.r, tint.g, tint.b, alpha};
        // The lower corners take the larger v, since texture rows run downward while y runs up.
        context.submit(m_texture, {},
                       Quad{{{bl.x, bl.y, uv.minX(), uv.maxY(), c},
                             {br.x, br.y, uv.maxX(), uv.maxY(), c},
                             {tl.x, tl.y, uv.minX(), uv.minY(), c},
                             {tr.x, tr.y, uv.maxX(), uv.minY(), c}}});
    }
}

} // namespace snug
