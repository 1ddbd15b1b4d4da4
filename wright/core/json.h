#pragma once
// JSON as the dump writes it: keys in the order they were added, numbers as texts given by the caller.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace wright::cli {

class Json {
public:
    static Json Object() { return Json(Kind::Object); }
    static Json Array() { return Json(Kind::Array); }
    static Json String(std::string text);
    static Json Bool(bool value);
    // A number exactly as the file spells it (NumberText); a value that is no finite number is written
    // as a string, since JSON has no form for it.
    static Json Number(float value);
    static Json Number(int32_t value);

    // Object members keep the order they were added in.
    Json& Add(std::string key, Json value);
    Json& Push(Json value);

    // Indented by two blanks per level, ended by a line break.
    std::string Text() const;

private:
    enum class Kind { Object, Array, Scalar };
    explicit Json(Kind kind) : kind_(kind) {}
    void Write(std::string& out, int depth) const;

    Kind kind_;
    std::string scalar_; // the scalar's JSON text
    std::vector<std::pair<std::string, Json>> members_;
    std::vector<Json> items_;
};

// A JSON string literal. Bytes above 127 are taken as the 8-bit character set of the files (Latin-1)
// and written as \u escapes, so the output is plain ASCII whatever the files hold.
std::string JsonQuoted(const std::string& text);

} // namespace wright::cli
