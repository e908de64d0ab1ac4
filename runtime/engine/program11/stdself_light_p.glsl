#version 330 core

// Self-luminous surfaces (lamp shades, bulbs): the texture times the colour, unlit. A lamp
// tints its bulb through the entity colour; only its red, green and blue count, since its
// alpha carries no coverage (it exceeds 1 on a bright lamp).
uniform sampler2D diffuse;
uniform vec4 entityColour;

in vec3 worldPosition;
in vec3 worldNormal;
in vec3 worldTangent;
in vec2 uv;
in vec4 colour;

out vec4 fragColour;

void main()
{
    vec4 texel = texture(diffuse, uv);
    vec3 tint = entityColour.a > 0.0 ? entityColour.rgb : vec3(1.0);
    fragColour = vec4(texel.rgb * colour.rgb * tint, texel.a * colour.a);
}
