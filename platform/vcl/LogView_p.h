#pragma once
// The lines of a log view: their bytes packed into chunks that never move,
// an entry per line. Lines taken away or changed leave their old bytes
// unused until the lines are cleared: a log grows at its end.

#include "Classes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TCustomLogView;

class TLogLines final : public TStrings {
public:
    explicit TLogLines(TCustomLogView* view) : FView(view) {}

    int Count() const override { return static_cast<int>(FLines.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const std::string& s) override;

    // The line's bytes, valid until the lines are cleared.
    std::string_view Line(int index) const;
    // The most bytes a line has.
    std::size_t LongestLine() const { return FLongest; }

protected:
    void SetUpdateState(bool updating) override;

private:
    struct TLine {
        std::uint32_t Chunk;
        std::uint32_t Offset;
        std::uint32_t Length;
    };
    struct TChunk {
        std::unique_ptr<char[]> Data;
        std::size_t Size = 0;
        std::size_t Used = 0;
    };
    // Stores the text's lines and appends their entries to into.
    void Store(std::string_view text, std::vector<TLine>& into);
    TLine StoreLine(std::string_view line);
    void Changed(int firstChanged);

    TCustomLogView* FView;
    std::vector<TChunk> FChunks;
    std::vector<TLine> FLines;
    std::size_t FLongest = 0;
    int FFirstChanged = -1;  // while updating: the first line changed since
};
