#include "host/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "host/Behaviour.h"
#include "host/Collider.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/RigidBody.h"
#include "host/SceneObject.h"
#include "host/Transform.h"

namespace host {

namespace {
inline bool Finite(const Bounds& b) {
    // x - x is 0 for every finite x and NaN for an infinity or a NaN: one test for all six.
    const Vec3 z = (b.min - b.min) + (b.max - b.max);
    return z.x == 0 && z.y == 0 && z.z == 0;
}
int32_t CellOf(float v, float inv) {
    // Far-off coordinates share the outermost cells rather than overflowing.
    const double c = std::floor(static_cast<double>(v) * inv);
    return static_cast<int32_t>(std::clamp(c, -1.0e9, 1.0e9));
}
bool ValidLayer(int32_t l) { return l >= 0 && l < 32; }
// floor(x) clamped to 0..cells-1, without the library call std::floor is on the baseline target.
inline int32_t CellIndex(float x, int32_t cells) {
    if (!(x > 0)) return 0;
    if (x >= static_cast<float>(cells)) return cells - 1;
    return std::min(static_cast<int32_t>(x), cells - 1);
}
}  // namespace

PhysicsWorld::PhysicsWorld(Host& host) : System(host) { ResetLayerMatrix(); }

void PhysicsWorld::ResetLayerMatrix() { std::fill(std::begin(matrix_), std::end(matrix_), 0xFFFFFFFFu); }

void PhysicsWorld::SetLayersCollide(int32_t a, int32_t b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("SetLayersCollide: layers must be in 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    if (collide) {
        // Both rows are written so the matrix stays symmetric; the lookups elsewhere read only one
        // of the two bits.
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::LayersCollide(int32_t a, int32_t b) const {
    return ValidLayer(a) && ValidLayer(b) && ((matrix_[a] >> b) & 1u) != 0;
}

// --- registration -------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    if (c.slot_ != SIZE_MAX) return;
    if (++nextSerial_ == 0) ++nextSerial_;
    c.serial_ = nextSerial_;
    c.slot_ = colliders_.size();
    const size_t had = colliders_.capacity();
    colliders_.push_back(&c);
    layers_.push_back(c.Layer());
    cached_.push_back(Cached{{}, &c.GetTransform(), 0, false});
    ++setVersion_;
    if (colliders_.capacity() != had) Reserve(colliders_.capacity());
}

void PhysicsWorld::Reserve(size_t n) {
    // Most colliders come alive while a level is prepared (pools fill by making their objects and
    // switching them off), so the buffers sized by the collider count take that size then, and a wave
    // that brings them out again, or walks them onto a trigger, finds room waiting. A collider meets
    // few triggers at once, so the contact buffers get room for as many overlaps as colliders.
    layers_.reserve(n);
    cached_.reserve(n);
    entries_.reserve(n);
    shapes_.reserve(n);
    shapeReady_.reserve(n);
    large_.reserve(n);
    byLayer_.reserve(n);
    current_.reserve(n);
    previous_.reserve(n);
    swap_.reserve(n);
    began_.reserve(n);
    delivering_.reserve(n);
    raySlots_.reserve(n);
    rayChanged_.reserve(n);
    rayIsChanged_.reserve(n);
    rayLarge_.reserve(n);
    rayShapes_.reserve(n);
    rayShapeReady_.reserve(n);
    rayStamp_.reserve(n);
    // The ray grid keeps its cell count near the collider count and a collider spans a few cells, so
    // a crowd on one layer finds its grid's room here too (more layers may grow it once, at a build).
    rayRuns_.reserve(4 * n + 256);
    rayItems_.reserve(8 * n + 512);
}

void PhysicsWorld::LayerChanged(Collider& c) {
    if (c.slot_ < colliders_.size() && colliders_[c.slot_] == &c) {
        layers_[c.slot_] = c.Layer();
        // Ray entries hold their layer as a bit, so the version bump makes the next ray cast
        // rebuild them.
        ++setVersion_;
    }
}

// Fills the gap with the last element of each parallel array, so removal costs the same at any
// position but changes the slot of the collider that is moved. Clearing the serial invalidates
// contacts still waiting for delivery.
void PhysicsWorld::Remove(Collider& c) {
    const size_t i = c.slot_;
    c.serial_ = 0;
    if (i < colliders_.size() && colliders_[i] == &c) {
        colliders_[i] = colliders_.back();
        colliders_[i]->slot_ = i;
        colliders_.pop_back();
        layers_[i] = layers_.back();
        layers_.pop_back();
        cached_[i] = cached_.back();
        cached_.pop_back();
        ++setVersion_;
    }
    // Set last: when c is itself the last element, the swap above has just written i back into its
    // slot_.
    c.slot_ = SIZE_MAX;
}

void PhysicsWorld::Add(RigidBody& b) {
    if (b.slot_ != SIZE_MAX) return;
    b.slot_ = bodies_.size();
    bodies_.push_back(&b);
}

void PhysicsWorld::Remove(RigidBody& b) {
    const size_t i = b.slot_;
    if (i < bodies_.size() && bodies_[i] == &b) {
        bodies_[i] = bodies_.back();
        bodies_[i]->slot_ = i;
        bodies_.pop_back();
    }
    b.slot_ = SIZE_MAX;
}

// --- the step -----------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(float dt) {
    // Contacts are found after the move, on the new positions, and delivered only once the search
    // is over, so handlers that add or remove colliders cannot disturb it.
    MoveBodies(dt);
    FindContacts();
    DeliverContacts();
}

void PhysicsWorld::MoveBodies(float dt) {
    for (RigidBody* b : bodies_) {
        if (b->isKinematic) continue;
        const Vec3 v = b->velocity;
        if (v.x == 0 && v.y == 0 && v.z == 0) continue;
        Transform& t = b->GetTransform();
        t.SetPosition(t.Position() + v * dt);
    }
}

uint32_t PhysicsWorld::CellHash(int32_t x, int32_t y, int32_t z) {
    // Unsigned arithmetic wraps by definition, so negative cells hash without overflow. Different
    // cells may share a value; the pairing loop compares coordinates.
    return (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
           (static_cast<uint32_t>(z) * 83492791u);
}

// The final filter for both pairing routes, ordered from cheap to dear: trigger flag, layer
// matrix, bounds, then the exact shapes. The key puts the lower serial in the high half, so
// serials 7 and 3 give (3 << 32) | 7 in whichever order they arrive, and the pair's first index
// belongs to the collider with the lower serial.
void PhysicsWorld::Consider(uint32_t i, uint32_t j) {
    const Entry& A = entries_[i];
    const Entry& B = entries_[j];
    if (!A.trigger && !B.trigger) return;
    if (((matrix_[A.layer] >> B.layer) & 1u) == 0) return;
    if (!A.bounds.Intersects(B.bounds)) return;
    if (!Shape::Overlap(ShapeOf(i), ShapeOf(j))) return;
    const bool aFirst = A.serial < B.serial;
    const uint32_t lo = aFirst ? A.serial : B.serial, hi = aFirst ? B.serial : A.serial;
    current_.push_back({(static_cast<uint64_t>(lo) << 32) | hi, aFirst ? i : j, aFirst ? j : i});
}

// Builds a shape the first time a pair needs it in this step. FindContacts clears shapeReady_, and
// where the flag is 0 shapes_ may hold leftovers from earlier steps. Consider holds two of the
// returned references at once, which works because the vector is not resized here.
const Shape& PhysicsWorld::ShapeOf(uint32_t i) {
    if (!shapeReady_[i]) {
        shapes_[i] = entries_[i].collider->WorldShape();
        shapeReady_[i] = 1;
    }
    return shapes_[i];
}

size_t PhysicsWorld::FindContacts() {
    entries_.clear();
    large_.clear();
    items_.clear();
    current_.clear();
    began_.clear();

    uint32_t perLayer[32] = {};
    uint32_t triggerLayers = 0;
    for (size_t slot = 0; slot < colliders_.size(); ++slot) {
        Collider* c = colliders_[slot];
        Cached& cache = cached_[slot];
        const Bounds b = c->WorldBounds();
        // Read after the bounds: reading them cleans the pose, and any later move bumps the version.
        cache.version = cache.transform->PoseVersion();
        if (!cache.valid || b.min != cache.bounds.min || b.max != cache.bounds.max) {
            cache.bounds = b;
            cache.valid = true;
            NoteBoundsChanged(slot);
        }
        const int32_t layer = layers_[slot];
        if (!Finite(b) || !ValidLayer(layer)) continue;
        Entry e{};
        e.bounds = b;
        e.serial = c->serial_;
        e.layer = layer;
        e.trigger = c->isTrigger;
        e.collider = c;
        entries_.push_back(e);
        ++perLayer[layer];
        if (e.trigger) triggerLayers |= 1u << layer;
    }
    rayEpoch_ = Transform::PoseEpoch();
    // The ray casts' shapes are built again too: a field written straight into a collider is seen
    // from this pass on.
    std::fill(rayShapeReady_.begin(), rayShapeReady_.end(), 0);
    // Shapes are built on demand; growing only keeps a steady scene from rebuilding the buffer.
    if (shapes_.size() < entries_.size()) shapes_.resize(entries_.size());
    shapeReady_.assign(entries_.size(), 0);
    if (entries_.empty()) {
        previous_.clear();
        return 0;
    }

    // Group the entries by layer.
    layerStart_[0] = 0;
    for (int l = 0; l < 32; ++l) layerStart_[l + 1] = layerStart_[l] + perLayer[l];
    byLayer_.resize(entries_.size());
    {
        uint32_t fill[32];
        std::copy(layerStart_, layerStart_ + 32, fill);
        for (uint32_t i = 0; i < entries_.size(); ++i) byLayer_[fill[entries_[i].layer]++] = i;
    }
    const uint32_t few = static_cast<uint32_t>(std::max<int32_t>(0, settings_.fewPerLayer));
    uint32_t crowded = 0;  // layers paired through the grid
    for (int l = 0; l < 32; ++l)
        if (perLayer[l] > few) crowded |= 1u << l;

    // Layer pairs with a sparse side: each collider of the sparse layer against the other layer's.
    for (int32_t s = 0; s < 32; ++s) {
        if (perLayer[s] == 0 || (crowded >> s) & 1u) continue;
        for (int32_t l = 0; l < 32; ++l) {
            if (perLayer[l] == 0 || ((matrix_[s] >> l) & 1u) == 0) continue;
            if (((triggerLayers >> s) & 1u) == 0 && ((triggerLayers >> l) & 1u) == 0) continue;
            const bool otherSparse = ((crowded >> l) & 1u) == 0;
            if (otherSparse && l < s) continue;  // the pair of sparse layers was done from l
            for (uint32_t p = layerStart_[s]; p < layerStart_[s + 1]; ++p) {
                const uint32_t i = byLayer_[p];
                const Entry& A = entries_[i];
                const uint32_t from = l == s ? p + 1 : layerStart_[l];
                for (uint32_t q = from; q < layerStart_[l + 1]; ++q) {
                    const uint32_t j = byLayer_[q];
                    const Entry& B = entries_[j];
                    if ((A.trigger || B.trigger) && A.bounds.Intersects(B.bounds)) Consider(i, j);
                }
            }
        }
    }

    // Crowded layers that touch a crowded layer go through the grid.
    uint32_t gridLayers = 0;
    for (int l = 0; l < 32; ++l)
        if (((crowded >> l) & 1u) && (matrix_[l] & crowded)) gridLayers |= 1u << l;

    if (gridLayers != 0) {
        float cell = settings_.cellSize;
        if (!(cell > 0)) {
            // Twice the typical size, the typical size leaving out the few huge colliders (ground,
            // hit plane) that would otherwise make every cell coarse.
            double extentSum = 0;
            size_t counted = 0;
            for (const Entry& e : entries_) {
                if (((gridLayers >> e.layer) & 1u) == 0) continue;
                const Vec3 size = e.bounds.max - e.bounds.min;
                extentSum += std::max({size.x, size.y, size.z});
                ++counted;
            }
            const double mean = extentSum / static_cast<double>(counted);
            double sum = 0;
            size_t n = 0;
            for (const Entry& e : entries_) {
                if (((gridLayers >> e.layer) & 1u) == 0) continue;
                const Vec3 size = e.bounds.max - e.bounds.min;
                const double x = std::max({size.x, size.y, size.z});
                if (x <= mean * 4.0) {
                    sum += x;
                    ++n;
                }
            }
            cell = static_cast<float>(2.0 * (n ? sum / static_cast<double>(n) : mean));
            if (!(cell > 1e-4f)) cell = 1.0f;
        }
        lastCellSize_ = cell;
        const float inv = 1.0f / cell;
        const int64_t maxCells = std::max<int32_t>(1, settings_.maxCellsPerCollider);

        for (uint32_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (((gridLayers >> e.layer) & 1u) == 0) continue;
            int64_t count = 1;
            for (int k = 0; k < 3; ++k) {
                e.cell0[k] = CellOf(e.bounds.min[k], inv);
                e.cell1[k] = CellOf(e.bounds.max[k], inv);
                count *= static_cast<int64_t>(e.cell1[k]) - e.cell0[k] + 1;
                if (count > maxCells) break;
            }
            if (count > maxCells) {
                e.large = true;
                large_.push_back(i);
                continue;
            }
            Item it{};
            it.entry = i;
            for (int k = 0; k < 3; ++k) it.first[k] = e.cell0[k];
            it.touches = matrix_[e.layer] & crowded;
            it.layerBit = 1u << e.layer;
            it.trigger = e.trigger ? 1u : 0u;
            for (int32_t x = e.cell0[0]; x <= e.cell1[0]; ++x)
                for (int32_t y = e.cell0[1]; y <= e.cell1[1]; ++y)
                    for (int32_t z = e.cell0[2]; z <= e.cell1[2]; ++z) {
                        it.x = x;
                        it.y = y;
                        it.z = z;
                        items_.push_back(it);
                    }
        }

        // Counting sort of the items into hashed buckets. Cells that share a bucket are told apart by
        // their coordinates below.
        uint32_t buckets = 16;
        while (buckets < items_.size() * 2) buckets <<= 1;
        const uint32_t mask = buckets - 1;
        bucketStart_.assign(buckets + 1, 0);
        for (const Item& it : items_) ++bucketStart_[(CellHash(it.x, it.y, it.z) & mask) + 1];
        for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
        sorted_.resize(items_.size());
        {
            // Fill from each bucket's end backwards; afterwards bucketStart_[b] is bucket b's start again.
            for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b] = bucketStart_[b + 1];
            for (size_t k = items_.size(); k-- > 0;) {
                const Item& it = items_[k];
                sorted_[--bucketStart_[CellHash(it.x, it.y, it.z) & mask]] = it;
            }
        }

        for (uint32_t b = 0; b < buckets; ++b) {
            const uint32_t s = bucketStart_[b], e = bucketStart_[b + 1];
            for (uint32_t p = s; p + 1 < e; ++p) {
                const Item& ip = sorted_[p];
                for (uint32_t q = p + 1; q < e; ++q) {
                    const Item& iq = sorted_[q];
                    if (ip.x != iq.x || ip.y != iq.y || ip.z != iq.z) continue;
                    if ((ip.trigger | iq.trigger) == 0 || (ip.touches & iq.layerBit) == 0) continue;
                    // Only in the lowest cell both cover, so a pair spanning several cells is seen once.
                    if (ip.x != std::max(ip.first[0], iq.first[0]) || ip.y != std::max(ip.first[1], iq.first[1]) ||
                        ip.z != std::max(ip.first[2], iq.first[2]))
                        continue;
                    Consider(ip.entry, iq.entry);
                }
            }
        }

        for (uint32_t l : large_) {
            for (uint32_t k = 0; k < entries_.size(); ++k) {
                if (k == l || ((gridLayers >> entries_[k].layer) & 1u) == 0 || (entries_[k].large && k < l)) continue;
                Consider(l, k);
            }
        }
    }

    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    swap_.clear();
    size_t prev = 0;
    for (const Pair& p : current_) {
        swap_.push_back(p.key);
        while (prev < previous_.size() && previous_[prev] < p.key) ++prev;
        if (prev < previous_.size() && previous_[prev] == p.key) continue;
        const Entry& A = entries_[p.a];
        const Entry& B = entries_[p.b];
        began_.push_back({A.collider, B.collider, A.serial, B.serial});
    }
    previous_.swap(swap_);
    return began_.size();
}

void PhysicsWorld::DeliverContacts() {
    delivering_.clear();
    delivering_.swap(began_);
    // A collider switched off or destroyed by an earlier handler has a new serial (or none), so its
    // remaining contacts of this step are dropped. Its memory lives until the end of the frame.
    // Index loop over copies: a handler that brings colliders alive may grow the buffers (this one
    // among them), so no reference into the list outlives a handler.
    for (size_t n = 0; n < delivering_.size(); ++n) {
        const Began c = delivering_[n];
        auto valid = [&] { return c.a->serial_ == c.serialA && c.b->serial_ == c.serialB; };
        if (!valid()) continue;
        SceneObject& oa = c.a->Owner();
        SceneObject& ob = c.b->Owner();
        if (&oa == &ob) continue;
        RigidBody* ra = c.a->AttachedRigidBody();
        RigidBody* rb = c.b->AttachedRigidBody();
        if (ra && ra == rb) continue;

        auto callOn = [&](SceneObject& o, Collider& other) {
            // Index loop: a handler may add components to its own object.
            for (size_t i = 0; i < o.Components().size(); ++i) {
                if (!o.IsAlive() || !valid()) return;
                auto* beh = dynamic_cast<Behaviour*>(o.Components()[i].get());
                if (!beh || !beh->ActiveAndEnabled()) continue;
                host_.Guard(beh, [&] { beh->OnContactBegin(other); });
            }
        };
        auto side = [&](Collider& self, RigidBody* body, Collider& other) {
            SceneObject& own = self.Owner();
            callOn(own, other);
            if (body && body->IsAlive() && &body->Owner() != &own && valid()) callOn(body->Owner(), other);
        };
        side(*c.a, ra, *c.b);
        if (valid()) side(*c.b, rb, *c.a);
    }
    delivering_.clear();
}

// --- ray casts ----------------------------------------------------------------------------------

void PhysicsWorld::SyncColliders() {
    // Invalidating every entry forces the bounds to be read again, including changes that no
    // version records, such as a size written straight into its field.
    for (size_t slot = 0; slot < colliders_.size(); ++slot) cached_[slot].valid = false;
    RefreshRayGrid();
}

void PhysicsWorld::NoteBoundsChanged(size_t slot) const {
    // A grid about to be built again takes every collider's bounds as they are then.
    if (rayRebuild_ || raySetVersion_ != setVersion_ || slot >= rayIsChanged_.size() || rayIsChanged_[slot]) return;
    rayIsChanged_[slot] = 1;
    rayChanged_.push_back(static_cast<uint32_t>(slot));
}

bool PhysicsWorld::ReadBounds(size_t slot) const {
    Cached& cache = cached_[slot];
    if (cache.valid && cache.version == cache.transform->PoseVersion()) return false;
    const Bounds b = colliders_[slot]->WorldBounds();
    cache.version = cache.transform->PoseVersion();
    const bool changed = !cache.valid || b.min != cache.bounds.min || b.max != cache.bounds.max;
    cache.bounds = b;
    cache.valid = true;
    if (slot < rayShapeReady_.size()) rayShapeReady_[slot] = 0;
    return changed;
}

void PhysicsWorld::RefreshRayGrid() const {
    for (size_t slot = 0; slot < colliders_.size(); ++slot)
        if (ReadBounds(slot)) NoteBoundsChanged(slot);
    rayEpoch_ = Transform::PoseEpoch();
    bool build = rayRebuild_ || raySetVersion_ != setVersion_;
    if (!build) {
        for (uint32_t slot : rayChanged_) {
            rayIsChanged_[slot] = 0;
            if (!RebucketRay(slot)) {
                build = true;
                break;
            }
        }
    }
    if (build) BuildRayGrid();
    rayChanged_.clear();
    raySetVersion_ = setVersion_;
    rayRebuild_ = false;
}

bool PhysicsWorld::RebucketRay(uint32_t slot) const {
    RaySlot& s = raySlots_[slot];
    if (s.state == RaySlot::Large) return true;  // tried by every cast whatever its bounds
    const Bounds& b = cached_[slot].bounds;
    if (s.state == RaySlot::Out) return !Finite(b) || !ValidLayer(layers_[slot]);
    if (!Finite(b)) return false;
    const Vec3 size = b.max - b.min;
    if (static_cast<double>(std::max({size.x, size.y, size.z})) > static_cast<double>(rayLargeSize_)) return false;
    for (int k = 0; k < 3; ++k)
        if (!(b.min[k] >= rayMin_[k] && b.max[k] <= rayMax_[k])) return false;
    const float inv = 1.0f / rayCell_;
    int32_t lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = CellIndex((b.min[k] - rayMin_[k]) * inv, rayDims_[k]);
        hi[k] = CellIndex((b.max[k] - rayMin_[k]) * inv, rayDims_[k]);
    }
    const size_t run = static_cast<size_t>(rayLayerRun_[layers_[slot]]), perCell = static_cast<size_t>(rayLayerCount_);
    auto cellAt = [&](int32_t x, int32_t y, int32_t z) {
        return (static_cast<size_t>(z) * rayDims_[1] + static_cast<size_t>(y)) * rayDims_[0] + static_cast<size_t>(x);
    };
    auto inside = [](int32_t x, int32_t y, int32_t z, const int32_t* l, const int32_t* h) {
        return x >= l[0] && x <= h[0] && y >= l[1] && y <= h[1] && z >= l[2] && z <= h[2];
    };
    // Casts walk the box of what the grid holds.
    rayUsedMin_ = glm::min(rayUsedMin_, b.min);
    rayUsedMax_ = glm::max(rayUsedMax_, b.max);
    if (std::equal(lo, lo + 3, s.lo) && std::equal(hi, hi + 3, s.hi)) return true;
    // Cells it leaves lose it; cells it enters gain it.
    for (int32_t z = s.lo[2]; z <= s.hi[2]; ++z)
        for (int32_t y = s.lo[1]; y <= s.hi[1]; ++y)
            for (int32_t x = s.lo[0]; x <= s.hi[0]; ++x) {
                if (inside(x, y, z, lo, hi)) continue;
                RayRun& r = rayRuns_[cellAt(x, y, z) * perCell + run];
                uint32_t* items = rayItems_.data() + r.start;
                for (uint32_t p = 0; p < r.count; ++p)
                    if (items[p] == slot) {
                        items[p] = items[--r.count];
                        break;
                    }
            }
    for (int32_t z = lo[2]; z <= hi[2]; ++z)
        for (int32_t y = lo[1]; y <= hi[1]; ++y)
            for (int32_t x = lo[0]; x <= hi[0]; ++x) {
                if (inside(x, y, z, s.lo, s.hi)) continue;
                const size_t at = cellAt(x, y, z) * perCell + run;
                RayRun& r = rayRuns_[at];
                if (r.start + r.count == rayRuns_[at + 1].start) return false;  // the run is full
                rayItems_[r.start + r.count++] = slot;
            }
    std::copy(lo, lo + 3, s.lo);
    std::copy(hi, hi + 3, s.hi);
    return true;
}

