/*
 * Turns the bytes of a save file into a SaveGame or into an error with a position. decode tries
 * the one-pass reader first and falls back to Parser, which works in two phases. The first walks
 * the records in stream order and fills flat tables of objects, values and class descriptions that
 * refer to each other by index; references stay unresolved, since their target may come later. The
 * second starts at the root object and follows the values through those tables to build the
 * result. Problems in the data are thrown as Failure and become an error result in decodeGeneral.
 */
#include "game/persistence/nrbf_reader.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <random>
#include <vector>

#include "game/persistence/nrbf_canonical_reader.h"
#include "game/persistence/nrbf_class_layout.h"
#include "game/persistence/nrbf_format.h"

namespace dashlight {

// Gives text such as "empty file at byte 0 (record SerializationHeader)". The record is empty for
// problems that belong to no record, such as trailing bytes, and for type bytes that recordName
// does not know.
std::string SaveDecodeError::describe() const {
    std::string s = what + " at byte " + std::to_string(offset);
    if (!record.empty()) s += " (record " + record + ")";
    return s;
}

namespace {

using namespace nrbf;

// The format is little-endian, and so is every machine the game ships on: values are copied as is.
static_assert(std::endian::native == std::endian::little);

// Thrown inside the parser only; decode() turns it into a result.
struct Failure {
    SaveDecodeError error;
};

// One member's declared type, as a typed class record stores it after the names. primitive is 0
// unless binary is Primitive or PrimitiveArray.
struct MemberType {
    uint8_t binary = 0;  // BinaryType, or 0xFF when the class record carries no types
    uint8_t primitive = 0;
};

// The classes the save is made of, recognised once per class record.
enum class Known : uint8_t { Other, SaveGame, Entry, Kind };

// What one class record says about its class. Objects hold an index to it, so an instance read
// from ClassWithId shares the Meta of the object it names, and the name lookup in mapped() is done
// once for all of them.
struct Meta {
    // Points into the input, as the entries of memberNames_ do, so the input has to outlive the
    // parser.
    std::string_view name;
    Known known = Known::Other;
    uint32_t firstMember = 0;  // into Parser::memberNames_ / memberTypes_
    uint32_t memberCount = 0;
    // False means that the record gave no types, so each member has to be a record of its own.
    bool typed = false;
    // Where each member the game knows sits in this class, worked out once on first use.
    bool mapped = false;
    // Indexed by the layout's member enumeration; holds the member's position in this class, or -1
    // when it is absent. The zeros it starts with mean nothing until mapped() has filled it.
    std::array<int32_t, MaxLayoutMembers> field{};
};

// One entry of the object table, filled in the first phase. The contents of strings and primitive
// arrays stay in the input and are only located by first and count, so data the root does not use
// is never copied.
struct Object {
    enum Kind : uint8_t { Class, String, PrimitiveArray, ObjectArray };
    Kind kind = Class;
    uint8_t primitive = 0;  // element type of a PrimitiveArray
    uint8_t record = 0;     // record type that defined it, for messages
    bool visiting = false;  // on the path being decoded: a reference back to it is a cycle
    int32_t id = 0;
    uint32_t offset = 0;
    // Index into metas_; it has a meaning only when kind is Class.
    uint32_t meta = 0;
    // Class, ObjectArray: a range of Parser::values_. String: bytes of the input.
    // PrimitiveArray: offset of the first element in the input and the element count.
    uint32_t first = 0;
    uint32_t count = 0;
};

// One member or array slot. A default-constructed Value is a null, which readElements relies on
// when it skips over runs of nulls.
struct Value {
    enum Tag : uint8_t { Null, Primitive, Reference, Inline };
    Tag tag = Null;
    uint8_t primitive = 0;
    uint32_t offset = 0;
    uint64_t bits = 0;  // raw primitive bits, referenced id, or index of an inline object
};

// Object ids to object indices. The platform numbers objects 1, 2, 3, ... (value types -1, -2, ...),
// never beyond the number of records, so ids near zero go straight into an array; anything else
// goes to an open-addressing table. Neither costs an allocation per object.
class IdTable {
public:
    // Ids from -half_ to window - half_ - 1 are direct: with the window of 64 used for libraries,
    // that is -32 to 31.
    explicit IdTable(size_t window) : half_(static_cast<int64_t>(window / 2)), direct_(window, kEmpty) {}
    // Returns false and keeps the stored value if the id is already present. value must not be
    // kEmpty, which marks a free slot in the array and in the table alike.
    bool insert(int32_t id, uint32_t value) {
        if (uint32_t* d = direct(id)) {
            if (*d != kEmpty) return false;
            *d = value;
            return true;
        }
        // Grows before the table would be more than half full, so that a probe loop meets a free
        // slot and ends. With 64 slots and 32 in use, 33 * 2 = 66 exceeds 64 and the table doubles
        // first. A table that has no slots yet gets its first ones here too.
        if ((used_ + 1) * 2 > keys_.size()) grow();
        // The mask works as a modulo because grow() keeps the size a power of two.
        size_t mask = keys_.size() - 1;
        for (size_t i = hash(id) & mask;; i = (i + 1) & mask) {
            if (vals_[i] == kEmpty) {
                keys_[i] = id;
                vals_[i] = value;
                ++used_;
                return true;
            }
            if (keys_[i] == id) return false;
        }
    }
    // The pointer is good until the next insert, which may move the table.
    const uint32_t* find(int32_t id) const {
        if (const uint32_t* d = const_cast<IdTable*>(this)->direct(id)) return *d == kEmpty ? nullptr : d;
        // Without this test the mask would wrap to all ones and the loop would index an empty
        // vector.
        if (keys_.empty()) return nullptr;
        size_t mask = keys_.size() - 1;
        for (size_t i = hash(id) & mask;; i = (i + 1) & mask) {
            if (vals_[i] == kEmpty) return nullptr;
            if (keys_[i] == id) return &vals_[i];
        }
    }

private:
    uint32_t* direct(int32_t id) {
        // Adds in 64 bits, so an id near either end of int32_t cannot overflow.
        int64_t k = int64_t(id) + half_;
        return k >= 0 && k < int64_t(direct_.size()) ? &direct_[size_t(k)] : nullptr;
    }
    static constexpr uint32_t kEmpty = std::numeric_limits<uint32_t>::max();
    // Ids come from the file, so a fixed hash would let a crafted file pile every id into one
    // probe run; a per-process seed ahead of a full mix keeps lookups constant time.
    static size_t hash(int32_t id) {
        // The seed has to stay the same for the whole run, since the slots already filled were
        // chosen with it.
        static const uint64_t seed = randomSeed();
        // Each step below can be undone, so two different ids stay different over 64 bits and can
        // meet only once the upper bits are dropped.
        uint64_t x = uint64_t(static_cast<uint32_t>(id)) ^ seed;
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ull;
        x ^= x >> 33;
        return static_cast<size_t>(x);
    }
    static uint64_t randomSeed() {
        try {
            std::random_device rd;
            return (uint64_t(rd()) << 32) | rd();
        } catch (...) {
            // std::random_device can throw when it has no source to open; an address then serves
            // as the seed.
            return reinterpret_cast<uintptr_t>(&kEmpty) * 0x9E3779B97F4A7C15ull;
        }
    }
    // Rehashes into twice the room, starting at 64 slots. used_ must be zeroed first because
    // insert counts the entries again. At most half of the old slots were taken, so those inserts
    // do not ask for another grow.
    void grow() {
        size_t cap = keys_.empty() ? 64 : keys_.size() * 2;
        std::vector<int32_t> keys(cap);
        std::vector<uint32_t> vals(cap, kEmpty);
        keys.swap(keys_);
        vals.swap(vals_);
        used_ = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (vals[i] != kEmpty) insert(keys[i], vals[i]);
    }
    int64_t half_;
    std::vector<uint32_t> direct_;
    std::vector<int32_t> keys_;
    std::vector<uint32_t> vals_;
    size_t used_ = 0;
};

// Codes 1 to 16 without the unassigned 4. This leaves out Null and String, for which readPrimitive
// has no encoding.
bool isValuePrimitive(uint8_t t) { return t >= 1 && t <= 16 && t != 4; }

// Length of a valid UTF-8 sequence starting at s (n bytes available), or 0 when invalid.
size_t utf8SequenceLength(const uint8_t* s, size_t n, uint32_t* codePoint = nullptr) {
    uint8_t b = s[0];
    if (b < 0x80) {
        if (codePoint) *codePoint = b;
        return 1;
    }
    size_t len;
    uint32_t cp, min;
    if ((b & 0xE0) == 0xC0) len = 2, cp = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0) len = 3, cp = b & 0x0F, min = 0x800;
    else if ((b & 0xF8) == 0xF0) len = 4, cp = b & 0x07, min = 0x10000;
    else return 0;
    if (n < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    // Rejects overlong forms, values past the end of Unicode and surrogates. C1 81 decodes to
    // 0x41, which is below the two-byte minimum of 0x80, so it does not pass as a second spelling
    // of A.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    if (codePoint) *codePoint = cp;
    return len;
}

// Good for one run(), which consumes the input and draws down the budget. The tables grow during
// the first phase and must not grow during the second, where plain pointers and references into
// them are held.
class Parser {
public:
    // Sizes the id window from the input. A file of 6000 bytes has room for about 1000 objects, so
    // the window is 2 * 1000 + 64 = 2064 ids, half of them negative, with a ceiling of 2^21. The
    // two reserves are estimates that save reallocations; the tables can grow past them.
    explicit Parser(std::string_view in)
        : p_(reinterpret_cast<const uint8_t*>(in.data())),
          n_(in.size()),
          // An object record takes at least six bytes and a value at least one.
          ids_(std::min<size_t>(2 * (n_ / 6) + 64, size_t(1) << 21)),
          libraries_(64) {
        objects_.reserve(n_ / 16);
        values_.reserve(std::min(n_ / 4, valueLimit_));
    }

