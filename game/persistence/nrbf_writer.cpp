/*
 * Turns a SaveGame into one binary serialization stream, appended record by record to a caller's
 * string. The root object comes first, holding its plain values inline and pointing forward by id
 * to the flag array and the starchart array, which follow it. Starchart entries work the same way:
 * the array's slots are written first, then the objects they refer to. One id counter serves
 * arrays, entries, boxed enumerations and strings, so ids depend on the order of the calls.
 * Repeated strings become references, and repeated classes reuse the first instance's member
 * layout.
 */
#include "game/persistence/nrbf_writer.h"

#include <bit>
#include <cstring>
#include <functional>
#include <vector>

#include "game/persistence/nrbf_format.h"

namespace dashlight {

namespace {

using namespace nrbf;

// Values are appended in host order; the format is little-endian.
static_assert(std::endian::native == std::endian::little);

constexpr int32_t kLibraryId = 2;

// Strings already written, by content, so a repeated name becomes a reference.
class StringIds {
public:
    explicit StringIds(size_t expected) {
        // The capacity stays a power of two so that size minus one works as a mask, and is at
        // least twice the expected count: 10 expected strings give 32 slots.
        size_t cap = 16;
        while (cap < expected * 2) cap *= 2;
        slots_.resize(cap);
    }
    // The id of an earlier identical string, or 0 after remembering this one under id.
    int32_t findOrAdd(std::string_view s, int32_t id) {
        size_t mask = slots_.size() - 1;
        size_t i = std::hash<std::string_view>{}(s) & mask;
        // Names can come from a shared file; should they be crafted to collide, give up sharing
        // rather than probe forever. Writing a string twice is still a valid file.
        for (int probe = 0; probe < kMaxProbes; ++probe, i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            // Id 0 marks an empty slot, so callers must never pass 0 as an id.
            if (slot.id == 0) {
                slot = Slot{s, id};
                if (++used_ * 2 > slots_.size()) grow();
                return 0;
            }
            if (slot.text == s) return slot.id;
        }
        // Nothing was remembered here, so the caller writes the string in full and a later copy
        // may be written in full too.
        return 0;
    }

private:
    static constexpr int kMaxProbes = 64;
    struct Slot {
        // A view, not a copy: the strings passed in must outlive the table and stay unchanged.
        std::string_view text;
        int32_t id = 0;
    };
    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        // Reinserting through findOrAdd counts the entries again, so the count has to restart at
        // zero.
        used_ = 0;
        for (const Slot& s : old)
            if (s.id) findOrAdd(s.text, s.id);
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
};

class Writer {
public:
    Writer(std::string& out, std::string_view library) : out_(out), library_(library) {}

