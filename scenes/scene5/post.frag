// Colour split: red and blue taken from points shifted in opposite directions.
uniform vec4 screenPar[5];
uniform sampler2D backBuffer;

void main()
{
    vec2 size = screenPar[3].xy;
    float splitMix = screenPar[1].y;
    float colourSplit = screenPar[4].x;

    vec2 uv = gl_FragCoord.xy / size;
    vec4 plain = texture2D(backBuffer, uv);
    vec4 color = plain;
    if (splitMix > 0.0) {
        vec2 o = colourSplit * vec2(cos(0.5), sin(0.5));
        vec4 split = vec4(texture2D(backBuffer, uv + o).r, plain.g, texture2D(backBuffer, uv - o).b, plain.a);
        color = mix(color, split, splitMix);
    }
    gl_FragColor = color;
}
