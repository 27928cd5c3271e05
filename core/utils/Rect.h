#pragma once
namespace Kestrel::Core::Runtime::Utils {

// An axis-aligned rectangle; x and y are its minimum corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const Rect&) const = default;
};

}  // namespace Kestrel::Core::Runtime::Utils
