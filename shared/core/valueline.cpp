/*
 * Writes and reads data files that hold one value per line. The writer only appends each value and
 * a CR LF to content_. Close hands the whole buffer to WriteFileSafely, so nothing on disk changes
 * until then. Texts are first checked by CanCarry, so a text the writer accepts reads back through
 * GetString as it was written. The reader takes a whole file (or a given text) and walks it with a
 * position and a line count. Each Get call consumes one field and the comma or line end after it,
 * and every failure throws FileError naming the line of the field that failed.
 */
#include "valueline.h"

#include "fileerror.h"
#include "numbers.h"
#include "safefile.h"

#include <algorithm>
#include <cmath>

namespace wright {

std::string QuotedField(std::string_view text) {
    std::string out(1, '"');
    // With kQuotedFieldChars at 40, a field of 26200 characters comes out as its first 40
    // characters, then `..." (26200 characters)`.
    if (text.size() <= kQuotedFieldChars) {
        out.append(text).append(1, '"');
        return out;
    }
    // A field may run to megabytes: a message quoting it whole would freeze the box that shows it.
    out.append(text.substr(0, kQuotedFieldChars)).append("...\" (");
    out.append(std::to_string(text.size())).append(" characters)");
    return out;
}

// ---- writing ----

void ValueLineWriter::Open(const std::string& path) {
    path_ = path;
    // Anything collected for an earlier path is dropped here; the file on disk is untouched until
    // Close.
    content_.clear();
    open_ = true;
}

void ValueLineWriter::PutLine(std::string_view line) {
    content_.append(line);
    content_.append("\r\n");
}

void ValueLineWriter::PutInteger(int16_t value) {
    PutLine(PrintedNumber(static_cast<int32_t>(value)));
}
void ValueLineWriter::PutLong(int32_t value) {
    PutLine(PrintedNumber(value));
}

void ValueLineWriter::PutSingle(float value) {
    // Refused before anything is appended, so content_ never holds half a line.
    if (!std::isfinite(value))
        throw FileError("Cannot save \"" + path_ + "\": a value is not a finite number.");
    PutLine(PrintedNumber(value));
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A text the reader would cut at a comma or strip of its leading blanks goes between double quotes; so
// does one that ends in blanks, which a reader may take as padding before the line end.
bool NeedsQuotes(std::string_view text) {
    // For example "a,b", " x" and "x " are quoted, while "x y" and the empty text are not.
    return text.find(',') != std::string_view::npos ||
           (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())));
}

} // namespace

bool ValueLineWriter::CanCarry(std::string_view text, std::string* why) {
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        if (why)
            *why = "it holds a line break";
        return false;
    }
    // A double quote inside an unquoted text reads back as it stands; at the start it would open a
    // quoted text, and inside a quoted one it would close it early. Neither form reads back whole.
    if (text.find('"') != std::string_view::npos && (text.front() == '"' || NeedsQuotes(text))) {
        if (why)
            *why = text.front() == '"'
                       ? "it begins with a double quote (\")"
                       : "it holds a double quote (\") besides a comma or blanks at its start or end";
        return false;
    }
    return true;
}

void ValueLineWriter::PutText(std::string_view text, bool (*canCarry)(std::string_view, std::string*),
                              bool quoted) {
    std::string why;
    // The rule is passed in, so both the check and the reason in the message come from it; the
    // message quotes at most kQuotedFieldChars of the text.
    if (!canCarry(text, &why))
        throw FileError("Cannot save \"" + path_ + "\": the text " + QuotedField(text) +
                        " cannot be stored in this file, as " + why + ".");
    if (quoted) {
        std::string line(1, '"');
        line.append(text).append(1, '"');
        PutLine(line);
    } else {
        PutLine(text);
    }
}

void ValueLineWriter::PutString(std::string_view text) {
    // By the time PutText decides, CanCarry has already ruled out a double quote inside a text
    // that gets quotes.
    PutText(text, &CanCarry, NeedsQuotes(text));
}

bool ValueLineWriter::CanCarryLine(std::string_view text, std::string* why) {
    // A line read whole takes back what a field reader takes back, and the game reads fields.
    return CanCarry(text, why);
}

