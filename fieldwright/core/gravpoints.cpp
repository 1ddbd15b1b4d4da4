/*
 * Reads and writes the gravity point set as value lines: the last-point index from -1 to 255, then
 * for each point X, Y, Strength, Kind and a separator. ReadGravFile checks the index, reads that
 * many records and hands them to Restore. WritePoints puts out the same order, either to a file or
 * to text in memory. KeepGravPoints and TakeUpGravPoints carry the points as that same text inside
 * a recovery entry, with the path as a fact, so a recovered field goes back through the file
 * reader.
 */
#include "gravpoints.h"

#include "fileerror.h"
#include "numbers.h"
#include "recoveryfolder.h"
#include "valueline.h"

#include <algorithm>

namespace field {

wright::Refusal GravDocument::CanAppend() const {
    if (IsFull())
        return wright::Refusal::Because(
            "The field already holds 256 points, the most it can hold. No point was added.");
    return wright::Refusal::None();
}

wright::Refusal GravDocument::Append(const GravPoint& point) {
    if (wright::Refusal refusal = CanAppend(); refusal.Refused())
        return refusal;
    // CanAppend has refused a full table, so lastPoint_ is at most 254 here and the new index
    // stays within the 256 records.
    ++lastPoint_;
    gravPoints_[static_cast<size_t>(lastPoint_)] = point;
    return wright::Refusal::None();
}

void GravDocument::Restore(const std::vector<GravPoint>& points) {
    const size_t n = std::min(points.size(), gravPoints_.size());
    std::copy_n(points.begin(), n, gravPoints_.begin());
    // n is at most 256, so lastPoint_ lands on -1..255; an empty vector gives -1.
    lastPoint_ = static_cast<int16_t>(static_cast<int>(n) - 1);
}

namespace {

// The separator's text does not matter, whatever it holds: a comma in it would otherwise make the rest
// of the line read as the next value.
void SkipSeparator(wright::ValueLineReader& reader) {
    // The first value of the separator is read outright; the loop then consumes any further
    // comma-split pieces still on that same line.
    const int line = reader.Line();
    reader.GetString();
    try {
        while (reader.Line() == line)
            reader.GetString();
    } catch (const wright::FileError&) {
        // The file ends on the separator line itself: that line is done.
    }
}

} // namespace

GravDocument ReadGravFile(wright::ValueLineReader& reader) {
    int16_t lastPoint = reader.GetInteger();
    // The table has 256 records; a count beyond it cannot be held, so the file is refused whole
    // rather than read in part.
    if (lastPoint < -1 || lastPoint > MaxGravPoints - 1)
        reader.FailAtLastField("the index of the last point, from -1 to " + std::to_string(MaxGravPoints - 1),
                               "it holds " + wright::NumberText(static_cast<int32_t>(lastPoint)));
    // After the check, lastPoint + 1 is 0..256; -1 gives an empty vector, and no records are read.
    std::vector<GravPoint> points(static_cast<size_t>(lastPoint + 1));
    for (GravPoint& p : points) {
        p.X = reader.GetSingle();
        p.Y = reader.GetSingle();
        p.Strength = reader.GetSingle();
        p.Kind = reader.GetInteger();
        // Each record ends with the separator that WritePoints puts out, so it has to be consumed
        // before the next X is read.
        SkipSeparator(reader);
    }
    GravDocument doc;
    doc.Restore(points);
    return doc;
}

GravDocument ReadGravFile(const std::string& path) {
    wright::ValueLineReader reader;
    reader.Open(path);
    GravDocument doc = ReadGravFile(reader);
    reader.Close();
    return doc;
}

GravDocument ReadGravText(const std::string& name, std::string content) {
    wright::ValueLineReader reader;
    reader.OpenText(name, std::move(content));
    return ReadGravFile(reader);
}

namespace {

void WritePoints(wright::ValueLineWriter& writer, const GravDocument& doc) {
    writer.PutInteger(doc.LastPoint());
    for (const GravPoint& p : doc.InUse()) {
        writer.PutSingle(p.X);
        writer.PutSingle(p.Y);
        writer.PutSingle(p.Strength);
        writer.PutInteger(p.Kind);
        writer.PutString("-----");
    }
}

} // namespace

std::string GravFileContent(const GravDocument& doc) {
    wright::ValueLineWriter writer;
    writer.Open("");
    WritePoints(writer, doc);
    return writer.Content();
}

void WriteGravFile(const std::string& path, const GravDocument& doc) {
    wright::ValueLineWriter writer;
    writer.Open(path);
    WritePoints(writer, doc);
    writer.Close();
}

namespace {

const char* KeptFileName = "field.grav";
const char* KeptPathFact = "path";

} // namespace

wright::RecoveryDocument KeepGravPoints(const std::vector<GravPoint>& points, const std::string& path) {
    GravDocument kept;
    kept.Restore(points);
    wright::RecoveryDocument doc;
    // The points travel as .grav text, so reading them back applies the same index check and
    // record layout as a file on disk.
    doc.files = {{KeptFileName, GravFileContent(kept)}};
    doc.facts = {{KeptPathFact, path}};
    return doc;
}

RecoveredGrav TakeUpGravPoints(const wright::RecoveryDocument& kept) {
    const std::string* content = kept.File(KeptFileName);
    if (!content)
        throw wright::FileError("The recovered work holds no field.");
    // The name "recovered field.grav" stands for the file in any FileError that reading the kept
    // text throws.
    return {ReadGravText(std::string("recovered ") + KeptFileName, *content), kept.Fact(KeptPathFact)};
}

} // namespace field
