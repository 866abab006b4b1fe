/*
 * Draws nodes and quads into an offscreen target and shows the result through a child sprite.
 * begin() opens a DrawContext whose recorder passes its draws to record(); end() flushes it, takes
 * over its cover and drawn box, and folds a long record into kept pixels. A restore rebuilds the
 * picture from the clear colour, the kept pixels and the recorded runs, in that order. The cover
 * and drawn box serve visit(), which uses them to draw just the part of the sprite that differs
 * from the target below.
 */
#include "engine/render_texture.hpp"

#include "engine/director.hpp"
#include "engine/draw_context.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"

#include <algorithm>
#include <cmath>

namespace snug {
std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    return create(width, height, Size{static_cast<float>(width), static_cast<float>(height)});
}

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height, Size units) {
    auto texture = std::make_shared<RenderTexture>(width, height, units);
    auto sprite = Sprite::createWithTexture(texture->m_texture);
    // The target keeps its bottom row first while a sprite takes the top row first, so without the
    // flip the picture would show upside down.
    sprite->setFlipY(true);
    sprite->setPosition(units.width / 2, units.height / 2);
    // A picture 200 pixels wide that stands for 100 units gets a scale of 0.5. A size of zero
    // leaves the scale alone, as it cannot be divided by.
    if (width > 0 && height > 0) {
        sprite->setScaleX(units.width / static_cast<float>(width));
        sprite->setScaleY(units.height / static_cast<float>(height));
    }
    // A plain pointer: once the local shared pointer is gone, it relies on the child list to keep
    // the sprite alive.
    texture->m_sprite = sprite.get();
    texture->addChild(sprite);
    return texture;
}

RenderTexture::RenderTexture(int width, int height, Size units)
    : m_width(width), m_height(height), m_units(units) {
    Renderer& renderer = Director::instance().renderer();
    m_texture =
        std::make_shared<Texture>(&renderer, renderer.createRenderTarget(width, height), std::string{});
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(units);
    m_registry = Director::instance().renderTargets();
    m_registry.lock()->add(this);
}

RenderTexture::~RenderTexture() {
    // Destroyed between begin() and end(): the open count still has to drop, or anyOpen() would
    // stay true for good.
    if (m_context) {
        --s_open;
    }
    if (const auto registry = m_registry.lock()) {
        registry->remove(this);
    }
}

TextureHandle RenderTexture::handle() const {
    return m_texture->handle();
}

void RenderTexture::bind() {
    Director::instance().renderer().bindTarget(handle(), m_units.width, m_units.height);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Quads still waiting in the batch go out first; flushed later, they would land on the cleared
    // picture and in the fresh record.
    if (m_context) {
        m_context->flush();
    }
    m_clearColor = {r, g, b, a};
    m_record.clear();
    m_recordQuads = 0;
    m_recordBox.reset();
    m_kept.clear();
    m_cover.reset();
    m_drawn.reset();
    // The open context keeps a cover and box of its own, which end() would otherwise bring back as
    // if drawn after the clear.
    if (m_context) {
        m_context->forgetDrawn();
    }
    bind();
    Director::instance().renderer().clear(m_clearColor);
    Director::instance().restoreWindowTarget();
    // The draws up to end() still belong to this picture, so it takes the target back from the
    // window.
    if (m_context) {
        bind();
    }
}

void RenderTexture::begin() {
    // A second begin() is not counted, so a single end() closes the picture.
    if (m_context) {
        return;
    }
    bind();
    ++s_open;
    m_context = std::make_unique<DrawContext>(Director::instance().renderer(), m_units);
    m_context->setRecorder([this](const std::shared_ptr<Texture>& texture, const DrawState& state,
                                  std::span<const Quad> quads) { record(texture, state, quads); });
}

void RenderTexture::drawNode(Node& node) {
    if (!m_context) {
        return;
    }
    // In the parent's space: the picture lines up with the nodes it copies, whatever scales the layer.
    node.visit(*m_context, {});
}

void RenderTexture::drawRun(const std::shared_ptr<Texture>& texture, const DrawState& state,
                            std::span<const Quad> quads) {
    if (!m_context) {
        return;
    }
    if (!state.scissor.empty()) {
        // Past the batching, which knows no scissor: in order after what came before, and recorded with
        // its scissor so a restore draws the same part again.
        m_context->flush();
        if (texture) {
            texture->ready();
        }
        Director::instance().renderer().drawQuads(state, quads);
        record(texture, state, quads);
        if (m_width > 0 && m_height > 0) {
            const float sx = m_units.width / static_cast<float>(m_width);
            const float sy = m_units.height / static_cast<float>(m_height);
            // The scissor is in pixels and m_drawn in units: with 200 pixels over 100 units, a box
            // at x 50 and 40 wide adds one at x 25 and 20 wide.
            const PixelBox& box = state.scissor;
            unite(m_drawn, Rect(static_cast<float>(box.x) * sx, static_cast<float>(box.y) * sy,
                                static_cast<float>(box.width) * sx, static_cast<float>(box.height) * sy));
        }
        return;
    }
    // The run's mask holds for its own quads; the one set before comes back afterwards for the
    // draws that follow.
    const ColorMask before = m_context->colorMask();
    m_context->setColorMask(state.mask);
    for (const Quad& quad : quads) {
        m_context->submit(texture, state.blend, quad);
    }
    m_context->setColorMask(before);
}

