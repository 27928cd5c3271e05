#pragma once
// The physics of one host: registered rigid bodies and colliders, the layer collision matrix, ray
// casts and the contact pass. At each physics step (after the behaviours' OnPhysicsStep) bodies move
// by their velocity, then the overlaps are found and the contacts that began are delivered.
//
// Broad phase: colliders are grouped by layer first. A pair of layers allowed to touch where one side
// holds only a few colliders (the gate, the flame) is checked directly, one against each; only pairs of
// crowded layers go through the grid, so a crowd whose layer does not touch itself (monsters) costs
// nothing beyond its bounds. The grid: every such collider's world bounds go into uniform cells (cell
// size from the colliders' mean size unless set), bucketed by a counting sort over a hashed cell
// index; each pair is examined once, in the lowest cell the two share. Colliders too large for the
// grid (a ground or a hit plane under the whole field) are checked against everyone directly.
//
// What stayed still is not looked at again. A collider whose pose version, own fields (centre, size,
// radius...), trigger flag and layer are as the previous pass saw them keeps its bounds without its
// world matrix being read, and an overlap of two such colliders stands without a test: only pairs
// with a side that moved are looked for (a still gate is tested against the monsters that walked, not
// against those standing at it). A new layer matrix or broad-phase setting has every pair looked at
// again. Contacts begin in the order of the pair's serials whichever way they were found. A contact
// pass therefore costs about the number of colliders plus the number of close pairs that moved, and
// allocates nothing once its buffers have grown; they take room for as many colliders as have been
// alive at once when colliders come alive (a level's pools fill while it is prepared).
//
// Ray casts walk a dense grid of the colliders' bounds cell by cell along the ray, nearest cell
// first, and stop once the buffer is full of hits nearer than the next cell. Each cell keeps a run of
// colliders per layer, so a cast reads only the layers of its mask. The grid follows what moves:
// when any transform has moved since (only the colliders whose own pose changed get new bounds), or
// the contact pass found new bounds, a collider that now covers other cells leaves its old runs and
// joins the new ones; the grid is built again only when colliders come or go or change layer, a run
// has no room left, a collider leaves the grid's box or grows too large for its cells. A shape setter
// makes every collider's bounds be read again. The contact pass checks every collider's fields, so a
// size or centre written straight into the field is seen by ray casts from the next physics step on,
// or at once after SyncColliders().
//
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/Bounds.h"
#include "host/Collider.h"
#include "host/Ray.h"
#include "host/RaycastHit.h"
#include "host/Shape.h"
#include "host/System.h"

namespace host {

class RigidBody;
class Transform;

class PhysicsWorld final : public System {
public:
    struct Settings {
        float cellSize = 0;           // 0: chosen at each pass from the colliders' mean size
        int32_t maxCellsPerCollider = 64;  // beyond this a collider is checked against all others
        int32_t fewPerLayer = 8;  // a layer with at most this many colliders is paired directly
        bool operator==(const Settings&) const = default;
    };

    explicit PhysicsWorld(Host& host);

    void PhysicsStep(float dt) override;
    // The matrix belongs to the scene: a new scene starts with every layer touching every layer.
    void OnSceneUnloaded() override { ResetLayerMatrix(); }

    Settings& GetSettings() { return settings_; }

    void SetLayersCollide(int32_t a, int32_t b, bool collide);
    bool LayersCollide(int32_t a, int32_t b) const;
    void ResetLayerMatrix();

    // Hits nearest first; at most buffer.size() of them (the nearest ones). Returns the count.
    int Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, std::span<RaycastHit> buffer,
                bool hitTriggers = true) const;

    // Re-reads every live collider's bounds now (see the note on in-place edits above).
    void SyncColliders();

    // The steps of PhysicsStep, public for benchmarks and tools.
    void MoveBodies(float dt);
    // Finds the overlaps that hold now; returns how many began since the previous pass. They are
    // delivered by DeliverContacts.
    size_t FindContacts();
    void DeliverContacts();

    size_t ColliderCount() const { return colliders_.size(); }
    size_t BodyCount() const { return bodies_.size(); }
    // Overlapping pairs found by the last pass that may report contacts.
    size_t ContactCount() const { return previous_.size(); }
    float LastCellSize() const { return lastCellSize_; }

    // Room in every buffer sized by the collider count for n colliders (Add grows it as they come).
    void Reserve(size_t n);

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(RigidBody& b);
    void Remove(RigidBody& b);
    void LayerChanged(Collider& c);

private:
    // What the contact pass last saw of a collider, by slot: a collider whose pose version, fields,
    // layer and trigger flag are as they were keeps its bounds, and its overlaps with others that kept
    // theirs stand without being tested again.
    struct Tracked {
        Collider::Volume volume;
        uint32_t version;
        uint32_t serial;
        int32_t layer;
        bool trigger;
        bool fresh;  // new in its slot (added, or moved there by a removal): nothing is known of it
        bool live;   // finite bounds on a valid layer: it takes part in the pass
        bool box;    // a BoxCollider, read without virtual calls
    };
    enum : uint8_t { kMoved = 1, kTrigger = 2 };
    // One cell a collider covers, carrying what the pair loop rejects on so it stays in the items.
    struct Item {
        int32_t x, y, z;
        uint32_t slot;
        int32_t first[3];  // the collider's lowest cell
        uint32_t touches;  // layer mask the collider's layer may touch
        uint32_t layerBit;
        uint32_t flags;    // kMoved, kTrigger
    };
    struct Pair {
        uint64_t key;
        uint32_t a, b;  // slots, a with the lower serial
    };
    struct Began {
        Collider* a;
        Collider* b;
        uint32_t serialA, serialB;
    };

