// Array names for a header, in two passes.
#include "document/ArrayNamer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "document/CIdentifier.h"

// A set of names that only grows, kept compactly for documents of millions of cursors: the
// names lie one after the other in chunks of memory, each after its length and the next
// suffix to try when it is the base of a made name, and an open-addressing table holds a
// 32-bit reference to each (chunk and place) with half its hash. A name costs its bytes, 5
// more, and at most 16 of table.
class ArrayNamer::NameSet
{
public:
    explicit NameSet(size_t expected) : fSlots(SlotsFor(expected), 0) {}

    // The name's reference, or 0 when it is not in the set.
    uint32_t Find(std::string_view name) const
    {
        return uint32_t(fSlots[SlotOf(name, Hash(name))]);
    }

    // Adds the name unless the set holds it already; false then.
    bool Insert(std::string_view name) { return Insert(name, Hash(name)); }
    bool Insert(std::string_view name, uint64_t hash)
    {
        const size_t slot = SlotOf(name, hash);
        if (fSlots[slot] != 0)
            return false;
        fSlots[slot] = (hash & kHashBits) | Store(name);
        if (++fCount * 2 > fSlots.size())
            Grow();
        return true;
    }

    // Asks for the slot where a name of this hash starts its search, ahead of its Insert.
    void Prefetch(uint64_t hash) const
    {
        __builtin_prefetch(&fSlots[size_t(hash) & (fSlots.size() - 1)]);
    }

    // Eight bytes at a time, then the rest.
    static uint64_t Hash(std::string_view name)
    {
        const char* bytes = name.data();
        size_t left = name.size();
        uint64_t hash = 0x9e3779b97f4a7c15ull ^ left;
        for (; left >= 8; bytes += 8, left -= 8) {
            uint64_t word;
            memcpy(&word, bytes, 8);
            hash = (hash ^ word) * 0xff51afd7ed558ccdull;
            hash ^= hash >> 32;
        }
        uint64_t tail = 0;
        for (size_t i = 0; i < left; i++)
            tail |= uint64_t(uint8_t(bytes[i])) << (8 * i);
        // Names that differ in a digit or two differ in a few low bits only: the finish of
        // MurmurHash3 spreads them over every bit, the slot's and the tag's.
        hash ^= tail;
        hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccdull;
        hash = (hash ^ (hash >> 33)) * 0xc4ceb9fe1a85ec53ull;
        return hash ^ (hash >> 33);
    }

    // The next suffix to try for a made name on the base of this reference.
    uint32_t Suffix(uint32_t reference) const
    {
        uint32_t suffix;
        memcpy(&suffix, At(reference), sizeof(suffix));
        return suffix;
    }
    void SetSuffix(uint32_t reference, uint32_t suffix)
    {
        memcpy(At(reference), &suffix, sizeof(suffix));
    }

    size_t Memory() const { return fSlots.capacity() * sizeof(uint64_t) + fChunkBytes; }

private:
    static constexpr size_t kChunk = size_t(1) << 20;
    static constexpr unsigned kPlaceBits = 20;
    static constexpr size_t kMostChunks = (size_t(1) << (32 - kPlaceBits)) - 1;
    static constexpr unsigned char kLongName = 0xFF;
    // A slot holds a reference in its low half and the high half of its name's hash, so that
    // a probe reads a name only when the hashes agree.
    static constexpr uint64_t kHashBits = 0xFFFFFFFF00000000ull;

    struct Chunk
    {
        std::unique_ptr<char[]> bytes;
        size_t size;
        size_t used;
    };

    static size_t SlotsFor(size_t count)
    {
        size_t slots = 64;
        while (slots < count * 2)
            slots *= 2;
        return slots;
    }

    // References count from 1: chunk index + 1 above the place in the chunk.
    char* At(uint32_t reference) const
    {
        const Chunk& chunk = fChunks[(reference >> kPlaceBits) - 1];
        return chunk.bytes.get() + (reference & ((uint32_t(1) << kPlaceBits) - 1));
    }