void RenderTexture::setColorMask(ColorMask mask) {
    if (m_context) {
        m_context->setColorMask(mask);
    }
}

void RenderTexture::end() {
    if (!m_context) {
        return;
    }
    // The order matters: the flush sends the last batch to the target and the recorder,
    // takeDrawn() needs the context still there, and folding reads back pixels that must already
    // hold every draw.
    m_context->flush();
    takeDrawn(*m_context);
    m_context.reset();
    --s_open;
    foldRecordIfLong();
    Director::instance().restoreWindowTarget();
}

void RenderTexture::foldRecordIfLong() {
    Renderer& renderer = Director::instance().renderer();
    // Checked at end() alone, so the record may run past the limit while the picture is open: 512
    // quads stay, 513 fold. Where pixels cannot be written the record is kept whatever its length,
    // since a copy could never be put back.
    if (m_recordQuads <= kRecordLimit || !renderer.canWritePixels()) {
        return;
    }
    // The first fold reads the whole picture, later ones only what the record changed since.
    int x = 0, y = 0, width = m_width, height = m_height;
    if (!m_kept.empty() && m_recordBox && m_units.width > 0 && m_units.height > 0) {
        // The record's box is in units; the pixels it touched, rounded outwards.
        const float sx = static_cast<float>(m_width) / m_units.width;
        const float sy = static_cast<float>(m_height) / m_units.height;
        // With 2 pixels to a unit, a box from 10.3 to 20.2 spans pixels 20.6 to 40.4, so x is 20
        // and the width 41 - 20 = 21. The far edge is clamped to no less than x, which gives a box
        // outside the picture a width of 0, not a negative one.
        x = std::clamp(static_cast<int>(std::floor(m_recordBox->minX() * sx)), 0, m_width);
        y = std::clamp(static_cast<int>(std::floor(m_recordBox->minY() * sy)), 0, m_height);
        width = std::clamp(static_cast<int>(std::ceil(m_recordBox->maxX() * sx)), x, m_width) - x;
        height = std::clamp(static_cast<int>(std::ceil(m_recordBox->maxY() * sy)), y, m_height) - y;
    }
    // When the recorded quads all fell outside the picture there is nothing to read, and the
    // record can still be dropped.
    if (width > 0 && height > 0) {
        const std::vector<std::uint8_t> pixels = renderer.readPixels(handle(), x, y, width, height);
        if (pixels.empty()) {
            return; // no context to read from: keep the record
        }
        const std::size_t row = static_cast<std::size_t>(m_width) * 4;
        m_kept.resize(row * static_cast<std::size_t>(m_height));
        const std::size_t part = static_cast<std::size_t>(width) * 4;
        // The pixels read are packed at the part's own width, so each row is copied to its place
        // in the full picture. In a picture 100 pixels wide, a part at x 10, y 5 starts at byte
        // 400 * 5 + 40 = 2040.
        for (int r = 0; r < height; ++r) {
            std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(part * static_cast<std::size_t>(r)),
                        part,
                        m_kept.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + r) +
                                                                     static_cast<std::size_t>(x) * 4));
        }
    }
    // The kept pixels now include what these runs drew; replaying them as well would blend them in
    // twice.
    m_record.clear();
    m_recordQuads = 0;
    m_recordBox.reset();
}

void RenderTexture::takeDrawn(const DrawContext& context) {
    // An opaque cover hides what was drawn before it, so a new one replaces m_drawn with the box
    // its context gathered since. Without a new cover, an earlier one stays and the box only
    // grows.
    if (context.cover()) {
        m_cover = context.cover();
        m_drawn = m_cover->since;
        m_cover->since.reset();
    } else if (context.drawnBox()) {
        unite(m_drawn, *context.drawnBox());
    }
}

namespace {

// Positions are not compared: a cover fills its whole target, and the caller checks that both
// targets have the same size.
bool sameLook(const Quad& a, const Quad& b) {
    for (int i = 0; i < 4; ++i) {
        const Vertex& va = a.corner[i];
        const Vertex& vb = b.corner[i];
        if (va.u != vb.u || va.v != vb.v || !(va.color == vb.color)) {
            return false;
        }
    }
    return true;
}

} // namespace

