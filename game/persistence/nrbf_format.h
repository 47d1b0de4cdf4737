/*
 * Fixes the byte codes that tell record, member and array types apart, and turns raw codes into
 * names for error messages. A reader compares a byte from the file with an enumerator cast to
 * uint8_t, and passes the same byte to recordName or primitiveName when it has to report it.
 * decodeUtf8 is only declared here; its body sits with the general reader in nrbf_reader.cpp.
 */
#pragma once
// The numbers of the binary serialization format (MS-NRBF) shared by the save reader and writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dashlight::nrbf {

// These values are the bytes stored at the start of a record, so they cannot be renumbered. 18 to
// 20 have no enumerator, so a cast from a file byte can fall outside the list and a switch needs a
// path for that.
enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// The general reader rejects a type byte by comparing it with PrimitiveArray, so that must stay
// the highest value and the range must stay without gaps.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Code 4 is unassigned. Null and String are listed, but the general reader accepts neither as the
// type of a raw value.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// The order matters: the general reader treats every value from SingleOffset up as an array with
// lower bounds.
enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Takes the raw byte so that callers can name a code they have not validated yet.
constexpr std::string_view recordName(uint8_t t) {
    switch (static_cast<RecordType>(t)) {
        case RecordType::SerializedStreamHeader: return "SerializationHeader";
        case RecordType::ClassWithId: return "ClassWithId";
        case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
        case RecordType::ClassWithMembers: return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString: return "BinaryObjectString";
        case RecordType::BinaryArray: return "BinaryArray";
        case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
        case RecordType::MemberReference: return "MemberReference";
        case RecordType::ObjectNull: return "ObjectNull";
        case RecordType::MessageEnd: return "MessageEnd";
        case RecordType::BinaryLibrary: return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject: return "ArraySingleObject";
        case RecordType::ArraySingleString: return "ArraySingleString";
        case RecordType::MethodCall: return "MethodCall";
        case RecordType::MethodReturn: return "MethodReturn";
    }
    return "";  // not a record type: messages give the number instead
}

// Unlike recordName, this gives a printable word for an unlisted code, since messages insert it in
// mid-sentence.
constexpr std::string_view primitiveName(uint8_t t) {
    switch (static_cast<PrimitiveType>(t)) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        case PrimitiveType::Null: return "Null";
        case PrimitiveType::String: return "String";
    }
    return "unknown";
}

// DateTime packs its kind into the top two bits of the 64-bit value.
constexpr uint64_t DateTimeTicksMask = 0x3FFFFFFFFFFFFFFFull;
// 0x4000000000000064 has ticks 100 under the mask and kind 1 after this shift. The value must be
// unsigned, or the sign would be carried into the kind.
constexpr int DateTimeKindShift = 62;

// Strings are UTF-8 in the file. Invalid bytes become U+FFFD, as the platform's reader does, so a
// damaged name costs that name rather than the whole save.
std::string decodeUtf8(const uint8_t* s, size_t n);

}  // namespace dashlight::nrbf