    void saveGame(const SaveGame& g) {
        size_t entries = g.StarchartSaveData ? g.StarchartSaveData->size() : 0;
        out_.clear();
        out_.reserve(1024 + entries * 48);

        // Header: root is object 1; the library takes id 2 and objects count on from 3.
        byte(RecordType::SerializedStreamHeader);
        i32(1);
        i32(-1);
        i32(1);
        i32(0);
        byte(RecordType::BinaryLibrary);
        i32(kLibraryId);
        string(library_);

        byte(RecordType::ClassWithMembersAndTypes);
        i32(1);
        string("SaveGame");
        // This count must match the names, the type list and the values below, all in the same
        // member order.
        i32(10);
        for (std::string_view m : {"Score", "HighScore", "SkillPointsTotal", "SkillPointsCurrent", "UnlockedUpgrades",
                                   "StarchartLocations", "StarchartObjects", "StarchartSaveData", "SaveTime", "GameCount"})
            string(m);
        for (BinaryType t : {BinaryType::Primitive, BinaryType::Primitive, BinaryType::Primitive, BinaryType::Primitive,
                             BinaryType::PrimitiveArray, BinaryType::SystemClass, BinaryType::Class, BinaryType::Class,
                             BinaryType::Primitive, BinaryType::Primitive})
            byte(t);
        // Extra type details, again in member order: an element or value type for primitives, a
        // name for the system class, and a name plus library id for each library class.
        byte(PrimitiveType::Single);
        byte(PrimitiveType::Single);
        byte(PrimitiveType::Int32);
        byte(PrimitiveType::Int32);
        byte(PrimitiveType::Boolean);
        string("System.Single[][]");
        string("Infrastructure.Enumerations.StarchartObject[]");
        i32(kLibraryId);
        string("StarchartObjectData[]");
        i32(kLibraryId);
        byte(PrimitiveType::DateTime);
        byte(PrimitiveType::Int32);
        // This last library id belongs to SaveGame itself, not to a member.
        i32(kLibraryId);

        f32(g.Score);
        f32(g.HighScore);
        i32(g.SkillPointsTotal);
        i32(g.SkillPointsCurrent);
        // Writes the reference now and keeps the id for the array written after the root. When
        // absent, a null takes the member's place and no id is used.
        int32_t flagsId = referenceOrNull(g.UnlockedUpgrades.has_value());
        null();  // StarchartLocations
        null();  // StarchartObjects
        int32_t entriesId = referenceOrNull(g.StarchartSaveData.has_value());
        // Ticks and kind share one 64-bit word. The mask keeps the ticks out of the kind's bits,
        // and only the low two bits of kind are kept.
        uint64_t time = (static_cast<uint64_t>(g.SaveTime.ticks) & DateTimeTicksMask) |
                        (static_cast<uint64_t>(g.SaveTime.kind & 3) << DateTimeKindShift);
        u64(time);
        i32(g.GameCount);

        // Referenced objects follow in the order they were first referenced.
        if (g.UnlockedUpgrades) flags(flagsId, *g.UnlockedUpgrades);
        if (g.StarchartSaveData) starchart(entriesId, *g.StarchartSaveData);
        byte(RecordType::MessageEnd);
    }

private:
    void flags(int32_t id, const std::vector<bool>& f) {
        byte(RecordType::ArraySinglePrimitive);
        i32(id);
        i32(static_cast<int32_t>(f.size()));
        byte(PrimitiveType::Boolean);
        // A vector<bool> has no plain byte storage to copy, so each flag is appended as its own
        // byte.
        for (bool b : f) out_.push_back(b ? 1 : 0);
    }

    // With both arrays present this one has id 4. Entries {A, null, null, B} then give reference
    // 5, a null run of 2 and reference 6. A follows with its boxed enumeration as -7 and new
    // strings as 8 and 9; B's enumeration is -10 and reuses the layout of -7.
    void starchart(int32_t id, const std::vector<std::optional<StarchartObjectData>>& entries) {
        byte(RecordType::BinaryArray);
        i32(id);
        out_.push_back(char(BinaryArrayType::Single));
        i32(1);  // rank
        // The length counts null slots as well, so the references and null runs below must add up
        // to it.
        i32(static_cast<int32_t>(entries.size()));
        byte(BinaryType::Class);
        string("StarchartObjectData");
        i32(kLibraryId);

        std::vector<int32_t> ids;
        ids.reserve(entries.size());
        size_t nulls = 0;
        for (const auto& e : entries) {
            if (!e) {
                ++nulls;
                continue;
            }
            nullRun(nulls);
            nulls = 0;
            ids.push_back(reference());
        }
        // Flushes nulls at the end of the array, which no later entry would trigger; without this
        // the slots would fall short of the declared length.
        nullRun(nulls);

        size_t textBytes = 0;
        for (const auto& e : entries)
            if (e) textBytes += 2 + (e->Name ? e->Name->size() : 0) + (e->AreaName ? e->AreaName->size() : 0);
        out_.reserve(out_.size() + ids.size() * 48 + textBytes);

        StringIds strings(ids.size() * 2);
        int32_t entryMeta = 0, kindMeta = 0;
        size_t next = 0;
        for (const auto& e : entries) {
            if (!e) continue;
            // Ids were reserved in array order with nulls skipped, so this loop must skip the same
            // entries to stay in step.
            int32_t entryId = ids[next++];
            // Zero means no entry has been written yet. The first one carries the full class
            // layout, and later ones just name its id.
            if (!entryMeta) {
                entryMeta = entryId;
                byte(RecordType::ClassWithMembersAndTypes);
                i32(entryId);
                string("StarchartObjectData");
                i32(6);
                for (std::string_view m : {"x", "y", "Renamed", "ObjectType", "Name", "AreaName"}) string(m);
                for (BinaryType t : {BinaryType::Primitive, BinaryType::Primitive, BinaryType::Primitive,
                                     BinaryType::Class, BinaryType::String, BinaryType::String})
                    byte(t);
                byte(PrimitiveType::Single);
                byte(PrimitiveType::Single);
                byte(PrimitiveType::Boolean);
                string("Infrastructure.Enumerations.StarchartObject");
                i32(kLibraryId);
                i32(kLibraryId);
            } else {
                byte(RecordType::ClassWithId);
                i32(entryId);
                i32(entryMeta);
            }
            f32(e->x);
            f32(e->y);
            out_.push_back(e->Renamed ? 1 : 0);

            // The enumeration is a value type: boxed inline under a negative id.
            int32_t kindId = -nextId_++;
            // Tracked apart from entryMeta because it is another class. A negative id is never 0,
            // so the test still works.
            if (!kindMeta) {
                kindMeta = kindId;
                byte(RecordType::ClassWithMembersAndTypes);
                i32(kindId);
                string("Infrastructure.Enumerations.StarchartObject");
                i32(1);
                string("value__");
                byte(BinaryType::Primitive);
                byte(PrimitiveType::Int32);
                i32(kLibraryId);
            } else {
                byte(RecordType::ClassWithId);
                i32(kindId);
                i32(kindMeta);
            }
            i32(static_cast<int32_t>(e->ObjectType));
            text(strings, e->Name);
            text(strings, e->AreaName);
        }
    }

