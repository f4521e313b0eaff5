#pragma once

// What a game class states in one line where code would otherwise repeat it.

#include <tuple>

// state(): the game's private fields as one std::tie, in the order the class
// declares them; a game's collaborators (its clock) are not state and stay out.
// The const overload gives const references, for the checks to read and for
// the scene to copy into a row of integers (undo, saving); the other lets the
// scene write such a row back, field by field. One list serves both overloads,
// so they cannot drift apart.
#define QUINCE_STATE(...)                                                                          \
    auto state() {                                                                                 \
        return std::tie(__VA_ARGS__);                                                              \
    }                                                                                              \
    auto state() const {                                                                           \
        return std::tie(__VA_ARGS__);                                                              \
    }                                                                                              \
    static_assert(true, "")

// The same for a class whose base offers state() for the fields it declares
// itself: the base's come first, as they come first in the object.
#define QUINCE_STATE_AFTER(Base, ...)                                                              \
    auto state() {                                                                                 \
        return std::tuple_cat(Base::state(), std::tie(__VA_ARGS__));                               \
    }                                                                                              \
    auto state() const {                                                                           \
        return std::tuple_cat(Base::state(), std::tie(__VA_ARGS__));                               \
    }                                                                                              \
    static_assert(true, "")
