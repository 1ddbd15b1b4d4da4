/*
 * Reads and writes one piece as a .Junk file of value lines, from a path or from text held in
 * memory, and compares pieces by their stored fields. WritePiece and ReadPiece mirror each other:
 * the writer drops the closing vertex copy and writes Parent counted from 0, and the reader
 * rebuilds the copy and adds 1 back.
 */
#include "junkpiece.h"

#include "fileerror.h"
#include "numbers.h"
#include "valueline.h"

namespace scrap {

using wright::NumberText;

namespace {

void WritePiece(wright::ValueLineWriter& w, const JunkPiece& piece, int16_t children,
                const std::string& nextFile) {
    // Writes LastIndex minus 1. A closed triangle uses slots 0 to 3, with 3 the copy of slot 0, so
    // 2 is written followed by three vertex pairs; an empty outline (-1) writes -2.
    w.PutInteger(static_cast<int16_t>(piece.LastIndex - 1));
    // The last used slot is taken to be the closing copy of slot 0 and is not written.
    for (int i = 0; i <= piece.LastIndex - 1 && i < VertexSlots; ++i)
        w.PutNumberPair(piece.Verts[i].x, piece.Verts[i].y);
    w.PutString("-----");
    w.PutSingle(piece.Level);
    w.PutNumberPair(piece.OffsetX, piece.OffsetY);
    // The children count written is the caller's argument, not piece.Children.
    w.PutInteger(children);
    w.PutSingle(piece.Scale);
    w.PutString(nextFile);
    // A Parent of 0 or below is written unchanged.
    w.PutInteger(piece.Parent >= 1 ? static_cast<int16_t>(piece.Parent - 1) : piece.Parent);
    w.PutLong(piece.Score);
    w.PutSingle(piece.Odds);
    w.PutSingle(piece.HitPoints);
}

// An item line converted to a whole number of the Integer kind.
int16_t ItemAsInteger(wright::ValueLineReader& r) {
    std::string item = r.GetItem();
    auto value = wright::ParseNumber(item);
    if (!value)
        r.FailAtLastField("a whole number",
                          item.empty() ? "it is empty" : "it holds " + wright::QuotedField(item));
    auto whole = wright::ToInteger(*value);
    if (!whole)
        r.FailAtLastField("a whole number from -32768 to 32767", "it holds " + wright::QuotedField(item));
    return *whole;
}

std::string ReadPiece(wright::ValueLineReader& r, JunkPiece& piece, int* nextFileLine) {
    int16_t v = ItemAsInteger(r);
    // -2 is what the editor writes for a piece without vertices; above 99 the slots run out.
    if (v < -2 || v > MaxLastIndex - 1)
        r.FailAtLastField("the number of vertex lines minus one, from -2 to 99",
                          "it holds " + NumberText(int32_t{v}));
    // A file's -2 gives LastIndex -1, and its 99 gives 100, the last slot.
    piece.LastIndex = static_cast<int16_t>(v + 1);
    for (int i = 0; i <= v; ++i) {
        piece.Verts[i].x = r.GetLong();
        piece.Verts[i].y = r.GetLong();
    }
    // Slot v + 1 is at most 100, since v is at most 99.
    if (v >= 0)
        piece.Verts[v + 1] = piece.Verts[0]; // the outline read is always closed
    r.GetItem();                             // the separator, not examined
    piece.Level = r.GetSingle();
    piece.OffsetX = r.GetSingle();
    piece.OffsetY = r.GetSingle();
    piece.Children = r.GetInteger();
    piece.Scale = r.GetSingle();
    // The line is taken before the next-file text is read, so it is the line of that text.
    if (nextFileLine)
        *nextFileLine = r.Line();
    std::string next = r.GetString();
    int16_t p = ItemAsInteger(r);
    // Any negative file value counts as 0, so a Parent that is read is always at least 1.
    if (p < 0)
        p = 0;
    // 32767 is refused because adding 1 would leave the Integer range.
    if (p == INT16_MAX)
        r.FailAtLastField("a parent position from 0 to 32766", "it holds 32767");
    piece.Parent = static_cast<int16_t>(p + 1);
    piece.Score = r.GetLong();
    piece.Odds = r.GetSingle();
    piece.HitPoints = r.GetSingle();
    return next;
}

} // namespace

bool SamePiece(const JunkPiece& a, const JunkPiece& b) {
    bool same = true;
    // The whole Verts array is compared, slots past LastIndex included.
    ForEachStoredField([&](const auto& field) { same = same && a.*field.member == b.*field.member; });
    return same;
}

std::string ReadJunkText(const std::string& name, std::string content, JunkPiece& piece, int* nextFileLine) {
    wright::ValueLineReader r;
    r.OpenText(name, std::move(content));
    std::string next = ReadPiece(r, piece, nextFileLine);
    r.Close();
    return next;
}

std::string ReadJunkFile(const std::string& path, JunkPiece& piece, int* nextFileLine) {
    wright::ValueLineReader r;
    r.Open(path);
    std::string next = ReadPiece(r, piece, nextFileLine);
    r.Close();
    return next;
}

std::string JunkFileContent(const JunkPiece& piece, int16_t children, const std::string& nextFile) {
    wright::ValueLineWriter w;
    // An empty path is given here; the bytes are taken back through Content.
    w.Open("");
    WritePiece(w, piece, children, nextFile);
    return w.Content();
}

void WriteJunkFile(const std::string& path, const JunkPiece& piece, int16_t children,
                   const std::string& nextFile) {
    wright::ValueLineWriter w;
    w.Open(path);
    WritePiece(w, piece, children, nextFile);
    w.Close();
}

} // namespace scrap
