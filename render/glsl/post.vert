// Shared by every post program: as the scene vertex program, with the post block.
uniform vec4 screenPar[5];
attribute vec4 corner;
varying vec2 screen_coord;

void main()
{
    gl_Position = corner;
    screen_coord = vec2(corner.x / (screenPar[3].y / screenPar[3].x), corner.y);
}
