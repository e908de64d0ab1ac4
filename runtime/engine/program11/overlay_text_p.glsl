#version 330 core

// Glyph coverage lives in the font texture's alpha.
uniform sampler2D glyphs;

in vec4 vertexColour;
in vec2 texCoord;

out vec4 fragColour;

void main()
{
    fragColour = vec4(vertexColour.rgb, vertexColour.a * texture(glyphs, texCoord).a);
}
