// Finding the folder the demo's files are read from: the working directory's resources/ first,
// then the one beside the executable, then the installed data folder.
#pragma once
#include <string>
#include <vector>

struct ResourceSearch {
    std::string base;                   // holds resources/; empty when no candidate does
    std::vector<std::string> searched;  // every resources/ folder looked at, in order
};

// `files` are the demo's file names relative to the base ("resources/2a", "resources/m"). A
// candidate counts when its resources/ holds any of them, so a folder missing one file is still
// used (and that file reported as the run meets it) while an unrelated resources/ is passed over.
ResourceSearch findResourceFolder(const std::string& workingDirectory, const std::string& executable,
                                  const std::vector<std::string>& files);

// The demo's own files, as the run reads them: every scene's pictures and the soundtrack.
std::vector<std::string> demoFiles();
// The search for the demo's files from the working directory, and beside `executable` when it is
// not empty.
ResourceSearch findDemoResources(const std::string& executable);

// "No resources found" and where they were looked for, for the error box.
std::string resourcesMissingMessage(const ResourceSearch& search);
