// Row tables: blocks of rows, their tops, and finding the row at a point.
#include "platform/interface/RowTable.h"

#include <algorithm>

RowTable::RowTable() : fFirsts(1, 0), fStarts(1, 0.0), fValidBlocks(0), fCount(0) {}

size_t RowTable::BlockOf(size_t index, size_t* place) const
{
    if (index >= fCount) {
        *place = fBlocks.empty() ? 0 : fBlocks.back().heights.size();
        return fBlocks.empty() ? 0 : fBlocks.size() - 1;
    }
    LayOut();
    const size_t block =
        size_t(std::upper_bound(fFirsts.begin(), fFirsts.begin() + long(fBlocks.size()), index) -
               fFirsts.begin()) -
        1;
    *place = index - fFirsts[block];
    return block;
}

void RowTable::LayOutBlock(const Block& block) const
{
    if (block.laidOut)
        return;
    const size_t count = block.heights.size();
    block.tops.resize(count + 1);
    double top = 0;
    for (size_t i = 0; i < count; i++) {
        block.tops[i] = top;
        top += double(block.heights[i]) + 1;
    }
    block.tops[count] = top;
    block.span = top;
    block.laidOut = true;
    block.spanKnown = true;
}

void RowTable::LayOut() const
{
    const size_t count = fBlocks.size();
    for (size_t b = fValidBlocks; b < count; b++) {
        const Block& block = fBlocks[b];
        if (!block.spanKnown) {
            double span = 0;
            for (float height : block.heights)
                span += double(height) + 1;
            block.span = span;
            block.spanKnown = true;
        }
        fFirsts[b + 1] = fFirsts[b] + block.heights.size();
        fStarts[b + 1] = fStarts[b] + block.span;
    }
    fValidBlocks = count;
}

void RowTable::BlockChanged(size_t block)
{
    fBlocks[block].laidOut = false;
    fBlocks[block].spanKnown = false;
    // The block's own start still holds; the ones after it move.
    fValidBlocks = std::min(fValidBlocks, block);
}

template <typename Rows> void RowTable::InsertInto(size_t block, size_t place, const Rows& rows)
{
    const size_t count = rows.size();
    fCount += count;
    std::vector<float>& heights = fBlocks[block].heights;
    if (heights.size() + count <= 2 * kBlockRows) {
        rows.InsertAt(heights, place);
        BlockChanged(block);
        return;
    }
    // The rows after the place, then the new ones, go into blocks of their own after it.
    std::vector<float> tail(heights.begin() + long(place), heights.end());
    heights.resize(place);
    const size_t total = count + tail.size();
    const size_t pieces = (total + kBlockRows - 1) / kBlockRows;
    fBlocks.insert(fBlocks.begin() + long(block) + 1, pieces, Block());
    for (size_t i = 0; i < pieces; i++) {
        std::vector<float>& piece = fBlocks[block + 1 + i].heights;
        const size_t from = i * kBlockRows;
        const size_t to = std::min(total, from + kBlockRows);
        piece.reserve(to - from);
        if (from < count)
            rows.Append(piece, from, std::min(to, count));
        if (to > count)
            piece.insert(piece.end(), tail.begin() + long(std::max(from, count) - count),
                         tail.begin() + long(to - count));
    }
    // The insertion moved the blocks: the head is found again.
    if (fBlocks[block].heights.empty())
        fBlocks.erase(fBlocks.begin() + long(block));
    else
        BlockChanged(block);
    fFirsts.resize(fBlocks.size() + 1);
    fStarts.resize(fBlocks.size() + 1);
    fValidBlocks = std::min(fValidBlocks, block);
}

namespace {

// Rows of one height, for InsertInto.
struct SameRows
{
    size_t count;
    float height;

    size_t size() const { return count; }
    void InsertAt(std::vector<float>& heights, size_t place) const
    {
        heights.insert(heights.begin() + long(place), count, height);
    }
    void Append(std::vector<float>& heights, size_t from, size_t to) const
    {
        heights.insert(heights.end(), to - from, height);
    }
};

// Rows of the heights given, for InsertInto.
struct GivenRows
{
    const float* heights;
    size_t count;

    size_t size() const { return count; }
    void InsertAt(std::vector<float>& into, size_t place) const
    {
        into.insert(into.begin() + long(place), heights, heights + count);
    }
    void Append(std::vector<float>& into, size_t from, size_t to) const
    {
        into.insert(into.end(), heights + from, heights + to);
    }
};

} // namespace

size_t RowTable::Place(size_t index, size_t* place)
{
    if (fBlocks.empty()) {
        fBlocks.emplace_back();
        fFirsts.assign(2, 0);
        fStarts.assign(2, 0.0);
        fValidBlocks = 0;
        *place = 0;
        return 0;
    }
    return BlockOf(index, place);
}

void RowTable::Insert(size_t index, size_t count, float height)
{
    if (count == 0)
        return;
    size_t place = 0;
    const size_t block = Place(index, &place);
    InsertInto(block, place, SameRows{count, height});
}

void RowTable::Insert(size_t index, const float* given, size_t count)
{
    if (count == 0)
        return;
    size_t place = 0;
    const size_t block = Place(index, &place);
    InsertInto(block, place, GivenRows{given, count});
}

void RowTable::Erase(size_t index)
{
    if (index >= fCount)
        return;
    size_t place = 0;
    const size_t block = BlockOf(index, &place);
    std::vector<float>& heights = fBlocks[block].heights;
    heights.erase(heights.begin() + long(place));
    fCount--;
    if (heights.empty()) {
        fBlocks.erase(fBlocks.begin() + long(block));
        fFirsts.resize(fBlocks.size() + 1);
        fStarts.resize(fBlocks.size() + 1);
        fValidBlocks = std::min(fValidBlocks, block);
        return;
    }
    BlockChanged(block);
}

void RowTable::Clear()
{
    fBlocks.clear();
    fFirsts.assign(1, 0);
    fStarts.assign(1, 0.0);
    fValidBlocks = 0;
    fCount = 0;
}

float RowTable::Height(size_t index) const
{
    if (index >= fCount)
        return 0;
    size_t place = 0;
    const size_t block = BlockOf(index, &place);
    return fBlocks[block].heights[place];
}

bool RowTable::SetHeight(size_t index, float height)
{
    if (index >= fCount)
        return false;
    size_t place = 0;
    const size_t block = BlockOf(index, &place);
    float& kept = fBlocks[block].heights[place];
    if (kept == height)
        return false;
    kept = height;
    BlockChanged(block);
    return true;
}

double RowTable::Top(size_t index) const
{
    if (index >= fCount)
        return Total();
    size_t place = 0;
    const size_t block = BlockOf(index, &place);
    LayOutBlock(fBlocks[block]);
    return fStarts[block] + fBlocks[block].tops[place];
}

double RowTable::Total() const
{
    LayOut();
    return fStarts[fBlocks.size()];
}

size_t RowTable::RowAt(double y) const
{
    if (fCount == 0)
        return 0;
    LayOut();
    const size_t count = fBlocks.size();
    const size_t block = size_t(
        std::max(long(0), long(std::upper_bound(fStarts.begin(), fStarts.begin() + long(count), y) -
                               fStarts.begin()) -
                              1));
    const Block& found = fBlocks[block];
    LayOutBlock(found);
    const double local = y - fStarts[block];
    const size_t place = size_t(
        std::max(long(0), long(std::upper_bound(found.tops.begin(), found.tops.end() - 1, local) -
                               found.tops.begin()) -
                              1));
    return fFirsts[block] + place;
}
