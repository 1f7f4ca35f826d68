/*
 * Picks the base folder of the demo's files by testing candidate folders in turn, and words the
 * error for when none fits. findDemoResources supplies the working directory and the names from
 * demoFiles; findResourceFolder searches and records where it looked, which
 * resourcesMissingMessage then lists.
 */
#include "shell/resource_folder.h"

#include <filesystem>
#include <system_error>

#include "audio/music.h"
#include "scenes/timeline.h"

namespace fs = std::filesystem;

namespace {

// Relative to the executable's folder: an installed copy is bin/orbidane beside share/orbidane.
constexpr const char* InstalledData = "../share/orbidane";

bool holdsAny(const fs::path& base, const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        // With an error code, exists reports a failure instead of throwing, and a path that cannot
        // be checked counts as absent.
        std::error_code error;
        if (fs::exists(base / file, error))
            return true;
    }
    return false;
}

}  // namespace

ResourceSearch findResourceFolder(const std::string& workingDirectory, const std::string& executable,
                                  const std::vector<std::string>& files)
{
    std::vector<fs::path> candidates{fs::path(workingDirectory)};
    if (!executable.empty()) {
        const fs::path folder = fs::path(executable).parent_path();
        candidates.push_back(folder);
        // The ".." is resolved on the text alone: /opt/bin gives /opt/share/orbidane.
        candidates.push_back((folder / InstalledData).lexically_normal());
    }
    ResourceSearch search;
    for (const fs::path& base : candidates) {
        // Recorded before the test, so the list includes the folder that matches.
        search.searched.push_back((base / "resources").string());
        if (holdsAny(base, files)) {
            search.base = base.string();
            break;
        }
    }
    return search;
}

std::vector<std::string> demoFiles()
{
    std::vector<std::string> files;
    for (const PictureRequest& picture : scenePictures())
        files.push_back(picture.path);
    files.push_back(musicPath);
    return files;
}

ResourceSearch findDemoResources(const std::string& executable)
{
    std::error_code error;
    return findResourceFolder(fs::current_path(error).string(), executable, demoFiles());
}

std::string resourcesMissingMessage(const ResourceSearch& search)
{
    std::string message = "No resources found: the demo's pictures and music were looked for in";
    for (const std::string& folder : search.searched)
        message += "\n" + folder;
    return message;
}
