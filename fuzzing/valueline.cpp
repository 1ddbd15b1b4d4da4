// The value-line reader on any bytes. The input is a recipe of reads followed by the file: its first
// byte gives the number of reads (0 to 31), one byte per read names its kind (Integer, Long, Single,
// String, Item, whole line: the byte modulo 6), the rest is the file.
// Property: every value the reader accepts, written back with the matching write, reads again as the
// same value (a Single may move to its neighbour), and writing what was read then gives the same bytes.
// The one value a write may refuse is a text no line can carry so that a reader of fields takes it back
// (a line read whole that begins with a double quote); the round trip then covers the values before it.
#include "valueline.h"
#include "fuzzcheck.h"

#include <cstring>
#include <vector>

namespace {

enum class Kind { Integer, Long, Single, String, Item, Line };

struct Value {
    Kind kind = Kind::Integer;
    int32_t whole = 0;
    float single = 0;
    std::string text;
};

// Reads by the recipe until the first refusal; gives what was read.
std::vector<Value> ReadByRecipe(const std::vector<Kind>& recipe, const std::string& name,
                                const std::string& content, bool* refused) {
    wright::ValueLineReader r;
    r.OpenText(name, content);
    std::vector<Value> values;
    *refused = false;
    try {
        for (Kind k : recipe) {
            Value v;
            v.kind = k;
            switch (k) {
            case Kind::Integer:
                v.whole = r.GetInteger();
                break;
            case Kind::Long:
                v.whole = r.GetLong();
                break;
            case Kind::Single:
                v.single = r.GetSingle();
                break;
            case Kind::String:
                v.text = r.GetString();
                break;
            case Kind::Item:
                v.text = r.GetItem();
                break;
            case Kind::Line:
                v.text = r.GetLine();
                break;
            }
            values.push_back(v);
        }
    } catch (const wright::FileError& e) {
        FUZZ_CHECK(fuzzing::NamesTheFile(e, name), e.what());
        FUZZ_CHECK(std::strstr(e.what(), "line ") != nullptr, e.what());
        *refused = true;
    }
    return values;
}

std::string WriteValues(const std::vector<Value>& values, size_t* written = nullptr) {
    wright::ValueLineWriter w;
    w.Open("written.dat");
    size_t count = 0;
    try {
        for (const Value& v : values) {
            switch (v.kind) {
            case Kind::Integer:
                w.PutInteger(static_cast<int16_t>(v.whole));
                break;
            case Kind::Long:
                w.PutLong(v.whole);
                break;
            case Kind::Single:
                w.PutSingle(v.single);
                break;
            case Kind::String:
            case Kind::Item:
                w.PutString(v.text);
                break;
            case Kind::Line:
                w.PutLineText(v.text);
                break;
            }
            ++count;
        }
    } catch (const wright::FileError& e) {
        const Value& v = values[count];
        const bool text = v.kind == Kind::String || v.kind == Kind::Item || v.kind == Kind::Line;
        FUZZ_CHECK(text && !wright::ValueLineWriter::CanCarry(v.text),
                   std::string("a value that was read cannot be written: ") + e.what());
    }
    if (written)
        *written = count;
    return w.Content();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const size_t reads = data[0] % 32;
    if (size < 1 + reads)
        return 0;
    std::vector<Kind> recipe;
    for (size_t i = 0; i < reads; ++i)
        recipe.push_back(static_cast<Kind>(data[1 + i] % 6));
    const std::string file = fuzzing::Bytes(data + 1 + reads, size - 1 - reads);

    bool refused = false;
    std::vector<Value> first = ReadByRecipe(recipe, "fuzz.dat", file, &refused);
    size_t carried = 0;
    const std::string written = WriteValues(first, &carried);
    first.resize(carried);

    std::vector<Kind> accepted(recipe.begin(), recipe.begin() + static_cast<long>(first.size()));
    const std::vector<Value> second = ReadByRecipe(accepted, "written.dat", written, &refused);
    FUZZ_CHECK(!refused, "what was written from accepted values does not read back:\n" + written);
    for (size_t i = 0; i < first.size(); ++i) {
        FUZZ_CHECK(second[i].whole == first[i].whole, "value " + std::to_string(i));
        FUZZ_CHECK(second[i].text == first[i].text, "value " + std::to_string(i) + ": " + first[i].text);
    }
    FUZZ_CHECK(WriteValues(second) == written, "writing what was read back changes the bytes: " +
                                                   fuzzing::FirstDifference(written, WriteValues(second)));
    return 0;
}
