/*
 * Reads an enumerator from JSON, either as an index or as a name compared without regard to letter
 * case. The macro wraps the reader in a FieldCodec specialization that holds the name table, so
 * the table's order has to match the enumerators' values.
 */
#pragma once
// Enumerations that data files may give by name ("MiddleCenter") or by number.
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// On false, out keeps the value it had before the call.
template <class E, size_t N>
bool readNamedEnum(const nlohmann::json& j, E& out, const std::array<const char*, N>& names) {
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        // Checked before the cast: with nine names, 0 to 8 pass, while -1 and 9 are refused.
        if (v < 0 || v >= static_cast<long long>(N)) return false;
        out = static_cast<E>(v);
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i) {
        std::string_view n = names[i];
        // Equal lengths keep s[k] in range below and stop a mere prefix from matching.
        if (n.size() != s.size()) continue;
        bool same = true;
        // tolower is undefined for negative values, hence the unsigned char casts.
        for (size_t k = 0; k < n.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(n[k])) == std::tolower(static_cast<unsigned char>(s[k]));
        if (same) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine

// Declares FieldCodec<E> for an enumeration whose values are 0..N-1 in the order of the names.
#define DASHLIGHT_NAMED_ENUM_CODEC(E, EXPECTED, ...)                                                 \
    template <>                                                                                     \
    struct FieldCodec<E> {                                                                          \
        static constexpr const char* expected = EXPECTED;                                           \
        static bool read(const json& j, E& out, LoadContext&) {                                     \
            static constexpr std::array names{__VA_ARGS__};                                         \
            return readNamedEnum(j, out, names);                                                    \
        }                                                                                           \
    }
