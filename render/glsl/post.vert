// Shared by every post program: as the scene vertex program, with the post block.
uniform vec4 screenPar[5];
varying vec2 screen_coord;

void main()
{
    gl_Position = gl_Vertex;
    screen_coord = vec2(gl_Vertex.x / (screenPar[3].y / screenPar[3].x), gl_Vertex.y);
}
