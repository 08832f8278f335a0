/*
 * Keeps active and passive proxies in two Bullet trees that share one pair cache, so that passive
 * proxies are not tested against each other. createProxy picks the tree by the group bit, and
 * later calls find it again from the proxy's unique id. Each tree looks after its own proxies,
 * while a new proxy or a changed leaf also searches the opposite tree through PairAcross.
 * calculateOverlappingPairs then lets the active tree check the shared pairs, and ray and box
 * queries visit both trees.
 */
#include "engine/physics/detail/SplitBroadphase.h"

#include <algorithm>

namespace qv::detail {
namespace {

// Offers the pairs of one proxy with the leaves a tree search meets.
struct PairWith final : btDbvt::ICollide {
    PairWith(btOverlappingPairCache& pairs, btDbvtProxy* proxy) : pairs(pairs), proxy(proxy) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other != proxy) pairs.addOverlappingPair(proxy, other);
    }
    btOverlappingPairCache& pairs;
    btDbvtProxy* proxy;
};

bool SameVolume(const btDbvtVolume& a, const btDbvtVolume& b) {
    return a.Mins() == b.Mins() && a.Maxs() == b.Maxs();
}

}  // namespace

SplitBroadphase::SplitBroadphase() : _active(&_pairs), _passive(&_pairs) {
    // The passive tree pairs nothing by itself: its proxies meet active ones only through PairAcross.
    _passive.m_deferedcollide = true;
    // Bullet counts m_gid up before giving it to a proxy, so passive ids start at kPassiveIds + 1
    // and IsPassive can use a strict comparison. Active ids must stay at or below kPassiveIds.
    _passive.m_gid = kPassiveIds;
}

SplitBroadphase::~SplitBroadphase() = default;

bool SplitBroadphase::IsPassive(const btBroadphaseProxy* proxy) const {
    return proxy->m_uniqueId > kPassiveIds;
}

btDbvtBroadphase& SplitBroadphase::TreeOf(const btBroadphaseProxy* proxy) {
    return IsPassive(proxy) ? _passive : _active;
}

const btDbvtBroadphase& SplitBroadphase::TreeOf(const btBroadphaseProxy* proxy) const {
    return IsPassive(proxy) ? _passive : _active;
}

void SplitBroadphase::PairAcross(btDbvtProxy* proxy, btDbvtBroadphase& other) {
    PairWith collide(_pairs, proxy);
    // The proxy must already have its leaf in a tree. The leaf's volume can include Bullet's
    // margin, so pairs may form before the exact boxes meet.
    const btDbvtVolume& volume = proxy->leaf->volume;
    // Both sets are searched because Bullet moves proxies that rest from the dynamic to the fixed
    // set.
    for (btDbvt& set : other.m_sets) set.collideTV(set.m_root, volume, collide);
    // Pairs across the trees part when either side moves; the active side's step checks them.
    _active.m_needcleanup = true;
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int collisionFilterGroup,
                                                int collisionFilterMask, btDispatcher* dispatcher) {
    const bool active = (collisionFilterGroup & kActiveGroup) != 0;
    btDbvtBroadphase& tree = active ? _active : _passive;
    btDbvtBroadphase& other = active ? _passive : _active;
    auto* proxy = static_cast<btDbvtProxy*>(tree.createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher));
    PairAcross(proxy, other);
    return proxy;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // The tree removes the proxy's pairs from the shared cache, so those with the other tree go
    // too.
    TreeOf(proxy).destroyProxy(proxy, dispatcher);
}

void SplitBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    const bool passive = IsPassive(proxy);
    const btDbvtNode* leaf = proxy->leaf;
    // Copied by value, since setAabb may change the leaf's volume in place.
    const btDbvtVolume before = leaf->volume;
    (passive ? _passive : _active).setAabb(proxy, aabbMin, aabbMax, dispatcher);
    // Bullet moves a leaf only when the box left its margin; then, and only then, pairs may begin.
    if (proxy->leaf != leaf || !SameVolume(proxy->leaf->volume, before))
        PairAcross(proxy, passive ? _active : _passive);
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    TreeOf(proxy).getAabb(proxy, aabbMin, aabbMax);
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    _active.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    _passive.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    _active.aabbTest(aabbMin, aabbMax, callback);
    _passive.aabbTest(aabbMin, aabbMax, callback);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The active tree pairs its own proxies and drops parted pairs of both; the passive tree only keeps
    // its shape good, as the active one does each step.
    _active.calculateOverlappingPairs(dispatcher);
    // Calling the passive tree's own calculateOverlappingPairs would run its deferred collision
    // and pair passive proxies with each other. With 250 leaves and m_dupdates at 10 this makes 1
    // + 2500 / 100 = 26 passes; the 1 keeps the tree improving when the share rounds to zero.
    btDbvt& passive = _passive.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    passive.optimizeIncremental(1 + (passive.m_leaves * _passive.m_dupdates) / 100);
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btVector3 activeMin, activeMax, passiveMin, passiveMax;
    _active.getBroadphaseAabb(activeMin, activeMax);
    _passive.getBroadphaseAabb(passiveMin, passiveMax);
    // An empty tree reports a zero box at the origin, which would stretch the result: 10 to 20
    // merged with it would become 0 to 20.
    const bool hasActive = _active.m_sets[0].m_root || _active.m_sets[1].m_root;
    const bool hasPassive = _passive.m_sets[0].m_root || _passive.m_sets[1].m_root;
    if (hasActive && hasPassive) {
        aabbMin = activeMin;
        aabbMin.setMin(passiveMin);
        aabbMax = activeMax;
        aabbMax.setMax(passiveMax);
    } else {
        // With both trees empty this hands on the active tree's zero box.
        aabbMin = hasPassive ? passiveMin : activeMin;
        aabbMax = hasPassive ? passiveMax : activeMax;
    }
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
    _active.resetPool(dispatcher);
    _passive.resetPool(dispatcher);
}

}  // namespace qv::detail
