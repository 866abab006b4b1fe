#pragma once

#include "engine/geometry.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace snug {

class Action;
class DrawContext;

// A node of the scene graph. Nodes are reference counted: a parent holds its children, and anything
// else that must keep a node alive holds a shared_ptr. Raw pointers to nodes are observers.
class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int kNoTag = -1;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create() { return std::make_shared<Node>(); }

    // --- placement -------------------------------------------------------------------------------
    void setPosition(Vec2 position) { m_position = position; }
    void setPosition(float x, float y) { m_position = {x, y}; }
    [[nodiscard]] Vec2 position() const { return m_position; }
    // Fraction of the content size that the position refers to and that scale and rotation pivot about.
    void setAnchorPoint(Vec2 anchor) { m_anchor = anchor; }
    [[nodiscard]] Vec2 anchorPoint() const { return m_anchor; }
    void setContentSize(Size size) { m_contentSize = size; }
    [[nodiscard]] Size contentSize() const { return m_contentSize; }
    void setScale(float scale) { m_scaleX = m_scaleY = scale; }
    void setScaleX(float scale) { m_scaleX = scale; }
    void setScaleY(float scale) { m_scaleY = scale; }
    [[nodiscard]] float scaleX() const { return m_scaleX; }
    [[nodiscard]] float scaleY() const { return m_scaleY; }
    // Degrees, clockwise.
    void setRotation(float degrees) { m_rotation = degrees; }
    [[nodiscard]] float rotation() const { return m_rotation; }
    // A layer's position places its origin, ignoring the anchor; scale and rotation still pivot about it.
    void setIgnoreAnchorForPosition(bool ignore) { m_ignoreAnchorForPosition = ignore; }

    // --- appearance ------------------------------------------------------------------------------
    void setVisible(bool visible) { m_visible = visible; }
    [[nodiscard]] bool isVisible() const { return m_visible; }
    void setOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    [[nodiscard]] std::uint8_t opacity() const { return m_opacity; }
    [[nodiscard]] Color3B color() const { return m_color; }

    // --- tree ------------------------------------------------------------------------------------
    // Adds a child at its own z-order; the parent holds it from now on.
    void addChild(const std::shared_ptr<Node>& child);
    void addChild(const std::shared_ptr<Node>& child, int zOrder);
    void addChild(const std::shared_ptr<Node>& child, int zOrder, int tag);
    // Sets the child's z-order and makes it the newest at that z-order, so it draws above its equals.
    void reorderChild(Node* child, int zOrder);
    // Removes the child; with cleanup its actions and schedules stop. The child dies unless held elsewhere.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // The first child with the tag, or nullptr.
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] const std::vector<std::shared_ptr<Node>>& children() const { return m_children; }
    [[nodiscard]] Node* parent() const { return m_parent; }
    [[nodiscard]] int zOrder() const { return m_zOrder; }
    void setZOrder(int zOrder);
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int tag() const { return m_tag; }
    // Children in drawing order: by z-order, then by arrival (addition or last re-layering).
    [[nodiscard]] std::vector<Node*> childrenInDrawOrder() const;

    // --- transforms ------------------------------------------------------------------------------
    [[nodiscard]] Affine nodeToParentTransform() const;
    [[nodiscard]] Affine nodeToWorldTransform() const;
    // The world point in this node's space; nothing when the node is squeezed flat (a scale of 0 here
    // or above), since such a node covers no point at all.
    [[nodiscard]] std::optional<Vec2> convertToNodeSpace(Vec2 worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle through the node-to-parent transform, axis-aligned, in the parent's space.
    [[nodiscard]] Rect boundingBox() const;

    // --- life in a running scene -----------------------------------------------------------------
    [[nodiscard]] bool isRunning() const { return m_running; }
    virtual void onEnter();
    virtual void onExit();
    // Stops this node's actions and schedules and those of its children.
    void cleanup();

    // --- actions and schedules (they run while the node is in the running scene) -----------------
    void runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(const Action* action);
    [[nodiscard]] std::size_t runningActionCount() const;
    // Calls `callback` every frame (interval 0) or every `interval` seconds, under `key`. Scheduling an
    // existing key again replaces its callback and interval.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAll();
    [[nodiscard]] bool isScheduled(const std::string& key) const;

    // --- drawing ---------------------------------------------------------------------------------
    // Draws this node and its children, children below zero first.
    virtual void visit(DrawContext& context, const Affine& parentTransform);
    // Draws this node's own content; most nodes have none.
    virtual void draw(DrawContext& context, const Affine& transform);

    // Live nodes in the process, for leak checks in tests.
    [[nodiscard]] static std::size_t liveCount();

protected:
    void sortChildrenIfNeeded() const;

private:
    void insertChild(const std::shared_ptr<Node>& child, int zOrder);
    void detachChild(std::size_t index, bool cleanup);

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_ignoreAnchorForPosition = false;
    bool m_visible = true;
    bool m_running = false;
    std::uint8_t m_opacity = 255;
    Color3B m_color;
    int m_zOrder = 0;
    std::uint64_t m_arrival = 0;
    // Order of arrival among this node's children: whoever was added or re-layered last draws on top of
    // its z-order equals. Only siblings are ever compared, so each parent counts its own.
    std::uint64_t m_nextArrival = 1;
    int m_tag = kNoTag;
    Node* m_parent = nullptr;
    mutable std::vector<std::shared_ptr<Node>> m_children;
    mutable bool m_childrenSorted = true;
};

} // namespace snug
