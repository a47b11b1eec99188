// The rows of a list view: each row's height and where each row begins, exact and cheap to
// change however long the list.
#pragma once

#include <cstddef>
#include <vector>

// Rows lie one under the other from 0, each one unit taller than its height: a row of height h
// covers h + 1 units. Tops are doubles, which count whole units exactly far beyond what a
// list can hold (a float stops at 2^24, some 990,000 rows of 17 units).
//
// The rows are kept in blocks of about kBlockRows, each with the tops of its rows from its own
// start, and the blocks' starts in one table. Adding, removing or resizing a row touches its
// block and marks the block starts after it as stale; they are made again, one per block, the
// next time a top is asked for. So a row removed near the top of a million costs some
// thousand steps, not a pass over every later row.
class RowTable
{
public:
    RowTable();

    size_t Count() const { return fCount; }
    // Rows in at index (0 to Count()): count of the one height, or one for each height given.
    void Insert(size_t index, size_t count, float height);
    void Insert(size_t index, const float* heights, size_t count);
    void Erase(size_t index);
    void Clear();

    float Height(size_t index) const;
    // Whether the row had another height.
    bool SetHeight(size_t index, float height);
    // Takes heightOf(i) as the height of every row i from first on, in order; whether any
    // changed.
    template <typename HeightOf> bool Refresh(size_t first, const HeightOf& heightOf);

    // The top of the row; for Count(), the bottom of the last row plus one (the rows' height).
    double Top(size_t index) const;
    double Total() const;
    // The row whose units hold y, for 0 <= y < Total().
    size_t RowAt(double y) const;

private:
    enum
    {
        kBlockRows = 1024
    };

    struct Block
    {
        std::vector<float> heights;
        // tops[i] is the top of row i from the block's start, tops[size] the block's span;
        // current while laidOut. Only blocks whose rows are asked for are laid out: the others
        // are summed up into span.
        mutable std::vector<double> tops;
        mutable double span = 0;
        mutable bool laidOut = false;
        mutable bool spanKnown = false;
    };

    // The block that holds the row, with the row's place in it; index may be Count().
    size_t BlockOf(size_t index, size_t* place) const;
    void LayOutBlock(const Block& block) const;
    // Brings the blocks' starts up to date.
    void LayOut() const;
    void BlockChanged(size_t block);
    // Puts the rows in at the block's place, cutting the block into blocks of kBlockRows when
    // it would grow past twice that.
    template <typename Rows> void InsertInto(size_t block, size_t place, const Rows& rows);
    // The block and place where rows go in at index, made when there is none.
    size_t Place(size_t index, size_t* place);

    std::vector<Block> fBlocks;
    // fFirsts[b] is block b's first row and fStarts[b] its top, with one more entry each for
    // the end; the first fValidBlocks + 1 entries are current.
    mutable std::vector<size_t> fFirsts;
    mutable std::vector<double> fStarts;
    mutable size_t fValidBlocks;
    size_t fCount;
};

template <typename HeightOf> bool RowTable::Refresh(size_t first, const HeightOf& heightOf)
{
    if (first >= fCount)
        return false;
    size_t place = 0;
    size_t index = first;
    bool changed = false;
    for (size_t b = BlockOf(first, &place); b < fBlocks.size(); b++, place = 0) {
        Block& block = fBlocks[b];
        bool blockChanged = false;
        for (; place < block.heights.size(); place++, index++) {
            const float height = heightOf(index);
            if (height != block.heights[place]) {
                block.heights[place] = height;
                blockChanged = true;
            }
        }
        if (blockChanged) {
            BlockChanged(b);
            changed = true;
        }
    }
    return changed;
}
