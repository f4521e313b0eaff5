/*
 * Finds menu operations by name and screens the store address before it is opened. The lookup
 * yields a member function pointer, which the caller must run on a CambioEscena object, and null
 * for an unknown name. URL is a public field that can change after construction, so it is checked
 * at each press.
 */
#include "shell/cambio_escena.hpp"

#ifndef QUINCE_VELMORA_URL
#define QUINCE_VELMORA_URL ""
#endif

namespace quince {

bool isSafeStoreAddress(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    // An address shorter than the scheme yields a shorter substr and fails here, so the substr
    // below cannot start past the end.
    if (address.substr(0, scheme.size()) != scheme)
        return false;
    const std::string_view rest = address.substr(scheme.size());
    if (rest.empty() || rest.front() == '/' || rest.front() == '.')
        return false;
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '"' || c == '\\' || c == '`')
            return false;
    }
    return true;
}

std::string defaultStoreAddress() {
    return QUINCE_VELMORA_URL;
}

void CambioEscena::Velmora() {
    if (isSafeStoreAddress(URL))
        navigator_.openUrl(URL);
}

// The names follow the methods, not the scenes they load: "LaBobma" loads "Reversi", and "Molino"
// loads "MolinoOri".
const std::array<CambioEscena::Operation, 17> CambioEscena::operations{{
    {"Intro", &CambioEscena::Intro},
    {"UnoSolo", &CambioEscena::UnoSolo},
    {"Solito", &CambioEscena::Solito},
    {"Veintiuno", &CambioEscena::Veintiuno},
    {"LaBobma", &CambioEscena::LaBobma},
    {"MolinoVolador", &CambioEscena::MolinoVolador},
    {"Molino", &CambioEscena::Molino},
    {"MasMenos", &CambioEscena::MasMenos},
    {"Tateti", &CambioEscena::Tateti},
    {"MayorMenor", &CambioEscena::MayorMenor},
    {"Numero4", &CambioEscena::Numero4},
    {"Luces", &CambioEscena::Luces},
    {"Preso", &CambioEscena::Preso},
    {"Tateti5", &CambioEscena::Tateti5},
    {"Papa", &CambioEscena::Papa},
    {"CuLinea", &CambioEscena::CuLinea},
    {"Velmora", &CambioEscena::Velmora},
}};

void (CambioEscena::*CambioEscena::operation(std::string_view name))() {
    for (const auto& op : operations) {
        if (op.name == name)
            return op.call;
    }
    return nullptr;
}

} // namespace quince
