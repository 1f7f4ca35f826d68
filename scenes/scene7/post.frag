// The lens distortion with colour dispersion, then the greetings in a column at the left edge:
// three bands, each showing its picture by its own amount; brightness fades the whole.
uniform sampler2D backBuffer;
uniform sampler2D merovane;
uniform sampler2D talquin;
uniform sampler2D sorbel;

void main()
{
    vec2 uv = gl_FragCoord.xy / windowSize;
    vec4 lens = lensDispersion(backBuffer, uv, 0.4, 0.14, 0.04, DispersionSamples);
    vec4 colour = mix(texture2D(backBuffer, uv), lens, dispersion);

    // Sampled everywhere so that the mipmap level is well defined at the column's edges.
    vec2 g = 4.0 * (uv + vec2(0.1, 0.03)) - 1.5;
    vec4 top = texture2D(merovane, g) * greetFade1;
    vec4 middle = texture2D(talquin, g) * greetFade2;
    vec4 bottom = texture2D(sorbel, g) * greetFade3;
    vec4 greeting = vec4(0.0);
    if (uv.x > 0.024 && uv.x < 0.276)
        greeting = uv.y < 0.4 ? bottom : uv.y < 0.6 ? middle : top;
    gl_FragColor = mix(colour, colour + greeting, greeting.a) * brightness;
}
