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
    block.laidOut = true;
}

void RowTable::LayOut() const
{
    const size_t count = fBlocks.size();
    for (size_t b = fValidBlocks; b < count; b++) {
        const Block& block = fBlocks[b];
        LayOutBlock(block);
        fFirsts[b + 1] = fFirsts[b] + block.heights.size();
        fStarts[b + 1] = fStarts[b] + block.tops.back();
    }
    fValidBlocks = count;
}

void RowTable::BlockChanged(size_t block)
{
    fBlocks[block].laidOut = false;
    // The block's own start still holds; the ones after it move.
    fValidBlocks = std::min(fValidBlocks, block);
}

void RowTable::Split(size_t block)
{
    std::vector<float> heights;
    heights.swap(fBlocks[block].heights);
    const size_t pieces = (heights.size() + kBlockRows - 1) / kBlockRows;
    fBlocks.insert(fBlocks.begin() + long(block) + 1, pieces - 1, Block());
    for (size_t i = 0; i < pieces; i++) {
        Block& piece = fBlocks[block + i];
        const size_t from = i * kBlockRows;
        const size_t to = std::min(heights.size(), from + kBlockRows);
        piece.heights.assign(heights.begin() + long(from), heights.begin() + long(to));
        piece.laidOut = false;
    }
    fFirsts.resize(fBlocks.size() + 1);
    fStarts.resize(fBlocks.size() + 1);
}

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

void RowTable::Inserted(size_t block, size_t count)
{
    fCount += count;
    BlockChanged(block);
    if (fBlocks[block].heights.size() > 2 * kBlockRows)
        Split(block);
}

void RowTable::Insert(size_t index, size_t count, float height)
{
    if (count == 0)
        return;
    size_t place = 0;
    const size_t block = Place(index, &place);
    std::vector<float>& heights = fBlocks[block].heights;
    heights.insert(heights.begin() + long(place), count, height);
    Inserted(block, count);
}

void RowTable::Insert(size_t index, const float* given, size_t count)
{
    if (count == 0)
        return;
    size_t place = 0;
    const size_t block = Place(index, &place);
    std::vector<float>& heights = fBlocks[block].heights;
    heights.insert(heights.begin() + long(place), given, given + count);
    Inserted(block, count);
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
