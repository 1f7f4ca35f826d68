// The lens distortion with colour dispersion over the whole picture; brightness fades it.
uniform sampler2D backBuffer;

void main()
{
    vec2 uv = gl_FragCoord.xy / windowSize;
    vec4 plain = texture2D(backBuffer, uv);
    vec4 lens = lensDispersion(backBuffer, uv, 0.6, 0.16, 0.06, DispersionSamples);
    gl_FragColor = mix(plain, lens, dispersion) * brightness;
}