void PhysicsWorld::BuildRayGrid() const {
    const size_t n = colliders_.size();
    rayLarge_.clear();
    raySlots_.assign(n, RaySlot{{0, 0, 0}, {-1, -1, -1}, 0, RaySlot::Out});
    rayChanged_.clear();
    rayIsChanged_.assign(n, 0);
    if (rayShapes_.size() < n) rayShapes_.resize(std::max(n, rayShapes_.capacity()));
    rayShapeReady_.assign(n, 0);
    rayStamp_.assign(n, 0);
    rayId_ = 0;
    rayDims_[0] = rayDims_[1] = rayDims_[2] = 0;
    rayCells_ = 0;
    rayLayerCount_ = 0;
    rayRuns_.clear();
    rayItems_.clear();

    // The cell is twice the typical size, leaving out the few huge colliders, as for contacts.
    double sum = 0;
    size_t live = 0;
    for (size_t slot = 0; slot < n; ++slot) {
        const Bounds& b = cached_[slot].bounds;
        if (!Finite(b) || !ValidLayer(layers_[slot])) continue;
        raySlots_[slot].layerBit = 1u << layers_[slot];
        raySlots_[slot].state = RaySlot::Cells;
        const Vec3 size = b.max - b.min;
        sum += std::max({size.x, size.y, size.z});
        ++live;
    }
    if (live == 0) return;
    const double mean = sum / static_cast<double>(live);
    rayLargeSize_ = static_cast<float>(mean * 4.0);
    double typical = 0;
    size_t typicalCount = 0;
    uint32_t present = 0;
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (size_t slot = 0; slot < n; ++slot) {
        RaySlot& s = raySlots_[slot];
        if (s.state != RaySlot::Cells) continue;
        const Bounds& b = cached_[slot].bounds;
        const Vec3 size = b.max - b.min;
        const double x = std::max({size.x, size.y, size.z});
        if (x <= mean * 4.0 && static_cast<double>(static_cast<float>(x)) <= static_cast<double>(rayLargeSize_)) {
            typical += x;
            ++typicalCount;
            lo = glm::min(lo, b.min);
            hi = glm::max(hi, b.max);
            present |= s.layerBit;
        } else {
            s.state = RaySlot::Large;
            rayLarge_.push_back(static_cast<uint32_t>(slot));
        }
    }
    if (typicalCount == 0) return;
    float cell = settings_.cellSize > 0 ? settings_.cellSize : static_cast<float>(2.0 * typical / static_cast<double>(typicalCount));
    if (!(cell > 1e-4f)) cell = 1.0f;
    // Keep the cell count near the collider count: a sparse field gets coarser cells.
    const double limit = 4.0 * static_cast<double>(typicalCount) + 64.0;
    for (;;) {
        double cells = 1;
        for (int k = 0; k < 3; ++k) cells *= std::floor(static_cast<double>(hi[k] - lo[k]) / cell) + 1.0;
        if (cells <= limit) break;
        cell *= static_cast<float>(std::max(1.1, std::cbrt(cells / limit)));
    }
    rayUsedMin_ = lo;
    rayUsedMax_ = hi;
    // A margin of cells round the colliders lets them wander a little before the grid is built again.
    lo -= Vec3(cell);
    hi += Vec3(cell);
    rayMin_ = lo;
    rayMax_ = hi;
    rayCell_ = cell;
    for (int k = 0; k < 3; ++k) rayDims_[k] = static_cast<int32_t>(std::floor((hi[k] - lo[k]) / cell)) + 1;
    const float inv = 1.0f / cell;
    auto cellOf = [&](float v, int k) { return CellIndex((v - lo[k]) * inv, rayDims_[k]); };
    const size_t cells = static_cast<size_t>(rayDims_[0]) * static_cast<size_t>(rayDims_[1]) * static_cast<size_t>(rayDims_[2]);
    rayCells_ = cells;
    int32_t runs = 0;
    for (int l = 0; l < 32; ++l) rayLayerRun_[l] = ((present >> l) & 1u) ? runs++ : -1;
    rayLayerCount_ = runs;
    const size_t runCount = static_cast<size_t>(runs) * cells;
    // Headroom, so a crowd growing a little at a time does not reallocate at every build.
    if (rayRuns_.capacity() < runCount + 1) rayRuns_.reserve(runCount + 1 + runCount / 2);
    rayRuns_.assign(runCount + 1, RayRun{0, 0});
    auto eachCell = [&](size_t slot, auto f) {
        RaySlot& s = raySlots_[slot];
        const Bounds& b = cached_[slot].bounds;
        for (int k = 0; k < 3; ++k) {
            s.lo[k] = cellOf(b.min[k], k);
            s.hi[k] = cellOf(b.max[k], k);
        }
        const size_t run = static_cast<size_t>(rayLayerRun_[layers_[slot]]);
        for (int32_t z = s.lo[2]; z <= s.hi[2]; ++z)
            for (int32_t y = s.lo[1]; y <= s.hi[1]; ++y)
                for (int32_t x = s.lo[0]; x <= s.hi[0]; ++x) {
                    const size_t c = (static_cast<size_t>(z) * rayDims_[1] + y) * rayDims_[0] + x;
                    f(c * static_cast<size_t>(runs) + run);
                }
    };
    for (size_t slot = 0; slot < n; ++slot) {
        if (raySlots_[slot].state != RaySlot::Cells) continue;
        eachCell(slot, [&](size_t r) { ++rayRuns_[r].count; });
    }
    // Each run gets room for half as many again and two more, so colliders walking from cell to cell
    // seldom fill one.
    uint32_t at = 0;
    for (size_t r = 0; r < runCount; ++r) {
        const uint32_t k = rayRuns_[r].count;
        rayRuns_[r] = {at, 0};
        at += k + k / 2 + 2;
    }
    rayRuns_[runCount] = {at, 0};
    if (rayItems_.capacity() < at) rayItems_.reserve(at + at / 2);
    rayItems_.resize(at);
    for (size_t slot = 0; slot < n; ++slot) {
        if (raySlots_[slot].state != RaySlot::Cells) continue;
        eachCell(slot, [&](size_t r) { rayItems_[rayRuns_[r].start + rayRuns_[r].count++] = static_cast<uint32_t>(slot); });
    }
}

