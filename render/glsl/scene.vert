// Shared by every scene program: the rectangle's corners pass through unchanged, and
// screen_coord gets square units (x spans +-width/height).
uniform vec4 fpar[5];
attribute vec4 corner;
varying vec2 screen_coord;

void main()
{
    gl_Position = corner;
    screen_coord = vec2(corner.x / (fpar[3].y / fpar[3].x), corner.y);
}