    // A live collider's world bounds as last read, with the pose version they were read at.
    struct Cached {
        Bounds bounds;
        const Transform* transform;
        uint32_t version;
        bool valid;
    };
    // Where a collider sits in the ray grid.
    struct RaySlot {
        int32_t lo[3], hi[3];  // the cells its bounds cover
        uint32_t layerBit;
        enum : uint8_t { Out, Cells, Large } state;
    };

    void Consider(uint32_t i, uint32_t j);
    void TrackColliders(uint32_t* perLayer, uint32_t* movedPerLayer, uint32_t& triggerLayers, bool all);
    void PairThroughGrid(uint32_t gridLayers, uint32_t crowded);
    size_t MergePairs();
    void NoteBoundsChanged(size_t slot) const;
    void PrefetchAhead(size_t slot) const;
    bool ReadBounds(size_t slot) const;
    void RefreshRayGrid() const;
    void BuildRayGrid() const;
    bool RebucketRay(uint32_t slot) const;
    struct RayRun {
        uint32_t start, count;  // the run's room ends where the next run starts
    };
    void RayCandidate(uint32_t slot, const Bounds& b, const Ray& ray, const Vec3& dir, const Vec3& inv,
                      float maxDistance, bool hitTriggers, std::span<RaycastHit> buffer, size_t& count) const;
    const Shape& ShapeOf(uint32_t i);
    static uint32_t CellHash(int32_t x, int32_t y, int32_t z);

    Settings settings_;
    uint32_t matrix_[32];
    std::vector<Collider*> colliders_;
    std::vector<int32_t> layers_;  // each registered collider's layer, so scans need not visit objects
    mutable std::vector<Cached> cached_;  // by slot, beside colliders_
    std::vector<RigidBody*> bodies_;
    uint32_t nextSerial_ = 0;

    // The contact pass's view of each collider, by slot, beside colliders_.
    std::vector<Tracked> tracked_;
    std::vector<Bounds> bounds_;
    std::vector<uint8_t> flags_;  // kMoved (since the previous pass), kTrigger
    uint64_t matrixVersion_ = 1;  // the layer matrix was changed
    uint64_t matrixSeen_ = 0;     // ... as of the last pass
    Settings settingsSeen_{-1, -1, -1};

    // Per-pass buffers, kept between passes so a steady scene allocates nothing.
    std::vector<Shape> shapes_;        // by slot, built only for colliders whose bounds meet another's
    std::vector<uint8_t> shapeReady_;
    std::vector<uint8_t> large_;       // by slot, colliders of the grid's layers too large for it
    std::vector<uint32_t> largeSlots_;
    std::vector<uint32_t> byLayer_;    // live slots grouped by layer
    std::vector<uint32_t> movedByLayer_;  // live slots that moved since the previous pass, by layer
    uint32_t layerStart_[33] = {};
    uint32_t movedStart_[33] = {};
    std::vector<Item> items_;
    std::vector<Item> sorted_;
    std::vector<uint32_t> bucketStart_;
    std::vector<Pair> found_;     // overlaps of this pass with a side that moved
    std::vector<Pair> previous_;  // the overlaps that hold, by key
    std::vector<Pair> swap_;
    std::vector<Began> began_;
    std::vector<Began> delivering_;
    float lastCellSize_ = 0;

    // Ray grid: one dense grid over the colliders' bounds, each cell holding a run of colliders per
    // layer, so a masked cast reads only the layers it looks for. Each run has some room to spare:
    // a collider that moves to other cells leaves its old runs and joins the new ones, and the grid is
    // built again only when colliders come or go, a run overflows, or one leaves the grid's box.
    uint64_t setVersion_ = 1;  // colliders added, removed or moved to another layer
    mutable uint64_t raySetVersion_ = 0;
    mutable uint64_t rayEpoch_ = ~0ull;
    mutable bool rayRebuild_ = true;
    mutable uint64_t rayShapeEpoch_ = 0;  // Collider::ShapeEpoch() when bounds were last read
    mutable std::vector<RaySlot> raySlots_;      // by collider slot
    mutable std::vector<uint32_t> rayChanged_;   // slots whose bounds changed since the grid took them
    mutable std::vector<uint8_t> rayIsChanged_;  // by slot
    mutable std::vector<uint32_t> rayLarge_;     // slots of colliders too large for the cells
    mutable int32_t rayLayerRun_[32];            // a layer's run in each cell's runs, or -1
    mutable int32_t rayLayerCount_ = 0;          // runs per cell
    mutable std::vector<RayRun> rayRuns_;        // per cell, one per layer; and one past the last
    mutable std::vector<uint32_t> rayItems_;     // collider slots
    mutable std::vector<Shape> rayShapes_;       // by slot, built when a cast first needs one
    mutable std::vector<uint8_t> rayShapeReady_;
    mutable std::vector<uint32_t> rayStamp_;
    mutable uint32_t rayId_ = 0;
    mutable float rayLargeSize_ = 0;  // a collider larger than this goes to rayLarge_
    mutable Vec3 rayMin_{0.0f}, rayMax_{0.0f};  // the grid's box
    mutable Vec3 rayUsedMin_{0.0f}, rayUsedMax_{0.0f};  // the bounds of what it holds, where casts walk
    mutable float rayCell_ = 1;
    mutable int32_t rayDims_[3] = {0, 0, 0};
    mutable size_t rayCells_ = 0;
};

}  // namespace host
