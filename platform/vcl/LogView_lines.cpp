/*
 * Stores lines as bytes appended to large chunks, with one small entry per line that says where
 * its bytes lie. Add, Insert and Put split their text with Store, which copies each piece through
 * StoreLine, and then arrange entries; no line's bytes are moved afterwards. Each edit ends in
 * Changed, which tells the view at once or, during an update, remembers the lowest line touched
 * until SetUpdateState reports it.
 */
#include "LogView_p.h"

#include "LogView.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kChunk = 1024 * 1024;

}  // namespace

std::string TLogLines::Get(int index) const { return std::string(Line(index)); }

// The view points into the chunk's own array, which stays put when FChunks grows, since just the
// owning pointers move.
std::string_view TLogLines::Line(int index) const {
    if (index < 0 || index >= Count())
        Error("List index out of bounds", index);
    const TLine& line = FLines[static_cast<std::size_t>(index)];
    return {FChunks[line.Chunk].Data.get() + line.Offset, line.Length};
}

TLogLines::TLine TLogLines::StoreLine(std::string_view line) {
    // Only the last chunk is filled. If it has 100 bytes left and the line needs 150, a new chunk
    // starts and the 100 stay unused; a line above kChunk gets a chunk of its own size.
    if (FChunks.empty() || FChunks.back().Size - FChunks.back().Used < line.size()) {
        TChunk chunk;
        chunk.Size = std::max(kChunk, line.size());
        chunk.Data = std::make_unique_for_overwrite<char[]>(chunk.Size);
        FChunks.push_back(std::move(chunk));
    }
    TChunk& last = FChunks.back();
    // An empty line gets an entry of length 0 and copies nothing, as its data pointer may be null.
    if (!line.empty())
        std::memcpy(last.Data.get() + last.Used, line.data(), line.size());
    const TLine stored{static_cast<std::uint32_t>(FChunks.size() - 1), static_cast<std::uint32_t>(last.Used),
                       static_cast<std::uint32_t>(line.size())};
    last.Used += line.size();
    FLongest = std::max(FLongest, line.size());
    return stored;
}

// Gives one entry more than there are breaks: "a\r\nb" gives a and b, "a\n" gives a and an empty
// line, and an empty text gives one empty line. Put relies on there being at least one.
void TLogLines::Store(std::string_view text, std::vector<TLine>& into) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        into.push_back(StoreLine(text.substr(start, i - start)));
        // CR LF and LF CR are one break.
        if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != c)
            ++i;
        start = i + 1;
    }
    into.push_back(StoreLine(text.substr(start)));
}

int TLogLines::Add(const std::string& s) {
    const int first = Count();
    // The lines go straight into the list: a batch of thousands is one call.
    Store(s, FLines);
    Changed(first);
    return first;
}

void TLogLines::Insert(int index, const std::string& s) {
    if (index < 0 || index > Count())
        Error("List index out of bounds", index);
    if (index == Count()) {
        Add(s);
        return;
    }
    std::vector<TLine> lines;
    Store(s, lines);
    FLines.insert(FLines.begin() + index, lines.begin(), lines.end());
    Changed(index);
}

void TLogLines::Put(int index, const std::string& s) {
    if (index < 0 || index >= Count())
        Error("List index out of bounds", index);
    std::vector<TLine> lines;
    Store(s, lines);
    // The first piece replaces the line and the rest follow it: putting "x\ny" at 3 makes 3 x and
    // 4 y, and moves the old 4 to 5.
    FLines[static_cast<std::size_t>(index)] = lines.front();
    FLines.insert(FLines.begin() + index + 1, lines.begin() + 1, lines.end());
    Changed(index);
}

void TLogLines::Delete(int index) {
    if (index < 0 || index >= Count())
        Error("List index out of bounds", index);
    // Drops the entry alone; the bytes and FLongest stay as they are until Clear.
    FLines.erase(FLines.begin() + index);
    Changed(index);
}

void TLogLines::Clear() {
    FLines = {};
    FChunks.clear();
    FLongest = 0;
    Changed(0);
}

void TLogLines::Changed(int firstChanged) {
    if (UpdateCount() > 0) {
        FFirstChanged = FFirstChanged < 0 ? firstChanged : std::min(FFirstChanged, firstChanged);
        return;
    }
    FView->LinesChanged(firstChanged);
}

void TLogLines::SetUpdateState(bool updating) {
    if (updating || FFirstChanged < 0)
        return;
    const int first = FFirstChanged;
    // Reset before the view is told, so the next update starts with no change recorded.
    FFirstChanged = -1;
    FView->LinesChanged(first);
}