    void text(StringIds& strings, const std::optional<std::string>& s) {
        // A missing string becomes a null, while a present but empty one is written as a string of
        // length 0.
        if (!s) return null();
        int32_t id = nextId_;
        if (int32_t earlier = strings.findOrAdd(*s, id)) {
            byte(RecordType::MemberReference);
            i32(earlier);
            return;
        }
        // The id is used up only when the string is really written; a reference to an earlier copy
        // leaves the counter alone.
        ++nextId_;
        byte(RecordType::BinaryObjectString);
        i32(id);
        string(*s);
    }

    // The platform writes one null as ObjectNull and longer runs as a counted record.
    void nullRun(size_t n) {
        if (n == 0) return;
        if (n == 1) return null();
        // The short record holds its count in one byte, so 255 is its largest run and 256 takes
        // the 32-bit form.
        if (n < 256) {
            byte(RecordType::ObjectNullMultiple256);
            out_.push_back(static_cast<char>(n));
        } else {
            byte(RecordType::ObjectNullMultiple);
            i32(static_cast<int32_t>(n));
        }
    }

    // Reserves an id ahead of its object. The caller must later write an object under that id, or
    // the reference points at nothing.
    int32_t reference() {
        int32_t id = nextId_++;
        byte(RecordType::MemberReference);
        i32(id);
        return id;
    }
    int32_t referenceOrNull(bool present) {
        if (present) return reference();
        null();
        return 0;
    }
    void null() { byte(RecordType::ObjectNull); }

    template <class E>
    void byte(E e) {
        out_.push_back(static_cast<char>(e));
    }
    void i32(int32_t v) { raw(&v, 4); }
    void u64(uint64_t v) { raw(&v, 8); }
    void f32(float v) { raw(&v, 4); }
    // Copies the value's memory as it stands, which matches the format only because of the
    // little-endian check above.
    void raw(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
    // Length-prefixed: the byte count in 7-bit groups, low group first.
    void string(std::string_view s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        // The high bit says another byte follows. A length of 300 becomes 0xAC 0x02: the low seven
        // bits, 44, with the bit set, then 2. A length of 0 is a single zero byte.
        while (n >= 0x80) {
            out_.push_back(static_cast<char>((n & 0x7F) | 0x80));
            n >>= 7;
        }
        out_.push_back(static_cast<char>(n));
        out_.append(s);
    }

    // Both this and the library name are borrowed, so they must outlive the Writer.
    std::string& out_;
    std::string_view library_;
    // Never reset, so each save needs a fresh Writer for its ids to start at 3.
    int32_t nextId_ = 3;
};

}  // namespace

// Replaces whatever out held. The library name must not point into out, which is cleared before
// the name is written.
void NrbfWriter::encodeInto(std::string& out, const SaveGame& game, std::string_view libraryName) {
    Writer(out, libraryName).saveGame(game);
}

std::string NrbfWriter::encode(const SaveGame& game, std::string_view libraryName) {
    std::string out;
    encodeInto(out, game, libraryName);
    return out;
}

}  // namespace dashlight
