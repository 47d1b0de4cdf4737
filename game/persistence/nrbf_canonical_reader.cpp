#include "game/persistence/nrbf_canonical_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "game/persistence/nrbf_class_layout.h"
#include "game/persistence/nrbf_format.h"
#include "game/persistence/nrbf_reader.h"

namespace dashlight {

namespace {

using namespace nrbf;

static_assert(std::endian::native == std::endian::little);

// The fixed parts of the layout, given the library id the classes refer to.
struct Templates {
    std::string saveGameClass;  // after the SaveGame object's id up to its first value
    std::string entryClass;     // after the first entry's id up to its first value
    std::string kindClass;      // after the first ObjectType's id up to its value
    std::string entriesArray;   // after the entry array's id up to its first element
};

void putString(std::string& s, std::string_view v) {
    // Every fixed name is shorter than 128 bytes: one length byte.
    s.push_back(static_cast<char>(v.size()));
    s.append(v);
}
void putI32(std::string& s, int32_t v) {
    s.append(reinterpret_cast<const char*>(&v), 4);
}

// A class record's fixed part as the layout gives it: the class name, the member names, their
// types and each type's extra information, and the library the class is in.
void putClass(std::string& s, const ClassLayout& c, int32_t lib) {
    putString(s, c.name);
    putI32(s, static_cast<int32_t>(c.members.size()));
    for (const ClassLayout::Member& m : c.members) putString(s, m.name);
    for (const ClassLayout::Member& m : c.members) s.push_back(static_cast<char>(m.binary));
    for (const ClassLayout::Member& m : c.members) {
        switch (m.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                s.push_back(static_cast<char>(m.primitive));
                break;
            case BinaryType::SystemClass:
                putString(s, m.className);
                break;
            case BinaryType::Class:
                putString(s, m.className);
                putI32(s, lib);
                break;
            default:
                break;
        }
    }
    putI32(s, lib);
}

Templates makeTemplates(int32_t lib) {
    Templates t;
    putClass(t.saveGameClass, kSaveGameLayout, lib);
    putClass(t.entryClass, kEntryLayout, lib);
    putClass(t.kindClass, kKindLayout, lib);

    std::string& a = t.entriesArray;
    a.push_back(static_cast<char>(BinaryArrayType::Single));
    putI32(a, 1);  // rank
    // The length comes between these two parts; see Reader::entries.
    return t;
}

// The platform and we both give the library id 2.
constexpr int32_t kLibraryId = 2;

const Templates& templates() {
    static const Templates t = makeTemplates(kLibraryId);
    return t;
}

// The values are read in the layout's member order, each as the layout types it.
static_assert(kSaveGameLayout.primitiveAt(Score, PrimitiveType::Single) &&
              kSaveGameLayout.primitiveAt(HighScore, PrimitiveType::Single) &&
              kSaveGameLayout.primitiveAt(SkillPointsTotal, PrimitiveType::Int32) &&
              kSaveGameLayout.primitiveAt(SkillPointsCurrent, PrimitiveType::Int32) &&
              kSaveGameLayout.members[UnlockedUpgrades].binary == BinaryType::PrimitiveArray &&
              kSaveGameLayout.primitiveAt(SaveTimeMember, PrimitiveType::DateTime) &&
              kSaveGameLayout.primitiveAt(GameCount, PrimitiveType::Int32) &&
              kSaveGameLayout.members.size() == GameCount + 1);
static_assert(kEntryLayout.primitiveAt(X, PrimitiveType::Single) &&
              kEntryLayout.primitiveAt(Y, PrimitiveType::Single) &&
              kEntryLayout.primitiveAt(Renamed, PrimitiveType::Boolean) && X == 0 && Y == 1 && Renamed == 2 &&
              kEntryLayout.members.size() == AreaName + 1);
static_assert(kKindLayout.primitiveAt(KindValue, PrimitiveType::Int32) && kKindLayout.members.size() == 1);

// Any departure from the layout: hand the file to the general reader.
struct NotCanonical {};

class Reader {
  public:
    explicit Reader(std::string_view in) : p_(reinterpret_cast<const uint8_t*>(in.data())), n_(in.size()) {}

    SaveGame run() {
        const Templates& t = templates();
        static constexpr uint8_t kHeader[17] = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                                1, 0, 0, 0, 0, 0,    0,    0};
        fixed(kHeader, sizeof kHeader);
        expect(RecordType::BinaryLibrary);
        if (i32() != kLibraryId) throw NotCanonical{};
        lpString();

        expect(RecordType::ClassWithMembersAndTypes);
        if (i32() != 1) throw NotCanonical{};
        define(1);
        fixed(t.saveGameClass);
        spendValues(kSaveGameLayout.members.size());

