#version 330 core

// The 4 x 4 box (offsets -2 to +1) that averages the four interleaved sample sets of the SSAO
// pass. Each bilinear fetch sits on the corner shared by four texels and returns their mean,
// so four fetches read the sixteen texels; clamping to the edge repeats the border texels as
// clamped texel coordinates would. Sixteen separate fetches cost the software rasteriser
// about twice as much.
uniform sampler2D ao_map;

out vec4 fragColour;

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(ao_map, 0));
    float sum = 0.0;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
            sum += texture(ao_map, (gl_FragCoord.xy + vec2(2 * x, 2 * y) - 1.5) * texel).r;
    }
    fragColour = vec4(vec3(sum / 4.0), 1.0);
}
