// Light rays fading out, then a mosaic of growing blocks; brightness fades the whole picture.
uniform sampler2D backBuffer;

void main()
{
    vec2 uv = gl_FragCoord.xy / windowSize;
    vec4 c0 = texture2D(backBuffer, uv);
    vec4 color = c0;
    if (rayAmount > 0.0)
        color = raysOver(c0, backBuffer, uv, rayDecay, clamp(rayAmount, 0.0, 1.0));
    if (mosaicAmount > 0.0) {
        vec2 block = blockSize / windowSize;
        vec2 centre = block * floor(uv / block) + block / 2.0;
        color = mix(color, texture2D(backBuffer, centre), clamp(mosaicAmount, 0.0, 1.0));
    }
    gl_FragColor = clamp(color, 0.0, 1.0) * brightness;
}
