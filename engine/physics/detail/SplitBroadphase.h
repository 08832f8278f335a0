#pragma once
#include <btBulletCollisionCommon.h>

namespace qv::detail {

// Bullet's broadphase in two trees that share one pair cache. Proxies created with kActiveGroup in their
// filter group (triggers and the shapes of dynamic bodies) pair with everything; all others (static and
// kinematic solids) never pair with each other, so they live in a tree of their own that is searched only
// from the active side: a crowd of kinematic units moving every step finds no candidate pairs among
// itself, and nothing asks whether to keep them. Proxies carry ids from disjoint ranges, as the pair cache
// keys pairs on them.
class SplitBroadphase final : public btBroadphaseInterface {
  public:
    static constexpr int kActiveGroup = 1 << 6;

    SplitBroadphase();
    ~SplitBroadphase() override;
    SplitBroadphase(const SplitBroadphase&) = delete;
    SplitBroadphase& operator=(const SplitBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &_pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

    // How Bullet keeps pairs whose boxes parted: the share of pairs checked each step, in percent.
    void SetCleanupPercent(int percent) { _active.m_cupdates = percent; }

  private:
    bool IsPassive(const btBroadphaseProxy* proxy) const;
    btDbvtBroadphase& TreeOf(const btBroadphaseProxy* proxy);
    const btDbvtBroadphase& TreeOf(const btBroadphaseProxy* proxy) const;
    // Adds the pairs of proxy (from one tree) with the leaves of the other tree that its leaf overlaps.
    void PairAcross(btDbvtProxy* proxy, btDbvtBroadphase& other);

    static constexpr int kPassiveIds = 1 << 30;  // passive proxies' ids start here

    btHashedOverlappingPairCache _pairs;
    btDbvtBroadphase _active;
    btDbvtBroadphase _passive;
};

}  // namespace qv::detail
