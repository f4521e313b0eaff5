#pragma once

// What a game class states in one line where code would otherwise repeat it.

#include <array>
#include <string_view>
#include <tuple>

namespace quince {

// One operation of a numbered family, as a scene binds it: the name its button
// is bound under, and the member function that carries it out.
template <class G> struct Operation {
    std::string_view name;
    void (G::*press)();
};

} // namespace quince

// The macros are laid out by hand: clang-format breaks their one-line functions
// over three lines each.
// clang-format off

// state(): the game's private fields as one std::tie, in the order the class
// declares them; what a game is given when it is made (its clock, a colour the
// scene chose) is not state and stays out. The const overload gives const
// references, for the checks to read and for the scene to copy into a row of
// integers (undo, saving); the other lets the scene write such a row back,
// field by field. One list serves both overloads, so they cannot drift apart.
#define QUINCE_STATE(...)                                                                          \
    auto state() { return std::tie(__VA_ARGS__); }                                                 \
    auto state() const { return std::tie(__VA_ARGS__); }                                           \
    static_assert(true, "")

// The same for a class whose base offers state() for the fields it declares
// itself: the base's come first, as they come first in the object.
#define QUINCE_STATE_AFTER(Base, ...)                                                              \
    auto state() { return std::tuple_cat(Base::state(), std::tie(__VA_ARGS__)); }                 \
    auto state() const { return std::tuple_cat(Base::state(), std::tie(__VA_ARGS__)); }           \
    static_assert(true, "")

// A family of `count` numbered public operations of `Class`: `prefix` and a
// number, the first one numbered `first` (0 or 1), each pressing `target(k)`
// with its place k = 0, 1, ... in the family. And `table`, a static array of
// the family's Operation<Class> in that order, for the scene to bind. So
//     QUINCE_OPERATIONS(Reversi, cellOperations, 64, A, 0, AA);
// declares A0() { AA(0); } to A63() { AA(63); }, and
//     QUINCE_OPERATIONS(Tateti, cellOperations, 9, circulo, 1, marcar);
// circulo1() { marcar(0); } to circulo9() { marcar(8); }. The names bound are
// the functions' own names, spelt by the preprocessor, so the two cannot differ.
#define QUINCE_OPERATIONS(Class, table, count, prefix, first, target)                              \
    QUINCE_REPEAT_##count(QUINCE_OPERATION_##first, prefix, target)                                \
    static constexpr std::array<::quince::Operation<Class>, count> table{{                         \
        QUINCE_REPEAT_##count(QUINCE_ENTRY_##first, Class, prefix)                                 \
    }}

// Place k, numbered k or n = k + 1 in its name.
#define QUINCE_OPERATION_0(k, n, prefix, target) void prefix##k() { target(k); }
#define QUINCE_OPERATION_1(k, n, prefix, target) void prefix##n() { target(k); }
#define QUINCE_ENTRY_0(k, n, Class, prefix) {#prefix #k, &Class::prefix##k},
#define QUINCE_ENTRY_1(k, n, Class, prefix) {#prefix #n, &Class::prefix##n},

