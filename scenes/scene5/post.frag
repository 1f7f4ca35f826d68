// Colour split: red and blue taken from points shifted in opposite directions.
uniform sampler2D backBuffer;

void main()
{
    vec2 uv = gl_FragCoord.xy / windowSize;
    vec4 plain = texture2D(backBuffer, uv);
    vec4 color = plain;
    if (splitMix > 0.0) {
        vec2 o = colourSplit * vec2(cos(0.5), sin(0.5));
        vec4 split = vec4(texture2D(backBuffer, uv + o).r, plain.g, texture2D(backBuffer, uv - o).b, plain.a);
        color = mix(color, split, splitMix);
    }
    gl_FragColor = color;
}
