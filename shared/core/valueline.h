#pragma once
// The one encoding of all data files: one value per line, each line ended by CR LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wright {

// How many characters of a field a message quotes.
inline constexpr std::size_t kQuotedFieldChars = 40;

// A field for a message: in double quotes, and when longer than kQuotedFieldChars only its start,
// followed by how long it is ("xxxx..." (26200 characters)).
std::string QuotedField(std::string_view text);

// Collects the lines of one file and puts them in place at Close, so that a save that fails or
// stops midway leaves the former file whole. Every failure throws FileError.
class ValueLineWriter {
public:
    void Open(const std::string& path);
    void PutInteger(int16_t value);
    void PutLong(int32_t value);
    void PutSingle(float value);
    // A text with a comma or blanks at its start or end is written in double quotes, which a field
    // reader takes back whole. A double quote inside a text is kept; one at its start, or one in a text
    // that needs the quotes, cannot be carried (no form reads back as the text), and such a text is
    // refused, as is a line break.
    void PutString(std::string_view text);
    void PutBoolean(bool value);
    // A text that takes a line of its own, read back with GetLine. Written as PutString writes it, so
    // that a reader that takes fields (as the game does) reads back the very text, and GetLine too.
    void PutLineText(std::string_view text);
    // Two numbers on one line, each as NumberText, joined by the separator ("x, y" unless a format
    // wants another); read back with two number reads.
    void PutNumberPair(int32_t x, int32_t y, std::string_view separator = ", ");
    void PutNumberPair(float x, float y, std::string_view separator = ", ");
    void Close();

    // What Close would write; for callers that check a whole document before writing it.
    const std::string& Content() const { return content_; }
    const std::string& Path() const { return path_; }

    // Whether PutString can carry the text; when not, the reason.
    static bool CanCarry(std::string_view text, std::string* why = nullptr);
    // Whether PutLineText can carry the text (what PutString can); when not, the reason.
    static bool CanCarryLine(std::string_view text, std::string* why = nullptr);

private:
    void PutLine(std::string_view line);
    // The text on a line of its own, in double quotes when quoted; refused as canCarry says.
    void PutText(std::string_view text, bool (*canCarry)(std::string_view, std::string*), bool quoted);
    std::string path_;
    std::string content_;
    bool open_ = false;
};

// Reads the values of one file in the order they were written. A missing file, a field that is not
// a number, a whole number outside its kind or a file that ends early throws FileError naming the
// file, the line and what was expected.
class ValueLineReader {
public:
    void Open(const std::string& path);
    // Reads from text held in memory; name stands for the file in messages.
    void OpenText(const std::string& name, std::string content);
    int16_t GetInteger();
    int32_t GetLong();
    float GetSingle();
    std::string GetString();
    std::string GetItem();
    // The rest of the line as one text, commas and all, the blanks before it skipped: when it begins
    // and ends with a double quote, what stands between the first and the last; else all of it.
    std::string GetLine();
    void Close();

    // Line number (from 1) of the next field.
    int Line() const { return line_; }
    // The text of the last number field read, as the file spells it.
    const std::string& LastNumberField() const { return lastNumberField_; }
    // The whole-number fields read so far (GetInteger, GetLong) that held a fraction, which the reads
    // rounded: each with its line, its text and the whole number it gave.
    struct RoundedField {
        int line = 0;
        std::string text;
        int32_t value = 0;
    };
    const std::vector<RoundedField>& RoundedFields() const { return rounded_; }
    const std::string& Name() const { return name_; }

    // For callers that check a value after reading it: an error at the line of the last field read.
    [[noreturn]] void FailAtLastField(const std::string& expected, const std::string& found) const;

private:
    bool AtLineEnd() const;
    void ConsumeLineEnd();
    void SkipBlanks();
    std::string NumberField(const char* expected);
    double ReadNumber(const char* expected);
    [[noreturn]] void Fail(const std::string& expected, const std::string& found, int line) const;

    std::string name_;
    std::string data_;
    size_t pos_ = 0;
    int line_ = 1;
    int lastFieldLine_ = 1;
    std::string lastNumberField_;
    std::vector<RoundedField> rounded_;
};

} // namespace wright