// The part of the picture (in its texels, from the top left) that differs from what the target below
// already shows; none when the whole sprite must be drawn. An empty rectangle: nothing to draw.
std::optional<Rect> RenderTexture::partToShow(const DrawContext& context,
                                              const Affine& spriteTransform) const {
    const auto& below = context.cover();
    const Size size{static_cast<float>(m_width), static_cast<float>(m_height)};
    // Texels finer than units never line up with the target's units one for one.
    if (!(m_units == size)) {
        return std::nullopt;
    }
    if (!DrawContext::shortcuts() || !m_cover || !below || !context.target() ||
        below->texture != m_cover->texture || !sameLook(below->quad, m_cover->quad) ||
        !(context.target()->width == size.width) || !(context.target()->height == size.height)) {
        return std::nullopt;
    }
    // Only a sprite laid exactly over the target, unit for unit, at full opacity shows the cover
    // picture where the cover picture lies below.
    const Vec2 bl = spriteTransform.apply({0, 0}), tr = spriteTransform.apply({size.width, size.height});
    const Vec2 br = spriteTransform.apply({size.width, 0});
    const Color3B tint = m_sprite->color();
    const BlendFunc blend = m_sprite->blendFunc();
    // The comparisons are exact on purpose of the shortcut: a sprite moved by a fraction of a
    // unit, tinted or faded is drawn whole.
    if (!(bl.x == 0 && bl.y == 0 && tr.x == size.width && tr.y == size.height && br.y == 0) ||
        m_sprite->opacity() != 255 || tint.r != 255 || tint.g != 255 || tint.b != 255 ||
        !(blend == BlendFunc{}) || !(m_sprite->textureRect() == Rect(0, 0, size.width, size.height))) {
        return std::nullopt;
    }
    // The two can differ where either was drawn on after its cover, so both boxes are joined.
    std::optional<Rect> differs = m_drawn;
    if (below->since) {
        unite(differs, *below->since);
    }
    if (!differs) {
        return Rect{};
    }
    // Whole texels, inside the target; rows counted from the top.
    const float minX = std::max(0.0f, std::floor(differs->minX()));
    const float minY = std::max(0.0f, std::floor(differs->minY()));
    const float maxX = std::min(size.width, std::ceil(differs->maxX()));
    const float maxY = std::min(size.height, std::ceil(differs->maxY()));
    if (maxX <= minX || maxY <= minY) {
        return Rect{};
    }
    // The box counts from the bottom, the texels from the top: in a picture 100 high, a box from y
    // 10 to 30 becomes a rectangle at y 70, 20 high.
    return Rect(minX, size.height - maxY, maxX - minX, maxY - minY);
}

void RenderTexture::visit(DrawContext& context, const Affine& parentTransform) {
    if (!isVisible()) {
        return;
    }
    const Affine transform = parentTransform.then(nodeToParentTransform());
    for (Node* child : childrenInDrawOrder()) {
        // Other children, and a sprite that is hidden or has children of its own, go through the
        // ordinary visit; the shortcut below draws the sprite alone and would leave its children
        // out.
        if (child != m_sprite || !m_sprite->isVisible() || !m_sprite->children().empty()) {
            child->visit(context, transform);
            continue;
        }
        const Affine spriteTransform = transform.then(m_sprite->nodeToParentTransform());
        const std::optional<Rect> part = partToShow(context, spriteTransform);
        if (!part) {
            m_sprite->draw(context, spriteTransform);
        } else if (part->size.width > 0) {
            m_sprite->drawTexels(context, spriteTransform, *part);
        }
    }
}

void RenderTexture::record(const std::shared_ptr<Texture>& texture, const DrawState& state,
                           std::span<const Quad> quads) {
    m_recordQuads += quads.size();
    for (const Quad& quad : quads) {
        // The full extent of the quad counts even where a scissor cuts it; a box too large only
        // makes a later fold read more pixels.
        unite(m_recordBox, quadBox(quad));
    }
    // Only the last run may grow. Joining a draw to an earlier run with an equal state would
    // change the order in which overlapping quads are replayed.
    if (!m_record.empty() && m_record.back().state == state) {
        m_record.back().quads.insert(m_record.back().quads.end(), quads.begin(), quads.end());
        return;
    }
    m_record.push_back({texture, state, {quads.begin(), quads.end()}});
}

std::size_t RenderTexture::recordedQuadCount() const {
    return m_recordQuads;
}

void RenderTexture::restoreContent() {
    Renderer& renderer = Director::instance().renderer();
    bind();
    renderer.clear(m_clearColor);
    // These pixels already hold the folded draws blended over the clear colour, so they go in
    // before the runs recorded after the fold.
    if (!m_kept.empty()) {
        (void)renderer.writePixels(handle(), 0, 0, m_width, m_height, m_kept);
    }
    for (const Run& run : m_record) {
        if (run.texture) {
            run.texture->ready(); // its pixels come back with the context too
        }
        // Straight to the renderer, not through a context, so the replay is not recorded a second
        // time.
        renderer.drawQuads(run.state, run.quads);
    }
    Director::instance().restoreWindowTarget();
}

void RenderTargetRegistry::restoreAll() const {
    // An older picture may be a texture in a younger one's record, so its content is put back
    // before that record is replayed.
    for (RenderTexture* texture : m_textures) {
        texture->restoreContent();
    }
}

} // namespace snug
