#pragma once
// The sample content the programs ship (data/ in the source tree, laid beside the programs by the
// build), for tests that read what a user gets: SampleFile("Gravity/sample.grav"). Any test target
// that links wright_test_support or wright_testing reaches it; no test builds the path itself.
#include <string>
#include <string_view>

namespace wright::testing {

inline std::string SampleFile(std::string_view pathInData) {
    return std::string(WRIGHT_SAMPLES_DIR) + "/" + std::string(pathInData);
}

} // namespace wright::testing