        SaveGame g;
        g.Score = f32();
        g.HighScore = f32();
        g.SkillPointsTotal = i32();
        g.SkillPointsCurrent = i32();
        int32_t flagsId = referenceOrNull();
        expect(RecordType::ObjectNull);  // StarchartLocations
        expect(RecordType::ObjectNull);  // StarchartObjects
        int32_t entriesId = referenceOrNull();
        uint64_t time = u64();
        uint64_t ticks = time & DateTimeTicksMask;
        if (ticks > uint64_t(SaveDateTime::MaxTicks)) throw NotCanonical{};
        g.SaveTime = SaveDateTime{static_cast<int64_t>(ticks), static_cast<int>(time >> DateTimeKindShift)};
        g.GameCount = i32();

        g.UnlockedUpgrades.reset();
        if (flagsId) g.UnlockedUpgrades = flags(flagsId);
        if (entriesId) g.StarchartSaveData = entries(entriesId);
        expect(RecordType::MessageEnd);
        if (pos_ != n_) throw NotCanonical{};
        return g;
    }

  private:
    void need(size_t k) const {
        if (n_ - pos_ < k) throw NotCanonical{};
    }
    uint8_t u8() {
        need(1);
        return p_[pos_++];
    }
    int32_t i32() {
        need(4);
        int32_t v;
        std::memcpy(&v, p_ + pos_, 4);
        pos_ += 4;
        return v;
    }
    uint64_t u64() {
        need(8);
        uint64_t v;
        std::memcpy(&v, p_ + pos_, 8);
        pos_ += 8;
        return v;
    }
    float f32() { return std::bit_cast<float>(i32()); }
    void expect(RecordType t) {
        if (u8() != uint8_t(t)) throw NotCanonical{};
    }
    void fixed(const void* bytes, size_t k) {
        need(k);
        if (std::memcmp(p_ + pos_, bytes, k) != 0) throw NotCanonical{};
        pos_ += k;
    }
    void fixed(const std::string& s) { fixed(s.data(), s.size()); }
    std::string_view lpString() {
        uint32_t len = 0;
        for (int i = 0;; ++i) {
            uint8_t b = u8();
            if (i == 4 && b > 0x07) throw NotCanonical{};
            len |= uint32_t(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        need(len);
        std::string_view s(reinterpret_cast<const char*>(p_ + pos_), len);
        pos_ += len;
        return s;
    }

    // The general reader's budgets, counted the same way, so that it would accept whatever this
    // one does.
    void spendValues(size_t k) {
        if (k > values_) throw NotCanonical{};
        values_ -= k;
    }
    void spendOutput(size_t bytes) {
        if (bytes > output_) throw NotCanonical{};
        output_ -= bytes;
    }

    // Object ids must be new: positive ones rise and negative ones fall through the file, which is
    // how both writers number them and which rules out duplicates without a table.
    void define(int32_t id) {
        if (id > 0 && id > lastPositive_)
            lastPositive_ = id;
        else if (id < 0 && id < lastNegative_)
            lastNegative_ = id;
        else
            throw NotCanonical{};
    }

    // A member reference to an object defined further on, or null.
    int32_t referenceOrNull() {
        uint8_t t = u8();
        if (t == uint8_t(RecordType::ObjectNull)) return 0;
        if (t != uint8_t(RecordType::MemberReference)) throw NotCanonical{};
        int32_t id = i32();
        if (id <= lastPositive_) throw NotCanonical{};  // the general reader judges odd references
        return id;
    }

    std::vector<bool> flags(int32_t id) {
        expect(RecordType::ArraySinglePrimitive);
        if (i32() != id) throw NotCanonical{};
        define(id);
        int32_t len = i32();
        if (len < 0) throw NotCanonical{};
        if (u8() != uint8_t(kSaveGameLayout.members[UnlockedUpgrades].primitive)) throw NotCanonical{};
        need(size_t(len));
        spendOutput(size_t(len) / 8 + 1);
        std::vector<bool> out(static_cast<size_t>(len));
        for (int32_t i = 0; i < len; ++i) out[size_t(i)] = p_[pos_ + size_t(i)] != 0;
        pos_ += size_t(len);
        return out;
    }

    std::vector<std::optional<StarchartObjectData>> entries(int32_t id) {
        const Templates& t = templates();
        expect(RecordType::BinaryArray);
        if (i32() != id) throw NotCanonical{};
        define(id);
        fixed(t.entriesArray);
        int32_t len = i32();
        // Runs of nulls let a short file claim a long array; only the general reader's budgets
        // deal with that.
        if (len < 0) throw NotCanonical{};
        spendValues(size_t(len));
        spendOutput(size_t(len) * sizeof(std::optional<StarchartObjectData>));
        if (u8() != uint8_t(BinaryType::Class)) throw NotCanonical{};
        if (lpString() != kEntryLayout.name) throw NotCanonical{};
        if (i32() != kLibraryId) throw NotCanonical{};

        // The elements: references to the entries that follow, in order, and runs of nulls.
        std::vector<std::optional<StarchartObjectData>> out(static_cast<size_t>(len));
        refs_.clear();
        int32_t lastRef = lastPositive_;
        for (size_t i = 0; i < size_t(len);) {
            uint8_t r = u8();
            size_t run = 1;
            if (r == uint8_t(RecordType::MemberReference)) {
                int32_t ref = i32();
                if (ref <= lastRef) throw NotCanonical{};  // entries shared or out of order
                lastRef = ref;
                refs_.push_back({ref, static_cast<uint32_t>(i)});
            } else if (r == uint8_t(RecordType::ObjectNullMultiple256)) {
                run = u8();
            } else if (r == uint8_t(RecordType::ObjectNullMultiple)) {
                int32_t c = i32();
                run = c < 0 ? 0 : size_t(c);
            } else if (r != uint8_t(RecordType::ObjectNull)) {
                throw NotCanonical{};
            }
            if (run == 0 || run > size_t(len) - i) throw NotCanonical{};
            i += run;
        }

        // The entries take the referenced ids; everything defined from here on must lie above them.
        lastPositive_ = lastRef;
        int32_t entryMeta = 0, kindMeta = 0;
        for (const Ref& ref : refs_) {
            uint8_t r = u8();
            if (!entryMeta) {
                if (r != uint8_t(RecordType::ClassWithMembersAndTypes) || i32() != ref.id)
                    throw NotCanonical{};
                fixed(t.entryClass);
                entryMeta = ref.id;
            } else if (r != uint8_t(RecordType::ClassWithId) || i32() != ref.id || i32() != entryMeta) {
                throw NotCanonical{};
            }
            spendValues(kEntryLayout.members.size() + kKindLayout.members.size());
            StarchartObjectData& d = out[ref.slot].emplace();
            need(9);
            std::memcpy(&d.x, p_ + pos_, 4);
            std::memcpy(&d.y, p_ + pos_ + 4, 4);
            d.Renamed = p_[pos_ + 8] != 0;
            pos_ += 9;

            // ObjectType: the enumeration boxed inline.
            r = u8();
            int32_t kindId = i32();
            if (!kindMeta) {
                if (r != uint8_t(RecordType::ClassWithMembersAndTypes)) throw NotCanonical{};
                fixed(t.kindClass);
                kindMeta = kindId;
            } else if (r != uint8_t(RecordType::ClassWithId) || i32() != kindMeta) {
                throw NotCanonical{};
            }
            define(kindId);
            d.ObjectType = static_cast<StarchartObject>(i32());
            d.Name = text();
            d.AreaName = text();
        }
        return out;
    }

    std::optional<std::string> text() {
        uint8_t r = u8();
        if (r == uint8_t(RecordType::ObjectNull)) return std::nullopt;
        if (r == uint8_t(RecordType::BinaryObjectString)) {
            int32_t id = i32();
            define(id);
            std::string_view s = lpString();
            strings_.push_back({id, static_cast<uint32_t>(s.data() - reinterpret_cast<const char*>(p_)),
                                static_cast<uint32_t>(s.size())});
            spendOutput(s.size() + 1);
            return decodeUtf8(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        }
        if (r != uint8_t(RecordType::MemberReference)) throw NotCanonical{};
        // A repeated name: a reference to a string defined earlier. Ids rise, so search by id.
        int32_t id = i32();
        auto it = std::lower_bound(strings_.begin(), strings_.end(), id,
                                   [](const Text& s, int32_t v) { return s.id < v; });
        if (it == strings_.end() || it->id != id) throw NotCanonical{};
        spendOutput(it->count + 1);
        return decodeUtf8(p_ + it->first, it->count);
    }

    struct Ref {
        int32_t id;
        uint32_t slot;
    };
    struct Text {
        int32_t id;
        uint32_t first, count;
    };

    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    int32_t lastPositive_ = 0;
    int32_t lastNegative_ = 0;
    size_t values_ = NrbfReader::valueLimit(n_);
    size_t output_ = NrbfReader::outputLimit(n_);
    std::vector<Ref> refs_;
    std::vector<Text> strings_;
};

}  // namespace

std::optional<SaveGame> NrbfCanonicalReader::tryDecode(std::string_view bytes) {
    if (bytes.size() > NrbfReader::MaxInputBytes) return std::nullopt;
    try {
        return Reader(bytes).run();
    } catch (const NotCanonical&) {
        return std::nullopt;
    }
}

}  // namespace dashlight
