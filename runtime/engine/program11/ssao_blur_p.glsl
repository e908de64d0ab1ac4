#version 330 core

uniform sampler2D ao_map;

out vec4 fragColour;

void main()
{
    ivec2 size = textureSize(ao_map, 0);
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    float sum = 0.0;
    for (int y = -2; y < 2; ++y) {
        for (int x = -2; x < 2; ++x)
            sum += texelFetch(ao_map, clamp(pixel + ivec2(x, y), ivec2(0), size - 1), 0).r;
    }
    fragColour = vec4(vec3(sum / 16.0), 1.0);
}
