uniform sampler2D picture;
varying vec2 picture_coord;

void main()
{
    gl_FragColor = texture2D(picture, picture_coord);
}
