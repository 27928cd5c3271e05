#pragma once
// The picture every flying icon of one attractor shows, taken once when the attractor wakes.
#include <string>
#include <utility>

struct ParticlePartData {
    std::string Sprite;

    ParticlePartData() = default;
    explicit ParticlePartData(std::string sprite) : Sprite(std::move(sprite)) {}
};
