// The picture over the whole viewport: the rectangle's corners are the texture's corners.
attribute vec4 corner;
varying vec2 picture_coord;

void main()
{
    gl_Position = corner;
    picture_coord = corner.xy * 0.5 + 0.5;
}
