// Gives the cursors of one header their array names, seeing each name only once and keeping
// them compactly: a writer can stream the cursors of a document of any length, reading it once
// for the names and once more for the arrays (each then named by its place), and name them
// exactly as CIdentifier::Unique names them at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ArrayNamer
{
public:
    // Room for about expected names is taken at once (more is taken as needed).
    explicit ArrayNamer(size_t expected = 0);
    ~ArrayNamer();
    ArrayNamer(const ArrayNamer&) = delete;
    ArrayNamer& operator=(const ArrayNamer&) = delete;

    // The first pass: every cursor's name (null reads as ""), in the header's order. A name
    // that is usable as it is and not taken yet keeps its spelling; the others are kept until
    // Finish names them.
    void Note(const char* name);
    // The same for count names at once, which is quicker.
    void Note(const char* const* names, size_t count);

    // What noting a name needs to know of it and of no other name, so that any thread may find
    // it ahead of Note: whether it is usable as it is, and then its length and hash.
    struct Scanned
    {
        uint64_t hash;
        size_t length;
        bool usable;
    };
    static Scanned Scan(const char* name);
    // Notes count names, each Scan of which is given.
    void Note(const char* const* names, const Scanned* scanned, size_t count);

    // Once every name was noted: makes the names that could not stand usable and distinct.
    void Finish();

    // Then, in any order and from any number of threads: the array name of the cursor at
    // index, given the same name that Note was given for it. The view stays good as long as
    // the namer and the name do.
    std::string_view Name(size_t index, const char* name) const;

    // The names noted, and the bytes that the names and their tables take now.
    size_t Count() const { return fNoted; }
    size_t Memory() const;

    // Note and Finish throw std::bad_alloc when no memory is to be had.

private:
    class NameSet;

    std::unique_ptr<NameSet> fUsed;
    std::vector<uint64_t> fKept; // one bit a cursor: its name stands as it is
    size_t fNoted = 0;
    std::string fPending;              // the names of the other cursors, each ended by a NUL
    std::string fMade;                 // their array names, one after the other
    std::vector<uint32_t> fMadeStarts; // where each begins in fMade, and the end of the last
    std::vector<uint32_t> fMadeBefore; // the made names before each word of fKept
};