void PhysicsWorld::RayCandidate(uint32_t slot, const Bounds& b, const Ray& ray, const Vec3& dir, const Vec3& inv,
                                float maxDistance, bool hitTriggers, std::span<RaycastHit> buffer, size_t& count) const {
    // Bounds first: far cheaper than the shape.
    const Vec3 t1 = (b.min - ray.origin) * inv, t2 = (b.max - ray.origin) * inv;
    const Vec3 lo = glm::min(t1, t2), hi = glm::max(t1, t2);
    const float enter = std::max({lo.x, lo.y, lo.z}), leave = std::min({hi.x, hi.y, hi.z});
    if (!(enter <= leave) || leave < 0 || enter > maxDistance) {
        // A NaN from a zero direction component on a slab's edge falls through to the exact test.
        if (!(std::isnan(enter) || std::isnan(leave))) return;
    }
    const size_t cap = buffer.size();
    if (count == cap && enter > buffer[cap - 1].distance) return;
    // A collider over several cells is tried once.
    if (rayStamp_[slot] == rayId_) return;
    rayStamp_[slot] = rayId_;
    Collider* c = colliders_[slot];
    if (!hitTriggers && c->isTrigger) return;
    if (!rayShapeReady_[slot]) {
        rayShapes_[slot] = c->WorldShape();
        rayShapeReady_[slot] = 1;
    }
    float d;
    Vec3 n;
    if (!rayShapes_[slot].Raycast(ray.origin, dir, maxDistance, d, n)) return;
    // Equal distances keep the order of registration, whatever order the cells are walked in.
    auto before = [&](const RaycastHit& h) { return d < h.distance || (d == h.distance && slot < h.collider->slot_); };
    if (count == cap && !before(buffer[cap - 1])) return;
    size_t at = count < cap ? count++ : cap - 1;
    while (at > 0 && before(buffer[at - 1])) {
        buffer[at] = buffer[at - 1];
        --at;
    }
    buffer[at] = RaycastHit{ray.origin + dir * d, d, n, c};
}

int PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, std::span<RaycastHit> buffer,
                          bool hitTriggers) const {
    if (buffer.empty() || !(maxDistance > 0)) return 0;
    const float len = glm::length(ray.direction);
    if (!(len > 0) || !std::isfinite(len)) return 0;
    if (rayShapeEpoch_ != Collider::ShapeEpoch()) {
        // A shape setter ran somewhere: read every collider's bounds again.
        for (Cached& c : cached_) c.valid = false;
        rayShapeEpoch_ = Collider::ShapeEpoch();
        RefreshRayGrid();
    } else if (rayEpoch_ != Transform::PoseEpoch() || raySetVersion_ != setVersion_ || rayRebuild_ || !rayChanged_.empty()) {
        RefreshRayGrid();
    }
    const Vec3 dir = ray.direction / len;
    const size_t cap = buffer.size();
    size_t count = 0;
    const Vec3 inv(1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z);
    if (++rayId_ == 0) {
        std::fill(rayStamp_.begin(), rayStamp_.end(), 0);
        rayId_ = 1;
    }
    for (uint32_t k : rayLarge_)
        if (layerMask & raySlots_[k].layerBit) RayCandidate(k, cached_[k].bounds, ray, dir, inv, maxDistance, hitTriggers, buffer, count);
    if (rayDims_[0] == 0) return static_cast<int>(count);

    // Clip the ray to the box of what the grid holds, then walk its cells in order.
    float t0 = 0, t1 = maxDistance;
    for (int k = 0; k < 3; ++k) {
        if (dir[k] == 0) {
            if (ray.origin[k] < rayUsedMin_[k] || ray.origin[k] > rayUsedMax_[k]) return static_cast<int>(count);
            continue;
        }
        float a = (rayUsedMin_[k] - ray.origin[k]) * inv[k], b = (rayUsedMax_[k] - ray.origin[k]) * inv[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (!(t0 <= t1)) return static_cast<int>(count);
    // The runs of the layers the cast looks for.
    int32_t wanted[32];
    int32_t wantedCount = 0;
    for (uint32_t m = layerMask; m != 0; m &= m - 1)
        if (const int32_t r = rayLayerRun_[std::countr_zero(m)]; r >= 0) wanted[wantedCount++] = r;
    if (wantedCount == 0) return static_cast<int>(count);
    int32_t cellIdx[3], step[3];
    float tNext[3], tDelta[3];
    const Vec3 start = ray.origin + dir * t0;
    for (int k = 0; k < 3; ++k) {
        const float rel = (start[k] - rayMin_[k]) / rayCell_;
        cellIdx[k] = CellIndex(rel, rayDims_[k]);
        if (dir[k] > 0) {
            step[k] = 1;
            tDelta[k] = rayCell_ * inv[k];
            tNext[k] = (rayMin_[k] + static_cast<float>(cellIdx[k] + 1) * rayCell_ - ray.origin[k]) * inv[k];
        } else if (dir[k] < 0) {
            step[k] = -1;
            tDelta[k] = -rayCell_ * inv[k];
            tNext[k] = (rayMin_[k] + static_cast<float>(cellIdx[k]) * rayCell_ - ray.origin[k]) * inv[k];
        } else {
            step[k] = 0;
            tDelta[k] = std::numeric_limits<float>::infinity();
            tNext[k] = std::numeric_limits<float>::infinity();
        }
    }
    const ptrdiff_t stride[3] = {1, rayDims_[0], static_cast<ptrdiff_t>(rayDims_[0]) * rayDims_[1]};
    ptrdiff_t c = cellIdx[2] * stride[2] + cellIdx[1] * stride[1] + cellIdx[0];
    float tCell = t0;  // where the ray enters the current cell
    const RayRun* runs = rayRuns_.data();
    const uint32_t* items = rayItems_.data();
    const Cached* cached = cached_.data();
    const Vec3 o = ray.origin;
    const bool moves[3] = {dir.x != 0, dir.y != 0, dir.z != 0};
    const ptrdiff_t perCell = rayLayerCount_;
    for (;;) {
        // Nothing in this cell or beyond can be nearer than a full buffer's farthest hit. The slack
        // covers rounding between the cell walk and the shapes' own distances.
        if (count == cap && tCell > buffer[cap - 1].distance * 1.0001f + 1e-4f) break;
        const RayRun* cellRuns = runs + c * perCell;
        for (int32_t w = 0; w < wantedCount; ++w) {
            const RayRun run = cellRuns[wanted[w]];
            for (const uint32_t *it = items + run.start, *end = it + run.count; it != end; ++it) {
                const Bounds& b = cached[*it].bounds;
                // The slab test against the bounds, in line: most items end here. Along an axis the
                // ray does not move, its origin must lie within the slab.
                float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
                bool outside = false;
                for (int k = 0; k < 3; ++k) {
                    if (moves[k]) {
                        const float near = (b.min[k] - o[k]) * inv[k], far = (b.max[k] - o[k]) * inv[k];
                        enter = std::max(enter, std::min(near, far));
                        leave = std::min(leave, std::max(near, far));
                    } else {
                        outside |= o[k] < b.min[k] || o[k] > b.max[k];
                    }
                }
                if (outside || enter > leave || leave < 0 || enter > maxDistance) continue;
                RayCandidate(*it, b, ray, dir, inv, maxDistance, hitTriggers, buffer, count);
            }
        }
        const int axis = tNext[0] < tNext[1] ? (tNext[0] < tNext[2] ? 0 : 2) : (tNext[1] < tNext[2] ? 1 : 2);
        tCell = tNext[axis];
        if (tCell > t1) break;
        cellIdx[axis] += step[axis];
        if (cellIdx[axis] < 0 || cellIdx[axis] >= rayDims_[axis]) break;
        c += step[axis] * stride[axis];
        tNext[axis] += tDelta[axis];
    }
    return static_cast<int>(count);
}

}  // namespace host
