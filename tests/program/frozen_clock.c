/* Preloaded into the demo by the picture tests: SDL's clock stands still, so the player shows the
   picture of exactly the time it starts or seeks to, however long a frame takes. */
#include <stdint.h>

uint32_t SDL_GetTicks(void)
{
    return 1000;
}