    std::string_view NameAt(uint32_t reference) const
    {
        const char* entry = At(reference) + sizeof(uint32_t);
        size_t length = uint8_t(*entry++);
        if (length == kLongName) {
            uint32_t longLength;
            memcpy(&longLength, entry, sizeof(longLength));
            length = longLength;
            entry += sizeof(longLength);
        }
        return std::string_view(entry, length);
    }

    // The slot that holds the name, or the empty slot where it belongs.
    size_t SlotOf(std::string_view name, uint64_t hash) const
    {
        const size_t mask = fSlots.size() - 1;
        size_t slot = size_t(hash) & mask;
        for (;;) {
            const uint64_t held = fSlots[slot];
            if (held == 0 ||
                ((held & kHashBits) == (hash & kHashBits) && NameAt(uint32_t(held)) == name))
                return slot;
            slot = (slot + 1) & mask;
        }
    }

    uint32_t Store(std::string_view name)
    {
        const bool isLong = name.size() >= kLongName;
        if (name.size() > UINT32_MAX)
            throw std::bad_alloc();
        const size_t size = sizeof(uint32_t) + 1 + (isLong ? sizeof(uint32_t) : 0) + name.size();
        if (fChunks.empty() || fChunks.back().size - fChunks.back().used < size) {
            // A name longer than a chunk gets one of its own, which it starts.
            if (fChunks.size() >= kMostChunks)
                throw std::bad_alloc();
            const size_t chunkSize = std::max(kChunk, size);
            fChunks.push_back(Chunk{std::unique_ptr<char[]>(new char[chunkSize]), chunkSize, 0});
            fChunkBytes += chunkSize;
        }
        Chunk& chunk = fChunks.back();
        const uint32_t reference = uint32_t(fChunks.size() << kPlaceBits) | uint32_t(chunk.used);
        char* entry = chunk.bytes.get() + chunk.used;
        const uint32_t firstSuffix = 2;
        memcpy(entry, &firstSuffix, sizeof(firstSuffix));
        entry += sizeof(firstSuffix);
        if (isLong) {
            *entry++ = char(kLongName);
            const uint32_t length = uint32_t(name.size());
            memcpy(entry, &length, sizeof(length));
            entry += sizeof(length);
        } else {
            *entry++ = char(uint8_t(name.size()));
        }
        memcpy(entry, name.data(), name.size());
        // The next entry starts within the first kChunk bytes of a chunk, or in a new one.
        chunk.used = chunk.size > kChunk ? chunk.size : chunk.used + size;
        return reference;
    }

    void Grow()
    {
        std::vector<uint64_t> old(fSlots.size() * 2, 0);
        old.swap(fSlots);
        const size_t mask = fSlots.size() - 1;
        for (uint64_t held : old) {
            if (held == 0)
                continue;
            size_t slot = size_t(Hash(NameAt(uint32_t(held)))) & mask;
            while (fSlots[slot] != 0)
                slot = (slot + 1) & mask;
            fSlots[slot] = held;
        }
    }

    std::vector<uint64_t> fSlots;
    std::vector<Chunk> fChunks;
    size_t fChunkBytes = 0;
    size_t fCount = 0;
};

ArrayNamer::ArrayNamer(size_t expected) : fUsed(new NameSet(expected))
{
    fKept.reserve((expected + 63) / 64);
}

ArrayNamer::~ArrayNamer() = default;

void ArrayNamer::Note(const char* name)
{
    Note(&name, 1);
}

ArrayNamer::Scanned ArrayNamer::Scan(const char* name)
{
    Scanned scanned{0, 0, false};
    if (name != nullptr && CIdentifier::IsUsable(name)) {
        scanned.usable = true;
        scanned.length = strlen(name);
        scanned.hash = NameSet::Hash(std::string_view(name, scanned.length));
    }
    return scanned;
}

