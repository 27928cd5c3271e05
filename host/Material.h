#pragma once
#include <string>

#include "host/Math.h"

namespace host {

// What a renderer is drawn with. A value: assigning a designer material to a renderer copies it.
struct Material {
    std::string name;
    Color color{};
    std::string texture;  // optional; the front-end decides what a name means

    bool operator==(const Material&) const = default;
};

}  // namespace host
