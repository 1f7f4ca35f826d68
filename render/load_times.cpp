/*
 * Prints the timings that the loading steps have added up, one aligned line each and then their
 * sum, by walking a local table that pairs each label with its field.
 */
#include "render/load_times.h"

void printLoadTimes(const LoadTimes& loadTimes, std::FILE* out)
{
    const struct {
        const char* name;
        double seconds;
    } steps[] = {
        {"window and GL context", loadTimes.window},
        {"loading screen", loadTimes.loadingScreen},
        {"waiting for pictures", loadTimes.pictureWait},
        {"texture uploads", loadTimes.uploads},
        {"mipmaps", loadTimes.mipmaps},
        {"programs", loadTimes.programs},
        {"waiting for the music", loadTimes.music},
        {"sound device", loadTimes.soundDevice},
        {"first frame", loadTimes.firstFrame},
    };
    double total = 0;
    for (const auto& step : steps) {
        // The longest labels have 21 characters, so a width of 22 keeps the seconds in one column.
        std::fprintf(out, "load time: %-22s %7.3f s\n", step.name, step.seconds);
        total += step.seconds;
    }
    std::fprintf(out, "load time: %-22s %7.3f s\n", "all of these", total);
    // Stays out of the total, which covers only the table's steps.
    std::fprintf(out, "load ahead: %d textures made in the setup dialog's wait, %d of them taken, uploads %.3f s\n",
                 loadTimes.texturesAhead, loadTimes.texturesTaken, loadTimes.aheadUploads);
}