void ArrayNamer::Note(const char* const* names, size_t count)
{
    const size_t kRun = 256;
    Scanned scanned[kRun];
    for (size_t first = 0; first < count; first += kRun) {
        const size_t run = std::min(kRun, count - first);
        for (size_t i = 0; i < run; i++)
            scanned[i] = Scan(names[first + i]);
        Note(names + first, scanned, run);
    }
}

void ArrayNamer::Note(const char* const* names, const Scanned* scanned, size_t count)
{
    // A few names at a time: each usable one's slot is asked for before the first is looked
    // up, so that the table's memory is read for several names at once.
    const size_t kAhead = 16;
    for (size_t first = 0; first < count; first += kAhead) {
        const size_t batch = std::min(kAhead, count - first);
        for (size_t i = first; i < first + batch; i++) {
            if (scanned[i].usable)
                fUsed->Prefetch(scanned[i].hash);
        }
        for (size_t i = first; i < first + batch; i++) {
            const size_t index = fNoted++;
            if (index % 64 == 0)
                fKept.push_back(0);
            // Usable names come first, so that a made-up name never takes the spelling of a
            // real one.
            if (scanned[i].usable &&
                fUsed->Insert(std::string_view(names[i], scanned[i].length), scanned[i].hash)) {
                fKept[index / 64] |= uint64_t(1) << (index % 64);
            } else {
                fPending += names[i] != nullptr ? names[i] : "";
                fPending += '\0';
            }
        }
    }
}

void ArrayNamer::Finish()
{
    // The names that could not stand, in order: each is made usable and given the first suffix
    // that is free.
    std::string made;
    std::vector<uint32_t> starts;
    std::string base;
    std::string candidate;
    for (size_t at = 0; at < fPending.size(); at += strlen(fPending.c_str() + at) + 1) {
        base = CIdentifier::Make(fPending.c_str() + at);
        // A suffix must not make the name reserved: "_" with "_2" would start with "__".
        if (!CIdentifier::IsUsable((base + "_2").c_str()))
            base.insert(0, "cursor_");
        // A base taken already remembers the suffix it got to, so that a file of many equal
        // names costs no more than one of different names.
        candidate = base;
        const uint32_t taken = fUsed->Find(base);
        if (taken != 0) {
            uint32_t suffix = fUsed->Suffix(taken);
            do
                candidate = base + "_" + std::to_string(suffix++);
            while (fUsed->Find(candidate) != 0);
            fUsed->SetSuffix(taken, suffix);
        }
        fUsed->Insert(candidate);
        if (made.size() > UINT32_MAX - candidate.size())
            throw std::bad_alloc();
        starts.push_back(uint32_t(made.size()));
        made += candidate;
    }
    starts.push_back(uint32_t(made.size()));
    std::string().swap(fPending);
    made.shrink_to_fit();
    fMade.swap(made);
    fMadeStarts.swap(starts);
    // Where each word of the kept bits starts among the made names.
    fMadeBefore.resize(fKept.size());
    uint32_t before = 0;
    for (size_t word = 0; word < fKept.size(); word++) {
        fMadeBefore[word] = before;
        const size_t bits = std::min<size_t>(64, fNoted - word * 64);
        before += uint32_t(bits) - uint32_t(__builtin_popcountll(fKept[word]));
    }
}

std::string_view ArrayNamer::Name(size_t index, const char* name) const
{
    if (index >= fNoted)
        return std::string_view(name != nullptr ? name : "");
    const uint64_t word = fKept[index / 64];
    const uint64_t bit = uint64_t(1) << (index % 64);
    if ((word & bit) != 0)
        return std::string_view(name);
    const size_t made = fMadeBefore[index / 64] + size_t(__builtin_popcountll(~word & (bit - 1)));
    return std::string_view(fMade.data() + fMadeStarts[made],
                            fMadeStarts[made + 1] - fMadeStarts[made]);
}

size_t ArrayNamer::Memory() const
{
    return fUsed->Memory() + fKept.capacity() * sizeof(uint64_t) + fPending.capacity() +
           fMade.capacity() + fMadeStarts.capacity() * sizeof(uint32_t) +
           fMadeBefore.capacity() * sizeof(uint32_t);
}
