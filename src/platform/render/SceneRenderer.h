#pragma once

namespace eng {

class Scene;
class Painter;

// Draws one frame of a scene: the background of the main camera, the world's drawables (sprites,
// lines, particles, sorted by order) outside canvases, then the UI canvases.
void renderScene(Scene& scene, Painter& painter);

}  // namespace eng
