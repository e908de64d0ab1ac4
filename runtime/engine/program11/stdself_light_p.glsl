#version 330 core

// Self-luminous surfaces (lamp shades, bulbs): the texture times the colour, unlit.
uniform sampler2D diffuse;

in vec3 worldPosition;
in vec3 worldNormal;
in vec3 worldTangent;
in vec2 uv;
in vec4 colour;

out vec4 fragColour;

void main()
{
    vec4 texel = texture(diffuse, uv);
    fragColour = vec4(texel.rgb * colour.rgb, texel.a * colour.a);
}
