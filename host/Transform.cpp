#include "host/Transform.h"

#include <algorithm>

#include "host/Host.h"
#include "host/SceneObject.h"

namespace host {

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.LocalPosition()),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

uint64_t Transform::NewestChange() const {
    Settle();
    if (checkedAt_ == poseEpoch_) return chainNewest_;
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

// Setting the value already held changes nothing: poses written every frame whether or not they
// moved (animation rest poses) keep their subtree's matrices and pose versions.
void Transform::SetLocalPosition(const Vec3& p) {
    Settle();
    if (p == localPosition_) return;
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
    Settle();
    if (q == localRotation_) return;  // before normalising, which may move the last bit
    const Quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
    Settle();
    if (s == localScale_) return;
    localScale_ = s;
    Touch();
}

const Mat4& Transform::LocalToWorld() const {
    uint64_t newest;
    return World(newest);
}

const Mat4& Transform::World(uint64_t& newest) const {
    Settle();
    read_ = true;
    if (checkedAt_ == poseEpoch_ && builtFrom_ == chainNewest_) {
        newest = chainNewest_;
        return world_;
    }
    const uint64_t before = poseEpoch_;
    const Mat4* parentWorld = nullptr;
    newest = changed_;
    if (parent_) {
        uint64_t above;
        parentWorld = &parent_->World(above);
        newest = std::max(newest, above);
    }
    if (newest != builtFrom_) {
        // Rotation columns scaled, translation last: the product of the three matrices, built directly.
        Mat4 local = glm::mat4_cast(localRotation_);
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = Vec4(localPosition_, 1.0f);
        world_ = parentWorld ? *parentWorld * local : local;
        builtFrom_ = newest;
    }
    chainNewest_ = newest;
    checkedAt_ = poseEpoch_ == before ? before : kNever;
    return world_;
}

void Transform::SetPosition(const Vec3& p) {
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
