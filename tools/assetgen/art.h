// Renderers of the individual pictures. Each returns a display-referred
// picture of exactly the requested size; the catalogue fixes sizes and forms.
#pragma once

#include "tools/assetgen/raster.h"

namespace assetgen {

// Title, logos, captions and text (art_type.cpp).
FloatImage renderOpeningTitle(int width, int height);      // "2a"
FloatImage renderFlashEmblem(int width, int height);       // "1b"
FloatImage renderEventLogo(int width, int height);         // "5a"
FloatImage renderEventYear(int width, int height);         // "5b"
FloatImage renderGreetingMerovane(int width, int height);  // "7a"
FloatImage renderGreetingTalquin(int width, int height);   // "7b"
FloatImage renderGreetingSorbel(int width, int height);    // "7c"
FloatImage renderClosingLogo(int width, int height);       // "9a"
FloatImage renderClosingText(int width, int height);       // "9b"

// Noise textures (art_noise.cpp).
FloatImage renderNoiseTinted(int width, int height);  // "n1"
FloatImage renderNoiseGrey(int width, int height);    // "n2"

// Landscapes under the dusk sky (art_terrain.cpp).
FloatImage renderDuskRange(int width, int height);
FloatImage renderSunPeaks(int width, int height);
FloatImage renderDunes(int width, int height);
FloatImage renderMesas(int width, int height);
FloatImage renderIslands(int width, int height);
FloatImage renderCloudSea(int width, int height);

// Space: planets, moons, nebulae (art_space.cpp).
FloatImage renderRingedGiant(int width, int height);
FloatImage renderOceanWorld(int width, int height);
FloatImage renderCrateredMoon(int width, int height);
FloatImage renderEmberWorld(int width, int height);
FloatImage renderOrbitalDawn(int width, int height);
FloatImage renderStarNebulaTile(int width, int height);
FloatImage renderDeepFieldTile(int width, int height);

// Skies and water (art_sky.cpp).
FloatImage renderCloudscape(int width, int height);
FloatImage renderAurora(int width, int height);
FloatImage renderMoonriseSea(int width, int height);

// Fractals (art_fractal.cpp).
FloatImage renderMandelbrotSpiral(int width, int height);
FloatImage renderJuliaFiligree(int width, int height);
FloatImage renderNewton(int width, int height);
FloatImage renderAttractor(int width, int height);
FloatImage renderBurningShip(int width, int height);

// Abstract forms (art_abstract.cpp).
FloatImage renderInkColumn(int width, int height);
FloatImage renderMarble(int width, int height);
FloatImage renderCrystalGlass(int width, int height);
FloatImage renderFlowLines(int width, int height);

}  // namespace assetgen
