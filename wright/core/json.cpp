/*
 * Builds JSON as a tree whose scalars are already finished text. String, Bool and Number produce
 * their text when they are made, Add and Push attach children in order, and Text walks the tree
 * through Write, indenting by depth.
 */
#include "json.h"

#include "numbers.h"

#include <cmath>
#include <cstdio>

namespace wright::cli {

std::string JsonQuoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c >= 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

Json Json::String(std::string text) {
    Json j(Kind::Scalar);
    j.scalar_ = JsonQuoted(text);
    return j;
}

Json Json::Bool(bool value) {
    Json j(Kind::Scalar);
    j.scalar_ = value ? "true" : "false";
    return j;
}

Json Json::Number(float value) {
    if (!std::isfinite(value))
        return String(std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity");
    Json j(Kind::Scalar);
    j.scalar_ = NumberText(value);
    return j;
}

Json Json::Number(int32_t value) {
    Json j(Kind::Scalar);
    j.scalar_ = NumberText(value);
    return j;
}

Json& Json::Add(std::string key, Json value) {
    members_.emplace_back(std::move(key), std::move(value));
    return *this;
}

Json& Json::Push(Json value) {
    items_.push_back(std::move(value));
    return *this;
}

// Only the top level gets the closing line break. Nested values are written by Write, which adds
// none.
std::string Json::Text() const {
    std::string out;
    Write(out, 0);
    out += '\n';
    return out;
}

void Json::Write(std::string& out, int depth) const {
    // At depth 1, members are indented by 4 blanks and the closing bracket by 2.
    const std::string inner(static_cast<size_t>(depth + 1) * 2, ' ');
    const std::string outer(static_cast<size_t>(depth) * 2, ' ');
    switch (kind_) {
    case Kind::Scalar:
        out += scalar_;
        return;
    case Kind::Object:
        // An empty object or array takes no line break, so it stays inline after its key.
        if (members_.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (size_t i = 0; i < members_.size(); ++i) {
            out += inner + JsonQuoted(members_[i].first) + ": ";
            members_[i].second.Write(out, depth + 1);
            out += i + 1 < members_.size() ? ",\n" : "\n";
        }
        out += outer + "}";
        return;
    case Kind::Array: {
        if (items_.empty()) {
            out += "[]";
            return;
        }
        // A short array of scalars (a point, a pair) stays on one line.
        bool flat = items_.size() <= 4;
        for (const Json& item : items_)
            flat = flat && item.kind_ == Kind::Scalar;
        if (flat) {
            out += "[";
            for (size_t i = 0; i < items_.size(); ++i)
                out += (i ? ", " : "") + items_[i].scalar_;
            out += "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < items_.size(); ++i) {
            out += inner;
            items_[i].Write(out, depth + 1);
            out += i + 1 < items_.size() ? ",\n" : "\n";
        }
        out += outer + "]";
        return;
    }
    }
}

} // namespace wright::cli