    SaveGame run() {
        int32_t rootId = readHeader();
        // Top-level records. Objects nested as members or elements are consumed inside readObject,
        // so this loop sees just the records that stand on their own. An object that the root
        // never reaches is still parsed and can still fail the file.
        for (;;) {
            if (pos_ >= n_) failHere("unexpected end of data: no MessageEnd record");
            uint8_t t = p_[pos_];
            if (t == uint8_t(RecordType::MessageEnd)) {
                ++pos_;
                break;
            }
            if (t == uint8_t(RecordType::BinaryLibrary)) readLibrary();
            else if (definesObject(t)) readObject(t);
            else failAt(pos_, recordName(t), "unexpected record type " + std::to_string(t) + " here");
        }
        if (pos_ != n_) failAt(pos_, "", std::to_string(n_ - pos_) + " trailing bytes after the MessageEnd record");

        // Looked up only now because the header names the root before any object has been defined.
        const uint32_t* root = ids_.find(rootId);
        // Byte 1 is where the root id sits, right after the header's type byte.
        if (!root) failAt(1, "SerializationHeader", "root object id " + std::to_string(rootId) + " is never defined");
        Object& o = objects_[*root];
        if (o.kind != Object::Class || metas_[o.meta].known != Known::SaveGame)
            failIn(o, o.offset, "the root object is not a SaveGame");
        return saveGame(o);
    }

private:
    // ---- errors ------------------------------------------------------------------------------------

    [[noreturn, gnu::cold, gnu::noinline]] void failAt(size_t offset, std::string_view record, std::string what) {
        throw Failure{SaveDecodeError{std::move(what), offset, std::string(record)}};
    }
    // For errors at the read position in the current record; failAt is for those where an earlier
    // byte is to blame.
    [[noreturn]] void failHere(std::string what) { failAt(pos_, recordName(record_), std::move(what)); }
    // For the second phase, when record_ no longer tells which record is concerned: the name comes
    // from the object instead.
    [[noreturn]] void failIn(const Object& o, size_t offset, std::string what) {
        failAt(offset, recordName(o.record), std::move(what));
    }

    // ---- bytes -------------------------------------------------------------------------------------

