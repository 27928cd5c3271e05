#pragma once
// Position, rotation and scale of a scene object and its place in the hierarchy.
// World values are derived from the parent chain. Every change of a local value or of the parent is
// stamped with the pose epoch on that transform alone (a new epoch if it was read since its last
// change); the world matrix is cached with the newest stamp of the chain it was built from, and built
// again when a read finds a newer one. Moving a model's root touches the root only, however many
// parts ride on it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/Component.h"
#include "host/Math.h"

namespace host {

// Writes a transform's local pose later than it works the pose out, so a model posed every frame
// touches its limbs only when someone looks at them. A transform handed a writer has it write what
// it holds before the transform's pose is read or written by anyone else; a writer whose object is
// gone is passed over.
class DeferredPose {
public:
    virtual void WritePose() = 0;

protected:
    ~DeferredPose() = default;
};

class Transform final : public Component {
    HOST_COMPONENT(Transform)
public:
    Transform() = default;
    // A copy takes the local pose only; the hierarchy is rebuilt by whoever copies.
    Transform(const Transform& other);

    Vec3 LocalPosition() const {
        Settle();
        return localPosition_;
    }
    // Setting the value already held changes nothing: poses written every frame whether or not they
    // moved (animation rest poses) keep their subtree's matrices and pose versions.
    void SetLocalPosition(const Vec3& p) {
        Settle();
        if (p == localPosition_) return;
        localPosition_ = p;
        Touch();
    }
    Quat LocalRotation() const {
        Settle();
        return localRotation_;
    }
    void SetLocalRotation(const Quat& q);
    Vec3 LocalEulerDegrees() const { return ToEulerDegrees(LocalRotation()); }
    void SetLocalEulerDegrees(const Vec3& d) { SetLocalRotation(FromEulerDegrees(d)); }
    Vec3 LocalScale() const {
        Settle();
        return localScale_;
    }
    void SetLocalScale(const Vec3& s) {
        Settle();
        if (s == localScale_) return;
        localScale_ = s;
        Touch();
    }

    Vec3 Position() const {
        // A root's world position is its local one, with no matrix to build (read all the same).
        if (!parent_) {
            Settle();
            read_ = true;
            return localPosition_;
        }
        return Vec3(LocalToWorld()[3]);
    }
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerDegrees() const { return ToEulerDegrees(Rotation()); }
    void SetEulerDegrees(const Vec3& d) { SetRotation(FromEulerDegrees(d)); }
    Vec3 LossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    const Mat4& LocalToWorld() const {
        uint64_t newest;
        return World(newest);
    }
    Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

    Transform* Parent() const { return parent_; }
    // keepWorldPose: the object stays where it is in the world (its local values change); otherwise
    // its local values are kept and it moves with the new parent.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    size_t ChildCount() const { return children_.size(); }
    Transform* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return children_; }
    Transform& Root();
    bool IsChildOf(const Transform& other) const;
    size_t SiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    // Pose versions let caches of world-space values skip what has not moved. PoseVersion() changes
    // whenever this transform's world pose may have changed since LocalToWorld() was last read;
    // PoseEpoch() changes whenever any transform's does, so a cache that read every transform it
    // depends on is still valid while the epoch stands.
    uint32_t PoseVersion() const { return static_cast<uint32_t>(NewestChange()); }
    static uint64_t PoseEpoch() { return poseEpoch_; }

    // The writer that holds this transform's next local pose (see DeferredPose); nullptr for none.
    // W is a host object, so a writer that has been destroyed is known as such.
    template <class W>
    void SetDeferredPose(W* writer) {
        deferred_ = writer;
        deferredSlot_ = writer ? static_cast<const Object*>(writer)->Slot() : 0;
        deferredGeneration_ = writer ? static_cast<const Object*>(writer)->Generation() : 0;
    }
    const DeferredPose* GetDeferredPose() const { return deferred_; }
    // The subtree's world poses are to be worked out again: its writer is about to change poses
    // below this transform without writing them yet.
    void PoseChangedBelow() {
        if (!read_) return;  // nothing at or below it has been read since it last changed
        read_ = false;
        ++poseEpoch_;
    }

private:
    friend class Host;
    void Settle() const {
        if (deferred_ && detail::Registry::Generation(deferredSlot_) == deferredGeneration_) [[unlikely]]
            deferred_->WritePose();
    }
    // This transform's local pose or parent changed. It takes a new epoch only if its world pose (or
    // one below it, whose read passes through it) has been read since it last changed: a pose nobody
    // reads may change any number of times without a cache of world values being told.
    void Touch() {
        if (read_) {
            read_ = false;
            ++poseEpoch_;
        }
        changed_ = poseEpoch_;
        checkedAt_ = kNever;
    }
    static constexpr uint64_t kNever = UINT64_MAX;
    // The newest stamp of this transform and its ancestors (their deferred poses written first).
    uint64_t NewestChange() const {
        Settle();
        if (checkedAt_ == poseEpoch_) [[likely]]
            return chainNewest_;
        return WalkChain();
    }
    uint64_t WalkChain() const;
    // The world matrix, and in newest the stamp it was built from.
    const Mat4& World(uint64_t& newest) const {
        Settle();
        read_ = true;
        if (checkedAt_ == poseEpoch_ && builtFrom_ == chainNewest_) [[likely]] {
            newest = chainNewest_;
            return world_;
        }
        return Rebuild(newest);
    }
    // World() when the chain has to be walked, building the matrix again if a stamp in it is newer.
    const Mat4& Rebuild(uint64_t& newest) const;
    // In the order a read of the world pose meets them, so one that finds it built touches the
    // fewest lines: the writer and the stamps, the parent and the local pose, then the matrix.
    DeferredPose* deferred_ = nullptr;
    uint32_t deferredSlot_ = 0;
    uint32_t deferredGeneration_ = 0;
    uint64_t changed_ = 0;                     // stamp of the last change of the local pose or parent
    mutable uint64_t builtFrom_ = UINT64_MAX;  // the newest stamp world_ includes; none yet
    // The chain was last walked at this epoch and its newest stamp was chainNewest_: while the epoch
    // stands nothing read has changed, so neither has any transform of the chain (the walk read them).
    mutable uint64_t checkedAt_ = UINT64_MAX;
    mutable uint64_t chainNewest_ = 0;
    mutable bool read_ = false;                // its world pose was worked out since it last changed
    Transform* parent_ = nullptr;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{kIdentity};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    std::vector<Transform*> children_;
    inline static uint64_t poseEpoch_ = 0;
};

}  // namespace host