void ValueLineWriter::PutLineText(std::string_view text) {
    PutString(text);
}

void ValueLineWriter::PutBoolean(bool value) {
    PutLine(value ? "True" : "False");
}

void ValueLineWriter::PutNumberPair(int32_t x, int32_t y, std::string_view separator) {
    // PutNumberPair(3, -4) writes "3, -4". NumberField reads "3" and stops at the comma, then the
    // next read skips the blank and reads "-4" and the line end.
    PutLine(NumberText(x).append(separator).append(NumberText(y)));
}

void ValueLineWriter::PutNumberPair(float x, float y, std::string_view separator) {
    if (!std::isfinite(x) || !std::isfinite(y))
        throw FileError("Cannot save \"" + path_ + "\": a value is not a finite number.");
    PutLine(NumberText(x).append(separator).append(NumberText(y)));
}

void ValueLineWriter::Close() {
    // A second Close, or a Close without Open, writes nothing.
    if (!open_)
        return;
    // Cleared before the write, so if WriteFileSafely throws, a later Close does not try again.
    open_ = false;
    WriteFileSafely(path_, content_);
}

// ---- reading ----

void ValueLineReader::Open(const std::string& path) {
    OpenText(path, ReadWholeFile(path));
}

void ValueLineReader::OpenText(const std::string& name, std::string content) {
    name_ = name;
    data_ = std::move(content);
    pos_ = 0;
    // Everything is reset, so one reader can be opened again for another file.
    line_ = 1;
    lastFieldLine_ = 1;
    lastNumberField_.clear();
    rounded_.clear();
}

void ValueLineReader::Close() {
    // line_, name_ and rounded_ are kept, so Line and RoundedFields still answer after Close.
    data_.clear();
    pos_ = 0;
}

void ValueLineReader::Fail(const std::string& expected, const std::string& found, int line) const {
    throw FileError("Cannot read \"" + name_ + "\": line " + std::to_string(line) + " should hold " +
                    expected + ", but " + found + ".");
}

void ValueLineReader::FailAtLastField(const std::string& expected, const std::string& found) const {
    Fail(expected, found, lastFieldLine_);
}

bool ValueLineReader::AtLineEnd() const {
    // False at the end of the data, so callers can test it without checking pos_ first.
    return pos_ < data_.size() && (data_[pos_] == '\r' || data_[pos_] == '\n');
}

// CR LF, a lone LF or a lone CR each end one line.
void ValueLineReader::ConsumeLineEnd() {
    // pos_ must stand on a CR or an LF. In "a\r\nb" the CR LF pair counts as one line, not two.
    if (data_[pos_] == '\r') {
        ++pos_;
        if (pos_ < data_.size() && data_[pos_] == '\n')
            ++pos_;
    } else {
        ++pos_;
    }
    ++line_;
}

void ValueLineReader::SkipBlanks() {
    // When only blanks remain, find_first_not_of gives npos, which min turns into the end of the
    // data.
    pos_ = std::min(data_.find_first_not_of(" \t", pos_), data_.size());
}

std::string ValueLineReader::NumberField(const char* expected) {
    SkipBlanks();
    // Taken before the field's line end is consumed, so a failure names the line the field stood
    // on.
    lastFieldLine_ = line_;
    if (pos_ >= data_.size())
        Fail(expected, "the file ends before it", line_);
    // Searched, not stepped through, so that a field of megabytes is passed over at once.
    const size_t start = pos_;
    // A number field ends at a blank, a comma or a line end, whichever comes first.
    pos_ = std::min(data_.find_first_of(" \t,\r\n", start), data_.size());
    std::string field = data_.substr(start, pos_ - start);
    lastNumberField_ = field;
    SkipBlanks();
    // After the blanks, at most one comma or one line end is consumed. In "1 2\r\n" the first read
    // leaves pos_ on "2", which the next read returns.
    if (pos_ < data_.size()) {
        if (data_[pos_] == ',')
            ++pos_;
        else if (AtLineEnd())
            ConsumeLineEnd();
    }
    return field;
}