    // Checks stay inline on the hot path; the messages are built out of line.
    void need(size_t k) {
        // Relies on pos_ never passing n_, as the unsigned difference would otherwise wrap and let
        // the read through. Code that moves pos_ forward has to check the distance first to keep
        // this true.
        if (n_ - pos_ < k) [[unlikely]]
            truncated(k);
    }
    [[noreturn, gnu::cold, gnu::noinline]] void truncated(size_t k) {
        failHere("unexpected end of data: needs " + std::to_string(k) + " bytes, " + std::to_string(n_ - pos_) +
                 " left");
    }
    uint8_t u8() {
        need(1);
        return p_[pos_++];
    }
    uint32_t u32() {
        need(4);
        uint32_t v;
        // Values sit at any byte offset, so they are copied out; reading through a uint32_t
        // pointer would require alignment.
        std::memcpy(&v, p_ + pos_, 4);
        pos_ += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint64_t u64() {
        need(8);
        uint64_t v;
        std::memcpy(&v, p_ + pos_, 8);
        pos_ += 8;
        return v;
    }
    // Reads a length or a count. The position is saved first so that an error points at the number
    // itself and not at the byte after it. Zero passes.
    int32_t count(const char* what) {
        size_t at = pos_;
        int32_t c = i32();
        if (c < 0) failAt(at, recordName(record_), std::string("negative ") + what + " " + std::to_string(c));
        return c;
    }
    // A length-prefixed string: 7 bits per byte, at most five bytes, at most 2^31-1.
    std::string_view lpString() {
        size_t at = pos_;
        uint32_t len = 0;
        for (int i = 0;; ++i) {
            uint8_t b = u8();
            // The fifth byte supplies bits 28 to 30, so it may be at most 7. The same test refuses
            // a continuation bit there, which ends the loop after five bytes. A two-byte length
            // such as AC 02 gives 0x2C | 2 << 7 = 300.
            if (i == 4 && b > 0x07) failAt(at, recordName(record_), "string length does not fit 31 bits");
            len |= uint32_t(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (len > n_ - pos_)
            failAt(at, recordName(record_),
                   "string of " + std::to_string(len) + " bytes, only " + std::to_string(n_ - pos_) + " left");
        std::string_view s(reinterpret_cast<const char*>(p_ + pos_), len);
        pos_ += len;
        return s;
    }

    // ---- records -----------------------------------------------------------------------------------

    static bool definesObject(uint8_t t) {
        // Has to list the same types that readObject handles: run() and readValue use this test to
        // decide whether to hand a record over to it.
        switch (static_cast<RecordType>(t)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return true;
            default: return false;
        }
    }

    // Leaves pos_ after the 17 header bytes and returns the root id. The type byte is tested
    // before the size, so a large file of another kind is reported as not being a save.
    int32_t readHeader() {
        record_ = uint8_t(RecordType::SerializedStreamHeader);
        if (n_ == 0) failHere("empty file");
        if (p_[0] != uint8_t(RecordType::SerializedStreamHeader))
            failAt(0, recordName(p_[0]), "not a save file: it does not start with a SerializationHeader record");
        // Offsets and table indices are stored in 32 bits, so MaxInputBytes has to stay below
        // 2^32.
        if (n_ > NrbfReader::MaxInputBytes)
            failAt(0, "", "file of " + std::to_string(n_) + " bytes is larger than a save can be");
        ++pos_;
        int32_t root = i32();
        i32();  // header id: unused by single-object streams
        size_t at = pos_;
        int32_t major = i32(), minor = i32();
        if (major != 1 || minor != 0)
            failAt(at, recordName(record_),
                   "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        return root;
    }

    // Expects pos_ on the type byte. Only the id is kept, as a sign that the library was
    // announced; the name is read past. record_ is put back because this can run in the middle of
    // another record, whose later errors must carry that record's name.
    void readLibrary() {
        uint8_t saved = record_;
        record_ = uint8_t(RecordType::BinaryLibrary);
        size_t at = pos_++;
        int32_t id = i32();
        lpString();
        if (!libraries_.insert(id, 0)) failAt(at, recordName(record_), "duplicate library id " + std::to_string(id));
        record_ = saved;
    }

    // The library must come earlier in the stream than the class that names it. The caller passes
    // the position of the id, so an error points there.
    void requireLibrary(size_t at) {
        int32_t id = i32();
        if (!libraries_.find(id))
            failAt(at, recordName(record_), "refers to library id " + std::to_string(id) + " that is not defined");
    }

    // The one place where objects_ grows. ids_ receives the index before the push, so it must be
    // the size the table has at that moment. Negative ids are accepted; 0 is refused for every
    // record type.
    uint32_t addObject(Object o) {
        if (o.id == 0) failAt(o.offset, recordName(o.record), "object id 0 is not allowed");
        uint32_t index = static_cast<uint32_t>(objects_.size());
        if (!ids_.insert(o.id, index))
            failAt(o.offset, recordName(o.record), "duplicate object id " + std::to_string(o.id));
        objects_.push_back(o);
        return index;
    }

    // Sets aside k adjacent null values and returns the index of the first rather than a pointer,
    // as a later resize can move them. values_.size() stays within valueLimit_, so the subtraction
    // does not wrap.
    uint32_t reserveValues(size_t k, size_t at) {
        if (k > valueLimit_ - values_.size())
            failAt(at, recordName(record_), std::to_string(k) + " values exceed what a save may hold");
        uint32_t first = static_cast<uint32_t>(values_.size());
        values_.resize(values_.size() + k);
        return first;
    }

    // Reads one object-defining record at pos_ (the record type byte included) and its contents.
    uint32_t readObject(uint8_t t) {
        // Bounds the recursion, which runs from here through readMembers or readElements to
        // readValue and back. Neither depth_ nor record_ is restored on a throw, as the parser is
        // not used after one.
        if (++depth_ > NrbfReader::MaxDepth) failAt(pos_, recordName(t), "records nested too deeply");
        uint8_t saved = record_;
        record_ = t;
        size_t at = pos_++;
        uint32_t index = 0;
        switch (static_cast<RecordType>(t)) {
            case RecordType::ClassWithId: {
                int32_t id = i32();
                size_t metaAt = pos_;
                int32_t metaId = i32();
                // metaId is the id of an earlier object, not of a separate class entry. Any Class
                // object will do, even one that came from ClassWithId itself, since each carries
                // the index of its Meta. The lookup comes before addObject, so an object cannot
                // name itself.
                const uint32_t* m = ids_.find(metaId);
                if (!m || objects_[*m].kind != Object::Class)
                    failAt(metaAt, recordName(t),
                           "metadata id " + std::to_string(metaId) + " is not a class defined earlier");
                uint32_t meta = objects_[*m].meta;
                index = addObject(classObject(id, at, t, meta));
                readMembers(index);
                break;
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                bool typed = t == uint8_t(RecordType::SystemClassWithMembersAndTypes) ||
                             t == uint8_t(RecordType::ClassWithMembersAndTypes);
                bool system = t == uint8_t(RecordType::SystemClassWithMembers) ||
                              t == uint8_t(RecordType::SystemClassWithMembersAndTypes);
                int32_t id = i32();
                uint32_t meta = readClassInfo(typed);
                // The library id follows the names and types, so it can be read only at this
                // point; the System records have none.
                if (!system) requireLibrary(pos_);
                // Registered before its members are read, so that an object nested in it can
                // already name this one as its metadata. That happens when an object holds another
                // of its own class.
                index = addObject(classObject(id, at, t, meta));
                readMembers(index);
                break;
            }
            case RecordType::BinaryObjectString: {
                Object o;
                o.kind = Object::String;
                o.record = t;
                o.offset = static_cast<uint32_t>(at);
                o.id = i32();
                std::string_view s = lpString();
                o.first = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(s.data()) - p_);
                o.count = static_cast<uint32_t>(s.size());
                index = addObject(o);
                break;
            }
            case RecordType::ArraySinglePrimitive: {
                int32_t id = i32();
                int32_t len = count("array length");
                uint8_t prim = u8();
                if (!isValuePrimitive(prim)) failHere("primitive type " + std::to_string(prim) + " is not valid in an array");
                index = addObject(primitiveArray(id, at, t, prim, len));
                break;
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                int32_t id = i32();
                int32_t len = count("array length");
                // Both array records are read alike. Whether the slots of a string array really
                // hold strings is not checked here; the second phase tests each object it uses.
                index = addObject(objectArrayHeader(id, at, t));
                readElements(index, static_cast<uint32_t>(len), at);
                break;
            }
            case RecordType::BinaryArray: index = readBinaryArray(at); break;
            default: failAt(at, recordName(t), "record type " + std::to_string(t) + " does not define an object");
        }
        record_ = saved;
        --depth_;
        return index;
    }

    Object classObject(int32_t id, size_t at, uint8_t t, uint32_t meta) {
        Object o;
        o.kind = Object::Class;
        o.record = t;
        o.id = id;
        o.offset = static_cast<uint32_t>(at);
        o.meta = meta;
        return o;
    }

    Object objectArrayHeader(int32_t id, size_t at, uint8_t t) {
        Object o;
        o.kind = Object::ObjectArray;
        o.record = t;
        o.id = id;
        o.offset = static_cast<uint32_t>(at);
        return o;
    }

    // The elements of a primitive array are raw values; they are only checked for size here and
    // decoded when the record needs them.
    Object primitiveArray(int32_t id, size_t at, uint8_t t, uint8_t prim, int32_t len) {
        Object o;
        o.kind = Object::PrimitiveArray;
        o.record = t;
        o.primitive = prim;
        o.id = id;
        o.offset = static_cast<uint32_t>(at);
        o.first = static_cast<uint32_t>(pos_);
        o.count = static_cast<uint32_t>(len);
        size_t size = fixedSize(prim);
        if (size) {
            // len is not negative, because count() has tested it, and the product is taken in 64
            // bits, where 2^31 * 8 fits. Five Singles need 20 bytes, so with 19 left the array is
            // refused. The second phase copies elements without a further check and depends on
            // this one.
            if (uint64_t(len) * size > n_ - pos_)
                failHere("array of " + std::to_string(len) + " " + std::string(primitiveName(prim)) +
                         " values, only " + std::to_string(n_ - pos_) + " bytes left");
            pos_ += size_t(len) * size;
        } else {
            // Each call consumes at least one byte or throws, so an oversized len stops at the end
            // of the input.
            for (int32_t i = 0; i < len; ++i) readPrimitive(prim);  // Char and Decimal vary in size
        }
        return o;
    }

    // Bytes per value, or 0 if the size is not fixed. Null and String give 0 as well, so
    // readPrimitive still has to tell Char and Decimal from types it must refuse.
    static size_t fixedSize(uint8_t prim) {
        switch (static_cast<PrimitiveType>(prim)) {
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte:
            case PrimitiveType::SByte: return 1;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16: return 2;
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single: return 4;
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::Double:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime: return 8;
            default: return 0;
        }
    }

    // The stream holds the class name, the member count, all member names, then for typed records
    // all type bytes, and after those all additional type data, hence the three separate loops. A
    // class's members are adjacent in the tables because nothing read here can start another
    // class.
    uint32_t readClassInfo(bool typed) {
        Meta m;
        m.typed = typed;
        m.name = lpString();
        // An exact comparison. A class with any other name is still parsed and kept, but the
        // second phase refuses it wherever it expects one of these three.
        m.known = m.name == kSaveGameLayout.name ? Known::SaveGame
                  : m.name == kEntryLayout.name  ? Known::Entry
                  : m.name == kKindLayout.name   ? Known::Kind
                                                 : Known::Other;
        size_t at = pos_;
        int32_t members = count("member count");
        // Every member costs at least one byte for its name.
        if (size_t(members) > n_ - pos_)
            failAt(at, recordName(record_), std::to_string(members) + " members cannot fit the bytes left");
        m.firstMember = static_cast<uint32_t>(memberNames_.size());
        m.memberCount = static_cast<uint32_t>(members);
        for (int32_t i = 0; i < members; ++i) {
            memberNames_.push_back(lpString());
            memberTypes_.push_back(MemberType{0xFF, 0});
        }
        if (typed) {
            for (int32_t i = 0; i < members; ++i) {
                size_t typeAt = pos_;
                uint8_t b = u8();
                if (b > uint8_t(BinaryType::PrimitiveArray))
                    failAt(typeAt, recordName(record_), "unknown member type " + std::to_string(b));
                memberTypes_[m.firstMember + i].binary = b;
            }
            for (int32_t i = 0; i < members; ++i) {
                MemberType& mt = memberTypes_[m.firstMember + i];
                mt.primitive = readTypeInfo(mt.binary);
            }
        }
        metas_.push_back(m);
        return static_cast<uint32_t>(metas_.size() - 1);
    }

    // The additional type information that follows a member or element type; returns the
    // primitive type when there is one.
    uint8_t readTypeInfo(uint8_t binary) {
        switch (static_cast<BinaryType>(binary)) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                size_t at = pos_;
                uint8_t prim = u8();
                if (!isValuePrimitive(prim))
                    failAt(at, recordName(record_), "primitive type " + std::to_string(prim) + " is not valid here");
                return prim;
            }
            // Class names are read past and not compared: the second phase goes by the object it
            // finds, not by the declared type.
            case BinaryType::SystemClass: lpString(); return 0;
            case BinaryType::Class:
                lpString();
                i32();  // library id of the member's class; only the class's own library matters
                return 0;
            // String, Object, ObjectArray and StringArray are followed by no further data.
            default: return 0;
        }
    }

    void readMembers(uint32_t index) {
        // Copy what we need: readValue may grow objects_ and metas_.
        const Meta m = metas_[objects_[index].meta];
        // The object's own values are reserved before any is read, so they stay adjacent while
        // nested objects append theirs behind. A class with 2 members starting at index 10 keeps
        // 10 and 11, and a child with 3 members inside it gets 12 to 14.
        uint32_t first = reserveValues(m.memberCount, objects_[index].offset);
        objects_[index].first = first;
        objects_[index].count = m.memberCount;
        for (uint32_t i = 0; i < m.memberCount; ++i) {
            const MemberType mt = memberTypes_[m.firstMember + i];
            // Only a typed Primitive member is stored as raw bytes. In an untyped class even a
            // number arrives as a MemberPrimitiveTyped record, which readValue handles. Passing
            // nullptr makes it refuse runs of nulls.
            Value v = m.typed && mt.binary == uint8_t(BinaryType::Primitive) ? readPrimitive(mt.primitive)
                                                                             : readValue(nullptr);
            // Indexed afresh after the read, since readValue may have reallocated values_.
            values_[first + i] = v;
        }
    }

    // Takes the fields in stream order: id, array type, rank, length, element type. A single
    // length is read, which fits rank 1 alone. Single, Jagged and Rectangular all pass if their
    // rank is 1.
    uint32_t readBinaryArray(size_t at) {
        int32_t id = i32();
        size_t typeAt = pos_;
        uint8_t arrayType = u8();
        if (arrayType > uint8_t(BinaryArrayType::RectangularOffset))
            failAt(typeAt, recordName(record_), "unknown array type " + std::to_string(arrayType));
        if (arrayType >= uint8_t(BinaryArrayType::SingleOffset))
            failAt(typeAt, recordName(record_), "arrays with lower bounds are not supported");
        size_t rankAt = pos_;
        int32_t rank = i32();
        if (rank != 1) failAt(rankAt, recordName(record_), "arrays of rank " + std::to_string(rank) + " are not supported");
        int32_t len = count("array length");
        size_t elemAt = pos_;
        uint8_t elem = u8();
        if (elem > uint8_t(BinaryType::PrimitiveArray))
            failAt(elemAt, recordName(record_), "unknown element type " + std::to_string(elem));
        uint8_t prim = readTypeInfo(elem);
        // Primitive elements are raw values back to back; elements of the other types are records
        // and go through readElements.
        if (elem == uint8_t(BinaryType::Primitive))
            return addObject(primitiveArray(id, at, uint8_t(RecordType::BinaryArray), prim, len));
        uint32_t index = addObject(objectArrayHeader(id, at, uint8_t(RecordType::BinaryArray)));
        readElements(index, static_cast<uint32_t>(len), at);
        return index;
    }

    void readElements(uint32_t index, uint32_t len, size_t at) {
        uint32_t first = reserveValues(len, at);
        objects_[index].first = first;
        objects_[index].count = len;
        for (uint32_t i = 0; i < len;) {
            // readValue changes this only for a run of nulls, and refuses a run of 0, so i moves
            // forward on every turn.
            uint32_t run = 1;
            size_t elemAt = pos_;
            Value v = readValue(&run);
            // In an array of 5 with i at 2, a run of 3 fills the array exactly and a run of 4 is
            // refused.
            if (run > len - i)
                failAt(elemAt, recordName(record_),
                       "run of " + std::to_string(run) + " nulls overruns the array (" + std::to_string(len - i) +
                           " slots left)");
            if (v.tag != Value::Null) values_[first + i] = v;
            i += run;  // the reserved slots are already null
        }
    }

    // Raw bits are widened with zeros, whatever the sign: an Int32 of -1 is kept as 0xFFFFFFFF,
    // and int32() narrows it back.
    Value readPrimitive(uint8_t prim) {
        Value v;
        v.tag = Value::Primitive;
        v.primitive = prim;
        v.offset = static_cast<uint32_t>(pos_);
        switch (fixedSize(prim)) {
            case 1: v.bits = u8(); return v;
            case 2:
                need(2);
                v.bits = uint64_t(p_[pos_]) | uint64_t(p_[pos_ + 1]) << 8;
                pos_ += 2;
                return v;
            case 4: v.bits = u32(); return v;
            case 8: v.bits = u64(); return v;
            default: break;
        }
        if (prim == uint8_t(PrimitiveType::Char)) {
            need(1);
            uint32_t cp = 0;
            size_t len = utf8SequenceLength(p_ + pos_, n_ - pos_, &cp);
            if (!len) failHere("invalid UTF-8 in a Char value");
            pos_ += len;
            v.bits = cp;
            return v;
        }
        if (prim == uint8_t(PrimitiveType::Decimal)) {
            lpString();  // a decimal travels as its text; the save never uses one
            return v;
        }
        failHere("primitive type " + std::to_string(prim) + " is not valid here");
    }

    // A value that is a record of its own: null, a reference, a boxed primitive or an inline object.
    // nullRun is given only inside arrays, where runs of nulls are allowed.
    Value readValue(uint32_t* nullRun) {
        // Goes round again only after a library record; the other paths return or throw.
        for (;;) {
            size_t at = pos_;
            uint8_t t = u8();
            Value v;
            v.offset = static_cast<uint32_t>(at);
            switch (static_cast<RecordType>(t)) {
                case RecordType::BinaryLibrary:
                    // Libraries are announced just before the first record that needs them.
                    pos_ = at;
                    readLibrary();
                    continue;
                case RecordType::ObjectNull: return v;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!nullRun) failAt(at, recordName(t), "a run of nulls outside an array");
                    uint32_t c = t == uint8_t(RecordType::ObjectNullMultiple256) ? u8() : u32();
                    if (c == 0 || c > uint32_t(std::numeric_limits<int32_t>::max()))
                        failAt(at, recordName(t), "invalid null count " + std::to_string(c));
                    *nullRun = c;
                    return v;
                }
                case RecordType::MemberReference:
                    v.tag = Value::Reference;
                    // Left unresolved, since the object may be defined later in the stream. The
                    // cast to uint32_t keeps a negative id from being sign-extended; target()
                    // casts it back.
                    v.bits = static_cast<uint32_t>(i32());
                    return v;
                case RecordType::MemberPrimitiveTyped: {
                    uint8_t saved = record_;
                    record_ = t;
                    uint8_t prim = u8();
                    if (!isValuePrimitive(prim)) failHere("primitive type " + std::to_string(prim) + " is not valid here");
                    // Replaces v as a whole, so its offset now marks the raw value and not the
                    // record around it.
                    v = readPrimitive(prim);
                    record_ = saved;
                    return v;
                }
                default:
                    if (!definesObject(t))
                        failAt(at, recordName(t), "unexpected record type " + std::to_string(t) + " in a value");
                    // Steps back because readObject expects the type byte at pos_. bits then holds
                    // an index into objects_, not an object id, and target() needs no lookup for
                    // it.
                    pos_ = at;
                    v.tag = Value::Inline;
                    v.bits = readObject(t);
                    return v;
            }
        }
    }

