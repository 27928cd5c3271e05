#pragma once
// A picture on a UI canvas: a sprite (by name, see Sprites.h) tinted by its colour, stretched over its
// rectangle. With no sprite it is a plain rectangle of its colour.
#include <string>

#include "host/Graphic.h"

namespace host {

class Image final : public Graphic {
    HOST_COMPONENT(Image)
public:
    std::string sprite;
    bool preserveAspect = false;

    Image() = default;
    Image(const Image&) = default;
};

}  // namespace host
