#include "findings.h"

#include "cmdline.h"
#include "numbers.h"
#include "valueline.h"

#include <regex>

namespace wright::cli {

Finding FaultFrom(const std::exception& error, const std::string& fallbackFile) {
    const std::string message = OneLine(error.what());
    Finding f;
    f.file = fallbackFile;
    std::smatch m;
    // The value-line reader says: Cannot read "FILE": line N should hold ..., but ...
    static const std::regex reader(R"re(^Cannot read "(.*)": line ([0-9]+) (.*)$)re");
    static const std::regex whole(R"re(^Cannot read "(.*)": (.*)$)re");
    static const std::regex named(R"re("([^"]+)")re");
    static const std::regex line(R"(line ([0-9]+))");
    if (std::regex_match(message, m, reader)) {
        f.file = m[1];
        f.line = std::stoi(m[2]);
        f.message = m[3];
        return f;
    }
    if (std::regex_match(message, m, whole)) {
        f.file = m[1];
        f.message = m[2];
        return f;
    }
    // Messages about a tree name the file in quotes and, where there is one, its line: "Cannot load the
    // tree: "FILE" names ..." says its part from the name on.
    static const std::regex lead(R"re(^[^"]*: "([^"]+)" (.*)$)re");
    f.message = message;
    if (std::regex_match(message, m, lead) && FormatOf(m[1])) {
        f.file = m[1];
        f.message = m[2];
    } else if (std::regex_search(message, m, named) && FormatOf(m[1])) {
        f.file = m[1];
    }
    if (std::regex_search(message, m, line))
        f.line = std::stoi(m[1]);
    return f;
}

bool NeedsQuoting(const std::string& text) {
    if (!ValueLineWriter::CanCarry(text))
        return false;
    ValueLineWriter w;
    w.Open("");
    w.PutString(text);
    return w.Content() != text + "\r\n";
}

bool FarOutside(double x, double y, double w, double h) {
    return x < -w || x > 2 * w || y < -h || y > 2 * h;
}

std::string PointText(float x, float y) {
    // Built step by step: GCC 12 misreads the one-expression form in Release builds (-Wrestrict).
    std::string text(1, '(');
    text += NumberText(x);
    text += ", ";
    text += NumberText(y);
    text += ')';
    return text;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

void Changes::Value(const std::string& prefix, const std::string& what, const std::string& a,
                    const std::string& b) {
    if (a != b)
        lines_.push_back(prefix + what + " changed from " + a + " to " + b);
}

void Changes::Value(const std::string& prefix, const std::string& what, float a, float b) {
    // Compared as the file spells them: two Singles that print alike are the same value on disk.
    Value(prefix, what, NumberText(a), NumberText(b));
}

void Changes::Value(const std::string& prefix, const std::string& what, int32_t a, int32_t b) {
    Value(prefix, what, NumberText(a), NumberText(b));
}

void Changes::Points(const std::string& prefix, const std::string& pointWord, const std::vector<P>& a,
                     const std::vector<P>& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        std::string from = PointText(a[i].x, a[i].y), to = PointText(b[i].x, b[i].y);
        if (from != to)
            lines_.push_back(prefix + pointWord + " " + std::to_string(i) + " moved from " + from + " to " +
                             to);
    }
    for (size_t i = common; i < b.size(); ++i)
        lines_.push_back(prefix + pointWord + " " + std::to_string(i) + " added at " +
                         PointText(b[i].x, b[i].y));
    for (size_t i = common; i < a.size(); ++i)
        lines_.push_back(prefix + pointWord + " " + std::to_string(i) + " removed (it was at " +
                         PointText(a[i].x, a[i].y) + ")");
}

} // namespace wright::cli