    // ---- building the record -------------------------------------------------------------------

    void spend(size_t bytes, const Object& o) {
        // Called before the allocation it pays for. An object that is referenced from several
        // places is decoded again for each, so the input size alone does not bound the output: 100
        // references to one array of 1000 Singles cost 400000 bytes.
        if (bytes > budget_) failIn(o, o.offset, "the decoded record would be larger than a save can be");
        budget_ -= bytes;
    }

    // The object a value points at, or nullptr for null.
    Object* target(const Value& v, const Object& from, std::string_view field) {
        if (v.tag == Value::Null) return nullptr;
        if (v.tag == Value::Primitive)
            failIn(from, v.offset, std::string(field) + ": expected an object, found a " +
                                       std::string(primitiveName(v.primitive)) + " value");
        Object* o;
        if (v.tag == Value::Reference) {
            int32_t id = static_cast<int32_t>(v.bits);
            const uint32_t* index = ids_.find(id);
            if (!index)
                failAt(v.offset, "MemberReference",
                       std::string(field) + ": reference to object id " + std::to_string(id) + " that is never defined");
            o = &objects_[*index];
        } else {
            o = &objects_[v.bits];
        }
        // The flag is set along the current path and cleared on the way back. An object shared by
        // two siblings therefore passes, while a reference to one that is still being decoded
        // fails with a message about the cycle, not one about a wrong type.
        if (o->visiting)
            failAt(v.offset, v.tag == Value::Reference ? "MemberReference" : recordName(o->record),
                   std::string(field) + ": cyclic reference to object id " + std::to_string(o->id));
        return o;
    }

