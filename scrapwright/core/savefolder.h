#pragma once
// Where the "Select Save Folder" window starts browsing.
#include <string>
#include <vector>

namespace scrap {

// Whether outer is a whole leading part of folder's path and not folder itself ("/home" holds
// "/home/x" but not "/homework").
bool LiesInside(const std::string& folder, const std::string& outer);

// The drive a folder lies on: the longest mount point that is the folder itself or a whole leading part
// of its path ("/home" is the drive of "/home/x" but not of "/homework/x"); "/" when none is.
std::string DriveOf(const std::string& folder, const std::vector<std::string>& mountPoints);

} // namespace scrap
