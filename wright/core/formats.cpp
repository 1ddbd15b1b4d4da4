/*
 * Keeps the list of file kinds and matches paths against it. Formats builds the list of the four
 * modules once, on its first call. FormatOf and KnownExtensions both walk that list in the same
 * order, so when two extensions fit a name, the earlier kind wins.
 */
#include "format.h"

#include "paths.h"

#include <algorithm>
#include <cctype>

namespace wright::cli {

const std::vector<const Format*>& Formats() {
    // A new kind of file plugs in here with its own module.
    static const std::vector<const Format*> formats{&JunkFormat(), &TrackFormat(), &MeshFormat(),
                                                    &GravFormat()};
    return formats;
}

const Format* FormatOf(const std::string& path) {
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    const std::string name = lower(FileTitle(path));
    for (const Format* f : Formats()) {
        const std::string ext = lower(f->Extension());
        // The name must be longer than the extension, so a file titled just ".grav" has no kind.
        if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            return f;
    }
    return nullptr;
}

std::string KnownExtensions() {
    std::string out;
    const auto& all = Formats();
    for (size_t i = 0; i < all.size(); ++i) {
        if (i)
            out += i + 1 == all.size() ? " or " : ", ";
        out += all[i]->Extension();
    }
    return out;
}

} // namespace wright::cli