    // Marks an object as being decoded for the lifetime of the guard.
    struct Visit {
        // Keeps a reference into objects_, which works because that table does not grow in the
        // second phase. The flag is also cleared when a Failure passes through.
        explicit Visit(Object& o) : o_(o) { o_.visiting = true; }
        ~Visit() { o_.visiting = false; }
        Object& o_;
    };

    // Maps the layout's member numbers to positions in the file's class, so that any member order
    // works. If the class lists GameCount and then Score, field[GameCount] is 0, field[Score] is 1
    // and the others stay -1. The result is cached without noting the layout, so callers must
    // first have matched the class's known value to the layout they pass.
    Meta& mapped(const Object& o, const ClassLayout& layout) {
        Meta& m = metas_[o.meta];
        if (!m.mapped) {
            m.field.fill(-1);
            for (uint32_t i = 0; i < m.memberCount; ++i) {
                std::string_view name = memberNames_[m.firstMember + i];
                for (size_t f = 0; f < layout.members.size(); ++f) {
                    // A name outside the layout matches nothing and is ignored, so a class with
                    // additional members still decodes. Only names in the layout are tested for
                    // duplicates.
                    if (name != layout.members[f].name) continue;
                    if (m.field[f] >= 0)
                        failIn(o, o.offset, "member " + std::string(name) + " appears twice in class " + std::string(m.name));
                    m.field[f] = static_cast<int32_t>(i);
                }
            }
            m.mapped = true;
        }
        return m;
    }

