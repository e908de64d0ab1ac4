#version 330 core

uniform vec4 panelColour;

out vec4 fragColour;

void main()
{
    fragColour = panelColour;
}
