#pragma once
// Marks the scenario operations of ParticleAttractor: the steps a flight's ActionID can name. C++
// has no markers on member functions, so the attractor's table of scenario operations carries it.
struct ParticleScenario {};
