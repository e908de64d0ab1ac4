#version 330 core

uniform mat4 worldViewProj;
uniform mat4 world;
// Per-object values, copied from each object's own material.
uniform vec4 materialColour;
uniform vec2 uvScale;
uniform vec2 innerUvScale;
// The entity's own tint, for the programs that take one.
#ifdef ENTITY_COLOUR
uniform vec4 entityColour;
#endif

in vec4 vertex;
in vec3 normal;
in vec4 tangent;
in vec2 uv0;

out vec3 worldPosition;
out vec3 worldNormal;
out vec3 worldTangent;
out vec2 uv;
out vec4 colour;

void main()
{
    gl_Position = worldViewProj * vertex;
    worldPosition = (world * vertex).xyz;
    worldNormal = mat3(world) * normal;
    worldTangent = mat3(world) * tangent.xyz;
    uv = uv0 * uvScale * innerUvScale;
#ifdef ENTITY_COLOUR
    // An entity without a colour of its own reads zero: it keeps the material's colour.
    colour = materialColour * (entityColour.a > 0.0 ? entityColour : vec4(1.0));
#else
    colour = materialColour;
#endif
}