    // The value of a known member, or nullptr when the class does not have it (it keeps its default).
    const Value* member(const Object& o, const Meta& m, int f) const {
        return m.field[f] < 0 ? nullptr : &values_[o.first + m.field[f]];
    }

    const Value* expectPrimitive(const Value* v, const Object& from, PrimitiveType type, std::string_view field) {
        // A missing member passes through as nullptr and gets its default, but a null stored in
        // the file counts as a wrong type.
        if (v && (v->tag != Value::Primitive || v->primitive != uint8_t(type))) [[unlikely]]
            wrongType(*v, from, type, field);
        return v;
    }
    [[noreturn, gnu::cold, gnu::noinline]] void wrongType(const Value& v, const Object& from, PrimitiveType type,
                                                          std::string_view field) {
        std::string found = v.tag == Value::Primitive ? std::string(primitiveName(v.primitive))
                            : v.tag == Value::Null    ? std::string("null")
                                                      : std::string("an object");
        failIn(from, v.offset,
               std::string(field) + ": expected " + std::string(primitiveName(uint8_t(type))) + ", found " + found);
    }
    float single(const Value* v, const Object& from, std::string_view field) {
        if (!expectPrimitive(v, from, PrimitiveType::Single, field)) return 0;
        // Reinterprets the low 32 bits without converting the number: 0x3F800000 becomes 1.0.
        return std::bit_cast<float>(static_cast<uint32_t>(v->bits));
    }
    int32_t int32(const Value* v, const Object& from, std::string_view field) {
        if (!expectPrimitive(v, from, PrimitiveType::Int32, field)) return 0;
        return static_cast<int32_t>(static_cast<uint32_t>(v->bits));
    }

    // The members read as fixed primitives below, as the layout types them.
    static_assert(kSaveGameLayout.primitiveAt(Score, PrimitiveType::Single) &&
                  kSaveGameLayout.primitiveAt(HighScore, PrimitiveType::Single) &&
                  kSaveGameLayout.primitiveAt(SkillPointsTotal, PrimitiveType::Int32) &&
                  kSaveGameLayout.primitiveAt(SkillPointsCurrent, PrimitiveType::Int32) &&
                  kSaveGameLayout.primitiveAt(GameCount, PrimitiveType::Int32));
    static_assert(kEntryLayout.primitiveAt(X, PrimitiveType::Single) &&
                  kEntryLayout.primitiveAt(Y, PrimitiveType::Single));
    static_assert(kKindLayout.primitiveAt(KindValue, PrimitiveType::Int32));

