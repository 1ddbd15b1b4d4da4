#pragma once
// The gravity field document: up to 256 points and the .grav file that stores them.
#include "refusal.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace wright {
class ValueLineReader;
struct RecoveryDocument;
} // namespace wright

namespace field {

// Falloff kinds as the GravPoints menu offers them; any other value in a file acts as KindFalloff.
inline constexpr int16_t KindFalloff = 0;
inline constexpr int16_t KindDist2 = 1;
inline constexpr int16_t KindFlat = 2;

inline constexpr int MaxGravPoints = 256;

struct GravPoint {
    float X = 0;        // fraction of the drawing area's width
    float Y = 0;        // fraction of its height, growing downwards
    float Strength = 0; // positive pulls towards the point, negative pushes away
    int16_t Kind = 0;
    bool operator==(const GravPoint&) const = default;
};

// The point set. Its table is reached through accessors that keep LastPoint between -1 and 255, so no
// caller can count a point the table cannot hold.
class GravDocument {
public:
    // The whole table; records above LastPoint are stale leftovers, ignored until overwritten.
    const std::array<GravPoint, MaxGravPoints>& GravPoints() const { return gravPoints_; }
    // The index of the last point in use, -1 when there is none.
    int16_t LastPoint() const { return lastPoint_; }

    int Count() const { return lastPoint_ + 1; }
    bool IsFull() const { return Count() >= MaxGravPoints; }
    std::span<const GravPoint> InUse() const { return {gravPoints_.data(), static_cast<size_t>(Count())}; }

    // Whether one more point fits; the refusal says why not.
    wright::Refusal CanAppend() const;
    // Appends the point; refused, with nothing changed, when all 256 records are in use.
    wright::Refusal Append(const GravPoint& point);
    // Empties the set (the records stay behind as stale leftovers, as the table has always kept them).
    void Clear() { lastPoint_ = -1; }

    // The points in use, as the undo history keeps them (the stale records above them never matter).
    std::vector<GravPoint> Snapshot() const { return {InUse().begin(), InUse().end()}; }
    // Puts a snapshot's points back; points beyond the table's 256 are left out.
    void Restore(const std::vector<GravPoint>& points);

private:
    std::array<GravPoint, MaxGravPoints> gravPoints_{};
    int16_t lastPoint_ = -1;
};

// Reads a whole .grav file into a fresh document. Throws wright::FileError naming the file and the line
// when the file is missing, short, holds text where a number belongs, or counts more than 256 points.
GravDocument ReadGravFile(const std::string& path);
GravDocument ReadGravFile(wright::ValueLineReader& reader);
// The same from text held in memory; name stands for the file in messages.
GravDocument ReadGravText(const std::string& name, std::string content);

// The bytes of a .grav file for the points in use; throws wright::FileError for a value the format
// cannot carry.
std::string GravFileContent(const GravDocument& doc);

// Writes the points in use; the former file stays whole until the new one is complete.
// Throws wright::FileError.
void WriteGravFile(const std::string& path, const GravDocument& doc);

// The entry a crash leaves: the points as a .grav file, and the file they were opened from or saved to.
wright::RecoveryDocument KeepGravPoints(const std::vector<GravPoint>& points, const std::string& path);
struct RecoveredGrav {
    GravDocument Doc;
    std::string Path;
};
// A kept entry read back; throws wright::FileError when it holds no field or its field does not read.
RecoveredGrav TakeUpGravPoints(const wright::RecoveryDocument& kept);

} // namespace field
