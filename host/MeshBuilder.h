#pragma once
// The vertices and triangles of a UI graphic, filled by Graphic::OnPopulateMesh.
#include <cstdint>
#include <vector>

#include "host/Math.h"

namespace host {

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
    static Color32 From(const Color& c);
};

struct UIVertex {
    Vec3 position{0.0f};
    Color32 color{};
    Vec4 uv{0.0f};
};

class MeshBuilder {
public:
    // Room for this many vertices and indices, so building a mesh of that size allocates nothing.
    void Reserve(size_t vertices, size_t indices) {
        vertices_.reserve(vertices);
        indices_.reserve(indices);
    }
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    void AddVertex(const Vec3& position, Color32 color, const Vec4& uv = Vec4(0.0f)) {
        vertices_.push_back({position, color, uv});
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    size_t VertexCount() const { return vertices_.size(); }
    size_t TriangleCount() const { return indices_.size() / 3; }
    const std::vector<UIVertex>& Vertices() const { return vertices_; }
    // Three indices a triangle.
    const std::vector<uint32_t>& Indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace host
