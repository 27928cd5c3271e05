#pragma once
#include <cstdint>
#include <string>

#include "host/Renderer.h"

namespace host {

// A flat picture in the world, facing the object's -z (towards a camera looking along +z).
class SpriteRenderer final : public Renderer {
    HOST_COMPONENT(SpriteRenderer)
public:
    std::string sprite;
    Color color{};  // tint, alpha included
    Vec2 size{1.0f, 1.0f};
    bool flipX = false;
    bool flipY = false;
    int32_t sortingOrder = 0;

    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;
};

}  // namespace host