double ValueLineReader::ReadNumber(const char* expected) {
    std::string field = NumberField(expected);
    auto value = ParseNumber(field);
    if (!value) {
        // When HasNumberForm accepts the field, the message says it is out of range rather than
        // not a number.
        if (HasNumberForm(field))
            Fail(expected, "it holds " + QuotedField(field) + ", far beyond that range", lastFieldLine_);
        Fail(expected, field.empty() ? "it is empty" : "it holds " + QuotedField(field), lastFieldLine_);
    }
    return *value;
}

int16_t ValueLineReader::GetInteger() {
    const char* expected = "a whole number from -32768 to 32767";
    double v = ReadNumber(expected);
    auto i = ToInteger(v);
    if (!i)
        Fail(expected, "it holds " + NumberText(static_cast<float>(v)), lastFieldLine_);
    // A field with a fraction gives a value different from v. Its line, its spelling and the value
    // it gave are kept for RoundedFields.
    if (*i != v)
        rounded_.push_back({lastFieldLine_, lastNumberField_, *i});
    return *i;
}

int32_t ValueLineReader::GetLong() {
    const char* expected = "a whole number from -2147483648 to 2147483647";
    double v = ReadNumber(expected);
    auto i = ToLong(v);
    if (!i)
        Fail(expected, "it holds " + NumberText(static_cast<float>(v)), lastFieldLine_);
    if (*i != v)
        rounded_.push_back({lastFieldLine_, lastNumberField_, *i});
    return *i;
}

float ValueLineReader::GetSingle() {
    const char* expected = "a number";
    std::string field = NumberField(expected);
    auto value = ParseSingle(field);
    if (!value) {
        if (HasNumberForm(field))
            Fail(expected, "it holds " + QuotedField(field) + ", beyond the largest such number (3.402823E+38)",
                 lastFieldLine_);
        Fail(expected, field.empty() ? "it is empty" : "it holds " + QuotedField(field), lastFieldLine_);
    }
    return *value;
}

std::string ValueLineReader::GetString() {
    SkipBlanks();
    lastFieldLine_ = line_;
    if (pos_ >= data_.size())
        Fail("a text", "the file ends before it", line_);
    std::string text;
    if (data_[pos_] == '"') {
        // A quoted text runs to the next double quote, or to the end of the data if there is none.
        size_t close = data_.find('"', pos_ + 1);
        size_t end = close == std::string::npos ? data_.size() : close;
        // A quoted text stops at its line end too: a missing closing quote must not swallow the file.
        size_t lineEnd = data_.find_first_of("\r\n", pos_ + 1);
        if (lineEnd != std::string::npos && lineEnd < end)
            end = lineEnd;
        text = data_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end;
        if (pos_ < data_.size() && data_[pos_] == '"')
            ++pos_;
        // Whatever follows the closing quote up to a comma or line end is passed over: `"a" b,c`
        // gives a, and the next field is c.
        pos_ = std::min(data_.find_first_of(",\r\n", pos_), data_.size());
    } else {
        const size_t start = pos_;
        // Leading blanks were already skipped, but blanks before the comma or line end stay in the
        // text.
        pos_ = std::min(data_.find_first_of(",\r\n", start), data_.size());
        text = data_.substr(start, pos_ - start);
    }
    // At the end of the data there is nothing to consume, and the text is returned as read.
    if (pos_ < data_.size()) {
        if (data_[pos_] == ',')
            ++pos_;
        else
            ConsumeLineEnd();
    }
    return text;
}

std::string ValueLineReader::GetLine() {
    SkipBlanks();
    lastFieldLine_ = line_;
    if (pos_ >= data_.size())
        Fail("a text", "the file ends before it", line_);
    const size_t start = pos_;
    pos_ = std::min(data_.find_first_of("\r\n", start), data_.size());
    std::string text = data_.substr(start, pos_ - start);
    if (pos_ < data_.size())
        ConsumeLineEnd();
    // `""` gives the empty text; a lone `"` is shorter than two characters and comes back
    // unchanged.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

std::string ValueLineReader::GetItem() {
    std::string text = GetString();
    // GetItem trims blanks from both ends; a field of blanks alone gives the empty text.
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace wright
