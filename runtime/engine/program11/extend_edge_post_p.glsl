#version 330 core

// Colours pixels near a marked silhouette; the stencil keeps the silhouette itself clear.
uniform sampler2D extend_edge_stencil;
uniform vec3 edgeColour;

out vec4 fragColour;

const int Width = 3;

void main()
{
    ivec2 size = textureSize(extend_edge_stencil, 0);
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    for (int y = -Width; y <= Width; ++y) {
        for (int x = -Width; x <= Width; ++x) {
            ivec2 p = pixel + ivec2(x, y);
            if (p.x < 0 || p.y < 0 || p.x >= size.x || p.y >= size.y)
                continue;
            if (texelFetch(extend_edge_stencil, p, 0).r > 0.5) {
                fragColour = vec4(edgeColour, 1.0);
                return;
            }
        }
    }
    discard;
}
