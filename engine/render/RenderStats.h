// Counters of the last rendered frame.
#pragma once

namespace engine {

struct RenderStats {
    int drawCalls = 0;  // every GL draw call the scene renderer made
    int triangles = 0;  // triangles submitted, instances included
    int instances = 0;  // mesh instances drawn
    int batches = 0;    // instanced mesh draws
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int particles = 0;
    int shadows = 0;
    int debugLines = 0;
    int meshUploads = 0;        // meshes sent to the GPU this frame (new or changed)
    bool rested = false;        // nothing was drawn: the picture on screen was this frame's already
    double cullSeconds = 0;     // culling and collecting
    double batchSeconds = 0;    // grouping and sorting
    double submitSeconds = 0;   // GL calls, including the instance upload
    double presentSeconds = 0;  // swap (the rasterizer finishing the frame) and pacing
};

}  // namespace engine
