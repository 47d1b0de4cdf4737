#pragma once
// The classes a save is made of, as their class records lay them out: each class's name and its
// members in the order the platform's serializer writes them, with each member's type. The general
// reader finds members by these names whatever order a file gives them in; the one-pass reader
// expects exactly this layout, byte for byte.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "game/persistence/nrbf_format.h"

namespace dashlight::nrbf {

struct ClassLayout {
    struct Member {
        std::string_view name;
        BinaryType binary = BinaryType::Primitive;
        // Primitive and PrimitiveArray: the (element) type.
        PrimitiveType primitive = PrimitiveType::Null;
        // SystemClass and Class: the member's class name; a Class also names the library it is in.
        std::string_view className = {};
    };

    std::string_view name;
    std::span<const Member> members;

    // Whether member i is a primitive of type t: for the decoders to check what they read as.
    constexpr bool primitiveAt(size_t i, PrimitiveType t) const {
        return i < members.size() && members[i].binary == BinaryType::Primitive && members[i].primitive == t;
    }

    // Where a member of this name sits, or -1.
    constexpr int find(std::string_view member) const {
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i].name == member) return static_cast<int>(i);
        return -1;
    }
};

// SaveGame: the record itself.
enum SaveGameMember {
    Score,
    HighScore,
    SkillPointsTotal,
    SkillPointsCurrent,
    UnlockedUpgrades,
    StarchartLocations,
    StarchartObjects,
    StarchartSaveData,
    SaveTimeMember,
    GameCount,
};

// StarchartObjectData: one entry of the starchart.
enum EntryMember { X, Y, Renamed, ObjectType, Name, AreaName };

// The starchart object kind, an enumeration boxed as an object of one member.
enum KindMember { KindValue };

namespace layout_detail {

using M = ClassLayout::Member;

inline constexpr std::string_view kKindClassName = "Infrastructure.Enumerations.StarchartObject";
inline constexpr std::string_view kEntryClassName = "StarchartObjectData";

inline constexpr std::array<M, 10> kSaveGameMembers = {{
    {"Score", BinaryType::Primitive, PrimitiveType::Single},
    {"HighScore", BinaryType::Primitive, PrimitiveType::Single},
    {"SkillPointsTotal", BinaryType::Primitive, PrimitiveType::Int32},
    {"SkillPointsCurrent", BinaryType::Primitive, PrimitiveType::Int32},
    {"UnlockedUpgrades", BinaryType::PrimitiveArray, PrimitiveType::Boolean},
    {"StarchartLocations", BinaryType::SystemClass, PrimitiveType::Null, "System.Single[][]"},
    {"StarchartObjects", BinaryType::Class, PrimitiveType::Null,
     "Infrastructure.Enumerations.StarchartObject[]"},
    {"StarchartSaveData", BinaryType::Class, PrimitiveType::Null, "StarchartObjectData[]"},
    {"SaveTime", BinaryType::Primitive, PrimitiveType::DateTime},
    {"GameCount", BinaryType::Primitive, PrimitiveType::Int32},
}};

inline constexpr std::array<M, 6> kEntryMembers = {{
    {"x", BinaryType::Primitive, PrimitiveType::Single},
    {"y", BinaryType::Primitive, PrimitiveType::Single},
    {"Renamed", BinaryType::Primitive, PrimitiveType::Boolean},
    {"ObjectType", BinaryType::Class, PrimitiveType::Null, kKindClassName},
    {"Name", BinaryType::String},
    {"AreaName", BinaryType::String},
}};

inline constexpr std::array<M, 1> kKindMembers = {{
    {"value__", BinaryType::Primitive, PrimitiveType::Int32},
}};

}  // namespace layout_detail

inline constexpr ClassLayout kSaveGameLayout{"SaveGame", layout_detail::kSaveGameMembers};
inline constexpr ClassLayout kEntryLayout{layout_detail::kEntryClassName, layout_detail::kEntryMembers};
inline constexpr ClassLayout kKindLayout{layout_detail::kKindClassName, layout_detail::kKindMembers};

// The most members any of these classes has: the general reader keeps that many slots per class.
inline constexpr size_t MaxLayoutMembers = layout_detail::kSaveGameMembers.size();

// The member indices above name the members of the tables.
static_assert(kSaveGameLayout.find("SaveTime") == SaveTimeMember &&
              kSaveGameLayout.find("GameCount") == GameCount);
static_assert(kSaveGameLayout.find("StarchartSaveData") == StarchartSaveData);
static_assert(kEntryLayout.find("ObjectType") == ObjectType && kEntryLayout.find("AreaName") == AreaName);
static_assert(kKindLayout.find("value__") == KindValue);
static_assert(kEntryLayout.members.size() <= MaxLayoutMembers &&
              kKindLayout.members.size() <= MaxLayoutMembers);

}  // namespace dashlight::nrbf
