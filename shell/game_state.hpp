#pragma once

// A game's private fields as one flat row of integers, and back: what undo and
// saving keep of a game. Every private field is a 32-bit integer, a flag or a
// fixed array of integers, so one row of int32 holds them all, in the order the
// game declares them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

namespace quince::game_state {

template <class T> struct Width : std::integral_constant<std::size_t, 1> {};
template <class T, std::size_t N>
struct Width<std::array<T, N>> : std::integral_constant<std::size_t, N * Width<T>::value> {};

template <class T> void put(std::vector<std::int32_t>& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>)
        out.push_back(value ? 1 : 0);
    else if constexpr (std::is_integral_v<T>)
        out.push_back(static_cast<std::int32_t>(value));
    else
        for (const auto& item : value)
            put(out, item);
}

template <class T> void take(std::span<const std::int32_t>& in, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value = in.front() != 0;
        in = in.subspan(1);
    } else if constexpr (std::is_integral_v<T>) {
        value = static_cast<T>(in.front());
        in = in.subspan(1);
    } else {
        for (auto& item : value)
            take(in, item);
    }
}

// How many integers the fields of a tie take.
template <class Tuple> constexpr std::size_t width() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return (std::size_t{0} + ... +
                Width<std::remove_cvref_t<std::tuple_element_t<I, Tuple>>>::value);
    }
    (std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

template <class Tuple> std::vector<std::int32_t> flatten(const Tuple& fields) {
    std::vector<std::int32_t> out;
    out.reserve(width<Tuple>());
    std::apply([&](const auto&... field) { (put(out, field), ...); }, fields);
    return out;
}

// Writes `row` back through a tie of references; false, with nothing written,
// when the row has not the width of the fields.
template <class Tuple> bool assign(Tuple&& fields, std::span<const std::int32_t> row) {
    if (row.size() != width<std::remove_cvref_t<Tuple>>())
        return false;
    std::apply([&](auto&... field) { (take(row, field), ...); }, fields);
    return true;
}

} // namespace quince::game_state
