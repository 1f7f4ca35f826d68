// The picture over the whole viewport: the rectangle's corners are the texture's corners.
varying vec2 picture_coord;

void main()
{
    gl_Position = gl_Vertex;
    picture_coord = gl_Vertex.xy * 0.5 + 0.5;
}