// M(k, k + 1, a, b) for k = 0 to count - 1: the families go up to 64.
#define QUINCE_REPEAT_1(M, a, b) M(0, 1, a, b)
#define QUINCE_REPEAT_2(M, a, b) QUINCE_REPEAT_1(M, a, b) M(1, 2, a, b)
#define QUINCE_REPEAT_3(M, a, b) QUINCE_REPEAT_2(M, a, b) M(2, 3, a, b)
#define QUINCE_REPEAT_4(M, a, b) QUINCE_REPEAT_3(M, a, b) M(3, 4, a, b)
#define QUINCE_REPEAT_5(M, a, b) QUINCE_REPEAT_4(M, a, b) M(4, 5, a, b)
#define QUINCE_REPEAT_6(M, a, b) QUINCE_REPEAT_5(M, a, b) M(5, 6, a, b)
#define QUINCE_REPEAT_7(M, a, b) QUINCE_REPEAT_6(M, a, b) M(6, 7, a, b)
#define QUINCE_REPEAT_8(M, a, b) QUINCE_REPEAT_7(M, a, b) M(7, 8, a, b)
#define QUINCE_REPEAT_9(M, a, b) QUINCE_REPEAT_8(M, a, b) M(8, 9, a, b)
#define QUINCE_REPEAT_10(M, a, b) QUINCE_REPEAT_9(M, a, b) M(9, 10, a, b)
#define QUINCE_REPEAT_11(M, a, b) QUINCE_REPEAT_10(M, a, b) M(10, 11, a, b)
#define QUINCE_REPEAT_12(M, a, b) QUINCE_REPEAT_11(M, a, b) M(11, 12, a, b)
#define QUINCE_REPEAT_13(M, a, b) QUINCE_REPEAT_12(M, a, b) M(12, 13, a, b)
#define QUINCE_REPEAT_14(M, a, b) QUINCE_REPEAT_13(M, a, b) M(13, 14, a, b)
#define QUINCE_REPEAT_15(M, a, b) QUINCE_REPEAT_14(M, a, b) M(14, 15, a, b)
#define QUINCE_REPEAT_16(M, a, b) QUINCE_REPEAT_15(M, a, b) M(15, 16, a, b)
#define QUINCE_REPEAT_17(M, a, b) QUINCE_REPEAT_16(M, a, b) M(16, 17, a, b)
#define QUINCE_REPEAT_18(M, a, b) QUINCE_REPEAT_17(M, a, b) M(17, 18, a, b)
#define QUINCE_REPEAT_19(M, a, b) QUINCE_REPEAT_18(M, a, b) M(18, 19, a, b)
#define QUINCE_REPEAT_20(M, a, b) QUINCE_REPEAT_19(M, a, b) M(19, 20, a, b)
#define QUINCE_REPEAT_21(M, a, b) QUINCE_REPEAT_20(M, a, b) M(20, 21, a, b)
#define QUINCE_REPEAT_22(M, a, b) QUINCE_REPEAT_21(M, a, b) M(21, 22, a, b)
#define QUINCE_REPEAT_23(M, a, b) QUINCE_REPEAT_22(M, a, b) M(22, 23, a, b)
#define QUINCE_REPEAT_24(M, a, b) QUINCE_REPEAT_23(M, a, b) M(23, 24, a, b)
#define QUINCE_REPEAT_25(M, a, b) QUINCE_REPEAT_24(M, a, b) M(24, 25, a, b)
#define QUINCE_REPEAT_26(M, a, b) QUINCE_REPEAT_25(M, a, b) M(25, 26, a, b)
#define QUINCE_REPEAT_27(M, a, b) QUINCE_REPEAT_26(M, a, b) M(26, 27, a, b)
#define QUINCE_REPEAT_28(M, a, b) QUINCE_REPEAT_27(M, a, b) M(27, 28, a, b)
#define QUINCE_REPEAT_29(M, a, b) QUINCE_REPEAT_28(M, a, b) M(28, 29, a, b)
#define QUINCE_REPEAT_30(M, a, b) QUINCE_REPEAT_29(M, a, b) M(29, 30, a, b)
#define QUINCE_REPEAT_31(M, a, b) QUINCE_REPEAT_30(M, a, b) M(30, 31, a, b)
#define QUINCE_REPEAT_32(M, a, b) QUINCE_REPEAT_31(M, a, b) M(31, 32, a, b)
#define QUINCE_REPEAT_33(M, a, b) QUINCE_REPEAT_32(M, a, b) M(32, 33, a, b)
#define QUINCE_REPEAT_34(M, a, b) QUINCE_REPEAT_33(M, a, b) M(33, 34, a, b)
#define QUINCE_REPEAT_35(M, a, b) QUINCE_REPEAT_34(M, a, b) M(34, 35, a, b)
#define QUINCE_REPEAT_36(M, a, b) QUINCE_REPEAT_35(M, a, b) M(35, 36, a, b)
#define QUINCE_REPEAT_37(M, a, b) QUINCE_REPEAT_36(M, a, b) M(36, 37, a, b)
#define QUINCE_REPEAT_38(M, a, b) QUINCE_REPEAT_37(M, a, b) M(37, 38, a, b)
#define QUINCE_REPEAT_39(M, a, b) QUINCE_REPEAT_38(M, a, b) M(38, 39, a, b)
#define QUINCE_REPEAT_40(M, a, b) QUINCE_REPEAT_39(M, a, b) M(39, 40, a, b)
#define QUINCE_REPEAT_41(M, a, b) QUINCE_REPEAT_40(M, a, b) M(40, 41, a, b)
#define QUINCE_REPEAT_42(M, a, b) QUINCE_REPEAT_41(M, a, b) M(41, 42, a, b)
#define QUINCE_REPEAT_43(M, a, b) QUINCE_REPEAT_42(M, a, b) M(42, 43, a, b)
#define QUINCE_REPEAT_44(M, a, b) QUINCE_REPEAT_43(M, a, b) M(43, 44, a, b)
#define QUINCE_REPEAT_45(M, a, b) QUINCE_REPEAT_44(M, a, b) M(44, 45, a, b)
#define QUINCE_REPEAT_46(M, a, b) QUINCE_REPEAT_45(M, a, b) M(45, 46, a, b)
#define QUINCE_REPEAT_47(M, a, b) QUINCE_REPEAT_46(M, a, b) M(46, 47, a, b)
#define QUINCE_REPEAT_48(M, a, b) QUINCE_REPEAT_47(M, a, b) M(47, 48, a, b)
#define QUINCE_REPEAT_49(M, a, b) QUINCE_REPEAT_48(M, a, b) M(48, 49, a, b)
#define QUINCE_REPEAT_50(M, a, b) QUINCE_REPEAT_49(M, a, b) M(49, 50, a, b)
#define QUINCE_REPEAT_51(M, a, b) QUINCE_REPEAT_50(M, a, b) M(50, 51, a, b)
#define QUINCE_REPEAT_52(M, a, b) QUINCE_REPEAT_51(M, a, b) M(51, 52, a, b)
#define QUINCE_REPEAT_53(M, a, b) QUINCE_REPEAT_52(M, a, b) M(52, 53, a, b)
#define QUINCE_REPEAT_54(M, a, b) QUINCE_REPEAT_53(M, a, b) M(53, 54, a, b)
#define QUINCE_REPEAT_55(M, a, b) QUINCE_REPEAT_54(M, a, b) M(54, 55, a, b)
#define QUINCE_REPEAT_56(M, a, b) QUINCE_REPEAT_55(M, a, b) M(55, 56, a, b)
#define QUINCE_REPEAT_57(M, a, b) QUINCE_REPEAT_56(M, a, b) M(56, 57, a, b)
#define QUINCE_REPEAT_58(M, a, b) QUINCE_REPEAT_57(M, a, b) M(57, 58, a, b)
#define QUINCE_REPEAT_59(M, a, b) QUINCE_REPEAT_58(M, a, b) M(58, 59, a, b)
#define QUINCE_REPEAT_60(M, a, b) QUINCE_REPEAT_59(M, a, b) M(59, 60, a, b)
#define QUINCE_REPEAT_61(M, a, b) QUINCE_REPEAT_60(M, a, b) M(60, 61, a, b)
#define QUINCE_REPEAT_62(M, a, b) QUINCE_REPEAT_61(M, a, b) M(61, 62, a, b)
#define QUINCE_REPEAT_63(M, a, b) QUINCE_REPEAT_62(M, a, b) M(62, 63, a, b)
#define QUINCE_REPEAT_64(M, a, b) QUINCE_REPEAT_63(M, a, b) M(63, 64, a, b)
// clang-format on
