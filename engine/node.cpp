/*
 * Keeps the scene graph: who holds whom, in what order siblings draw, where each node lies, and
 * when it enters and leaves the running scene. A parent owns its children through shared pointers
 * while the child's m_parent is a raw back pointer, so the two must change together. Adding or
 * re-layering just marks the list unsorted, and the sort happens when the draw order is next
 * needed. Actions and schedules live in the director's managers under the node's address, so the
 * node has to withdraw them itself.
 */
#include "engine/node.hpp"

#include "engine/action.hpp"
#include "engine/action_manager.hpp"
#include "engine/director.hpp"
#include "engine/draw_context.hpp"
#include "engine/scheduler.hpp"

#include <algorithm>
#include <atomic>

namespace snug {
namespace {

std::atomic<std::size_t> g_liveNodes{0};

} // namespace

Node::Node() {
    ++g_liveNodes;
}

Node::~Node() {
    // The managers know this node by its raw address, so its entries must go before the memory
    // does. With no current director there is nothing to withdraw from.
    if (Director* director = Director::current()) {
        director->actionManager().removeAllActionsFromTarget(this);
        director->scheduler().unscheduleAllForTarget(this);
    }
    for (auto& child : m_children) {
        // A child held elsewhere outlives this parent. Clearing its back pointer keeps it from
        // dangling and lets the child be added to another node, since insertChild refuses one that
        // has a parent.
        child->m_parent = nullptr;
    }
    --g_liveNodes;
}

std::size_t Node::liveCount() {
    return g_liveNodes.load();
}

// --- tree ----------------------------------------------------------------------------------------

void Node::addChild(const std::shared_ptr<Node>& child) {
    addChild(child, child->m_zOrder);
}

void Node::addChild(const std::shared_ptr<Node>& child, int zOrder) {
    insertChild(child, zOrder);
}

void Node::addChild(const std::shared_ptr<Node>& child, int zOrder, int tag) {
    child->m_tag = tag;
    insertChild(child, zOrder);
}

void Node::insertChild(const std::shared_ptr<Node>& child, int zOrder) {
    // Refusal is silent: a child that still has a parent must be removed from it before it can be
    // added here.
    if (!child || child->m_parent || child.get() == this) {
        return;
    }
    child->m_parent = this;
    child->m_zOrder = zOrder;
    child->m_arrival = m_nextArrival++;
    m_children.push_back(child);
    m_childrenSorted = false;
    // Under a parent that is not running, the child waits for that parent's own onEnter.
    if (m_running) {
        child->onEnter();
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) {
        return;
    }
    child->m_zOrder = zOrder;
    // A new arrival number is given even when the z-order stays the same. With siblings of arrival
    // 1, 2 and 3 at one z-order, re-layering the first gives it 4, so it draws last.
    child->m_arrival = m_nextArrival++;
    m_childrenSorted = false;
}

void Node::setZOrder(int zOrder) {
    if (m_parent) {
        m_parent->reorderChild(this, zOrder);
    } else {
        m_zOrder = zOrder;
    }
}

void Node::detachChild(std::size_t index, bool cleanupChild) {
    // Keep the child alive until it has fully left: its onExit may drop the last other reference.
    std::shared_ptr<Node> child = m_children[index];
    // The child leaves the list before its onExit runs, so the index is used while it still holds,
    // whatever onExit does to the siblings.
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->m_running) {
        child->onExit();
    }
    if (cleanupChild) {
        child->cleanup();
    }
    // Cleared last, so onExit can still reach the parent and insertChild refuses the child until
    // it has fully left.
    child->m_parent = nullptr;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child) {
            detachChild(i, cleanupChild);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanupChild);
    }
}

void Node::removeAllChildren(bool cleanupChild) {
    // The size is read again each round, so the index stays valid when an onExit removes siblings
    // too.
    while (!m_children.empty()) {
        detachChild(m_children.size() - 1, cleanupChild);
    }
}

void Node::removeFromParent(bool cleanupSelf) {
    if (m_parent) {
        m_parent->removeChild(this, cleanupSelf);
    }
}

Node* Node::getChildByTag(int tag) const {
    // Searches in the list's present order, which a sort may change, so with duplicate tags the
    // child found can differ before and after drawing.
    for (const auto& child : m_children) {
        if (child->m_tag == tag) {
            return child.get();
        }
    }
    return nullptr;
}

void Node::sortChildrenIfNeeded() const {
    if (m_childrenSorted) {
        return;
    }
    // Arrival breaks ties between equal z-orders, so the result does not depend on how the list
    // was arranged before.
    std::stable_sort(m_children.begin(), m_children.end(), [](const auto& a, const auto& b) {
        return a->m_zOrder != b->m_zOrder ? a->m_zOrder < b->m_zOrder : a->m_arrival < b->m_arrival;
    });
    m_childrenSorted = true;
}

