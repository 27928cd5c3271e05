#pragma once
// A small scene of every shape under a camera, used when the game's scene is not available.
namespace host {
class Host;
}

void BuildPreviewScene(host::Host& host);
