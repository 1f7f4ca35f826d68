#include "tools/assetgen/catalogue.h"

#include "tools/assetgen/art.h"

namespace assetgen {

// How each size, aspect, tiling and alpha follows from the way its scene maps
// the texture (window sizes are all 16:9, 800 × 450 up to 1920 × 1080; PNG
// rows run top to bottom and every scene loads with the rows flipped, so
// texture v = 0 is the last PNG row).
const std::vector<AssetSpec>& catalogue()
{
    static const std::vector<AssetSpec> specs = {
        // Opening logo: sampled at (x/W, 2.5·y/W − 0.2), so it spans the window
        // width and 0.4 W in height: 2.5 : 1. The open band (0.7) shows v from
        // 0.01 to 0.99 and opens from the centre (v = 0.5), where the title sits.
        // Nearest filtering, so one texel per pixel at 1280 wide. Alpha never
        // reaches the window: RGB on black, bright parts feed the light rays.
        {"2a", 1280, 512, PngForm::Rgb8, false, renderOpeningTitle},
        // Noise of scenes 2, 6 and 7: addressed in 256-texel units with repeat,
        // red read as the noise value; scene 2 raises its crack pattern to the
        // power 1.4·(3·rgb(0.001 p) + rgb(0.01 p)), so the channels carry a
        // slow warm-to-cool drift around a per-texel random red.
        {"n1", 256, 256, PngForm::Rgb8, false, renderNoiseTinted},
        // Scene 3 pictures: sampled at f/(w, h) zoomed about the centre, so
        // they fill the window (16:9); 1c starts as a 2 % close-up of its
        // centre, 1a ends under growing light rays towards the centre. The
        // alpha they would carry only reaches the render target: RGB.
        {"1a", 1600, 900, PngForm::Rgb8, false, renderSunPeaks},
        {"1c", 1600, 900, PngForm::Rgb8, false, renderCloudSea},
        // Scene 3 logo flash: sampled at (0.96 u + 0.02, u − 0.3348) over the
        // whole window, so the texture covers w/0.96 × h (1.85 : 1) and wraps at
        // v = 0/1 a third of the way up the window; the emblem sits at v = 0.02
        // to 0.31 (window centre band, clear of the seam). Multiplied by 10, so
        // colours stay at or below 25/255; nearest filtering and a 16 tone × 16
        // alpha ramp make it a palette picture with tRNS.
        {"1b", 1333, 720, PngForm::Palette8, false, renderFlashEmblem},
        // Scene 4 noise: red only, mipmapped, repeated; white noise per texel
        // is the value-noise base its cloud octaves expect. Greyscale.
        {"n2", 256, 256, PngForm::Grey8, false, renderNoiseGrey},
        // Scene 4 picture: f/(w, h) plus a vertical offset running from 0.15
        // to −0.15 with repeat, so 16:9 and seamless top to bottom (and left to
        // right for the filtered edge columns). Adam7 interlaced.
        {"36", 1600, 900, PngForm::Rgb8, true, renderInkColumn},
        // Scene 5 overlays: sampled at f/(w, h), 16:9 over the whole window,
        // added as colour × alpha; only the band 0.15 < v < 0.85 is drawn, so
        // the lettering stays inside it. Full-HD so the type is sharp.
        {"5a", 1920, 1080, PngForm::Rgba8, false, renderEventLogo},
        {"5b", 1920, 1080, PngForm::Rgba8, false, renderEventYear},
        // Scene 5 picture: 0.5 + p with p turned up to 1.1 rad and zoomed
        // 1 → 0.56, repeating: 16:9 and seamless on both axes; its bright stars
        // feed the light rays, so mostly dark with bright points.
        {"29", 1600, 900, PngForm::Rgb8, false, renderStarNebulaTile},
        // Scene 7 greetings: column 0.024 < x < 0.276 sampled at
        // 4·(uv + (0.1, 0.03)) − 1.5, so each shows 0.25 w × 0.25 h (16:9) and the
        // three bands reveal v ∈ [0.02, 1], [0.22, 1] and [0.22, 1] without a
        // seam: the names sit in v 0.35 to 0.9 (the same place in all three),
        // transparent margins all round because the textures repeat.
        {"7a", 640, 360, PngForm::Rgba8, false, renderGreetingMerovane},
        {"7b", 640, 360, PngForm::Rgba8, false, renderGreetingTalquin},
        {"7c", 640, 360, PngForm::Rgba8, false, renderGreetingSorbel},
        // Scene 8 panels: texel (0.5 − q.y/1.61, 0.5 − q.x/1.01) over the panel
        // |q.x| ≤ 0.5, |q.y| ≤ 0.8, turned so that s runs to the right and t
        // upwards on screen: landscape 1.61 : 1.01 (1024 × 642), shown upright.
        // Alpha below 1 lets the tunnel through: the planet and moon discs and
        // the flow lines are cut out, the crystal glass is translucent.
        {"1", 1024, 642, PngForm::Rgb8, false, renderRingedGiant},
        {"2", 1024, 642, PngForm::Rgb8, false, renderDuskRange},
        {"3", 1024, 642, PngForm::Rgb8, false, renderMandelbrotSpiral},
        {"4", 1024, 642, PngForm::Rgb8, true, renderCloudscape},
        {"5", 1024, 642, PngForm::Rgba8, false, renderOceanWorld},
        {"6", 1024, 642, PngForm::Rgb8, false, renderDunes},
        {"7", 1024, 642, PngForm::Rgb8, false, renderAttractor},
        {"8", 1024, 642, PngForm::Rgb8, false, renderAurora},
        {"9", 1024, 642, PngForm::Rgb8, false, renderJuliaFiligree},
        {"10", 1024, 642, PngForm::Rgba8, true, renderCrateredMoon},
        {"11", 1024, 642, PngForm::Rgb8, false, renderMesas},
        {"12", 1024, 642, PngForm::Rgb8, false, renderMarble},
        {"13", 1024, 642, PngForm::Rgb8, false, renderNewton},
        {"14", 1024, 642, PngForm::Rgb8, false, renderMoonriseSea},
        {"15", 1024, 642, PngForm::Rgba8, false, renderCrystalGlass},
        {"16", 1024, 642, PngForm::Rgb8, false, renderEmberWorld},
        {"17", 1024, 642, PngForm::Rgb8, true, renderBurningShip},
        {"18", 1024, 642, PngForm::Rgb8, false, renderIslands},
        {"19", 1024, 642, PngForm::Rgba8, false, renderFlowLines},
        {"20", 1024, 642, PngForm::Rgb8, false, renderOrbitalDawn},
        // Closing logo: sampled at (X/w, 2Y/w − 0.33), hidden below 42 % of the
        // height: spans the width and w/2 in height (2 : 1); in a 16:9 window v
        // runs 0.14 to 0.80 above the cut and the text band takes the window
        // below 51 %, so the logo lives in v 0.28 to 0.78. Mixed by its alpha.
        {"9a", 1920, 960, PngForm::Rgba8, false, renderClosingLogo},
        // Closing text: lower half, sampled at (uv.x, 2 uv.y − 0.03): full width
        // × half the height (3.56 : 1), v from −0.03 to 0.99 with repeat, so the
        // top and bottom rows stay clear. Mixed by its alpha. Adam7 interlaced.
        {"9b", 1920, 540, PngForm::Rgba8, true, renderClosingText},
        // Closing background: (1 − 2 f/(w, h)) turned a full circle over the
        // scene, zoomed to 0.55–0.75 and repeating: seamless on both axes. The
        // turn happens in normalised coordinates, so a square tile keeps the
        // same horizontal stretch at every angle. Shown at 15 %: soft,
        // isotropic content, stored with 16-bit samples.
        {"27", 1024, 1024, PngForm::Rgb16, false, renderDeepFieldTile},
    };
    return specs;
}

}  // namespace assetgen