std::vector<Node*> Node::childrenInDrawOrder() const {
    sortChildrenIfNeeded();
    // The pointers are plain observers and keep no child alive; use them before the tree changes.
    std::vector<Node*> order;
    order.reserve(m_children.size());
    for (const auto& child : m_children) {
        order.push_back(child.get());
    }
    return order;
}

// --- transforms ----------------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    const Vec2 pivot{m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
    // A layer's origin sits at its position; any other node's anchor does.
    const Vec2 at = m_ignoreAnchorForPosition ? m_position + pivot : m_position;
    // Read the chain from its end for a point's path: the pivot moves to zero, then the point is
    // scaled, rotated and moved into place. Another order would make scale and rotation act about
    // the wrong point.
    return Affine::translation(at.x, at.y)
        .then(Affine::rotationClockwise(m_rotation))
        .then(Affine::scaling(m_scaleX, m_scaleY))
        .then(Affine::translation(-pivot.x, -pivot.y));
}

Affine Node::nodeToWorldTransform() const {
    Affine transform = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        // Each ancestor goes outside what has been gathered so far, so the root's transform is
        // applied to a point last.
        transform = p->nodeToParentTransform().then(transform);
    }
    return transform;
}

std::optional<Vec2> Node::convertToNodeSpace(Vec2 worldPoint) const {
    const std::optional<Affine> inverse = nodeToWorldTransform().inverted();
    if (!inverse) {
        return std::nullopt;
    }
    return inverse->apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, m_contentSize.width, m_contentSize.height});
}

// --- life ----------------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter: one added from a child's onEnter is missing from the copy
    // below, and enters through insertChild because this node already runs.
    m_running = true;
    // Copy: a child's onEnter may add or remove siblings.
    const auto children = m_children;
    for (const auto& child : children) {
        // Skips a sibling that was removed meanwhile or has already entered.
        if (child->m_parent == this && !child->m_running) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    // Cleared first, so a child added during a sibling's onExit does not enter a node that is
    // leaving.
    m_running = false;
    const auto children = m_children;
    for (const auto& child : children) {
        if (child->m_running) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    const auto children = m_children;
    for (const auto& child : children) {
        child->cleanup();
    }
}

// --- actions and schedules -----------------------------------------------------------------------

void Node::runAction(std::shared_ptr<Action> action) {
    if (action) {
        // Starting an action goes through instance(), while the stopping methods use current() and
        // do nothing without a director.
        Director::instance().actionManager().addAction(std::move(action), this);
    }
}

void Node::stopAllActions() {
    if (Director* director = Director::current()) {
        director->actionManager().removeAllActionsFromTarget(this);
    }
}

void Node::stopAction(const Action* action) {
    if (Director* director = Director::current()) {
        director->actionManager().removeAction(action);
    }
}

std::size_t Node::runningActionCount() const {
    Director* director = Director::current();
    return director ? director->actionManager().actionCount(this) : 0;
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Director::instance().scheduler().schedule(this, std::move(callback), interval, key);
}

void Node::unschedule(const std::string& key) {
    if (Director* director = Director::current()) {
        director->scheduler().unschedule(this, key);
    }
}

void Node::unscheduleAll() {
    if (Director* director = Director::current()) {
        director->scheduler().unscheduleAllForTarget(this);
    }
}

bool Node::isScheduled(const std::string& key) const {
    Director* director = Director::current();
    return director && director->scheduler().isScheduled(this, key);
}

// --- drawing -------------------------------------------------------------------------------------

void Node::visit(DrawContext& context, const Affine& parentTransform) {
    // Hiding a node hides its whole subtree, as the children are reached only from here.
    if (!m_visible) {
        return;
    }
    const Affine transform = parentTransform.then(nodeToParentTransform());
    sortChildrenIfNeeded();
    // This is the list itself, not a copy, so drawing must not add or remove children of this
    // node.
    const auto& children = m_children;
    std::size_t i = 0;
    // Children below zero lie behind the node's own content. With z-orders -1, 0 and 2 the order
    // is: the -1 child, this node, the 0 child, the 2 child.
    for (; i < children.size() && children[i]->m_zOrder < 0; ++i) {
        children[i]->visit(context, transform);
    }
    draw(context, transform);
    for (; i < children.size(); ++i) {
        children[i]->visit(context, transform);
    }
}

void Node::draw(DrawContext&, const Affine&) {}

} // namespace snug