    // A member that the file's class lacks is not an error, so a save with fewer members still
    // decodes. The reference to the Meta stays good throughout because metas_ does not grow in
    // this phase.
    SaveGame saveGame(Object& o) {
        Visit visit(o);
        const Meta& m = mapped(o, kSaveGameLayout);
        SaveGame g;
        g.Score = single(member(o, m, Score), o, "SaveGame.Score");
        g.HighScore = single(member(o, m, HighScore), o, "SaveGame.HighScore");
        g.SkillPointsTotal = int32(member(o, m, SkillPointsTotal), o, "SaveGame.SkillPointsTotal");
        g.SkillPointsCurrent = int32(member(o, m, SkillPointsCurrent), o, "SaveGame.SkillPointsCurrent");
        // Clears whatever a fresh SaveGame holds here, so that an absent member and a stored null
        // both give no array.
        g.UnlockedUpgrades.reset();
        if (const Value* v = member(o, m, UnlockedUpgrades)) g.UnlockedUpgrades = flags(*v, o);
        if (const Value* v = member(o, m, StarchartLocations)) g.StarchartLocations = locations(*v, o);
        if (const Value* v = member(o, m, StarchartObjects)) g.StarchartObjects = kinds(*v, o);
        if (const Value* v = member(o, m, StarchartSaveData)) g.StarchartSaveData = entries(*v, o);
        if (const Value* v =
                expectPrimitive(member(o, m, SaveTimeMember), o,
                                kSaveGameLayout.members[SaveTimeMember].primitive, "SaveGame.SaveTime")) {
            // The kind is masked off before the range check, since any nonzero kind would make the
            // number far larger than a date can be.
            uint64_t ticks = v->bits & DateTimeTicksMask;
            if (ticks > uint64_t(SaveDateTime::MaxTicks))
                failIn(o, v->offset, "SaveGame.SaveTime: " + std::to_string(ticks) + " ticks is past the last valid date");
            g.SaveTime = SaveDateTime{static_cast<int64_t>(ticks), static_cast<int>(v->bits >> DateTimeKindShift)};
        }
        g.GameCount = int32(member(o, m, GameCount), o, "SaveGame.GameCount");
        return g;
    }

    std::optional<std::vector<bool>> flags(const Value& v, const Object& from) {
        Object* a = target(v, from, "SaveGame.UnlockedUpgrades");
        if (!a) return std::nullopt;
        if (a->kind != Object::PrimitiveArray || a->primitive != uint8_t(PrimitiveType::Boolean))
            failIn(*a, a->offset, "SaveGame.UnlockedUpgrades: expected a Boolean array");
        // std::vector<bool> normally packs eight flags into a byte, so 16 flags are charged as 3
        // bytes.
        spend(a->count / 8 + 1, *a);
        std::vector<bool> out(a->count);
        // Any nonzero byte counts as true. The index stays within the input because primitiveArray
        // compared the length with the bytes left.
        for (uint32_t i = 0; i < a->count; ++i) out[i] = p_[a->first + i] != 0;
        return out;
    }

    // The caller must have checked that the elements are Singles, as count is multiplied by their
    // size here.
    std::vector<float> singles(const Object& a) {
        spend(size_t(a.count) * sizeof(float), a);
        std::vector<float> out(a.count);
        // An empty vector's data() may be a null pointer, which memcpy does not allow even for
        // zero bytes.
        if (a.count) std::memcpy(out.data(), p_ + a.first, size_t(a.count) * sizeof(float));
        return out;
    }

    std::optional<std::vector<std::optional<std::vector<float>>>> locations(const Value& v, const Object& from) {
        Object* a = target(v, from, "SaveGame.StarchartLocations");
        if (!a) return std::nullopt;
        if (a->kind != Object::ObjectArray) failIn(*a, a->offset, "SaveGame.StarchartLocations: expected an array of arrays");
        Visit visit(*a);
        spend(size_t(a->count) * sizeof(std::optional<std::vector<float>>), *a);
        std::vector<std::optional<std::vector<float>>> out(a->count);
        for (uint32_t i = 0; i < a->count; ++i) {
            Object* inner = target(values_[a->first + i], *a, "SaveGame.StarchartLocations[]");
            // A null row keeps its slot as an empty optional, so the rows after it do not shift.
            if (!inner) continue;
            if (inner->kind != Object::PrimitiveArray || inner->primitive != uint8_t(PrimitiveType::Single))
                failIn(*inner, inner->offset, "SaveGame.StarchartLocations[" + std::to_string(i) + "]: expected a Single array");
            out[i] = singles(*inner);
        }
        return out;
    }

    // An ObjectType value: the enumeration boxed as a one-member object, or a bare Int32.
    int32_t kind(const Value& v, const Object& from, std::string_view field) {
        // A typed member or boxed primitive comes without an object around it; int32() still
        // insists that it is an Int32.
        if (v.tag == Value::Primitive) return int32(&v, from, field);
        Object* o = target(v, from, field);
        if (!o) failIn(from, v.offset, std::string(field) + ": expected a StarchartObject, found null");
        if (o->kind != Object::Class || metas_[o->meta].known != Known::Kind)
            failIn(*o, o->offset, std::string(field) + ": expected a StarchartObject");
        const Meta& m = mapped(*o, kKindLayout);
        const Value* value = member(*o, m, KindValue);
        // Elsewhere a missing member takes a default, but an enumeration object without its number
        // has nothing to give, so this fails.
        if (!value) failIn(*o, o->offset, std::string(field) + ": the StarchartObject has no value__");
        return int32(value, *o, field);
    }

    std::optional<std::vector<int32_t>> kinds(const Value& v, const Object& from) {
        Object* a = target(v, from, "SaveGame.StarchartObjects");
        if (!a) return std::nullopt;
        spend(size_t(a->count) * sizeof(int32_t), *a);
        std::vector<int32_t> out(a->count);
        // Also accepts the numbers unboxed, as a plain Int32 array. Its elements are raw 4-byte
        // values in the input and can be copied in one step.
        if (a->kind == Object::PrimitiveArray && a->primitive == uint8_t(PrimitiveType::Int32)) {
            if (a->count) std::memcpy(out.data(), p_ + a->first, size_t(a->count) * sizeof(int32_t));
            return out;
        }
        if (a->kind != Object::ObjectArray) failIn(*a, a->offset, "SaveGame.StarchartObjects: expected an array of StarchartObject");
        Visit visit(*a);
        for (uint32_t i = 0; i < a->count; ++i) out[i] = kind(values_[a->first + i], *a, "SaveGame.StarchartObjects[]");
        return out;
    }

