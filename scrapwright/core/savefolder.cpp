/*
 * Picks the mount point a folder lies on by matching whole leading path parts, keeping the longest
 * match and falling back to "/" when no mount point matches.
 */
#include "savefolder.h"

namespace scrap {

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

} // namespace

bool LiesInside(const std::string& folder, const std::string& outer) {
    if (outer.empty() || folder.size() <= outer.size() || folder.compare(0, outer.size(), outer) != 0)
        return false;
    return IsSeparator(outer.back()) || IsSeparator(folder[outer.size()]);
}

std::string DriveOf(const std::string& folder, const std::vector<std::string>& mountPoints) {
    std::string drive = "/";
    // Starting from "/" and replacing it only with longer matches leaves the deepest mount point;
    // a mount point of "/" never replaces the fallback.
    for (const std::string& mount : mountPoints)
        if (mount.size() > drive.size() && (mount == folder || LiesInside(folder, mount)))
            drive = mount;
    return drive;
}

} // namespace scrap
