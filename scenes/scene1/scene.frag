// The logo across the window width at 2.5 : 1, its bottom at 0.08 of the width.
uniform sampler2D logo;

void main()
{
    float width = windowSize.x;
    vec2 f = gl_FragCoord.xy;
    gl_FragColor = texture2D(logo, vec2(f.x / width, 2.5 * f.y / width - 0.2));
}