    // A stored null returns nothing, which overwrites the field's default; an absent string never
    // gets here, so its field keeps that default.
    std::optional<std::string> text(const Value& v, const Object& from, std::string_view field) {
        Object* s = target(v, from, field);
        if (!s) return std::nullopt;
        if (s->kind != Object::String) failIn(*s, s->offset, std::string(field) + ": expected a string");
        spend(s->count + 1, *s);
        // The bytes are copied out of the input at this point, so the finished record does not
        // depend on it.
        return decodeUtf8(p_ + s->first, s->count);
    }

    std::optional<std::vector<std::optional<StarchartObjectData>>> entries(const Value& v, const Object& from) {
        Object* a = target(v, from, "SaveGame.StarchartSaveData");
        if (!a) return std::nullopt;
        if (a->kind != Object::ObjectArray) failIn(*a, a->offset, "SaveGame.StarchartSaveData: expected an array");
        Visit visit(*a);
        spend(size_t(a->count) * sizeof(std::optional<StarchartObjectData>), *a);
        std::vector<std::optional<StarchartObjectData>> out(a->count);
        for (uint32_t i = 0; i < a->count; ++i) {
            Object* e = target(values_[a->first + i], *a, "SaveGame.StarchartSaveData[]");
            // As with the rows of locations(), a null entry keeps its place.
            if (!e) continue;
            if (e->kind != Object::Class || metas_[e->meta].known != Known::Entry)
                failIn(*e, e->offset, "SaveGame.StarchartSaveData[" + std::to_string(i) + "]: expected a StarchartObjectData");
            out[i] = entry(*e);
        }
        return out;
    }

    // entries() has already checked the class, as mapped() requires. The guard covers all members,
    // so an ObjectType or Name that refers back to this entry is reported as a cycle.
    StarchartObjectData entry(Object& o) {
        Visit visit(o);
        const Meta& m = mapped(o, kEntryLayout);
        StarchartObjectData d;
        d.x = single(member(o, m, X), o, "StarchartObjectData.x");
        d.y = single(member(o, m, Y), o, "StarchartObjectData.y");
        if (const Value* r =
                expectPrimitive(member(o, m, Renamed), o, kEntryLayout.members[Renamed].primitive,
                                "StarchartObjectData.Renamed"))
            d.Renamed = r->bits != 0;
        // An absent ObjectType keeps the default, while a null one is refused by kind().
        if (const Value* k = member(o, m, ObjectType))
            d.ObjectType = static_cast<StarchartObject>(kind(*k, o, "StarchartObjectData.ObjectType"));
        if (const Value* s = member(o, m, Name)) d.Name = text(*s, o, "StarchartObjectData.Name");
        if (const Value* s = member(o, m, AreaName)) d.AreaName = text(*s, o, "StarchartObjectData.AreaName");
        return d;
    }

    const uint8_t* p_;
    // Must be declared ahead of valueLimit_, budget_ and ids_, which are computed from it: members
    // are initialized in declaration order, whatever order the constructor lists them in.
    size_t n_;
    size_t pos_ = 0;
    uint8_t record_ = 0;  // the record being read, for messages
    int depth_ = 0;
    // The most values the first phase may reserve, over all objects together.
    size_t valueLimit_ = NrbfReader::valueLimit(n_);
    // Bytes of output the second phase may still produce; spend() lowers it and nothing raises it.
    size_t budget_ = NrbfReader::outputLimit(n_);
    std::vector<Meta> metas_;
    std::vector<std::string_view> memberNames_;
    std::vector<MemberType> memberTypes_;
    // In order of registration, so an enclosing object comes before those nested in it.
    std::vector<Object> objects_;
    std::vector<Value> values_;
    IdTable ids_;
    // Separate from ids_, so a library and an object may carry the same number.
    IdTable libraries_;
};

}  // namespace

namespace nrbf {

// The first pass measures the valid prefix, with a quicker loop for leading ASCII; if that is the
// whole text, it is copied in one go. Only damaged text is rebuilt from there on. 41 E2 82 42
// becomes A, one U+FFFD and B: E2 lacks its third byte, so it is replaced, and 82 is skipped along
// with it.
std::string decodeUtf8(const uint8_t* s, size_t n) {
    size_t i = 0;
    while (i < n && s[i] < 0x80) ++i;
    while (i < n) {
        size_t len = utf8SequenceLength(s + i, n - i);
        if (len == 0) break;
        i += len;
    }
    if (i == n) return std::string(reinterpret_cast<const char*>(s), n);
    std::string out(reinterpret_cast<const char*>(s), i);
    while (i < n) {
        size_t len = utf8SequenceLength(s + i, n - i);
        if (len) {
            out.append(reinterpret_cast<const char*>(s + i), len);
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
            while (i < n && (s[i] & 0xC0) == 0x80) ++i;  // the rest of the broken sequence
        }
    }
    return out;
}

}  // namespace nrbf

SaveDecodeResult NrbfReader::decode(std::string_view bytes) {
    // Files the game and the platform write take the quick path; the general one decides the rest.
    try {
        if (std::optional<SaveGame> g = NrbfCanonicalReader::tryDecode(bytes)) return SaveDecodeResult{std::move(g), {}};
    } catch (const std::bad_alloc&) {
        // Running out of memory ends the attempt here; the general reader is not tried after it.
        return SaveDecodeResult{std::nullopt, SaveDecodeError{"out of memory while decoding", 0, ""}};
    }
    return decodeGeneral(bytes);
}

// Turns the parser's exceptions into a result. game is assigned only after run() has returned, so
// a Failure leaves it empty. The parser's views into bytes end with the temporary Parser, while
// the SaveGame has its own copies of strings and arrays.
SaveDecodeResult NrbfReader::decodeGeneral(std::string_view bytes) {
    SaveDecodeResult r;
    try {
        r.game = Parser(bytes).run();
    } catch (Failure& f) {
        r.error = std::move(f.error);
    } catch (const std::bad_alloc&) {
        r.error = SaveDecodeError{"out of memory while decoding", 0, ""};
    }
    return r;
}

}  // namespace dashlight
