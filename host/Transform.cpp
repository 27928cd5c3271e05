#include "host/Transform.h"

#include <algorithm>
#include <cstring>

#include "host/Host.h"
#include "host/SceneObject.h"

namespace host {

// LocalPosition() settles the other transform first; members are initialised in declaration order,
// so the rotation and scale read straight after it are up to date.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.LocalPosition()),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

uint64_t Transform::WalkChain() const {
    const uint64_t before = poseEpoch_;
    uint64_t newest = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        t->Settle();
        t->read_ = true;
        newest = std::max(newest, t->changed_);
    }
    chainNewest_ = newest;
    // A walk that wrote deferred poses on its way may have passed a transform before its writer
    // changed it: only a walk that changed nothing is trusted.
    checkedAt_ = poseEpoch_ == before ? before : kNever;
    return newest;
}

void Transform::SetLocalRotation(const Quat& q) {
    Settle();
    if (q == localRotation_) return;  // before normalising, which may move the last bit
    const Quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    Touch();
}

namespace {

// Four floats worked on at once. Each lane does exactly the float operations the scalar code would,
// in the same order, so results are the same to the bit; it only spares the calls and the
// one-at-a-time arithmetic.
using Lanes = float __attribute__((vector_size(16)));

inline Lanes Load(const Vec4& v) {
    Lanes r;
    std::memcpy(&r, &v, sizeof r);
    return r;
}
inline void Store(Vec4& v, Lanes r) { std::memcpy(&v, &r, sizeof r); }
inline Lanes Splat(float x) { return Lanes{x, x, x, x}; }

// A column of a parent matrix (columns a0..a3) times a local column: a0*c.x + a1*c.y + a2*c.z +
// a3*c.w, summed left to right as the matrix product does. The last term stays even where c.w is
// zero: adding a zero may turn a negative zero positive.
inline Lanes Column(Lanes a0, Lanes a1, Lanes a2, Lanes a3, Lanes c) {
    return a0 * Splat(c[0]) + a1 * Splat(c[1]) + a2 * Splat(c[2]) + a3 * Splat(c[3]);
}

}  // namespace

const Mat4& Transform::Rebuild(uint64_t& newest) const {
    const uint64_t before = poseEpoch_;
    const Mat4* parentWorld = nullptr;
    newest = changed_;
    if (parent_) {
        uint64_t above;
        parentWorld = &parent_->World(above);
        newest = std::max(newest, above);
    }
    if (newest != builtFrom_) {
        // The local matrix: the rotation's columns (with a zero last row) each times its scale,
        // then the position; the same terms as the rotation matrix of the quaternion.
        const Quat& q = localRotation_;
        const float qxx = q.x * q.x, qyy = q.y * q.y, qzz = q.z * q.z;
        const float qxz = q.x * q.z, qxy = q.x * q.y, qyz = q.y * q.z;
        const float qwx = q.w * q.x, qwy = q.w * q.y, qwz = q.w * q.z;
        const Lanes c0 = Lanes{1.0f - 2.0f * (qyy + qzz), 2.0f * (qxy + qwz), 2.0f * (qxz - qwy), 0.0f} *
                         Splat(localScale_.x);
        const Lanes c1 = Lanes{2.0f * (qxy - qwz), 1.0f - 2.0f * (qxx + qzz), 2.0f * (qyz + qwx), 0.0f} *
                         Splat(localScale_.y);
        const Lanes c2 = Lanes{2.0f * (qxz + qwy), 2.0f * (qyz - qwx), 1.0f - 2.0f * (qxx + qyy), 0.0f} *
                         Splat(localScale_.z);
        const Lanes c3 = Lanes{localPosition_.x, localPosition_.y, localPosition_.z, 1.0f};
        if (parentWorld) {
            const Mat4& a = *parentWorld;
            const Lanes a0 = Load(a[0]), a1 = Load(a[1]), a2 = Load(a[2]), a3 = Load(a[3]);
            Store(world_[0], Column(a0, a1, a2, a3, c0));
            Store(world_[1], Column(a0, a1, a2, a3, c1));
            Store(world_[2], Column(a0, a1, a2, a3, c2));
            Store(world_[3], Column(a0, a1, a2, a3, c3));
        } else {
            Store(world_[0], c0);
            Store(world_[1], c1);
            Store(world_[2], c2);
            Store(world_[3], c3);
        }
        builtFrom_ = newest;
    }
    chainNewest_ = newest;
    checkedAt_ = poseEpoch_ == before ? before : kNever;
    return world_;
}

void Transform::SetPosition(const Vec3& p) {
    // World is parent times local, so the parent's inverse brings a world point down to a local
    // one; for a root the two are the same.
    SetLocalPosition(parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1.0f)) : p);
}

Quat Transform::Rotation() const {
    Settle();
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::LossyScale() const {
    Settle();
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.0f)); }

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - Position();
    // Too short to give a direction; normalising it would divide by almost nothing, so the
    // rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    SceneObject& self = Owner();
    if (parent && parent->Owner().IsTemplate() != self.IsTemplate()) return;
    // The world pose is read only when it is kept: re-parenting a pooled object under its lane
    // would otherwise build matrices it throws away.
    Vec3 wp{0.0f}, ws{1.0f};
    Quat wr = kIdentity;
    if (keepWorldPose) {
        wp = Position();
        wr = Rotation();
        ws = LossyScale();
    }
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        localPosition_ = parent_ ? Vec3(parent_->WorldToLocal() * Vec4(wp, 1.0f)) : wp;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * wr) : wr;
        const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1.0f);
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    Touch();
    self.GetHost().RefreshSubtree(self);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

size_t Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<size_t>(it - parent_->children_.begin());
}

// The order of children_ is the sibling order; no pose depends on it, so nothing is marked dirty.
void Transform::SetAsLastSibling() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_->children_.push_back(this);
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_->children_.insert(parent_->children_.begin(), this);
}

// Each part is matched against direct children only, the first of equal names winning: "a/b" takes
// child a, then its child b. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->Owner().Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

}  // namespace host
