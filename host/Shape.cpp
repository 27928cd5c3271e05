/*
 * Answers geometric questions about boxes, spheres and capsules: bounds, containment, ray hits and
 * overlap. Round shapes are tested by comparing a squared distance from a centre or core segment
 * with a squared radius, while boxes are measured along their own axes. Those axes must be unit
 * length and perpendicular, and ray directions must be unit length for distances to come out
 * right. A ray that starts inside a shape does not hit it, and a Raycast that returns false leaves
 * distance and normal untouched.
 */
#include "host/Shape.h"

#include <cmath>
#include <limits>

namespace host {

namespace {
constexpr float kEps = 1e-9f;

Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment this short counts as the point a, which avoids dividing by almost zero.
    if (len2 < kEps) return a;
    // The projection of p, as a fraction of the segment. From (0,0,0) to (10,0,0), the point
    // (12,3,0) gives 1.2, clamped to 1, so the answer is b.
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1q1 and p2q2.
float SegmentSegmentDist2(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEps && e <= kEps) return glm::dot(r, r);
    if (a <= kEps) {
        // The first segment is a point, so s stays 0 and t is that point's projection on the
        // second.
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // The closest point between the two infinite lines, clamped to the first segment.
            // Parallel lines have a denom near 0 and no single closest point, so s starts at 0 and
            // t follows from it.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves 0..1 it is pinned to that end and s is solved again for it. For
            // (0,0,0)-(4,0,0) against (6,1,0)-(6,5,0), s is 1 and t is -0.25; t becomes 0, s stays
            // 1, and the squared distance is 4 + 1 = 5.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 c1 = p1 + d1 * s, c2 = p2 + d2 * t;
    return glm::dot(c1 - c2, c1 - c2);
}

// Only the part of the offset beyond each half extent counts, so a point inside gives exactly 0.
// With halves of 1 and an offset of (3,0,2) along the axes, the result is 4 + 0 + 1 = 5.
float BoxPointDist2(const Shape& box, const Vec3& p) {
    const Vec3 d = p - box.center;
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        const float x = glm::dot(d, box.axis[i]);
        const float excess = std::abs(x) - box.half[i];
        if (excess > 0) sum += excess * excess;
    }
    return sum;
}

// Separating axis test: two boxes are apart exactly when their projections are apart on one of 15
// axes, namely three face axes of each box and the nine cross products of their edges. Touching
// boxes overlap.
bool BoxBox(const Shape& A, const Shape& B) {
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A.axis[i], B.axis[j]);
            // The epsilon keeps near-parallel edges from producing a null cross-product axis.
            AbsR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    const Vec3 d = B.center - A.center;
    // The offset between centres in A's axes; the tests below all work in that frame.
    const float t[3] = {glm::dot(d, A.axis[0]), glm::dot(d, A.axis[1]), glm::dot(d, A.axis[2])};
    const Vec3& a = A.half;
    const Vec3& b = B.half;
    float ra, rb;
    for (int i = 0; i < 3; ++i) {
        ra = a[i];
        // How far B reaches along A's axis i. For aligned cubes with halves of 1 and centres 2.5
        // apart, 2.5 exceeds 1 + 1 and the boxes are apart.
        rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        rb = b[j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis here is A's edge i crossed with B's edge j. It is not normalised, which
            // does no harm as both sides of the comparison scale with its length.
            ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool BoxCapsule(const Shape& box, const Shape& cap) {
    // The squared distance from a point moving along the segment to the box is convex in the
    // segment parameter, so a golden-section search finds its minimum.
    float lo = 0, hi = 1;
    // The golden ratio's inverse lets one of the two probes serve again in the next step, so each
    // step evaluates f just once. The interval falls below 1e-5 after about 24 steps, well before
    // the limit of 40.
    const float g = 0.618034f;
    auto f = [&](float s) { return BoxPointDist2(box, cap.a + (cap.b - cap.a) * s); };
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    // The probes lie strictly between the ends, so the ends are tried as well.
    const float best = std::min({f(0.0f), f(1.0f), f1, f2});
    return best <= cap.radius * cap.radius;
}

bool RaySphere(const Vec3& o, const Vec3& n, const Vec3& c, float r, float& t) {
    // Worked in double: near tangency the answer hangs on the small offset of the centre off the
    // line, which single precision loses to rounding when the sphere is far away.
    // The direction is renormalised too: a float unit vector is off by some 1e-7, which far away
    // matters as much.
    const glm::dvec3 m = glm::dvec3(o) - glm::dvec3(c), dir = glm::normalize(glm::dvec3(n));
    const double rr = static_cast<double>(r) * r;
    const double b = glm::dot(m, dir);
    const double cc = glm::dot(m, m) - rr;
    if (cc <= 0) return false;  // inside
    if (b > 0) return false;    // outside and heading away
    // The discriminant from that offset itself rather than b^2 - cc, which nearly cancel there.
    const glm::dvec3 off = m - b * dir;
    const double disc = rr - glm::dot(off, off);
    if (disc < 0) return false;
    // The nearer root as cc / q: q adds two non-negative terms, so nothing cancels.
    const double q = std::sqrt(disc) - b;
    // Keeps the division below from a zero q, and rejects NaN too.
    if (!(q > 0)) return false;
    // From (-5,0,0) along +x to a unit sphere at the origin, b is -5, cc 24 and disc 1, so q is 6
    // and t is 4.
    t = static_cast<float>(cc / q);
    return t >= 0;
}
}  // namespace

Shape Shape::Box(const Vec3& center, const Vec3 axes[3], const Vec3& half) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    for (int i = 0; i < 3; ++i) s.axis[i] = axes[i];
    s.half = half;
    return s;
}

Shape Shape::Sphere(const Vec3& center, float radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

Shape Shape::Capsule(const Vec3& a, const Vec3& b, float radius) {
    Shape s;
    s.kind = Kind::Capsule;
    s.center = (a + b) * 0.5f;
    s.a = a;
    s.b = b;
    s.radius = radius;
    return s;
}

Bounds Shape::ComputeBounds() const {
    switch (kind) {
        case Kind::Box: {
            // The reach of a turned box along each world axis. A cube with halves of 1 turned 45
            // degrees about z reaches about 1.414 in x and y.
            const Vec3 e = glm::abs(axis[0]) * half.x + glm::abs(axis[1]) * half.y + glm::abs(axis[2]) * half.z;
            return {center - e, center + e};
        }
        case Kind::Sphere: return {center - Vec3(radius), center + Vec3(radius)};
        case Kind::Capsule: return {glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius)};
    }
    return {};
}

bool Shape::Contains(const Vec3& p) const {
    switch (kind) {
        case Kind::Box: return BoxPointDist2(*this, p) <= 0;
        case Kind::Sphere: return glm::dot(p - center, p - center) <= radius * radius;
        case Kind::Capsule: {
            const Vec3 q = ClosestOnSegment(p, a, b);
            return glm::dot(p - q, p - q) <= radius * radius;
        }
    }
    return false;
}

bool Shape::Raycast(const Vec3& o, const Vec3& n, float maxDistance, float& distance, Vec3& normal) const {
    switch (kind) {
        case Kind::Box: {
            const Vec3 d = o - center;
            // Slab test: the ray is in the box from its latest entry into a pair of faces to its
            // earliest exit from one. From (-5,0.5,0) along +x to a cube with halves of 1 at the
            // origin, x gives 4 to 6 and the other axes set no limit, so it hits at 4 with normal
            // -x.
            float tmin = -std::numeric_limits<float>::infinity();
            float tmax = std::numeric_limits<float>::infinity();
            int entry = -1;
            float entrySign = 0;
            for (int i = 0; i < 3; ++i) {
                const float po = glm::dot(d, axis[i]);
                const float pd = glm::dot(n, axis[i]);
                // A ray parallel to these faces misses if it starts outside them; otherwise they
                // set no limit.
                if (std::abs(pd) < kEps) {
                    if (std::abs(po) > half[i]) return false;
                    continue;
                }
                float t1 = (-half[i] - po) / pd, t2 = (half[i] - po) / pd;
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > tmin) {
                    tmin = t1;
                    entry = i;
                    entrySign = pd > 0 ? -1.0f : 1.0f;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            // A negative tmin means the ray starts inside the box or the box lies behind it.
            if (entry < 0 || tmin < 0 || tmin > maxDistance) return false;
            distance = tmin;
            normal = axis[entry] * entrySign;
            return true;
        }
        case Kind::Sphere: {
            float t;
            if (!RaySphere(o, n, center, radius, t) || t > maxDistance) return false;
            distance = t;
            normal = glm::normalize(o + n * t - center);
            return true;
        }
        case Kind::Capsule: {
            // Without this, a ray starting in the middle part could report entering an end sphere
            // from within the capsule.
            if (Contains(o)) return false;
            // The capsule is the union of its two end spheres and the open cylinder between them; for a
            // ray starting outside, the first entry into the union is the nearest of the three entries.
            float best = std::numeric_limits<float>::infinity(), t;
            if (RaySphere(o, n, a, radius, t)) best = t;
            if (RaySphere(o, n, b, radius, t)) best = std::min(best, t);
            const Vec3 dv = b - a, m = o - a;
            const float dd = glm::dot(dv, dv), md = glm::dot(m, dv), nd = glm::dot(n, dv);
            // Coefficients of qa*t^2 + 2*qb*t + qc = 0 for the endless cylinder, scaled by dd to
            // avoid a division. qa nears 0 when the ray runs along the axis, where it can only
            // enter through an end sphere.
            const float qa = dd - nd * nd;
            if (dd > kEps && qa > kEps) {
                const float qb = dd * glm::dot(m, n) - nd * md;
                const float qc = dd * (glm::dot(m, m) - radius * radius) - md * md;
                const float disc = qb * qb - qa * qc;
                if (disc >= 0) {
                    t = (-qb - std::sqrt(disc)) / qa;
                    // The hit's place along the axis, also scaled by dd, so 0..dd is the stretch
                    // between the ends. For a = (0,0,0), b = (0,4,0), radius 1 and a ray from
                    // (-5,2,0) along +x, t is (80 - 16) / 16 = 4 and along is 8 of 16.
                    const float along = md + t * nd;
                    if (t >= 0 && along >= 0 && along <= dd) best = std::min(best, t);
                }
            }
            if (!(best <= maxDistance)) return false;
            distance = best;
            const Vec3 p = o + n * best;
            const Vec3 axisPoint = ClosestOnSegment(p, a, b);
            const Vec3 out = p - axisPoint;
            // With a radius near 0 the hit lies on the axis itself and has no outward direction,
            // so the normal faces back along the ray.
            normal = glm::dot(out, out) > kEps ? glm::normalize(out) : -n;
            return true;
        }
    }
    return false;
}

bool Shape::Overlap(const Shape& s, const Shape& t) {
    using K = Kind;
    // Ordering the pair leaves six combinations to handle instead of nine; the branches below rely
    // on the order of the Kind values.
    if (s.kind > t.kind) return Overlap(t, s);  // Box < Sphere < Capsule
    if (s.kind == K::Box) {
        switch (t.kind) {
            case K::Box: return BoxBox(s, t);
            case K::Sphere: return BoxPointDist2(s, t.center) <= t.radius * t.radius;
            case K::Capsule: return BoxCapsule(s, t);
        }
    }
    if (s.kind == K::Sphere) {
        if (t.kind == K::Sphere) {
            const float r = s.radius + t.radius;
            return glm::dot(s.center - t.center, s.center - t.center) <= r * r;
        }
        const Vec3 q = ClosestOnSegment(s.center, t.a, t.b);
        const float r = s.radius + t.radius;
        return glm::dot(s.center - q, s.center - q) <= r * r;
    }
    // Two capsules meet when their core segments come within the sum of the radii; touching
    // counts.
    const float r = s.radius + t.radius;
    return SegmentSegmentDist2(s.a, s.b, t.a, t.b) <= r * r;
}

}  // namespace host
