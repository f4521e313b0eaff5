#include "games/numbers/vein_engine.hpp"

#include "games/numbers/engines.hpp"
#include "games/numbers/vein.hpp"

#include <algorithm>
#include <memory>
#include <string>

namespace quince {
namespace {

constexpr std::string_view takeOperation = "apretar";
constexpr std::string_view passOperation = "pasar";

// A turn may not have as many numbers as the other side's turn just before:
// after a turn of three at most two, else at most three.
int longestTurn(int theirs) {
    return theirs == 3 ? 2 : 3;
}

std::uint64_t mix(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9e3779b97f4a7c15;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

class VeinEngine final : public Engine {
public:
    int toMove(const Game& game) const override {
        const auto* vein = dynamic_cast<const Vein*>(&game);
        if (!vein)
            return 0;
        const VeinTurn turn = veinTurnOf(*vein);
        return turn.over() ? 0 : turn.side;
    }

    bool isMove(std::string_view operation) const override {
        return operation == takeOperation || operation == passOperation;
    }

    // The count ends with the twenty-first number, and nobody wins it.
    Outcome outcome(const Game& game) const override {
        const auto* vein = dynamic_cast<const Vein*>(&game);
        return {vein && veinTurnOf(*vein).over(), 0};
    }
    bool namesWinner() const override { return false; }

    bool hasLevel(Level level) const override { return level == Level::Normal; }

    Search plan(const Game& game, Level, std::uint64_t seed) const override {
        const auto* vein = dynamic_cast<const Vein*>(&game);
        if (!vein)
            return [] { return std::optional<std::string>{}; };
        return [turn = veinTurnOf(*vein), seed]() -> std::optional<std::string> {
            if (const auto press = veinChoose(turn, seed))
                return std::string(*press);
            return std::nullopt;
        };
    }
};

} // namespace

bool VeinTurn::canTake() const {
    return !over() && mine < longestTurn(theirs);
}

void VeinTurn::take() {
    if (over())
        return; // the count is complete: the button is dead
    armed = true;
    if (side == 1)
        opened = true;
    if (!canTake())
        return;
    ++taken;
    ++mine;
    // After a turn of one or two, a turn of the same length may not end.
    if (theirs == 1 || theirs == 2)
        mayPass = mine != theirs;
}

void VeinTurn::pass() {
    if (!armed || !opened)
        return;
    armed = false;
    if (!mayPass)
        return;
    side = 3 - side;
    theirs = mine;
    mine = 0;
}

VeinTurn veinTurnOf(const Vein& game) {
    [[maybe_unused]] const auto& [turno, numero, cont1, cont2, o, a, b, avil] = game.state();
    VeinTurn turn;
    turn.side = turno == 2 ? 2 : 1;
    turn.taken = numero;
    turn.mine = turn.side == 1 ? cont1 : cont2;
    turn.theirs = turn.side == 1 ? cont2 : cont1;
    turn.armed = o == 0;
    turn.opened = a == 1;
    turn.mayPass = avil;
    return turn;
}

std::optional<std::string_view> veinChoose(const VeinTurn& turn, std::uint64_t seed) {
    if (turn.over())
        return std::nullopt;
    // The lengths this turn can still end at: here, if passing is allowed
    // now, or after more numbers, by a pass or by the last number of the count.
    const int longest =
        std::min(longestTurn(turn.theirs), turn.mine + VeinTurn::numbers - turn.taken);
    int ends = 0;
    bool endsHere = false;
    for (int length = turn.mine; length <= longest; ++length) {
        VeinTurn after = turn;
        while (after.mine < length && after.canTake())
            after.take();
        if (length == turn.mine ? turn.canPass() : after.over() || after.canPass()) {
            ++ends;
            endsHere = endsHere || length == turn.mine;
        }
    }
    // Stopping here as often as one of the lengths left, every length ends up
    // as likely as any other.
    if (endsHere && (ends == 1 || mix(seed) % static_cast<std::uint64_t>(ends) == 0))
        return passOperation;
    if (turn.canTake())
        return takeOperation;
    return std::nullopt;
}

std::unique_ptr<Engine> makeVeintiunoEngine() {
    return std::make_unique<VeinEngine>();
}

} // namespace quince
