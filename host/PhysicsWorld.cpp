#include "host/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "host/Behaviour.h"
#include "host/Collider.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/RigidBody.h"
#include "host/SceneObject.h"

namespace host {

namespace {
bool Finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y) && std::isfinite(b.max.z);
}
int32_t CellOf(float v, float inv) {
    // Far-off coordinates share the outermost cells rather than overflowing.
    const double c = std::floor(static_cast<double>(v) * inv);
    return static_cast<int32_t>(std::clamp(c, -1.0e9, 1.0e9));
}
bool ValidLayer(int32_t l) { return l >= 0 && l < 32; }
}  // namespace

PhysicsWorld::PhysicsWorld(Host& host) : System(host) { ResetLayerMatrix(); }

void PhysicsWorld::ResetLayerMatrix() { std::fill(std::begin(matrix_), std::end(matrix_), 0xFFFFFFFFu); }

void PhysicsWorld::SetLayersCollide(int32_t a, int32_t b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("SetLayersCollide: layers must be in 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    if (collide) {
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
    colliders_.push_back(&c);
    layers_.push_back(c.Layer());
}

void PhysicsWorld::LayerChanged(Collider& c) {
    if (c.slot_ < colliders_.size() && colliders_[c.slot_] == &c) layers_[c.slot_] = c.Layer();
}

void PhysicsWorld::Remove(Collider& c) {
    const size_t i = c.slot_;
    c.serial_ = 0;
    if (i < colliders_.size() && colliders_[i] == &c) {
        colliders_[i] = colliders_.back();
        colliders_[i]->slot_ = i;
        colliders_.pop_back();
        layers_[i] = layers_.back();
        layers_.pop_back();
    }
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
    return (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
           (static_cast<uint32_t>(z) * 83492791u);
}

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

const Shape& PhysicsWorld::ShapeOf(uint32_t i) {
    if (!shapeReady_[i]) {
        shapes_[i] = entries_[i].collider->WorldShape();
        shapeReady_[i] = 1;
    }
    return shapes_[i];
}

size_t PhysicsWorld::FindContacts() {
    entries_.clear();
    shapes_.clear();
    large_.clear();
    items_.clear();
    current_.clear();
    began_.clear();

    double extentSum = 0;
    for (size_t slot = 0; slot < colliders_.size(); ++slot) {
        Collider* c = colliders_[slot];
        const Bounds b = c->WorldBounds();
        const int32_t layer = layers_[slot];
        if (!Finite(b) || !ValidLayer(layer)) continue;
        Entry e{};
        e.bounds = b;
        e.serial = c->serial_;
        e.layer = layer;
        e.trigger = c->isTrigger;
        e.collider = c;
        entries_.push_back(e);
        const Vec3 size = b.max - b.min;
        extentSum += std::max({size.x, size.y, size.z});
    }
    shapes_.resize(entries_.size());
    shapeReady_.assign(entries_.size(), 0);
    if (entries_.empty()) {
        previous_.clear();
        return 0;
    }

    float cell = settings_.cellSize;
    if (!(cell > 0)) {
        // Twice the typical size, the typical size leaving out the few huge colliders (ground, hit
        // plane) that would otherwise make every cell coarse.
        const double mean = extentSum / static_cast<double>(entries_.size());
        double sum = 0;
        size_t n = 0;
        for (const Entry& e : entries_) {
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
        it.touches = matrix_[e.layer];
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
            if (k == l || (entries_[k].large && k < l)) continue;
            Consider(l, k);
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
    for (const Began& c : delivering_) {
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

int PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, std::span<RaycastHit> buffer,
                          bool hitTriggers) const {
    if (buffer.empty() || !(maxDistance > 0)) return 0;
    const float len = glm::length(ray.direction);
    if (!(len > 0) || !std::isfinite(len)) return 0;
    const Vec3 dir = ray.direction / len;
    const size_t cap = buffer.size();
    size_t count = 0;
    const Vec3 inv(1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z);
    for (size_t slot = 0; slot < colliders_.size(); ++slot) {
        if (((layerMask >> layers_[slot]) & 1u) == 0) continue;
        Collider* c = colliders_[slot];
        if (!hitTriggers && c->isTrigger) continue;
        // Bounds first: far cheaper than the shape, and most colliders are nowhere near the ray.
        const Bounds b = c->WorldBounds();
        const Vec3 t1 = (b.min - ray.origin) * inv, t2 = (b.max - ray.origin) * inv;
        const Vec3 lo = glm::min(t1, t2), hi = glm::max(t1, t2);
        const float enter = std::max({lo.x, lo.y, lo.z}), leave = std::min({hi.x, hi.y, hi.z});
        if (!(enter <= leave) || leave < 0 || enter > maxDistance) {
            // A NaN from a zero direction component on a slab's edge falls through to the exact test.
            if (!(std::isnan(enter) || std::isnan(leave))) continue;
        }
        if (count == cap && enter >= buffer[cap - 1].distance) continue;
        float d;
        Vec3 n;
        if (!c->WorldShape().Raycast(ray.origin, dir, maxDistance, d, n)) continue;
        if (count == cap && d >= buffer[cap - 1].distance) continue;
        // Insertion keeps the buffer sorted; equal distances keep the order of registration.
        size_t at = count < cap ? count++ : cap - 1;
        while (at > 0 && buffer[at - 1].distance > d) {
            buffer[at] = buffer[at - 1];
            --at;
        }
        buffer[at] = RaycastHit{ray.origin + dir * d, d, n, c};
    }
    return static_cast<int>(count);
}

}  // namespace host
