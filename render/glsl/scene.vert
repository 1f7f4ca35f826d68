// Shared by every scene program: the rectangle's corners pass through unchanged, and
// screen_coord gets square units (x spans +-width/height).
uniform vec4 fpar[5];
varying vec2 screen_coord;

void main()
{
    gl_Position = gl_Vertex;
    screen_coord = vec2(gl_Vertex.x / (fpar[3].y / fpar[3].x), gl_Vertex.y);
}
