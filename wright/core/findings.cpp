#include "findings.h"

#include "cmdline.h"
#include "numbers.h"
#include "valueline.h"

#include <optional>
#include <string_view>

namespace wright::cli {

namespace {

// The number written at text[at...], or nothing when no digit stands there.
std::optional<int> NumberAt(std::string_view text, size_t at) {
    int value = 0;
    size_t i = at;
    while (i < text.size() && i - at < 9 && text[i] >= '0' && text[i] <= '9')
        value = value * 10 + (text[i++] - '0');
    if (i == at)
        return std::nullopt;
    return value;
}

// The first "line N" of the text, 0 for none.
int FirstLineNumber(std::string_view text) {
    for (size_t at = text.find("line "); at != std::string_view::npos; at = text.find("line ", at + 1))
        if (auto n = NumberAt(text, at + 5))
            return *n;
    return 0;
}

} // namespace

// Taken apart by plain searches: the messages quote what the files hold, which may be anything and
// of any length, and a pattern matcher may recurse once per character of it.
Finding FaultFrom(const std::exception& error, const std::string& fallbackFile) {
    const std::string message = OneLine(error.what());
    Finding f;
    f.file = fallbackFile;
    f.message = message;
    // The readers say: Cannot read "FILE": line N should hold ..., but ...; and Cannot open "FILE":
    // why. The file is named first, so the first closing quote followed by a colon ends its name,
    // unless the name is the one expected and holds such a pair itself.
    for (const char* lead : {"Cannot read \"", "Cannot open \""}) {
        const std::string_view leadText(lead);
        if (message.compare(0, leadText.size(), leadText) != 0)
            continue;
        size_t close = message.find("\": ", leadText.size());
        if (message.compare(leadText.size(), fallbackFile.size() + 3, fallbackFile + "\": ") == 0)
            close = leadText.size() + fallbackFile.size();
        if (close == std::string::npos)
            break;
        f.file = message.substr(leadText.size(), close - leadText.size());
        std::string rest = message.substr(close + 3);
        if (rest.compare(0, 5, "line ") == 0) {
            if (auto n = NumberAt(rest, 5)) {
                f.line = *n;
                size_t after = rest.find(' ', 5);
                rest = after == std::string::npos ? std::string() : rest.substr(after + 1);
            }
        }
        f.message = rest;
        return f;
    }
    // Messages about a tree name the file in quotes and, where there is one, its line: "Cannot load the
    // tree: "FILE" names ..." says its part from the name on.
    const size_t open = message.find('"');
    const size_t close = open == std::string::npos ? open : message.find('"', open + 1);
    if (close != std::string::npos) {
        const std::string named = message.substr(open + 1, close - open - 1);
        if (!named.empty() && FormatOf(named)) {
            f.file = named;
            if (open >= 2 && message.compare(open - 2, 2, ": ") == 0 && close + 1 < message.size() &&
                message[close + 1] == ' ')
                f.message = message.substr(close + 2);
        }
    }
    f.line = FirstLineNumber(message);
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

std::string NotWholeWarning(const std::string& what, const std::string& field, int32_t value) {
    return what + " holds " + QuotedField(field) +
           ", which is not whole: the editor and the game take it as " + NumberText(value);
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
