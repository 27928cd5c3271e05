#pragma once
// The base of what the front-end draws. A renderer that is not live in the scene is not drawn.
#include "host/Component.h"
#include "host/Material.h"

namespace host {

class Renderer : public Component {
public:
    Material material;

protected:
    Renderer() = default;
    Renderer(const Renderer& other) : Component(other), material(other.material) {}
};

}  // namespace host
