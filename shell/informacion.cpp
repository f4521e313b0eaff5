/*
 * Swaps two panels so that one shows while the other hides; toggling steers by the caller's flag,
 * which showPlayPanel leaves untouched.
 */
#include "shell/informacion.hpp"

namespace quince {

void showPlayPanel(DisplayObject* todo, DisplayObject* informacion) {
    todo->setShown(true);
    informacion->setShown(false);
}

void toggleInformation(DisplayObject* todo, DisplayObject* informacion, std::int32_t& flag) {
    if (flag == 0) {
        todo->setShown(false);
        informacion->setShown(true);
        flag = 1;
    } else if (flag == 1) {
        todo->setShown(true);
        informacion->setShown(false);
        flag = 0;
    }
}

} // namespace quince
